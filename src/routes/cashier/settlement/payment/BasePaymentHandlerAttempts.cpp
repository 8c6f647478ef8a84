// The held posts of a payment: what one post of a sale keeps, the look-up of a post whose fate
// is unknown before anything new of that sale goes, and a sale found booked after its page left.
#include "common/Global.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/cashier/settlement/payment/PaymentTicketParams.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/common/member/MemberController.h"
#include "utils/StringUtil.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<double> amountIn(const Json& body, const char* key)
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

PaymentMode modeOfWay(std::optional<qint64> way)
{
    for (PaymentMode m :
         {PaymentMode::cash, PaymentMode::mobile, PaymentMode::storedValue, PaymentMode::card, PaymentMode::signBill})
        if (way == payWayOf(m))
            return m;
    return PaymentMode::cash;
}

} // namespace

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
    if (isMemberLogin() && memberController->memberInfo()) {
        const MemberInfoBean& member = *memberController->memberInfo();
        a.member = member.name.value_or(QString());
        if (member.phone)
            a.member += QLatin1Char(' ') + StringUtil::formatPhoneNumber(*member.phone);
    } else if (s && s->settleInfoParam.memberRechargeInfo && s->settleInfoParam.memberRechargeInfo->memberPhone) {
        a.member = StringUtil::formatPhoneNumber(*s->settleInfoParam.memberRechargeInfo->memberPhone);
    }
    Json lines = Json::array();
    if (s && s->settleInfoParam.goodsBeans)
        for (const GoodsBean& line : *s->settleInfoParam.goodsBeans)
            if (line.addMaterialId && !line.addMaterialId->isEmpty())
                lines.push_back(Json{{"id", line.addMaterialId->toStdString()}, {"number", line.number.value_or(0.0)}});
    a.extra = Json{{"lines", lines}};
    // An online order's return is booked on that order, not in the till's history.
    if (refund && (onlineOrder || (s && s->settleInfoParam.isTakeOutOrder == true)))
        a.extra["onlineOrderNo"] = payload.value("originalOrderNo", Json(""));
    return a;
}

QCoro::Task<std::optional<postattempts::LookUp>> BasePaymentHandler::checkHeld(const postattempts::Attempt& attempt,
                                                                               bool withQuestion)
{
    for (bool ask = withQuestion;; ask = true) {
        if (ask) {
            QCoro::Task<bool> asking = askToCheckAgain(context);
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
    QCoro::Task<std::optional<postattempts::LookUp>> checking = checkHeld(attempt, !attempt.unknown);
    const std::optional<postattempts::LookUp> found = co_await std::move(checking);
    if (!found)
        co_return true;
    forgetLastUnanswered();
    if (found->found == postattempts::Found::notBooked)
        co_return false;
    SettleOrderInfoBean order = SettleOrderInfoBean::fromSavedAnswer(found->order);
    if (attempt.kind == postattempts::Kind::sale && order.isPay == 0) {
        // Booked, its money not taken yet (card, mobile): this sale's next save is that order.
        keepUnpaid(order, attempt.body);
        co_return false;
    }
    BookedSale booked{attempt.body, {}};
    for (const Json& line : attempt.extra.is_object() ? attempt.extra.value("lines", Json::array()) : Json::array())
        if (line.is_object() && line.value("id", Json()).is_string())
            booked.lines.push_back(SentLine{QString::fromStdString(line["id"].get<std::string>()),
                                            amountIn(line, "number").value_or(0.0)});
    bookedSale = std::move(booked);
    co_await onSaved(std::move(order));
    co_return true;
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

QCoro::Task<> BasePaymentHandler::finishFoundSale(postattempts::Attempt attempt, postattempts::LookUp found,
                                                  QWidget* context)
{
    Q_UNUSED(context);
    const SettleOrderInfoBean order = SettleOrderInfoBean::fromSavedAnswer(found.order);
    if (!SettlementController::enablePrintTicketSwitch())
        co_return;
    if (attempt.kind == postattempts::Kind::refund) {
        RefundOrderPrintService::printRefundOrderTicket(order, std::nullopt, std::nullopt);
        co_return;
    }
    if (attempt.kind != postattempts::Kind::sale)
        co_return;
    // Its customer may have gone: the receipt is there to hand over or keep.
    const PaymentTicketParams::Context ticketContext = PaymentTicketParams::contextOfShop(modeOfWay(attempt.payWay));
    printSaleTicket(order, ticketContext, SettleInfoParam{});
}
