#include "routes/cashier/settlement/payment/RefundOrderHandler.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/order/OrderInfoConvert.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {

const QString kRefundOrderHandlerPlace = QStringLiteral("RefundOrderHandler");
constexpr const char* kRefundPath = "OrderOffline/refund";

// Pay ways that took it from stored value.
bool isStoredValueWay(qint64 payWay)
{
    return payWay == 5 || payWay == 10;
}

} // namespace

std::vector<RefundDetailsEntity> RefundOrderHandler::getRefundGoodsList() const
{
    std::vector<RefundDetailsEntity> lines;
    if (!settlementController || !settlementController->settleInfoParam.goodsBeans)
        return lines;
    for (const GoodsBean& goods : *settlementController->settleInfoParam.goodsBeans) {
        lines.push_back(OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(goods));
        const RefundDetailsEntity& line = lines.back();
        const QString what = line.commodityType == 2
            ? QStringLiteral("add-on goods %1, addMaterialId %2")
                  .arg(line.name.value_or(QString()), goods.addMaterialId.value_or(QString()))
            : QStringLiteral("main goods %1, sunId %2")
                  .arg(line.name.value_or(QString()), line.sunId.value_or(QString()));
        MLog::d(kRefundOrderHandlerPlace, QStringLiteral("getRefundGoodsList"), what);
    }
    return lines;
}

RefundSettleMakeOrderParam RefundOrderHandler::createRefundParams() const
{
    RefundSettleMakeOrderParam body;
    if (!settlementController)
        return body;
    const SettlementController& s = *settlementController;
    const SettleInfoParam& order = s.settleInfoParam;
    const std::optional<double> amount = order.refundAmount;
    body.hqId = Global::getHqId().value_or(0);
    body.shopId = Global::getShopId();
    body.orderType = order.orangeOderType.value_or(1);
    body.userId = Global::getUserId();
    body.originalOrderNo = order.originalOrderNo;
    body.macNo = Global::getDeviceIdWithBase64Encode();
    body.createTime = postattempts::newTime();
    body.paidAmount = amount;
    body.payAmount = amount;
    body.refundAmount = amount;
    body.memberDiscount = 0.0;
    if (order.isTakeOutOrder == true) {
        body.isOriginalRefund = order.isOriginalRefund.value_or(false);
        body.memberId = order.memberId;
    }
    body.originalAmount = order.originalAmount;
    body.totalPrice = amount;
    body.paySoft = order.paySoft;
    if (order.saleManInfo) {
        body.salesmanId = order.saleManInfo->id;
        body.salesman = order.saleManInfo->assistantStaff;
    }
    body.orderSource = 3;
    body.refundType = order.refundType;
    const qint64 payWay = SettlementController::getPayWay(s.paymentModeValue());
    body.payWay = payWay;
    // A refund by goods has no original pay way: no stored value moves.
    if (order.originalPayWay) {
        const qint64 original = *order.originalPayWay;
        if (OrderCommonHandler::isMobileWay(original) && payWay == 5) {
            body.memberId = order.memberId;
            body.balanceDeduction = amount;
            body.givenBalance = 0.0;
        } else if (isStoredValueWay(original)) {
            body.memberId = order.memberId;
            if (payWay == 5) {
                body.balanceDeduction = order.balanceDeduction;
                body.givenBalance = order.givenBalance;
            } else if (payWay == 1) {
                body.balanceDeduction = 0.0;
                body.givenBalance = 0.0;
            }
        }
    }
    std::vector<RefundDetailsEntity> lines = getRefundGoodsList();
    double taxes = 0.0;
    // An online order's lines come with the taxes each gives back: they stay on the lines.
    const bool linesHoldTaxes = order.isTakeOutOrder == true && order.refundRateAmount;
    for (RefundDetailsEntity& line : lines) {
        if (linesHoldTaxes)
            continue;
        const double lineTaxes = GoodsCommonHandler::computeTaxesAmount(line.taxList, line.refundPrice.value_or(0.0),
                                                                        line.refundCount.value_or(0.0));
        taxes = ArithmeticComputor::add(taxes, lineTaxes);
        line.taxList = std::vector<TaxBean>{};
    }
    body.detailList = std::move(lines);
    body.rateAmount = order.refundRateAmount.value_or(taxes);
    body.commission = order.commission.value_or(0.0);
    return body;
}

void RefundOrderHandler::updateMember(const SettleOrderInfoBean& order)
{
    // Stored value is refund way 4.
    constexpr qint64 kStoredValueRefund = 4;
    const SettlementController* s = settlementController;
    if (s && s->settleInfoParam.refundType == kStoredValueRefund)
        readRefundedMember(order.memberId ? order.memberId : s->settleInfoParam.memberId);
}

void RefundOrderHandler::readRefundedMember(std::optional<qint64> memberId)
{
    // The member bar shows what the back office now holds of the member the money went back to.
    MemberController* members = MemberController::current();
    if (!members || !memberId || members->loggedInId() != memberId)
        return;
    startDetached(members->readAgain(), members, QStringLiteral("readMemberAfterRefund"));
}

QCoro::Task<> RefundOrderHandler::createRefundOrder()
{
    if (!settlementController)
        co_return;
    // Kept now: the settlement page and its order go away when the refund finishes.
    const std::function<void()> onRefundSuccess = settlementController->settleInfoParam.refundSuccessCallback;
    // The cart's goods of an order saved unpaid were never paid for: no money goes back for them,
    // whichever road brought them here.
    if (settlementController->settleInfoParam.orderType == OrderType::refundByGoods) {
        if (const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::of(saleKey)) {
            ToastMan::show(unpaidorders::namedIn("str_unpaid_order_no_return", *unpaid), context);
            co_return;
        }
    }
    // An earlier refund of this visit whose fate is unknown is looked up before a new one goes.
    if (std::optional<postattempts::Attempt> held = heldAttemptOf(settlementController)) {
        QCoro::Task<bool> settling = settleHeld(std::move(*held));
        if (co_await std::move(settling)) {
            if (bookedSale && onRefundSuccess)
                onRefundSuccess();
            co_return;
        }
        if (!settlementController)
            co_return;
    }
    const RefundSettleMakeOrderParam body = createRefundParams();
    MLog::d(kRefundOrderHandlerPlace, QStringLiteral("createRefundOrder"), toLogString(body));
    // A refund whose answer is lost asks, as a sale does, until the cashier checks again or
    // leaves it for later.
    std::optional<SettleOrderInfoBean> order = co_await postOrder(QLatin1String(kRefundPath), toJson(body), true);
    if (!order)
        co_return;
    co_await onSaved(std::move(*order));
    if (onRefundSuccess)
        onRefundSuccess();
}

std::optional<postattempts::Attempt> RefundOrderHandler::heldReturnOf(const QString& orderNo, const QString& sale)
{
    if (!sale.isEmpty())
        if (std::optional<postattempts::Attempt> own = postattempts::ofSale(sale, {postattempts::Kind::refund}))
            return own;
    if (orderNo.isEmpty())
        return std::nullopt;
    // Another visit's, or a refund settled on the settlement: the order may be refunded already.
    for (postattempts::Attempt& held : postattempts::unknownHere())
        if (held.kind == postattempts::Kind::refund && postattempts::textIn(held.body, "originalOrderNo") == orderNo)
            return std::move(held);
    return std::nullopt;
}

QCoro::Task<RefundOrderHandler::PageRefund> RefundOrderHandler::settleHeldReturns(QString orderNo, QString sale)
{
    PageRefund out;
    while (std::optional<postattempts::Attempt> held = heldReturnOf(orderNo, sale)) {
        // One still on its way in this run is asked about first; an unknown one is looked up.
        QCoro::Task<std::optional<postattempts::LookUp>> checking = checkHeld(*held, !held->unknown, true);
        const std::optional<postattempts::LookUp> found = co_await std::move(checking);
        if (!found) {
            out.waiting = true;
            co_return out;
        }
        forgetLastUnanswered();
        if (found->found == postattempts::Found::booked) {
            // Finished as its own answer would have: its paper, the drawer for its cash.
            QCoro::Task<QString> finishing = finishFoundSale(*held, *found, context);
            co_await std::move(finishing);
            out.saved = SettleOrderInfoBean::fromSavedAnswer(found->order);
            out.earlier = std::move(*held);
            co_return out;
        }
        // Found absent, it ended: the next one held, if any.
    }
    co_return out;
}

QCoro::Task<RefundOrderHandler::PageRefund> RefundOrderHandler::postFromPage(RefundSettleMakeOrderParam body,
                                                                             QString sale)
{
    const QString orderNo = body.originalOrderNo.value_or(QString());
    // A visit's refund, else the whole refund of its order, once: that is its sale.
    saleKey = !sale.isEmpty() ? sale : postattempts::visitSale(QStringLiteral("whole refund ") + orderNo);
    QCoro::Task<PageRefund> settling = settleHeldReturns(orderNo, saleKey);
    PageRefund out = co_await std::move(settling);
    if (out.saved || out.waiting)
        co_return out;
    QCoro::Task<std::optional<SettleOrderInfoBean>> posting = postOrder(QLatin1String(kRefundPath), toJson(body), true);
    out.saved = co_await std::move(posting);
    if (out.saved)
        readMemberAfterRefund(toJson(body));
    co_return out;
}

QString RefundOrderHandler::announcement(const SettleOrderInfoBean&) const
{
    return Messages::text(QStringLiteral("str_cgwnthqthxy"), {speechAmount(paid())});
}

PaySuccessDialog* RefundOrderHandler::createSuccessDialog(const SettleOrderInfoBean&) const
{
    RefundSuccessDialogParam param;
    param.totalAmount = settlementController ? settlementController->originalTotalAmount : 0.0;
    param.discountAmount = 0.0;
    param.paidAmount = paid();
    return new RefundSuccessDialog(param);
}

std::optional<double> RefundOrderHandler::ticketSendAmount() const
{
    return settlementController ? settlementController->settleInfoParam.sendAmount : std::nullopt;
}

bool RefundOrderHandler::opensBox() const
{
    return settlementController && settlementController->paymentModeValue() == PaymentMode::cash;
}
