/*
 * Keeps one builder per ticket kind in a function-local static and returns it by reference, so
 * assigning to the result replaces that kind's template for later tickets.
 */
#include "printing/ticket/PrintTemplates.h"

#include "printing/ticket/OrderPrintTemplate.h"

PrintTemplates::Builder<TicketPrintParam>& PrintTemplates::sale()
{
    // The template lives only for this call, so the reference it keeps to p stays valid while the
    // text is built.
    static Builder<TicketPrintParam> b = [](const TicketPrinterConfiguration& c, const TicketPrintParam& p) {
        return OrderPrintTemplate(c, p).createCashierOrderTemplate();
    };
    return b;
}

// Each expansion has its own static, so refund and takeOutRefund stay separate slots although they
// share a parameter type.
#define KORVANE_PRINT_SLOT(fn, Param)                                                                                  \
    PrintTemplates::Builder<Param>& PrintTemplates::fn()                                                               \
    {                                                                                                                  \
        static Builder<Param> b;                                                                                       \
        return b;                                                                                                      \
    }

KORVANE_PRINT_SLOT(kitchen, KitchenTicketParam)
KORVANE_PRINT_SLOT(restaurant, RestandPrintParam)
KORVANE_PRINT_SLOT(refund, RefundOrderTicketPrintParam)
KORVANE_PRINT_SLOT(takeOutRefund, RefundOrderTicketPrintParam)
KORVANE_PRINT_SLOT(takeOut, TicketPrintParam)
KORVANE_PRINT_SLOT(handOver, HandOverTicketPrintParam)
KORVANE_PRINT_SLOT(memberRecharge, MemberRechargeTicketPrintParam)

#undef KORVANE_PRINT_SLOT
