#pragma once
// Reprints the receipt of one past order: one cashier printer (asked for when there are
// several), one copy, whatever the printer's enabled state and copy counts, and never the
// cash drawer. A sale, a sign-bill sale, a member recharge or a return each get their own
// receipt; other orders print nothing.
#include "models/order/OrderDetailBean.h"
#include "models/print/MemberRechargeTicketPrintParam.h"
#include "models/print/RefundOrderTicketPrintParam.h"
#include "models/print/TicketPrintParam.h"
#include "models/print/TicketPrinterConfiguration.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <optional>
#include <vector>

class QWidget;

class OrderManagementPrinterHandler {
public:
    enum class Kind { none, sale, signBill, recharge, refund };

    // The shop, the user and the receipt template's advertisements.
    struct Context {
        std::optional<QString> shopName;
        std::optional<QString> cashierName;
        std::optional<QString> headerAdContent;
        std::optional<QString> footerAdContent;
    };

    explicit OrderManagementPrinterHandler(std::optional<OrderDetailBean> order);

    // Starts a reprint of the order that keeps its own handler alive until it ends.
    static void start(OrderDetailBean order, QWidget* context);

    // Chooses the printer (a dialog over context when there are several) and prints.
    QCoro::Task<> printTicket(QPointer<QWidget> context);
    QCoro::Task<std::optional<TicketPrinterConfiguration>>
    selectPrintConfiguration(QPointer<QWidget> context, const QList<TicketPrinterConfiguration>& configurations);
    // Prints the order's kind of receipt on that printer without waiting for it.
    void dispatchPrint(const TicketPrinterConfiguration& configuration) const;

    static Kind kindOf(const OrderDetailBean& order);
    static Context currentContext();

    // The print records, pure.
    static TicketPrintParam offlineOrderTicket(const OrderDetailBean& order, const Context& context);
    static TicketPrintParam signBillTicket(const OrderDetailBean& order, const Context& context);
    static RefundOrderTicketPrintParam refundTicket(const OrderDetailBean& order, const Context& context);
    static MemberRechargeTicketPrintParam rechargeTicket(const OrderDetailBean& order, const Context& context);

private:
    std::optional<OrderDetailBean> _order;
};
