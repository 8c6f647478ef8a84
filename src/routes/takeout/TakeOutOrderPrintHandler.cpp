/*
 * Turns one online order into print records and passes them to ticket printer services that run
 * detached. The static builders take the order and a heading and share the helpers above them for
 * the head, the source and the goods lines. A normal print builds the receipt and the kitchen
 * ticket together. A reprint first settles on one printer configuration, then uses the order's
 * status and original order number to choose between the refund receipt and the normal pair. The
 * handler's own copy of the order is passed to the builders by non-const reference, as the goods
 * filter works on it.
 */
#include "routes/takeout/TakeOutOrderPrintHandler.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "routes/base/ToastMan.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/goods/OrderPrintCommonHandler.h"
#include "routes/order/service/OrderManagementPrinterHandler.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <memory>

namespace {

const QString kTakeOutOrderPrintHandlerPlace = QStringLiteral("TakeOutOrderPrintHandler");

// Whole counts without decimals, others with up to 3 (weighed goods).
QString takeOutCountText(std::optional<double> count)
{
    return NumberUtil::formatDoubleNumber(count.value_or(0.0), 3, false).value_or(QString());
}

// Looks up the add-ons by the line's sunId; a line without any gets a null pointer, not an empty
// record.
std::shared_ptr<TicketPrintGoodsInfoBean> takeOutAddOnLine(const TakeOutCommodityVOS& line)
{
    std::optional<TicketPrintGoodsInfoBean> addOns = OrderPrintCommonHandler::getChargingCommodity(line.sunId);
    return addOns ? std::make_shared<TicketPrintGoodsInfoBean>(std::move(*addOns)) : nullptr;
}

// A template, so that the receipt, kitchen and refund records can share it through their equal
// field names. The settle date set here is the order's creation time; kitchenParam replaces it
// afterwards, so this has to run first.
template <class Param>
void fillTakeOutHead(Param& p, const TakeOutOrderDetailModel& order, const TakeOutOrderPrintHandler::Heading& h)
{
    p.shopName = h.shopName;
    p.cashierName = h.cashierName;
    p.headerAdContent = h.headerAdContent;
    p.footerAdContent = h.footerAdContent;
    p.orderNo = order.orderNo;
    p.settleDate = order.createTime;
}

// Source 5 becomes 2 on the ticket; all else, a missing source included, becomes 3.
qint64 ticketSourceOf(const TakeOutOrderDetailModel& order)
{
    return order.orderSource == 5 ? 2 : 3;
}

// A desk name wins over the meal code: with desk T3 and code A012 no meal number is printed, and
// without a desk A012 is.
std::optional<QString> takeMealsNumberOf(const TakeOutOrderDetailModel& order)
{
    if (order.deskName && !order.deskName->isEmpty())
        return std::nullopt;
    return order.mealCode;
}

std::optional<QString> offlinePickUpDate(const TakeOutOrderDetailModel& order)
{
    return order.offlineField ? order.offlineField->pickUpDate : std::nullopt;
}

// Applies to source 6 only and branches on p.sendType, which the caller must have set. Type 0 gets
// the receiver's name, phone and address, types 0 and 1 the reserved mobile, and the pick-up date
// is copied for every type.
void fillDelivery(TicketPrintParam& p, const TakeOutOrderDetailModel& order)
{
    if (order.orderSource != 6)
        return;
    const std::optional<qint64> type = p.sendType;
    if (type == 0) {
        p.receiverName = order.sendUserName;
        p.receiverPhone = order.sendPhone;
        // The address and the home number are joined without a separator. With both missing the
        // field stays unset instead of holding an empty text.
        if (order.sendAddress || order.homeNumber)
            p.receiverAddress = order.sendAddress.value_or(QString()) + order.homeNumber.value_or(QString());
    }
    p.pickUpDate = offlinePickUpDate(order);
    if (type == 0 || type == 1)
        p.reserveMobile = order.offlineField ? order.offlineField->reservedMobile : std::nullopt;
}

// Without a member id all member fields stay unset. With one, missing points are written as 0.
void fillTakeOutMember(TicketPrintParam& p, const TakeOutOrderDetailModel& order)
{
    if (!order.memberId)
        return;
    p.memberPhone = order.customerPhone;
    p.memberGetPoint = QString::number(order.point.value_or(0));
    p.memberDeductionPoint = QString::number(order.pointDeduction.value_or(0));
    // An online order does not carry the member's balances: the ticket leaves them out.
}

// Builds the goods lines for both the receipt and the refund receipt. The refund flag is passed on
// to the price calculation, and refund lines carry no practice or tax text.
std::vector<TicketPrintGoodsInfoBean> receiptLines(const TakeOutOrderCommonHandler::Lines& lines, bool refund)
{
    std::vector<TicketPrintGoodsInfoBean> out;
    for (const TakeOutCommodityVOS& line : lines) {
        TicketPrintGoodsInfoBean g;
        g.goodsName = line.name;
        g.number = takeOutCountText(line.count);
        const double price = TakeOutOrderCommonHandler::computeOrderGoodsSellPrice(line, refund);
        g.price = NumberUtil::money(price);
        // Multiplies the calculated price itself, not its formatted text: 12.5 at a count of 3
        // gives 37.5. A missing count makes the total 0.
        g.totalAmount = NumberUtil::money(ArithmeticComputor::multiply(price, line.count.value_or(0.0), 2));
        g.chargingData = takeOutAddOnLine(line);
        if (!refund) {
            g.practice = line.wayValueName;
            g.taxesInfo = OrderCommonHandler::getTaxAmountInfoStringFromTaxList(line.taxList);
        }
        out.push_back(std::move(g));
    }
    return out;
}

} // namespace

TakeOutOrderPrintHandler::TakeOutOrderPrintHandler(TakeOutOrderDetailModel order) : _order(std::move(order)) { }

TakeOutOrderPrintHandler::Heading TakeOutOrderPrintHandler::currentHeading()
{
    const OrderManagementPrinterHandler::Context c = OrderManagementPrinterHandler::currentContext();
    return Heading{c.shopName, c.cashierName, c.headerAdContent, c.footerAdContent};
}

// For source 5 the dinner type decides: 0 gives 2, 1 gives 3 and anything else gives none. For
// source 6 the send type is used as it is, and a missing one counts as 2. Other sources give none.
std::optional<qint64> TakeOutOrderPrintHandler::serviceType(const TakeOutOrderDetailModel& order)
{
    if (order.orderSource == 5) {
        if (order.dinnerType == 0)
            return 2;
        if (order.dinnerType == 1)
            return 3;
        return std::nullopt;
    }
    if (order.orderSource == 6)
        return order.sendType.value_or(2);
    return std::nullopt;
}

// The order is not const because filterOrderGoodsList is handed a pointer to it. If that yields no
// list, the receipt is still built, with no goods lines.
TicketPrintParam TakeOutOrderPrintHandler::receiptParam(TakeOutOrderDetailModel& order, const Heading& heading)
{
    const TakeOutOrderCommonHandler::Lines lines
        = TakeOutOrderCommonHandler::filterOrderGoodsList(&order).value_or(TakeOutOrderCommonHandler::Lines{});
    TicketPrintParam p;
    fillTakeOutHead(p, order, heading);
    p.settleType = OrderCommonHandler::getPayWay(order.payWay, order.paySoft);
    p.orderSource = ticketSourceOf(order);
    p.goodsBeans = receiptLines(lines, false);
    p.shouldReceiveAmount = NumberUtil::money(order.totalPrice);
    // The discount is the total less what was paid: 58 and 50 give 8. A missing amount counts as
    // 0.
    p.preferentialAmount = NumberUtil::money(
        ArithmeticComputor::subtract(order.totalPrice.value_or(0.0), order.paidAmount.value_or(0.0)));
    p.actualReceiveAmount = NumberUtil::money(order.paidAmount);
    p.sendAmount = NumberUtil::money(order.sendAmount);
    p.isTakeOutOrder = true;
    p.orderRemark = order.remarks;
    // Left unset for a missing or zero tax.
    if (order.rateAmount && *order.rateAmount != 0.0)
        p.taxAmount = NumberUtil::money(order.rateAmount);
    p.deskNumber = order.deskName;
    p.takeMealsNumber = takeMealsNumberOf(order);
    // Must come before fillDelivery, which reads this value to choose the fields it fills.
    p.sendType = serviceType(order);
    fillDelivery(p, order);
    fillTakeOutMember(p, order);
    return p;
}

KitchenTicketParam TakeOutOrderPrintHandler::kitchenParam(TakeOutOrderDetailModel& order, const Heading& heading)
{
    const TakeOutOrderCommonHandler::Lines lines
        = TakeOutOrderCommonHandler::filterOrderGoodsList(&order).value_or(TakeOutOrderCommonHandler::Lines{});
    KitchenTicketParam k;
    fillTakeOutHead(k, order, heading);
    // The kitchen ticket's "Printing time" is now, not when the order was made.
    k.settleDate = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    k.isNeedPrint = true;
    k.isOpenBox = false;
    k.deskNumber = order.deskName;
    k.type = 6;
    k.dinnerType = serviceType(order);
    k.pickUpDate = offlinePickUpDate(order);
    k.orderSource = ticketSourceOf(order);
    k.takeMealsNumber = takeMealsNumberOf(order);
    k.orderRemark = order.remarks;
    // Without goods the head is still returned, and commodities is left unset.
    if (lines.empty())
        return k;
    std::vector<TicketPrintGoodsInfoBean> goods;
    int serial = 0;
    for (const TakeOutCommodityVOS& line : lines) {
        TicketPrintGoodsInfoBean g;
        // Numbers follow the filtered list and start at 1.
        g.serialNumber = QString::number(++serial);
        g.goodsId = line.commodityId;
        g.categoryId = line.categoryId;
        g.goodsName = line.name;
        // A missing count or price leaves its field unset here, while the receipt formats a
        // missing count as 0. The price is the line's own, not the calculated sell price of the
        // receipt.
        if (line.count)
            g.number = takeOutCountText(line.count);
        if (line.price)
            g.price = NumberUtil::money(line.price);
        g.totalAmount
            = NumberUtil::money(ArithmeticComputor::multiply(line.price.value_or(0.0), line.count.value_or(0.0), 2));
        g.spec = line.specification;
        g.practice = line.wayValueName;
        g.charging = OrderPrintCommonHandler::getRelationInfoForKitchen(line.sunId);
        goods.push_back(std::move(g));
    }
    k.commodities = std::move(goods);
    return k;
}

// The amount given back is the order's paid amount, so this expects the refund order itself and
// not the sale it refers to.
RefundOrderTicketPrintParam TakeOutOrderPrintHandler::refundParam(TakeOutOrderDetailModel& order,
                                                                  const Heading& heading)
{
    const TakeOutOrderCommonHandler::Lines lines
        = TakeOutOrderCommonHandler::filterOrderGoodsList(&order).value_or(TakeOutOrderCommonHandler::Lines{});
    RefundOrderTicketPrintParam r;
    fillTakeOutHead(r, order, heading);
    r.commodities = receiptLines(lines, true);
    r.backAmount = NumberUtil::money(order.paidAmount);
    r.sendAmount = NumberUtil::money(order.sendAmount);
    r.isTakeOutOrder = true;
    return r;
}

// A reprint without a printer ends with a message, while an order without goods ends silently. One
// heading serves both records. They are moved into the service, so the printing works from them
// and not from this handler's order.
void TakeOutOrderPrintHandler::print(std::optional<TicketPrinterConfiguration> configuration, bool isMakeUp,
                                     QWidget* context)
{
    if (isMakeUp && !configuration) {
        ToastMan::show(Messages::text("str_hqsyddyjpzsb"), context);
        return;
    }
    if (!_order.detailList || _order.detailList->empty())
        return;
    const Heading heading = currentHeading();
    TicketPrintParam receipt = receiptParam(_order, heading);
    KitchenTicketParam kitchen = kitchenParam(_order, heading);
    PrintOptions options;
    if (isMakeUp)
        options.isMakeUp = true;
    options.makeUpPrintConfiguration = configuration;
    MLog::d(kTakeOutOrderPrintHandlerPlace, QStringLiteral("print"), _order.orderNo.value_or(QString()));
    BaseTicketPrinterService::printDetached(
        std::make_shared<TakeOutOrderTicketPrinterService>(std::move(receipt), std::move(kitchen)), std::move(options),
        QStringLiteral("printTakeOutOrder"));
}

// The order is read again after the wait for the cashier's choice, and a member coroutine doesn't
// keep its object alive: the handler must exist until the task ends. With a single enabled printer
// nothing is asked.
QCoro::Task<> TakeOutOrderPrintHandler::makeUpPrint(TicketPointType pointType, QPointer<QWidget> context)
{
    const QList<TicketPrinterConfiguration> configurations
        = PrinterConfigurationHandler::queryEnableConfigurations(pointType);
    if (configurations.isEmpty()) {
        ToastMan::show(Messages::text("str_qxpzdyj"), context.data());
        co_return;
    }
    std::optional<TicketPrinterConfiguration> chosen;
    if (configurations.size() == 1) {
        chosen = configurations.front();
    } else {
        QCoro::Task<std::optional<TicketPrinterConfiguration>> asking
            = selectPrintConfiguration(context, configurations);
        chosen = co_await std::move(asking);
        if (!chosen) {
            // The widget may have been closed while the choice was open; the message is shown only
            // if it still exists.
            if (context)
                ToastMan::show(Messages::text("str_qxzdyj"), context.data());
            co_return;
        }
    }
    const qint64 status = _order.status.value_or(0);
    const bool refundOrder = _order.originalOrderNo && !_order.originalOrderNo->isEmpty();
    // Status 6 or 7 alone isn't enough: status 6 with an original order number prints the refund
    // receipt, and without one it goes on to the normal reprint below.
    if ((status == 6 || status == 7) && refundOrder) {
        printRefundOrder(*chosen);
        co_return;
    }
    // Any other status prints nothing and shows no message.
    if (status == 5 || status == 6 || status == 7 || status == 9 || status == 10 || status == 11)
        print(chosen, true, context.data());
}

QCoro::Task<std::optional<TicketPrinterConfiguration>>
TakeOutOrderPrintHandler::selectPrintConfiguration(QPointer<QWidget> context,
                                                   const QList<TicketPrinterConfiguration>& configurations)
{
    // The chooser lives in this coroutine's frame until the awaited task is done. Returning its
    // task directly would destroy it while the choice is still open. The configurations come by
    // reference, so the caller has to keep them until then; makeUpPrint holds them in its own
    // frame.
    OrderManagementPrinterHandler chooser(std::nullopt);
    QCoro::Task<std::optional<TicketPrinterConfiguration>> asking
        = chooser.selectPrintConfiguration(context, configurations);
    co_return co_await std::move(asking);
}

// Builds the refund record only, so no kitchen ticket comes with it.
void TakeOutOrderPrintHandler::printRefundOrder(const TicketPrinterConfiguration& configuration)
{
    RefundOrderTicketPrintParam refund = refundParam(_order, currentHeading());
    PrintOptions options;
    options.isMakeUp = true;
    options.makeUpPrintConfiguration = configuration;
    BaseTicketPrinterService::printDetached(std::make_shared<RefundOrderTicketPrinterService>(std::move(refund)),
                                            std::move(options), QStringLiteral("printTakeOutRefundOrder"));
}
