// The held posts of a payment: what one post of a sale keeps, the look-up of a post whose fate
// is unknown before anything new of that sale goes, and a sale found booked after its page left.
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/order/OrderPaid.h"
#include "routes/cashier/common/BookedGoods.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/common/order/OfflineOrderController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/cashier/settlement/payment/PayStatusService.h"
#include "routes/cashier/settlement/payment/PaymentTicketParams.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "printing/ticket/OpenMoneyBoxService.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/StringUtil.h"

#include <nlohmann/json.hpp>

namespace {

const QString kAttemptsPlace = QStringLiteral("BasePaymentHandlerAttempts");

std::optional<double> amountIn(const Json& body, const char* key)
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

BasePaymentHandler::ParkedSales& parkedSales()
{
    static BasePaymentHandler::ParkedSales parked;
    return parked;
}

} // namespace

QString BasePaymentHandler::ownMemberText(postattempts::Kind kind, const Json& payload) const
{
    // A post names only its own member: a sale the one it was sent for, a recharge the member
    // recharged, a refund the member of the order refunded; never another customer logged in.
    const std::optional<MemberInfoBean> loggedIn
        = isMemberLogin() ? memberController->memberInfo() : std::optional<MemberInfoBean>();
    const SettlementController* s = settlementController;
    std::optional<MemberInfoBean> own;
    std::optional<QString> phone;
    if (kind == postattempts::Kind::refund) {
        own = s ? s->refundMember() : std::nullopt;
        if (!own && s && s->settleInfoParam.memberId)
            phone = s->settleInfoParam.orderRefundMemberPhone;
    } else if (kind == postattempts::Kind::recharge) {
        const std::optional<MemberRechargeInfoBean> recharged
            = s ? s->settleInfoParam.memberRechargeInfo : std::nullopt;
        if (recharged && loggedIn && loggedIn->id == recharged->memberId)
            own = loggedIn;
        else if (recharged)
            phone = recharged->memberPhone;
    } else if (loggedIn && loggedIn->id == postattempts::intIn(payload, "memberId")) {
        own = loggedIn;
    }
    if (own) {
        QString text = own->name.value_or(QString());
        if (own->phone)
            text += QLatin1Char(' ') + StringUtil::formatPhoneNumber(*own->phone);
        return text.trimmed();
    }
    return phone ? StringUtil::formatPhoneNumber(*phone) : QString();
}

postattempts::Attempt BasePaymentHandler::attemptOf(const QString& path, const Json& payload) const
{
    postattempts::Attempt a;
    const bool refund = path == QLatin1String("OrderOffline/refund");
    const bool recharge = !refund && payload.is_object() && payload.value("orderType", Json()) == 2;
    a.kind = refund ? postattempts::Kind::refund : recharge ? postattempts::Kind::recharge : postattempts::Kind::sale;
    a.time = postattempts::textIn(payload, "createTime");
    a.path = path;
    a.body = payload;
    a.saleKey = saleKey.isEmpty() ? postattempts::visitSale(postattempts::newSaleId()) : saleKey;
    a.id = postattempts::idOf(a.kind, a.time, a.saleKey);
    a.payWay = postattempts::intIn(payload, "payWay");
    a.amountCents = SettlementController::centsOf(amountIn(payload, refund ? "refundAmount" : "paidAmount"));
    const SettlementController* s = settlementController;
    if (s && s->deskModel)
        a.place = s->deskModel->deskName.value_or(QString());
    a.member = ownMemberText(a.kind, payload);
    // Its goods whole: the sale finishes wherever they are, and a restart can rebuild them.
    a.extra = bookedgoods::extraOf(s && s->settleInfoParam.goodsBeans ? *s->settleInfoParam.goodsBeans
                                                                      : std::vector<GoodsBean>{});
    if (s && s->deskModel && s->deskModel->dinersNum.value_or(0) > 0)
        a.extra["diners"] = *s->deskModel->dinersNum;
    // A card or mobile sale is saved before its money is taken: its question says so.
    if (a.kind == postattempts::Kind::sale && paidAfterSave())
        a.extra["moneyAfterSave"] = true;
    // An online order's return is booked on that order, not in the till's history.
    if (refund && (onlineOrder || (s && s->settleInfoParam.isTakeOutOrder == true)))
        a.extra["onlineOrderNo"] = payload.value("originalOrderNo", Json(""));
    if (refund) {
        const std::optional<double> fee = s ? s->settleInfoParam.sendAmount : refundPaperFee;
        const std::optional<OrderRefundOriginalOrderInfo> original
            = s ? s->settleInfoParam.orderRefundOriginalOrderInfo : refundPaperOriginal;
        if (fee)
            a.extra["sendAmount"] = *fee;
        if (!s && refundPaperTax)
            a.extra["paperTax"] = *refundPaperTax;
        if (original)
            a.extra["originalOrder"] = toJson(*original);
        // Posted by a page of its own (an order's whole refund, an online order's channel
        // refund): its paper prints whatever the settlement's receipt switch says.
        if (!s)
            a.extra["paperAlways"] = true;
    }
    return a;
}

QCoro::Task<std::optional<postattempts::LookUp>> BasePaymentHandler::checkHeld(const postattempts::Attempt& attempt,
                                                                               bool withQuestion, bool earlier)
{
    const bool earlierReturn = earlier && attempt.kind == postattempts::Kind::refund;
    for (bool ask = withQuestion;; ask = true) {
        if (ask) {
            // A refund's and a recharge's question speak of what was posted; a card or mobile
            // save made before any money was taken says so.
            const bool moneyAfterSave = attempt.extra.is_object() && attempt.extra.value("moneyAfterSave", false);
            const char* question
                = heldText(attempt.kind,
                           moneyAfterSave ? "str_settle_not_confirmed_unpaid_check" : "str_settle_not_confirmed_check",
                           "str_refund_not_confirmed_check", "str_recharge_not_confirmed_check");
            const QString earlierText = earlierReturn ? earlierReturnQuestion(attempt) : QString();
            QCoro::Task<bool> asking = earlierReturn ? postattempts::askToCheckAgainWith(context, earlierText)
                                                     : askToCheckAgain(context, question);
            if (!co_await std::move(asking))
                co_return std::nullopt;
        }
        showLoading();
        QCoro::Task<postattempts::LookUp> looking = postattempts::lookUp(attempt);
        postattempts::LookUp found = co_await std::move(looking);
        hideLoading();
        if (found.found == postattempts::Found::booked || found.found == postattempts::Found::notBooked)
            co_return found;
        if (found.found == postattempts::Found::notProcessed) {
            // The login expired: it stays held until it is looked up after the next login.
            found.outcome.toastFailure(context);
            co_return std::nullopt;
        }
    }
}

QCoro::Task<bool> BasePaymentHandler::settleHeld(postattempts::Attempt attempt)
{
    // One still on its way in this run is asked about first: its answer may yet come.
    QCoro::Task<std::optional<postattempts::LookUp>> checking = checkHeld(attempt, !attempt.unknown, true);
    const std::optional<postattempts::LookUp> found = co_await std::move(checking);
    if (!found)
        co_return true;
    forgetLastUnanswered();
    if (found->found == postattempts::Found::notBooked)
        co_return false;
    if (attempt.kind == postattempts::Kind::refund)
        readMemberAfterRefund(attempt.body);
    SettleOrderInfoBean order = SettleOrderInfoBean::fromSavedAnswer(found->order);
    if (attempt.kind == postattempts::Kind::sale && !orderpaid::isPaid(order.isPay)) {
        // Booked, its money not taken yet (card, mobile): this sale's next save is that order.
        keepUnpaid(order, attempt.body, attempt.extra);
        co_return false;
    }
    bookedSale = BookedSale{attempt.body, bookedgoods::linesOf(attempt.extra)};
    co_await onSaved(std::move(order));
    co_return true;
}

void BasePaymentHandler::readMemberAfterRefund(const Json& body)
{
    // Stored value is refund way 4; a whole refund names what went back onto it.
    constexpr qint64 kStoredValueRefund = 4;
    const bool storedValueBack = postattempts::intIn(body, "refundType") == kStoredValueRefund
        || postattempts::centsIn(body, "balanceDeduction").value_or(0) > 0
        || postattempts::centsIn(body, "givenBalance").value_or(0) > 0;
    MemberController* members = MemberController::current();
    const std::optional<qint64> memberId = postattempts::intIn(body, "memberId");
    if (!storedValueBack || !members || !memberId || members->loggedInId() != memberId)
        return;
    startDetached(members->readAgain(), members, QStringLiteral("readMemberAfterRefund"));
}

QCoro::Task<std::optional<SettleOrderInfoBean>>
BasePaymentHandler::settleRefusedCollect(unpaidorders::UnpaidOrder unpaid)
{
    showLoading();
    QCoro::Task<RequestOutcome> asking = paystatus::queryOrder(unpaid.order);
    const RequestOutcome info = co_await std::move(asking);
    hideLoading();
    // The refusal was toasted; without a word on the order it stays to be collected.
    if (!info.ok)
        co_return std::nullopt;
    const QString number = unpaid.order.orderNo.value_or(QString());
    if (info.noData || postattempts::textIn(info.data, "orderNo") != number) {
        MLog::d(kAttemptsPlace, QStringLiteral("settleRefusedCollect"), QStringLiteral("no order ") + number);
        unpaidorders::forgetSale(unpaid.saleKey);
        co_return std::nullopt;
    }
    if (!orderpaid::isPaid(info.data))
        co_return std::nullopt;
    // Paid by another road while the till still held it unpaid: the customer paid once, and
    // the sale ends as that order with the goods it holds, as last sent; goods swapped in since
    // stay in the cart for a sale of their own. An entry kept without its goods ends with the
    // goods this settlement holds.
    unpaidorders::forgetOrder(unpaid.order.orderNo);
    std::vector<GoodsBean> own = bookedgoods::linesOf(unpaid.goods);
    const SettlementController* s = settlementController;
    if (own.empty() && s && s->settleInfoParam.goodsBeans)
        own = bookedgoods::linesOf(bookedgoods::extraOf(*s->settleInfoParam.goodsBeans));
    bookedSale = BookedSale{info.data, std::move(own)};
    co_return SettleOrderInfoBean::fromSavedAnswer(info.data);
}

QString BasePaymentHandler::bookedAnnouncement(const SettleOrderInfoBean& order) const
{
    if (settlementController && settlementController->isRefund)
        return announcement(order);
    // The back office's word first: what it booked is what the customer paid.
    const Json& body = bookedSale->body;
    const std::optional<qint64> way = order.payWay ? order.payWay : postattempts::intIn(body, "payWay");
    const double paidAmount = order.paidAmount.value_or(amountIn(body, "paidAmount").value_or(paid()));
    const std::optional<double> total = order.totalPrice ? order.totalPrice : amountIn(body, "totalPrice");
    const double discount = total ? ArithmeticComputor::subtract(*total, paidAmount) : 0.0;
    return saleAnnouncement(paymentModeOfWay(way).value_or(PaymentMode::cash), paidAmount, discount,
                            postattempts::intIn(body, "memberId").has_value());
}

std::optional<postattempts::Attempt> BasePaymentHandler::heldAttemptOf(const SettlementController* settlement)
{
    if (!settlement || settlement->saleKey().isEmpty())
        return std::nullopt;
    // A return of the cart's goods is not its sale, nor the other way round.
    using postattempts::Kind;
    const std::vector<Kind> kinds = settlement->settleInfoParam.isRefund()
        ? std::vector<Kind>{Kind::refund}
        : std::vector<Kind>{Kind::sale, Kind::recharge};
    return postattempts::ofSale(settlement->saleKey(), kinds);
}

void BasePaymentHandler::setParkedSales(ParkedSales parked)
{
    parkedSales() = std::move(parked);
}

void BasePaymentHandler::finishBookedGoods(const postattempts::Attempt& attempt)
{
    const std::vector<GoodsBean> goods = bookedgoods::linesOf(attempt.extra);
    for (ShopCartSeam* cart : {ShopCartSeam::retailCart(), ShopCartSeam::tableCart()}) {
        if (cart && !attempt.saleKey.isEmpty() && cart->saleKey() == attempt.saleKey) {
            cart->takeBooked(goods);
            // The member shown is this cart's: they leave with a sale as its own answer would,
            // unless they came for goods added since. A return lets nobody go.
            MemberController* members = MemberController::current();
            const std::optional<qint64> booked = postattempts::intIn(attempt.body, "memberId");
            if (attempt.kind == postattempts::Kind::sale && members && members->isMemberLogin()
                && cart == ShopCartSeam::saleCart()
                && (cart->lines().empty() || (booked && members->loggedInId() == booked)))
                members->logout();
            return;
        }
    }
    if (parkedSales().takeBooked)
        parkedSales().takeBooked(attempt.saleKey, goods);
}

QCoro::Task<QString> BasePaymentHandler::finishFoundSale(postattempts::Attempt attempt, postattempts::LookUp found,
                                                         QWidget* context)
{
    Q_UNUSED(context);
    const SettleOrderInfoBean order = SettleOrderInfoBean::fromSavedAnswer(found.order);
    const bool printing = SettlementController::enablePrintTicketSwitch();
    if (attempt.kind == postattempts::Kind::refund) {
        // A return from the retail cart: the goods given back leave it, or they go back twice.
        finishBookedGoods(attempt);
        readMemberAfterRefund(attempt.body);
        OfflineOrderController::instance().increment();
        SettleOrderInfoBean refund = order;
        if (!refund.payWay)
            refund.payWay = attempt.payWay;
        if (printing || (attempt.extra.is_object() && attempt.extra.value("paperAlways", false)))
            printFoundRefund(refund, attempt);
        else if (RefundOrderPrintService::paysOutCash(refund, RefundOrderPrintService::waysSent(attempt.body)))
            // Its cash was never handed back: the drawer opens without a paper too.
            startDetached(OpenMoneyBoxService::open(), nullptr, QStringLiteral("openCashDrawer"));
        co_return QString();
    }
    if (attempt.kind == postattempts::Kind::recharge) {
        if (printing)
            printFoundRecharge(order, attempt);
        co_return QString();
    }
    if (attempt.kind != postattempts::Kind::sale)
        co_return QString();
    if (!orderpaid::isPaid(order.isPay)) {
        // Saved, its money not taken (card, mobile): the sale stays open on that order, to be
        // collected any way; its goods wait under pick-up when no cart holds them.
        keepUnpaidOf(attempt.saleKey, order, attempt.body, attempt.extra);
        if (parkedSales().keep)
            parkedSales().keep(attempt.saleKey, bookedgoods::linesOf(attempt.extra));
        co_return Messages::text(QStringLiteral("str_unknown_attempts_booked_unpaid"));
    }
    // Paid: a card order it collected is no sale's unpaid one any more.
    unpaidorders::forgetOrder(order.orderNo);
    finishBookedGoods(attempt);
    OfflineOrderController::instance().increment();
    // Its customer may have gone: the receipt is there to hand over or keep.
    if (printing)
        printFoundSale(order, attempt);
    co_return QString();
}
