// Printing after a saved payment: receipts and kitchen tickets, the recharge receipt, the
// cash drawer and the price-label hand-over. Nothing here waits for a printer.
#include "common/DetachedTask.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/cashier/settlement/payment/PaymentTicketParams.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "common/Caught.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/member/MemberRequests.h"
#include "utils/Clock.h"
#include "printing/ticket/OpenMoneyBoxService.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {

const QString kBasePaymentHandlerPrintPlace = QStringLiteral("BasePaymentHandler");

BasePaymentHandler::LabelPrinter& labelPrinter()
{
    static BasePaymentHandler::LabelPrinter printer;
    return printer;
}

template <class Service>
void startJob(std::shared_ptr<Service> service, const QString& step)
{
    // The job keeps the service alive until its last printer is done.
    startDetached(service->print(), nullptr, step);
}

// The recharge receipt prints the stored value the back office holds after the recharge: its
// answer's, or else the member's record read back now (blank when that fails too).
QCoro::Task<> printRecharge(SettleOrderInfoBean order, PaymentTicketParams::Context context, SettleInfoParam settleInfo)
{
    std::optional<MemberInfoBean> after;
    const std::optional<MemberRechargeInfoBean>& record = settleInfo.memberRechargeInfo;
    const QString phone
        = record && record->memberPhone ? *record->memberPhone : order.customerPhone.value_or(QString());
    if (!order.memberBalance && !phone.isEmpty()) {
        QCoro::Task<MemberInfoBean> reading = memberrequests::findByPhone(phone);
        const Caught<MemberInfoBean> read = co_await caught(std::move(reading));
        if (read.value)
            after = *read.value;
        else
            MLog::d(kBasePaymentHandlerPrintPlace, QStringLiteral("printRecharge"),
                    QStringLiteral("member record not read after the recharge"));
    }
    startJob(std::make_shared<MemberRechargeOrderTicketPrinterService>(
                 PaymentTicketParams::rechargeTicket(order, context, settleInfo, after)),
             QStringLiteral("printRechargeTicket"));
}

} // namespace

void BasePaymentHandler::setLabelPrinter(LabelPrinter printer)
{
    labelPrinter() = std::move(printer);
}

void BasePaymentHandler::printTicket(const SettleOrderInfoBean& saved, bool openBox, std::optional<double> sendAmount)
{
    // An order collected now was saved at its first attempt: the paper says when it was paid.
    SettleOrderInfoBean order = saved;
    if (collecting && !bookedSale)
        order.createTime = AttemptTime::text(Clock::now());
    if (!SettlementController::enablePrintTicketSwitch()) {
        if (openBox)
            startDetached(OpenMoneyBoxService::open(), nullptr, QStringLiteral("openCashDrawer"));
        printLable(order);
        return;
    }
    SettlementController* s = settlementController;
    if (!s)
        return;
    const std::optional<OrderType> type = s->settleInfoParam.orderType;
    MLog::d(kBasePaymentHandlerPrintPlace, QStringLiteral("printTicket"),
            QStringLiteral("orderType %1 : ").arg(type ? int(*type) : -1) + toLogString(order));
    PaymentTicketParams::Context ticketContext = PaymentTicketParams::contextOf(*s);
    // A sale booked earlier prints its own member's figures, whoever is logged in now.
    if (bookedSale)
        PaymentTicketParams::takeOwnMember(ticketContext, order);
    if (type == OrderType::memberRecharge) {
        startDetached(printRecharge(order, ticketContext, s->settleInfoParam), nullptr,
                      QStringLiteral("printRechargeTicket"));
        return;
    }
    if (type && isRefundOrder(*type)) {
        // The paper says how the money went back and opens the drawer for cash only: by the way
        // sent when the answer leaves it out. No labels after a refund.
        SettleOrderInfoBean refund = order;
        if (!refund.payWay)
            refund.payWay = SettlementController::getPayWay(s->paymentModeValue());
        RefundOrderPrintService::printRefundOrderTicket(refund, sendAmount,
                                                        s->settleInfoParam.orderRefundOriginalOrderInfo);
        return;
    }
    if (bookedSale) {
        // A sale found booked sends the kitchen its own goods only, not those rung since.
        SettleInfoParam booked = s->settleInfoParam;
        booked.goodsBeans = bookedSale->goods;
        printSaleTicket(order, ticketContext, booked);
    } else {
        printSaleTicket(order, ticketContext, s->settleInfoParam);
    }
    printLable(order);
}

void BasePaymentHandler::printSaleTicket(const SettleOrderInfoBean& order,
                                         const PaymentTicketParams::Context& ticketContext,
                                         const SettleInfoParam& settleInfo, bool openDrawer)
{
    TicketPrintParam sale = PaymentTicketParams::saleTicket(order, ticketContext);
    if (!openDrawer)
        sale.isOpenBox = false;
    std::optional<KitchenTicketParam> kitchen = PaymentTicketParams::kitchenTicket(order, settleInfo, sale);
    startJob(std::make_shared<OrderTicketPrinterService>(std::move(sale), std::move(kitchen)),
             QStringLiteral("printSaleTicket"));
}

void BasePaymentHandler::printFoundSale(const SettleOrderInfoBean& order, const postattempts::Attempt& attempt)
{
    PaymentTicketParams::Context context
        = PaymentTicketParams::contextOfShop(paymentModeOfWay(attempt.payWay).value_or(PaymentMode::cash));
    // The member's block as the back office booked it: their points and stored value after it.
    PaymentTicketParams::takeOwnMember(context, order);
    const std::optional<qint64> diners = postattempts::intIn(attempt.extra, "diners");
    if (diners && *diners > 0)
        context.diners = diners;
    // The money changed hands when it was paid: the drawer does not open again.
    printSaleTicket(order, context, SettleInfoParam{}, false);
}

void BasePaymentHandler::printFoundRecharge(const SettleOrderInfoBean& order, const postattempts::Attempt& attempt)
{
    const PaymentTicketParams::Context context
        = PaymentTicketParams::contextOfShop(paymentModeOfWay(attempt.payWay).value_or(PaymentMode::cash));
    MemberRechargeTicketPrintParam paper = PaymentTicketParams::rechargeTicket(order, context, SettleInfoParam{}, {});
    paper.isOpenBox = false;
    startJob(std::make_shared<MemberRechargeOrderTicketPrinterService>(std::move(paper)),
             QStringLiteral("printFoundRecharge"));
}

void BasePaymentHandler::printFoundRefund(SettleOrderInfoBean order, const postattempts::Attempt& attempt)
{
    if (!order.payWay)
        order.payWay = attempt.payWay;
    // A whole refund leaves its tax to the back office; its paper shows the sale's, as its own
    // answer's did.
    const Json tax = attempt.extra.is_object() ? attempt.extra.value("paperTax", Json()) : Json();
    if (order.rateAmount.value_or(0.0) == 0.0 && tax.is_number())
        order.rateAmount = tax.get<double>();
    const Json fee = attempt.extra.is_object() ? attempt.extra.value("sendAmount", Json()) : Json();
    const Json original = attempt.extra.is_object() ? attempt.extra.value("originalOrder", Json()) : Json();
    RefundOrderPrintService::printRefundOrderTicket(
        order, fee.is_number() ? std::optional<double>(fee.get<double>()) : std::nullopt,
        original.is_object() ? fromJson<OrderRefundOriginalOrderInfo>(original) : std::nullopt,
        RefundOrderPrintService::waysSent(attempt.body));
}

void BasePaymentHandler::printLable(const SettleOrderInfoBean& order)
{
    if (!SettlementController::enablePrintLabelSwitch())
        return;
    if (labelPrinter())
        labelPrinter()(order);
}
