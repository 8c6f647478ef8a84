/*
 * Takes a confirmed settlement to the handler that saves it. Once install() has registered run(),
 * an attempt goes one of three ways: a refund to its own handler, a sale with an earlier post
 * still held to resumeHeldSale(), and otherwise a new order through the handler of the chosen
 * mode. A handler made here gets its loading proxy and context and then init() before its first
 * request.
 */
#include "routes/cashier/settlement/payment/PaymentHandlerFactory.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/payment/CardPaymentHandler.h"
#include "routes/cashier/settlement/payment/CashPaymentHandler.h"
#include "routes/cashier/settlement/payment/MemberPaymentHandler.h"
#include "routes/cashier/settlement/payment/MobilePaymentHandler.h"
#include "routes/cashier/settlement/payment/RefundOrderHandler.h"
#include "routes/cashier/settlement/payment/SignBillPaymentHandler.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {

// The pay mode of a saved order's "payWay".
PaymentMode modeOfPayWay(const Json& payload)
{
    // The object check comes first because value() throws on any other JSON type. A missing or
    // non-integer payWay is passed on as no value, and cash is used when no mode comes back.
    const Json way = payload.is_object() ? payload.value("payWay", Json()) : Json();
    return paymentModeOfWay(way.is_number_integer() ? std::optional<qint64>(way.get<qint64>()) : std::nullopt)
        .value_or(PaymentMode::cash);
}

// The handler of a mode; the mobile one is shared with its page.
std::shared_ptr<BasePaymentHandler> handlerFor(PaymentMode mode)
{
    // Must be caught before create(), which returns null for mobile.
    if (mode == PaymentMode::mobile)
        return std::make_shared<MobilePaymentHandler>();
    return std::shared_ptr<BasePaymentHandler>(PaymentHandlerFactory::create(mode));
}

} // namespace

std::unique_ptr<BasePaymentHandler> PaymentHandlerFactory::create(PaymentMode mode)
{
    switch (mode) {
    case PaymentMode::cash: return std::make_unique<CashPaymentHandler>();
    case PaymentMode::storedValue: return std::make_unique<MemberPaymentHandler>();
    case PaymentMode::signBill: return std::make_unique<SignBillPaymentHandler>();
    case PaymentMode::card: return std::make_unique<CardPaymentHandler>();
    // The mobile handler outlives the attempt, shared with its page: see run().
    case PaymentMode::mobile: break;
    }
    return nullptr;
}

QCoro::Task<> PaymentHandlerFactory::run(SettlePaymentAttempt attempt)
{
    if (attempt.isRefund) {
        // Lives in the coroutine's frame, so it outlasts the wait for the refund request below.
        RefundOrderHandler refund;
        refund.setLoadingProxy(attempt.loading);
        refund.setContext(attempt.page);
        refund.init();
        QCoro::Task<> request = refund.createRefundOrder();
        co_await std::move(request);
        co_return;
    }
    // Comes before the handler check and the new request: on true the attempt ends here and its
    // body is never posted, so the same sale is not sent twice.
    QCoro::Task<bool> held = resumeHeldSale(attempt.controller, attempt.loading, attempt.page);
    if (co_await std::move(held))
        co_return;
    std::shared_ptr<BasePaymentHandler> handler = handlerFor(attempt.mode);
    if (!handler || !attempt.body) {
        MLog::d(QStringLiteral("PaymentHandlerFactory"), QStringLiteral("run"),
                QStringLiteral("no handler for mode %1").arg(int(attempt.mode)));
        ToastMan::show(Messages::text(QStringLiteral("str_settle_payment_unavailable")), attempt.page);
        co_return;
    }
    handler->setLoadingProxy(attempt.loading);
    handler->setContext(attempt.page);
    handler->init();
    QCoro::Task<> request = handler->createOrderRequest(std::move(*attempt.body));
    co_await std::move(request);
}

QCoro::Task<bool> PaymentHandlerFactory::resumeHeldSale(SettlementController* settlement, CommonLoadingProxy loading,
                                                        QWidget* page, std::shared_ptr<BasePaymentHandler> mobile)
{
    std::optional<postattempts::Attempt> held = BasePaymentHandler::heldAttemptOf(settlement);
    if (!held)
        co_return false;
    const PaymentMode mode = modeOfPayWay(held->body);
    // The held order's own pay way picks the handler, not the mode chosen now: a sale first posted
    // as cash and confirmed again as card is still settled by the cash handler.
    std::shared_ptr<BasePaymentHandler> handler = mode == PaymentMode::mobile && mobile ? mobile : handlerFor(mode);
    // A handler passed in by the caller keeps the set-up it came with; only one made here is set
    // up.
    if (handler != mobile) {
        handler->setLoadingProxy(std::move(loading));
        handler->setContext(page);
        handler->init();
    }
    QCoro::Task<bool> settling = handler->settleHeld(std::move(*held));
    co_return co_await std::move(settling);
}

void PaymentHandlerFactory::install()
{
    // Recharges get the same finisher as sales and refunds.
    SettlePaymentHandler::install(&PaymentHandlerFactory::run);
    // A sale or refund found booked from the list of unknown posts prints its receipt.
    for (postattempts::Kind kind : {postattempts::Kind::sale, postattempts::Kind::refund, postattempts::Kind::recharge})
        postattempts::setFinisher(kind, &BasePaymentHandler::finishFoundSale);
}
