#include "routes/order/service/WholeOrderRefundService.h"

#include "routes/common/PostAttempts.h"
#include "common/Global.h"
#include "common/RequestParams.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/common/order/RefundShares.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "utils/ArithmeticComputor.h"

#include <QPointer>

#include <algorithm>

#include <nlohmann/json.hpp>

std::vector<RefundDetailsEntity> WholeOrderRefundService::getRefundGoodsList(const OrderDetailBean& order,
                                                                             std::optional<double> goodsAmount)
{
    std::vector<RefundDetailsEntity> lines;
    if (!order.detailList)
        return lines;
    // Each line at its share of what was paid for the goods, by its worth at the price sold,
    // so the lines add up to what goes back.
    std::vector<double> worth;
    worth.reserve(order.detailList->size());
    for (const OrderInfoGoodsBean& g : *order.detailList)
        worth.push_back(
            ArithmeticComputor::multiply(g.discountPrice.value_or(g.price.value_or(0.0)), g.count.value_or(0.0)));
    const std::vector<double> shares
        = RefundShares::spread(std::max(goodsAmount.value_or(order.paidAmount.value_or(0.0)), 0.0), worth);
    lines.reserve(order.detailList->size());
    for (size_t i = 0; i < order.detailList->size(); ++i) {
        const OrderInfoGoodsBean& g = (*order.detailList)[i];
        const double count = g.count.value_or(0.0);
        const double unit = count > 0 ? RefundShares::unitOf(shares[i], count) : g.discountPrice.value_or(0.0);
        lines.push_back(refundLine(g, g.count, g.discountPrice, unit, shares[i], g.picPath));
    }
    return lines;
}

RefundSettleMakeOrderParam WholeOrderRefundService::bodyHead()
{
    RefundSettleMakeOrderParam body;
    body.hqId = Global::getHqId().value_or(0);
    body.shopId = Global::getShopId();
    body.userId = Global::getUserId();
    body.macNo = QString::fromStdString(requestparams::macNo());
    body.createTime = postattempts::newTime();
    return body;
}

RefundSettleMakeOrderParam WholeOrderRefundService::createParams(const OrderDetailBean& order)
{
    RefundSettleMakeOrderParam body = bodyOf(order);
    body.paidAmount = order.paidAmount;
    body.payAmount = order.payAmount;
    body.refundAmount = order.paidAmount;
    body.detailList = getRefundGoodsList(order);
    body.totalPrice = order.paidAmount;
    body.salesmanId = order.salesmanId;
    body.salesman = order.salesman;
    body.refundType = 5;
    body.togetherWay = order.togetherWay;
    body.togetherAmount = order.togetherAmount;
    body.togetherWayRe = order.togetherWayRe;
    body.togetherAmountRe = order.togetherAmountRe;
    // Stored value goes back only when one of the ways took it.
    if (order.payWay == 5 || order.togetherWay == 5 || order.togetherWayRe == 5) {
        body.givenBalance = order.givenBalance;
        body.balanceDeduction = order.balanceDeduction;
    }
    body.rateAmount.reset();
    body.commission.reset();
    return body;
}

namespace {

// The page's handler of a refund without a settlement: toasts and questions over it, its
// overlay.
void placeRefundHandlerOn(RefundOrderHandler& handler, QWidget* page)
{
    handler.setContext(page);
    if (auto* base = qobject_cast<BaseWidget*>(page))
        handler.setLoadingProxy(base->loadingProxy());
}

} // namespace

QCoro::Task<RefundOrderHandler::PageRefund>
WholeOrderRefundService::post(QWidget* page, RefundSettleMakeOrderParam body, QString saleKey, bool onlineOrder,
                              std::optional<double> paperFee, std::optional<OrderRefundOriginalOrderInfo> paperOriginal,
                              std::optional<double> paperTax)
{
    RefundOrderHandler poster;
    poster.setOnlineOrder(onlineOrder);
    poster.setPaper(paperFee, std::move(paperOriginal), paperTax);
    placeRefundHandlerOn(poster, page);
    QCoro::Task<RefundOrderHandler::PageRefund> posting = poster.postFromPage(std::move(body), std::move(saleKey));
    co_return co_await std::move(posting);
}

QCoro::Task<RefundOrderHandler::PageRefund> WholeOrderRefundService::settleHeld(QWidget* page, QString orderNo,
                                                                                QString saleKey)
{
    RefundOrderHandler looker;
    placeRefundHandlerOn(looker, page);
    QCoro::Task<RefundOrderHandler::PageRefund> settling
        = looker.settleHeldReturns(std::move(orderNo), std::move(saleKey));
    co_return co_await std::move(settling);
}

void WholeOrderRefundService::tellBookedEarlier(QWidget* page, const postattempts::Attempt& earlier)
{
    // It stays until the cashier has read it: the money must not go back twice.
    auto* note = new ShowAlertDialog(BasePaymentHandler::bookedEarlierText(earlier.kind, earlier.body), {},
                                     {Messages::text(QStringLiteral("str_queren"))}, false);
    note->setObjectName(QStringLiteral("refundBookedEarlier"));
    CommonDialogHandler::showCommonConfirmDialog(page, note);
}

QCoro::Task<bool> WholeOrderRefundService::wholeOrderRefund(QWidget* page, OrderDetailBean order)
{
    const QPointer<QWidget> context(page);
    // The whole paid amount goes back only while nothing of the sale was returned.
    if (OrderRefundHandler::isPartlyReturned(order)) {
        ToastMan::show(Messages::text("str_gddyth"), context);
        co_return false;
    }
    RefundSettleMakeOrderParam body = createParams(order);
    // Each way of a combined payment gets back what it took: the paper names them all.
    const std::vector<RefundOrderPrintService::Way> ways = RefundOrderPrintService::waysSent(toJson(body));
    // The whole of the sale goes back, its tax with it: the receipt shows that tax as a partial
    // refund's does, though the body leaves it to the back office.
    QCoro::Task<RefundOrderHandler::PageRefund> posting
        = post(page, std::move(body), {}, false, std::nullopt, std::nullopt, order.rateAmount);
    const RefundOrderHandler::PageRefund posted = co_await std::move(posting);
    if (!posted.saved)
        co_return false;
    EventManager::instance().post(RefreshTakeOutOrderListEvent{});
    if (posted.earlier) {
        // Its paper printed as it was found.
        tellBookedEarlier(context, *posted.earlier);
        co_return true;
    }
    ToastMan::show(Messages::text("str_order_info_whole_order_refund_success_hint"), context);
    SettleOrderInfoBean printed = *posted.saved;
    if (printed.rateAmount.value_or(0.0) == 0.0)
        printed.rateAmount = order.rateAmount;
    // No delivery fee: the ordinary refund layout (a fee, even 0, would pick the online one).
    RefundOrderPrintService::printRefundOrderTicket(printed, std::nullopt, std::nullopt, ways);
    co_return true;
}
