/*
 * Turns an online order and the lines chosen on the refund page into what each way of refunding
 * needs: a request body for the paying channel, parameters for the cash settlement, or a receipt
 * for a failed refund changed into cash. The lines arrive with their amounts and taxes already
 * reckoned by the refund's state, and are copied over rather than priced again; only a failed
 * refund has its lines rebuilt from the order. One set of order numbers, shared across pages for
 * the whole run, marks orders that must be read back before another refund.
 */
#include "routes/takeout/TakeOutOrderRefundService.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "models/order/SettleMakeOrderParam.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/common/RequestOutcome.h"
#include "routes/order/service/WholeOrderRefundService.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "routes/takeout/TakeOutOrderRefundState.h"
#include "routes/common/order/RefundShares.h"
#include "routes/takeout/TakeOutRequests.h"
#include "routes/takeout/TakeOutWholeOrderRefundService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"

#include <QPointer>
#include <QSet>

#include <nlohmann/json.hpp>

namespace {

// Pay ways of the online orders: 3 WeChat, 4 Alipay, 5 member stored value.
constexpr qint64 kTakeOutStoredValueWay = 5;

} // namespace

// Divides a refund to stored value between given balance and own balance, the given part first.
// With 20 given, a partial refund of 50 returns 20 and 30, and one of 15 returns 15 and 0.
TakeOutOrderRefundService::StoredValueSplit
TakeOutOrderRefundService::storedValueSplit(const TakeOutOrderDetailModel& order, double refund)
{
    // A refund of exactly the paid amount hands back the two parts as the order recorded them,
    // empty values included, instead of deriving them.
    if (refund == order.paidAmount.value_or(0.0))
        return {order.givenBalance, order.balanceDeduction};
    const double gift = order.givenBalance.value_or(0.0);
    if (refund >= gift)
        return {order.givenBalance, ArithmeticComputor::subtract(refund, gift)};
    return {refund, 0.0};
}

std::vector<RefundDetailsEntity> TakeOutOrderRefundService::getRefundGoodsList(const Lines& selected)
{
    std::vector<RefundDetailsEntity> lines;
    lines.reserve(selected.size());
    for (const TakeOutCommodityVOS& g : selected) {
        lines.push_back(WholeOrderRefundService::refundLine(g, g.originalNumber, g.price, g.refundPrice,
                                                            g.returnTotalPrice.value_or(0.0), g.resUrl));
        // Each line's taxes given back, so the refund's record holds them line by line.
        lines.back().taxList = g.taxList;
    }
    return lines;
}

// The selected lines must come from the same reckoning as refund, because nothing here checks that
// they agree. Paid, pay, refund and total amount are all set to refund, replacing what bodyOf took
// from the order.
RefundSettleMakeOrderParam TakeOutOrderRefundService::createParams(const TakeOutOrderDetailModel& order, double refund,
                                                                   const Lines& selected)
{
    RefundSettleMakeOrderParam body = WholeOrderRefundService::bodyOf(order);
    body.paidAmount = refund;
    body.payAmount = refund;
    body.refundAmount = refund;
    body.detailList = getRefundGoodsList(selected);
    // The lines and their taxes add up to the refund (and the fee, for a whole one).
    double taxes = 0.0;
    for (const TakeOutCommodityVOS& line : selected)
        taxes = ArithmeticComputor::add(taxes, line.rateAmount.value_or(0.0));
    body.rateAmount = taxes;
    body.totalPrice = refund;
    // Only this pay way has a balance to divide; for the others both fields stay as bodyOf left
    // them.
    if (order.payWay == kTakeOutStoredValueWay) {
        const StoredValueSplit split = storedValueSplit(order, refund);
        body.givenBalance = split.givenBalance;
        body.balanceDeduction = split.balanceDeduction;
    }
    return body;
}

SettleInfoParam TakeOutOrderRefundService::settleInfo(const TakeOutOrderDetailModel& order, double refund,
                                                      const Lines& selected, bool whole)
{
    std::vector<GoodsBean> goods;
    goods.reserve(selected.size());
    // The tax the lines give back beside their amounts: with it they add up to the refund.
    double taxes = 0.0;
    for (const TakeOutCommodityVOS& line : selected) {
        taxes = ArithmeticComputor::add(taxes, line.rateAmount.value_or(0.0));
        GoodsBean g = TakeOutOrderCommonHandler::convertOrderInfoGoodsBean2GoodsBean(line);
        g.sumPrice = line.returnTotalPrice.value_or(0.0);
        g.taxList = line.taxList;
        // The discount is the price difference times the number: an original price of 12 sold at
        // 10, for 3 pieces, gives 6. A missing price or number counts as 0.
        g.disscountAmount = ArithmeticComputor::multiply(
            ArithmeticComputor::subtract(g.originalSellPrice.value_or(0.0), g.sellPrice.value_or(0.0)),
            g.number.value_or(0.0));
        goods.push_back(std::move(g));
    }
    SettleInfoParam p;
    p.orderType = OrderType::refundByOrder;
    p.orangeOderType = order.orderType;
    p.orderRefundMemberPhone = order.customerPhone;
    p.originalOrderNo = order.orderNo;
    p.isOriginalRefund = true;
    p.originalAmount = order.paidAmount;
    p.paySoft = order.paySoft;
    p.memberId = order.memberId;
    p.isTakeOutOrder = true;
    p.originalPayWay = order.payWay;
    // The settlement names the mobile channels 1 (WeChat) and 2 (Alipay).
    p.refundType = order.payWay == 3 ? std::optional<qint64>(1)
        : order.payWay == 4          ? std::optional<qint64>(2)
                                     : order.payWay;
    // For a partial refund the fee stays unset rather than 0, so the settlement has no delivery
    // fee to show or return.
    if (whole)
        p.sendAmount = order.sendAmount;
    // This is the full sum with the taxes inside; refundRateAmount names the tax part and must not
    // be added on top.
    p.refundAmount = refund;
    p.refundRateAmount = taxes;
    p.goodsBeans = std::move(goods);
    // The channel already refused this refund: the cash settlement opens on cash.
    p.openOnCash = order.refundFail == true;
    p.orderRefundOriginalOrderInfo = TakeOutWholeOrderRefundService::originalOrderInfo(order);
    if (order.payWay == kTakeOutStoredValueWay) {
        const StoredValueSplit split = storedValueSplit(order, refund);
        p.givenBalance = split.givenBalance;
        p.balanceDeduction = split.balanceDeduction;
    }
    return p;
}

QCoro::Task<bool> TakeOutOrderRefundService::refundWithOriginalWay(QWidget* page, TakeOutOrderDetailModel order,
                                                                   RefundSettleMakeOrderParam body, bool whole,
                                                                   QString saleKey)
{
    // A partial refund's receipt has no delivery fee (the refund layout); a whole one the
    // order's fee (the online-order layout).
    const std::optional<double> fee = whole ? std::optional<double>(order.sendAmount.value_or(0.0)) : std::nullopt;
    const OrderRefundOriginalOrderInfo original = TakeOutWholeOrderRefundService::originalOrderInfo(order);
    const QPointer<QWidget> context(page);
    QCoro::Task<RefundOrderHandler::PageRefund> posting
        = WholeOrderRefundService::post(page, std::move(body), std::move(saleKey), true, fee, original);
    const RefundOrderHandler::PageRefund posted = co_await std::move(posting);
    // Without a saved refund there is nothing to print, and false keeps the page open for another
    // try.
    if (!posted.saved)
        co_return false;
    // Printing belongs to the other branch only, otherwise a refund found from before would get a
    // second receipt. Both branches count as refunded.
    if (posted.earlier)
        // Found booked from before, and printed as it was found.
        WholeOrderRefundService::tellBookedEarlier(context, *posted.earlier);
    else
        RefundOrderPrintService::printRefundOrderTicket(*posted.saved, fee, original);
    co_return true;
}

namespace {

// Orders whose held refund a look-up from the list settled, until read back; for the whole run,
// so that leaving the refund page and coming back reads the order first as well.
QSet<QString>& lostRefundOrders()
{
    // Created at the first call and kept in memory only, so a restart forgets the marks. There is
    // no lock: use it from one thread.
    static QSet<QString> orders;
    return orders;
}

} // namespace

void TakeOutOrderRefundService::markForReadBack(const QString& orderNo)
{
    // An order without a number is looked up as an empty string, so storing one would mark every
    // such order at once.
    if (!orderNo.isEmpty())
        lostRefundOrders().insert(orderNo);
}

bool TakeOutOrderRefundService::refundUnknown(const QString& orderNo)
{
    return lostRefundOrders().contains(orderNo);
}

// Gives true when the order still stands as held, false when it changed, and nothing when it could
// not be read. The held order is taken by value, so it lasts through the wait even if the page
// goes.
QCoro::Task<std::optional<bool>> TakeOutOrderRefundService::readBack(QWidget* page, TakeOutOrderDetailModel held)
{
    const QPointer<QWidget> context(page);
    QCoro::Task<RequestOutcome> reading = takeoutrequests::queryOrderInfo(held.orderNo.value_or(QString()));
    const RequestOutcome answer = co_await std::move(reading);
    const std::optional<TakeOutOrderDetailModel> order = answer.record<TakeOutOrderDetailModel>();
    if (!order) {
        // An answer may succeed and still carry no readable order; it has no failure text of its
        // own, so the general message is shown. Either way the mark stays and the next confirm
        // reads again.
        if (answer.ok)
            ToastMan::showRequestFailed(context);
        else
            answer.toastFailure(context);
        co_return std::nullopt;
    }
    // The mark goes as soon as the order was read, whatever the comparison says, since the doubt
    // is settled.
    lostRefundOrders().remove(held.orderNo.value_or(QString()));
    // A difference in a single field is enough. Two empty values count as equal, while an empty
    // refundAmount against 12 does not, so a refund recorded only there is noticed.
    co_return order->status == held.status && order->isRefund == held.isRefund && order->refundFail == held.refundFail
        && order->refundAmount == held.refundAmount;
}

QCoro::Task<bool> TakeOutOrderRefundService::stopRefund(QWidget* page, QString orderNo)
{
    const QPointer<QWidget> context(page);
    QCoro::Task<RequestOutcome> stopping = takeoutrequests::stopRefundOrder(orderNo);
    const RequestOutcome answer = co_await std::move(stopping);
    if (!answer.ok) {
        answer.toastFailure(context);
        co_return false;
    }
    co_return true;
}

// The amount is the converted one, not the page's selection, and selected has to match it;
// printCashRefund passes the lines from failedRefundLines for that.
SettleOrderInfoBean TakeOutOrderRefundService::cashRefundReceipt(const TakeOutOrderDetailModel& order, double refund,
                                                                 const Lines& selected)
{
    SettleOrderInfoBean r;
    r.orderNo = order.orderNo;
    r.createTime = SettleMakeOrderParam::timeText(Clock::now());
    r.payWay = 1;
    r.refundAmount = convertedAmount(order, refund);
    r.paidAmount = r.refundAmount;
    std::vector<CommodityDetail> lines;
    double taxes = 0.0;
    for (const TakeOutCommodityVOS& g : selected) {
        CommodityDetail d;
        d.name = g.name;
        d.specification = g.specification;
        d.commodityId = g.commodityId;
        d.type = g.type;
        // count is the quantity on the order and refundCount the quantity given back; swapping
        // them would misstate a partial return.
        d.count = g.originalNumber;
        d.refundCount = g.count;
        d.price = g.price;
        d.refundPrice = g.refundPrice;
        d.commodityType = g.commodityType;
        d.sunId = g.sunId;
        d.addMaterialId = g.addMaterialId;
        d.wayValue = g.wayValue;
        d.wayValueId = g.wayValueId;
        d.wayValueName = g.wayValueName;
        taxes = ArithmeticComputor::add(taxes, g.rateAmount.value_or(0.0));
        lines.push_back(std::move(d));
    }
    r.detailList = std::move(lines);
    r.rateAmount = taxes;
    return r;
}

TakeOutOrderRefundService::Lines TakeOutOrderRefundService::failedRefundLines(const TakeOutOrderDetailModel& order,
                                                                              double refund)
{
    // The order's lines as a whole refund gives them back, whatever the page has ticked since.
    TakeOutOrderRefundState whole;
    // A separate state is filled from the order, so ticking everything here leaves the page's own
    // selection alone.
    whole.initState(order, false);
    whole.selectAll(true);
    Lines lines = whole.getSelectedRefundGoodsList();
    const double converted = convertedAmount(order, refund);
    if (!(converted < order.paidAmount.value_or(0.0)))
        return lines;
    // Less than all was refused: each line at its share of it, its tax in the same part.
    std::vector<double> worth;
    worth.reserve(lines.size());
    // Tax is part of a line's worth, so the money is shared out by what each line gives back in
    // all: 20 with a tax of 2 weighs 22.
    for (const TakeOutCommodityVOS& line : lines)
        worth.push_back(ArithmeticComputor::add(line.returnTotalPrice.value_or(0.0), line.rateAmount.value_or(0.0)));
    // Capped at what the goods cost, because the lines cannot carry a delivery fee.
    const std::vector<double> given = RefundShares::spread(std::min(converted, whole.goodsPaid()), worth);
    for (size_t i = 0; i < lines.size(); ++i) {
        TakeOutCommodityVOS& line = lines[i];
        // The tax shrinks with its line: worth 22 with a tax of 2, given 11, leaves 2 × 11 / 22 =
        // 1. The cap at given[i] keeps rounding from making the amount below negative, and a line
        // worth nothing skips the division by zero.
        const double tax = worth[i] > 0
            ? std::min(ArithmeticComputor::multiply(
                           ArithmeticComputor::divide(
                               ArithmeticComputor::multiply(line.rateAmount.value_or(0.0), given[i]), worth[i]),
                           1.0, 2),
                       given[i])
            : 0.0;
        line.rateAmount = tax;
        // Taken as the remainder, 11 − 1 = 10 in that example, so amount and tax add up to the
        // line's share with no cent lost to rounding.
        line.returnTotalPrice = ArithmeticComputor::subtract(given[i], tax);
        line.refundPrice = RefundShares::unitOf(*line.returnTotalPrice, line.count.value_or(0.0));
    }
    return lines;
}

// The order's own refund amount wins, and the page's figure serves only when the order has none.
// The dialog, the receipt, its lines and its fee all go through here, so they agree on one sum.
double TakeOutOrderRefundService::convertedAmount(const TakeOutOrderDetailModel& order, double refund)
{
    return order.refundAmount.value_or(refund);
}

void TakeOutOrderRefundService::printCashRefund(const TakeOutOrderDetailModel& order, double refund)
{
    // The fee goes back only with all that was paid, whatever the cashier ticked.
    const bool whole = !(convertedAmount(order, refund) < order.paidAmount.value_or(0.0));
    // With 50 paid and 50 refused the fee is printed, even if only 12 is ticked; with 30 refused
    // there is none. failedRefundLines makes the same comparison, so the lines and the fee are
    // whole or partial together.
    const std::optional<double> fee = whole ? std::optional<double>(order.sendAmount.value_or(0.0)) : std::nullopt;
    RefundOrderPrintService::printRefundOrderTicket(cashRefundReceipt(order, refund, failedRefundLines(order, refund)),
                                                    fee, TakeOutWholeOrderRefundService::originalOrderInfo(order));
}
