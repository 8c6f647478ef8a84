#pragma once
// Builders of the ticket texts the print services use, one slot per ticket kind. The
// sale receipt is built in; each other kind's template installs its builder here. A
// kind without a builder gives no text, so its printers only get the drawer pulse.
#include "models/print/HandOverTicketPrintParam.h"
#include "models/print/KitchenTicketParam.h"
#include "models/print/MemberRechargeTicketPrintParam.h"
#include "models/print/RefundOrderTicketPrintParam.h"
#include "models/print/RestandPrintParam.h"
#include "models/print/TicketPrintParam.h"
#include "models/print/TicketPrinterConfiguration.h"

#include <functional>

class PrintTemplates {
public:
    template <class Param>
    using Builder = std::function<QString(const TicketPrinterConfiguration&, const Param&)>;

    static Builder<TicketPrintParam>& sale();
    static Builder<KitchenTicketParam>& kitchen();
    static Builder<RestandPrintParam>& restaurant();
    static Builder<RefundOrderTicketPrintParam>& refund();
    static Builder<RefundOrderTicketPrintParam>& takeOutRefund();
    static Builder<TicketPrintParam>& takeOut();
    static Builder<HandOverTicketPrintParam>& handOver();
    static Builder<MemberRechargeTicketPrintParam>& memberRecharge();

    // Runs a builder; an empty slot gives no text.
    template <class Param>
    static QString build(const Builder<Param>& builder, const TicketPrinterConfiguration& configuration,
                         const Param& param)
    {
        return builder ? builder(configuration, param) : QString();
    }
};
