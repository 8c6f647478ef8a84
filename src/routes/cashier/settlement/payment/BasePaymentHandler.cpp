#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/TokenExpiredHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/order/OfflineOrderController.h"
#include "routes/common/speech/SpeechTTSHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

namespace {

const QString kBasePaymentHandlerPlace = QStringLiteral("BasePaymentHandler");
constexpr const char* kSavePath = "OrderOffline/save";

BasePaymentHandler::TablePaySuccess& tablePaySuccess()
{
    static BasePaymentHandler::TablePaySuccess onPaid;
    return onPaid;
}

// Whether the last post went unanswered.
bool& lastPostWentUnanswered()
{
    static bool unanswered = false;
    return unanswered;
}

struct SaveAnswer {
    std::optional<HttpAnswer> data;
    std::optional<HttpError> error;
};

} // namespace

BasePaymentHandler::~BasePaymentHandler() = default;

void BasePaymentHandler::init()
{
    settlementController = SettlementController::current();
    memberController = MemberController::current();
    if (settlementController)
        saleKey = settlementController->saleKey();
}

void BasePaymentHandler::setTablePaySuccess(TablePaySuccess onPaid)
{
    tablePaySuccess() = std::move(onPaid);
}

void BasePaymentHandler::forgetUnansweredSave()
{
    postattempts::forgetAll();
    unpaidorders::forgetAll();
    lastPostWentUnanswered() = false;
}

void BasePaymentHandler::forgetLastUnanswered()
{
    lastPostWentUnanswered() = false;
}

bool BasePaymentHandler::lastPostUnanswered()
{
    return lastPostWentUnanswered();
}

void BasePaymentHandler::keepUnpaid(const SettleOrderInfoBean& order, const Json& body, const Json& goods)
{
    keepUnpaidOf(saleKey, order, body, goods);
}

void BasePaymentHandler::keepUnpaidOf(const QString& sale, const SettleOrderInfoBean& order, const Json& body,
                                      const Json& goods)
{
    // Bound to the sale, not the settlement: a settlement that went before the answer was read
    // leaves it to the sale's next attempt.
    unpaidorders::keep(unpaidorders::UnpaidOrder{sale, unpaidorders::bodyKeyOf(body), order,
                                                 postattempts::textIn(body, "createTime"),
                                                 postattempts::keptWithoutFullPhones(body, goods)});
}

QString BasePaymentHandler::speechAmount(double amount)
{
    // Read as a person says money: "100", "12.5", "12.35"; never "100.0".
    return *NumberUtil::formatDoubleNumber(amount, 2, false);
}

QCoro::Task<> BasePaymentHandler::createOrderRequest(SettleMakeOrderParam body)
{
    std::optional<SettleOrderInfoBean> order = co_await saveOrder(std::move(body));
    if (order && bookedSale)
        co_await onSaved(std::move(*order));
    else if (order)
        co_await onOrderSaved(std::move(*order));
}

QCoro::Task<> BasePaymentHandler::onOrderSaved(SettleOrderInfoBean order)
{
    co_await onSaved(std::move(order));
}

QCoro::Task<std::optional<SettleOrderInfoBean>> BasePaymentHandler::saveOrder(SettleMakeOrderParam body,
                                                                              bool reuseUnpaid)
{
    reuseUnpaid = reuseUnpaid || paidAfterSave();
    const std::string key = unpaidorders::bodyKeyOf(toJson(body));
    const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::of(saleKey);
    collecting = unpaid.has_value();
    if (unpaid && reuseUnpaid && unpaid->body == key) {
        MLog::d(kBasePaymentHandlerPlace, QStringLiteral("saveOrder"),
                QStringLiteral("already saved as ") + unpaid->order.orderNo.value_or(QString()));
        co_return unpaid->order;
    }
    // Another tender, or other goods, for a sale whose order is saved and not paid: that order
    // is collected as the sale stands now, so the sale keeps one order.
    if (unpaid && !unpaid->createTime.isEmpty())
        body.createTime = unpaid->createTime;
    MLog::d(kBasePaymentHandlerPlace, QStringLiteral("createOrderRequest"), toLogString(body));
    const Json sent = unpaid ? unpaidorders::collectOf(toJson(body), *unpaid) : toJson(body);
    std::optional<SettleOrderInfoBean> order = co_await postOrder(QLatin1String(kSavePath), sent);
    if (!order && unpaid && lastPostRefused) {
        QCoro::Task<std::optional<SettleOrderInfoBean>> checking = settleRefusedCollect(*unpaid);
        co_return co_await std::move(checking);
    }
    if (order && reuseUnpaid)
        keepUnpaid(*order, sent, attemptOf(QLatin1String(kSavePath), sent).extra);
    co_return order;
}

QCoro::Task<std::optional<SettleOrderInfoBean>> BasePaymentHandler::postOrder(QString path, Json payload,
                                                                              bool askToCheck)
{
    const postattempts::Attempt attempt = attemptOf(path, payload);
    for (;;) {
        // Held before it goes out: a crash while it is on its way leaves it held, not lost.
        postattempts::hold(attempt);
        showLoading();
        HttpCall call;
        call.method = "POST";
        call.path = path;
        call.data = payload;
        SaveAnswer answer;
        try {
            answer.data = co_await HttpManager::instance().answer(std::move(call));
        } catch (const HttpError& e) {
            answer.error = e;
        }
        hideLoading();
        RequestOutcome::Fate fate = answer.error ? RequestOutcome::fateOf(*answer.error) : RequestOutcome::Fate::done;
        const Json* saved = answer.data ? answerRecordJson(answer.data->data, answer.data->noData) : nullptr;
        // A success without its record, or a collect answered by an order that does not carry
        // it, does not say what was booked: as an answer lost.
        if (fate == RequestOutcome::Fate::done && (!saved || unpaidorders::carries(payload, *saved) != true))
            fate = RequestOutcome::Fate::unknown;
        lastPostWentUnanswered() = fate == RequestOutcome::Fate::unknown;
        lastPostRefused = fate == RequestOutcome::Fate::refused;
        if (fate == RequestOutcome::Fate::done || fate == RequestOutcome::Fate::refused) {
            // Its own answer, booked or refused, ends it; no other answer does.
            postattempts::end(attempt.id);
            co_return readAnswer(path, saved, answer.error);
        }
        // Unknown, or not processed for an expired login: it stays held, looked up before
        // anything new of this sale goes (after the next login).
        postattempts::markUnknown(attempt.id);
        MLog::d(kBasePaymentHandlerPlace, path,
                answer.error ? answer.error->toString() : QStringLiteral("success without what was sent"));
        if (fate == RequestOutcome::Fate::notProcessed) {
            // Said before the login page.
            TokenExpiredHandler::notePaymentNotConfirmed(heldText(attempt.kind, "str_expiry_payment_not_confirmed",
                                                                  "str_expiry_refund_not_confirmed",
                                                                  "str_expiry_recharge_not_confirmed"));
            co_return readAnswer(path, nullptr, answer.error);
        }
        // The order may be saved already: say so, or the cashier may take (or pay back) the
        // money twice.
        if (!askToCheck) {
            ToastMan::show(Messages::text(QString::fromLatin1(heldText(attempt.kind, "str_settle_not_confirmed",
                                                                       "str_refund_settle_not_confirmed",
                                                                       "str_recharge_not_confirmed"))),
                           context);
            co_return std::nullopt;
        }
        const std::optional<postattempts::LookUp> found = co_await checkHeld(attempt, true);
        if (!found)
            co_return std::nullopt;
        if (found->found == postattempts::Found::booked)
            co_return SettleOrderInfoBean::fromSavedAnswer(found->order);
        // Not booked: the same body goes again.
    }
}

std::optional<SettleOrderInfoBean> BasePaymentHandler::readAnswer(const QString& path, const Json* saved,
                                                                  const std::optional<HttpError>& error) const
{
    if (error) {
        MLog::d(kBasePaymentHandlerPlace, path, error->toString());
        // A token-invalid answer only ends the save: the sign-out follows.
        if (error->code() != QStringLiteral("-1"))
            ToastMan::show(error->messageText(), context);
        return std::nullopt;
    }
    if (!saved) {
        MLog::d(kBasePaymentHandlerPlace, path, QStringLiteral("answer without data"));
        ToastMan::show(Messages::text(QStringLiteral("str_jiesanshibai")), context);
        return std::nullopt;
    }
    SettleOrderInfoBean order = SettleOrderInfoBean::fromSavedAnswer(*saved);
    MLog::d(kBasePaymentHandlerPlace, path, toLogString(order));
    return order;
}

const char* BasePaymentHandler::heldText(postattempts::Kind kind, const char* sale, const char* refund,
                                         const char* recharge)
{
    return kind == postattempts::Kind::refund ? refund : kind == postattempts::Kind::recharge ? recharge : sale;
}

QCoro::Task<bool> BasePaymentHandler::askToCheckAgain(QWidget* context, const char* questionKey)
{
    return postattempts::askToCheckAgain(context, questionKey);
}

QCoro::Task<> BasePaymentHandler::onSaved(SettleOrderInfoBean order)
{
    // The order is saved: nothing from here on reopens the sale or reports a failure.
    unpaidorders::forgetOrder(order.orderNo);
    if (settlementController) {
        if (bookedSale && !settlementController->isRefund)
            settlementController->standAsBooked(bookedSale->body);
        settlementController->markSaved();
    }
    PaySuccessDialog* dialog = nullptr;
    try {
        if (!bookedSale || bookedForMemberLoggedIn())
            updateMember(order);
        SpeechTTSHandler::speech(bookedSale ? bookedAnnouncement(order) : announcement(order));
        printTicket(order, opensBox(), ticketSendAmount());
        dialog = createSuccessDialog(order);
        if (dialog && bookedSale)
            dialog->setNote(bookedEarlierNote());
        doBusinessAfterOnPaySuccess();
    } catch (const std::exception& e) {
        MLog::d(kBasePaymentHandlerPlace, QStringLiteral("onSaved"),
                QStringLiteral("after the save: ") + QString::fromUtf8(e.what()));
    }
    if (dialog) {
        QCoro::Task<> shown = PaySuccessDialog::showAndWait(context, dialog);
        co_await std::move(shown);
    }
    if (settlementController)
        settlementController->setSettleFinished(true);
}

bool BasePaymentHandler::bookedForMemberLoggedIn() const
{
    const Json member
        = bookedSale && bookedSale->body.is_object() ? bookedSale->body.value("memberId", Json()) : Json();
    const std::optional<MemberInfoBean> info = isMemberLogin() ? memberController->memberInfo() : std::nullopt;
    return member.is_number_integer() && info && info->id == member.get<qint64>();
}

QString BasePaymentHandler::bookedEarlierNote() const
{
    using postattempts::Kind;
    const Kind kind = settlementController && settlementController->isRefund ? Kind::refund
        : isMemberRecharge()                                                 ? Kind::recharge
                                                                             : Kind::sale;
    return bookedEarlierText(kind, bookedSale->body);
}

QString BasePaymentHandler::earlierReturnQuestion(const postattempts::Attempt& attempt)
{
    const std::optional<qint64> cents = postattempts::centsIn(attempt.body, "refundAmount");
    const QString amount
        = NumberUtil::money(cents ? std::optional<double>(ArithmeticComputor::divide(*cents, 100.0)) : std::nullopt,
                            Constant::rmb_sysbol());
    return Messages::text(QStringLiteral("str_refund_earlier_not_confirmed_check"),
                          {postattempts::textIn(attempt.body, "originalOrderNo"), amount, attempt.time});
}

QString BasePaymentHandler::bookedEarlierText(postattempts::Kind kind, const Json& body)
{
    const bool refund = kind == postattempts::Kind::refund;
    // A refund names the money it paid back, and the way it went; a combined payment each way
    // with its amount, as its paper does.
    const Json amount = body.is_object() ? body.value(refund ? "refundAmount" : "paidAmount", Json()) : Json();
    QString wayText;
    const std::vector<RefundOrderPrintService::Way> ways = RefundOrderPrintService::waysSent(body);
    if (ways.empty()) {
        wayText = OrderCommonHandler::settledPayWay(postattempts::intIn(body, "payWay"),
                                                    postattempts::intIn(body, "paySoft"));
    } else {
        QStringList each;
        for (const RefundOrderPrintService::Way& way : ways)
            each << punctuation::captioned(OrderCommonHandler::settledPayWay(way.payWay, std::nullopt),
                                           NumberUtil::money(way.amount));
        wayText = each.join(punctuation::listSeparator());
    }
    const QString amountText = NumberUtil::money(
        amount.is_number() ? std::optional<double>(amount.get<double>()) : std::nullopt, Constant::rmb_sysbol());
    const QString key = refund                 ? QStringLiteral("str_refund_booked_earlier")
        : kind == postattempts::Kind::recharge ? QStringLiteral("str_recharge_booked_earlier")
                                               : QStringLiteral("str_settle_booked_earlier");
    return Messages::text(key, {wayText, amountText});
}

void BasePaymentHandler::takeBookedLines(ShopCartSeam* cart) const
{
    // More of the goods added since, or other goods: they stay for a sale of their own.
    cart->takeBooked(bookedSale->goods);
}

void BasePaymentHandler::updateMember(const SettleOrderInfoBean& order)
{
    if (!isMemberRecharge() && isMemberLogin())
        updateMemberPoints(order);
    else if (isMemberRecharge() && isMemberLogin())
        creditRechargedMember();
}

void BasePaymentHandler::creditRechargedMember()
{
    // The card of the sale's member holds the recharge at once: the next sale's stored value,
    // dialog and receipt count it.
    const std::optional<MemberRechargeInfoBean>& record = settlementController->settleInfoParam.memberRechargeInfo;
    std::optional<MemberInfoBean> member = memberController->memberInfo();
    if (!record || !member || !record->memberId || member->id != record->memberId)
        return;
    member->balance = ArithmeticComputor::add(member->balance.value_or(0.0), record->rechargeAmount.value_or(0.0));
    member->giveBalance = ArithmeticComputor::add(member->giveBalance.value_or(0.0), record->giveAmount.value_or(0.0));
    memberController->updateMemberInfo(*member);
}

void BasePaymentHandler::updateMemberPoints(const SettleOrderInfoBean& order)
{
    if (!memberController || !memberController->memberInfo())
        return;
    MemberInfoBean member = *memberController->memberInfo();
    const double current = std::trunc(member.point.value_or(0.0));
    // The points the sale spent, cut like its deduction when little was left to pay.
    const Json bookedPoints = bookedSale ? bookedSale->body.value("pointDeduction", Json()) : Json();
    const double deducted = bookedSale ? (bookedPoints.is_number() ? bookedPoints.get<double>() : 0.0)
        : settlementController         ? settlementController->pointsToDeduct().value_or(0.0)
                                       : double(memberController->pointDeduction().value_or(0));
    member.point = current + double(order.point.value_or(0)) - deducted;
    memberController->updateMemberInfo(member);
}

bool BasePaymentHandler::isMemberLogin() const
{
    return memberController && memberController->isMemberLogin();
}

bool BasePaymentHandler::isMemberRecharge() const
{
    return settlementController && settlementController->settleInfoParam.orderType == OrderType::memberRecharge;
}

double BasePaymentHandler::totalDiscount() const
{
    return settlementController ? settlementController->totalDiscountAmount.value_or(0.0) : 0.0;
}

double BasePaymentHandler::paid() const
{
    return settlementController ? settlementController->paidAmount.value_or(0.0) : 0.0;
}

BasePaymentHandler::SaleFigures BasePaymentHandler::saleFigures(const SettleOrderInfoBean& order) const
{
    SaleFigures f;
    f.receivable = order.totalPrice.value_or(settlementController ? settlementController->originalTotalAmount : 0.0);
    f.paid = order.paidAmount.value_or(paid());
    f.discount = ArithmeticComputor::subtract(f.receivable, f.paid);
    return f;
}

QString BasePaymentHandler::saleAnnouncement(PaymentMode mode, double paidAmount, double discount, bool memberNamed)
{
    if (discount > 0 && mode != PaymentMode::signBill) {
        const QString key = memberNamed ? QStringLiteral("str_cgzfbdywnjsl") : QStringLiteral("str_cgzfhyyhgdbdywnjsl");
        return Messages::text(key, {speechAmount(paidAmount), speechAmount(discount)});
    }
    const char* key = "str_xjzfgxgl";
    switch (mode) {
    case PaymentMode::cash: break;
    case PaymentMode::mobile: key = "str_sjzfgxgl"; break;
    case PaymentMode::storedValue: key = "str_czzfgxgl"; break;
    case PaymentMode::card: key = "str_skzfgxgl"; break;
    case PaymentMode::signBill: key = "str_qdzfgxgl"; break;
    }
    return Messages::text(QString::fromLatin1(key), {speechAmount(paidAmount)});
}

void BasePaymentHandler::doBusinessAfterOnPaySuccess()
{
    SettlementController* s = settlementController;
    if (!s)
        return;
    const std::optional<OrderType> type = s->settleInfoParam.orderType;
    if (type == OrderType::memberRecharge) {
        EventManager::instance().post(MemberRechargeSuccessEvent{});
    } else if (!s->isRefund) {
        // Whether the sale at the till is over: then whoever was logged in to it leaves with it.
        bool saleOver = !bookedSale;
        if (type == OrderType::cashier) {
            const std::optional<IndustryMode> mode = s->settleInfoParam.industryMode;
            // An order from nowhere touches no cart, member or counter.
            if (!mode)
                return;
            if (*mode == IndustryMode::retail) {
                // After a read-back only the goods booked leave: those added since stay.
                if (ShopCartSeam* cart = ShopCartSeam::retailCart()) {
                    if (bookedSale)
                        takeBookedLines(cart);
                    else
                        cart->paySuccess();
                    saleOver = saleOver || cart->lines().empty();
                }
            } else if (ShopCartSeam* party = bookedSale && !tablePaySuccess() ? ShopCartSeam::tableCart() : nullptr) {
                // After a read-back only the dishes booked leave: those ordered since stay on the
                // table, to be paid.
                takeBookedLines(party);
                saleOver = party->findSettleGoodsList().empty();
            } else {
                // A table's sale paid by its own answer ends its party.
                saleOver = true;
                if (tablePaySuccess())
                    tablePaySuccess()();
                else if (ShopCartSeam* table = ShopCartSeam::tableCart())
                    table->paySuccess();
            }
        }
        // A sale booked earlier takes its own member along, and the member logged in to it since
        // when nothing of it stays; one logged in for goods added since stays with them.
        if (isMemberLogin() && (saleOver || bookedForMemberLoggedIn()))
            memberController->logout();
    } else if (type == OrderType::refundByGoods) {
        // Goods are refunded from the retail cart.
        if (ShopCartSeam* cart = ShopCartSeam::retailCart())
            cart->clean();
    }
    OfflineOrderController::instance().increment();
}
