#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/HeldPosts.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/common/RequestOutcome.h"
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

// The last order saved for a payment that completes later, per sale and body, with the
// "createTime" it was saved under and the local ids of the cart lines it was made of.
struct UnpaidOrder {
    QPointer<SettlementController> settlement;
    std::string key;
    SettleOrderInfoBean order;
    QString createTime;
    // The cart lines it was saved for: a settlement opened again on them pays the same order.
    QStringList lineIds;
};

std::optional<UnpaidOrder>& unpaid()
{
    static std::optional<UnpaidOrder> order;
    return order;
}

// The local ids of a settlement's lines: the cart lines a sale was made of.
QStringList lineIdsOf(const SettlementController* settlement)
{
    QStringList ids;
    if (!settlement || !settlement->settleInfoParam.goodsBeans)
        return ids;
    for (const GoodsBean& line : *settlement->settleInfoParam.goodsBeans)
        if (line.addMaterialId && !line.addMaterialId->isEmpty())
            ids << *line.addMaterialId;
    return ids;
}

// Whether the unpaid order is of this settlement's sale: the same settlement, or one opened
// again on any of the same cart lines (a line changed meanwhile).
bool unpaidOrderOf(const SettlementController* settlement)
{
    const std::optional<UnpaidOrder>& kept = unpaid();
    if (!settlement || !kept)
        return false;
    if (kept->settlement == settlement)
        return true;
    const QStringList ids = lineIdsOf(settlement);
    return std::any_of(ids.begin(), ids.end(), [&kept](const QString& id) { return kept->lineIds.contains(id); });
}

QString textOf(const Json& payload, const char* key)
{
    const auto it = payload.is_object() ? payload.find(key) : payload.end();
    return it != payload.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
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
}

void BasePaymentHandler::setTablePaySuccess(TablePaySuccess onPaid)
{
    tablePaySuccess() = std::move(onPaid);
}

void BasePaymentHandler::forgetUnansweredSave()
{
    heldposts::forgetAll();
    unpaid().reset();
    lastPostWentUnanswered() = false;
}

bool BasePaymentHandler::lastPostUnanswered()
{
    return lastPostWentUnanswered();
}

std::optional<Json> BasePaymentHandler::heldSaleOf(const SettlementController* settlement)
{
    std::optional<heldposts::Held> held = heldposts::saleOf(settlement);
    if (!held)
        return std::nullopt;
    return std::move(held->payload);
}

QCoro::Task<> BasePaymentHandler::resumeHeldSale(Json payload)
{
    MLog::d(kBasePaymentHandlerPlace, QStringLiteral("resumeHeldSale"), textOf(payload, "createTime"));
    const QString path = QLatin1String(kSavePath);
    const std::optional<heldposts::Held> held = heldposts::find(heldposts::keyOf(path, payload));
    // Sent as it went: the server answers it with the order it saved, or saves it now.
    std::optional<SettleOrderInfoBean> order = co_await postOrder(path, payload);
    if (!order)
        co_return;
    // From here the sale is the one booked: its way, amounts and lines, whatever was chosen since.
    bookedSale = BookedSale{payload, held ? held->lines : std::vector<heldposts::Line>{}};
    if (settlementController)
        settlementController->standAsBooked(payload);
    if (paidAfterSave())
        unpaid() = UnpaidOrder{settlementController, heldposts::keyOf(path, payload), *order,
                               textOf(payload, "createTime"), lineIdsOf(settlementController)};
    co_await onOrderSaved(std::move(*order));
}

QString BasePaymentHandler::speechAmount(double amount)
{
    // Read as a person says money: "100", "12.5", "12.35"; never "100.0".
    return *NumberUtil::formatDoubleNumber(amount, 2, false);
}

QCoro::Task<> BasePaymentHandler::createOrderRequest(SettleMakeOrderParam body)
{
    std::optional<SettleOrderInfoBean> order = co_await saveOrder(std::move(body));
    if (order)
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
    const std::string key = heldposts::keyOf(QLatin1String(kSavePath), toJson(body));
    const bool savedBefore = unpaidOrderOf(settlementController);
    if (savedBefore && reuseUnpaid && unpaid()->key == key) {
        MLog::d(kBasePaymentHandlerPlace, QStringLiteral("saveOrder"),
                QStringLiteral("already saved as ") + unpaid()->order.orderNo.value_or(QString()));
        co_return unpaid()->order;
    }
    // Another tender for a sale whose order is saved and not paid: sent as that same attempt,
    // whose order takes it, so the sale keeps one order.
    if (savedBefore && !unpaid()->createTime.isEmpty())
        body.createTime = unpaid()->createTime;
    MLog::d(kBasePaymentHandlerPlace, QStringLiteral("createOrderRequest"), toLogString(body));
    const QString createTime = body.createTime.value_or(QString());
    std::optional<SettleOrderInfoBean> order = co_await postOrder(QLatin1String(kSavePath), toJson(body));
    if (order && reuseUnpaid)
        unpaid() = UnpaidOrder{settlementController, key, *order, createTime, lineIdsOf(settlementController)};
    co_return order;
}

QCoro::Task<std::optional<SettleOrderInfoBean>> BasePaymentHandler::postOrder(QString path, Json payload,
                                                                              bool askToCheck)
{
    const std::string key = heldposts::keyOf(path, payload);
    // Whose post it is: a logout while it is out does not make it someone else's.
    const heldsaves::Owner owner = heldsaves::Owner::current();
    for (;;) {
        // The same request as a held one is that attempt again, under its first "createTime".
        if (const std::optional<heldposts::Held> held = heldposts::find(key))
            payload["createTime"] = textOf(held->payload, "createTime").toStdString();
        // Held before it goes out: a crash while it is on its way leaves it held, not lost.
        heldposts::hold(owner, path, payload, settlementController);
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
        lastPostWentUnanswered() = answer.error && RequestOutcome::fateUnknownOf(*answer.error);
        if (!lastPostWentUnanswered()) {
            // Its own answer, booked or refused, settles it; no other post's answer does.
            heldposts::settle(owner, key);
            const Json* saved = answer.data ? answerRecordJson(answer.data->data, answer.data->noData) : nullptr;
            co_return readAnswer(path, saved, answer.error);
        }
        MLog::d(kBasePaymentHandlerPlace, path, answer.error->toString());
        // The order may be saved already: say so, or the cashier may take the money twice.
        if (!askToCheck) {
            ToastMan::show(Messages::text(QStringLiteral("str_settle_not_confirmed")), context);
            co_return std::nullopt;
        }
        const bool again = co_await askToCheckAgain(context);
        if (!again)
            co_return std::nullopt;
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

QCoro::Task<bool> BasePaymentHandler::askToCheckAgain(QWidget* context)
{
    const QStringList buttons{Messages::text(QStringLiteral("str_settle_check_later")),
                              Messages::text(QStringLiteral("str_settle_check_again"))};
    auto* dialog = new ShowAlertDialog(Messages::text(QStringLiteral("str_settle_not_confirmed_check")), {}, buttons);
    dialog->setObjectName(QStringLiteral("settleNotConfirmed"));
    Navigator* root = Navigator::rootOf(context);
    if (!root) {
        delete dialog;
        co_return false;
    }
    // It stays until the cashier answers: a tap beside it does not close it.
    const QPointer<Route> route = root->showDialog(dialog, false);
    const QVariant position = co_await Route::result(route);
    co_return position.toInt() == 1;
}

QCoro::Task<> BasePaymentHandler::onSaved(SettleOrderInfoBean order)
{
    // The order is saved: nothing from here on reopens the sale or reports a failure.
    if (unpaid() && unpaid()->order.orderNo == order.orderNo)
        unpaid().reset();
    if (settlementController) {
        if (bookedSale)
            settlementController->standAsBooked(bookedSale->body);
        settlementController->markSaved();
    }
    PaySuccessDialog* dialog = nullptr;
    try {
        if (!bookedSale || bookedForMemberLoggedIn())
            updateMember(order);
        SpeechTTSHandler::speech(announcement(order));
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
    const Json& body = bookedSale->body;
    const Json way = body.value("payWay", Json());
    const Json paidAmount = body.value("paidAmount", Json());
    const QString wayText = OrderCommonHandler::getPayWay(
        way.is_number_integer() ? std::optional<qint64>(way.get<qint64>()) : std::nullopt, std::nullopt, true);
    const QString paidText
        = NumberUtil::money(paidAmount.is_number() ? std::optional<double>(paidAmount.get<double>()) : std::nullopt,
                            Constant::rmb_sysbol());
    return Messages::text(QStringLiteral("str_settle_booked_earlier"), {wayText, paidText});
}

void BasePaymentHandler::takeBookedLines(ShopCartSeam* cart) const
{
    bool othersLeft = false;
    QStringList gone;
    std::vector<GoodsBean> lessened;
    for (const GoodsBean& line : cart->lines()) {
        const QString id = line.addMaterialId.value_or(QString());
        const auto booked = std::find_if(bookedSale->lines.begin(), bookedSale->lines.end(),
                                         [&](const heldposts::Line& l) { return l.id == id; });
        if (booked == bookedSale->lines.end()) {
            othersLeft = true;
            continue;
        }
        // More of it was added since: that much stays for a sale of its own.
        const double more = ArithmeticComputor::subtract(line.number.value_or(0.0), booked->number);
        if (more <= 0) {
            gone << id;
            continue;
        }
        GoodsBean rest = line;
        rest.number = more;
        lessened.push_back(std::move(rest));
        othersLeft = true;
    }
    if (!othersLeft) {
        cart->paySuccess();
        return;
    }
    for (const QString& id : gone)
        cart->removeOneByLocalId(id);
    for (const GoodsBean& rest : lessened)
        cart->updateOneByLocalId(rest);
}

void BasePaymentHandler::updateMember(const SettleOrderInfoBean& order)
{
    if (!isMemberRecharge() && isMemberLogin())
        updateMemberPoints(order);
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

std::optional<QString> BasePaymentHandler::discountAnnouncement(double paidAmount, bool memberLoggedIn) const
{
    const double discount = totalDiscount();
    if (discount <= 0)
        return std::nullopt;
    const QString key = memberLoggedIn ? QStringLiteral("str_cgzfbdywnjsl") : QStringLiteral("str_cgzfhyyhgdbdywnjsl");
    return Messages::text(key, {speechAmount(paidAmount), speechAmount(discount)});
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
                }
            } else if (tablePaySuccess()) {
                tablePaySuccess()();
            } else if (ShopCartSeam* table = ShopCartSeam::tableCart()) {
                table->paySuccess();
            }
        }
        if (isMemberLogin() && (!bookedSale || bookedForMemberLoggedIn()))
            memberController->logout();
    } else if (type == OrderType::refundByGoods) {
        // Goods are refunded from the retail cart.
        if (ShopCartSeam* cart = ShopCartSeam::retailCart())
            cart->clean();
    }
    OfflineOrderController::instance().increment();
}
