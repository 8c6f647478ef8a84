/*
 * Refunds a whole online order by recasting it as the order type that WholeOrderRefundService
 * works on and reusing that service to build and post the body. The body from createParams is
 * handed to wholeOrderRefund, which posts it and then reports and prints the result. The delivery
 * fee stays out of the goods lines and travels beside them as a separate amount, to the post and
 * to the receipt alike.
 */
#include "routes/takeout/TakeOutWholeOrderRefundService.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/order/service/WholeOrderRefundService.h"
#include "routes/takeout/TakeOutOrderPrintHandler.h"
#include "utils/ArithmeticComputor.h"

#include <QPointer>

#include <nlohmann/json.hpp>

OrderDetailBean TakeOutWholeOrderRefundService::asRefundedOrder(const TakeOutOrderDetailModel& order)
{
    OrderDetailBean o;
    o.orderType = order.orderType;
    o.orderNo = order.orderNo;
    o.paidAmount = order.paidAmount;
    o.payAmount = order.payAmount;
    o.paySoft = order.paySoft;
    o.memberId = order.memberId;
    o.payWay = order.payWay;
    o.togetherWay = order.togetherWay;
    o.togetherAmount = order.togetherAmount;
    o.togetherWayRe = order.togetherWayRe;
    o.togetherAmountRe = order.togetherAmountRe;
    o.givenBalance = order.givenBalance;
    o.balanceDeduction = order.balanceDeduction;
    std::vector<OrderInfoGoodsBean> lines;
    // An order without lines ends up with an empty list, not an unset one.
    for (const TakeOutCommodityVOS& l : order.detailList.value_or(std::vector<TakeOutCommodityVOS>{})) {
        OrderInfoGoodsBean g;
        g.count = l.count;
        g.totalPrice = l.totalPrice;
        g.discountPrice = l.discountPrice;
        g.name = l.name;
        g.specification = l.specification;
        g.commodityId = l.commodityId;
        g.barcode = l.barcode;
        g.type = l.type;
        g.picPath = l.resUrl;
        g.commodityType = l.commodityType;
        g.sunId = l.sunId;
        g.addMaterialId = l.addMaterialId;
        g.wayValue = l.wayValue;
        g.wayValueId = l.wayValueId;
        g.wayValueName = l.wayValueName;
        lines.push_back(std::move(g));
    }
    o.detailList = std::move(lines);
    return o;
}

// The body is built in two steps: the shared service fills it from the converted order, then its
// lines are replaced by ones worked out on the goods amount. With 58.00 paid and a delivery fee of
// 6.00, the lines are made for 52.00. A missing amount counts as 0.
RefundSettleMakeOrderParam TakeOutWholeOrderRefundService::createParams(const TakeOutOrderDetailModel& order)
{
    const OrderDetailBean refunded = asRefundedOrder(order);
    RefundSettleMakeOrderParam body = WholeOrderRefundService::createParams(refunded);
    // The lines give back what was paid for the goods; the delivery fee goes back apart.
    body.detailList = WholeOrderRefundService::getRefundGoodsList(
        refunded, ArithmeticComputor::subtract(order.paidAmount.value_or(0.0), order.sendAmount.value_or(0.0)));
    return body;
}

OrderRefundOriginalOrderInfo TakeOutWholeOrderRefundService::originalOrderInfo(const TakeOutOrderDetailModel& order)
{
    OrderRefundOriginalOrderInfo info;
    info.orderNo = order.orderNo;
    // Source 5 becomes 2; every other value, a missing one included, becomes 3.
    info.orderSource = order.orderSource == 5 ? 2 : 3;
    info.deskNumber = order.deskName;
    info.mealCode = order.mealCode;
    info.dinnerType = TakeOutOrderPrintHandler::serviceType(order);
    return info;
}

// The order and the body are taken by value so that the coroutine owns them while it is suspended.
// The page is not owned and may be destroyed meanwhile, hence the QPointer used after the wait.
QCoro::Task<bool> TakeOutWholeOrderRefundService::wholeOrderRefund(QWidget* page, TakeOutOrderDetailModel order,
                                                                   RefundSettleMakeOrderParam body)
{
    const QPointer<QWidget> context(page);
    const double fee = order.sendAmount.value_or(0.0);
    const OrderRefundOriginalOrderInfo original = originalOrderInfo(order);
    // Must be read before body is moved into the post below; the receipt needs these ways
    // afterwards.
    const std::vector<RefundOrderPrintService::Way> ways = RefundOrderPrintService::waysSent(toJson(body));
    QCoro::Task<RefundOrderHandler::PageRefund> posting
        = WholeOrderRefundService::post(page, std::move(body), {}, true, fee, original);
    const RefundOrderHandler::PageRefund posted = co_await std::move(posting);
    // A refund that was not saved ends here with no success toast and no receipt.
    if (!posted.saved)
        co_return false;
    // A refund booked earlier still counts as done for the caller, but skips the toast and the
    // receipt below so that it is not printed again.
    if (posted.earlier) {
        // Found booked from before, and printed as it was found.
        WholeOrderRefundService::tellBookedEarlier(context, *posted.earlier);
        co_return true;
    }
    ToastMan::show(Messages::text("str_order_info_whole_order_refund_success_hint"), context);
    RefundOrderPrintService::printRefundOrderTicket(*posted.saved, fee, original, ways);
    co_return true;
}
