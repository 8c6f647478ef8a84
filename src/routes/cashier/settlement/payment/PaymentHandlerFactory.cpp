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
        RefundOrderHandler refund;
        refund.setLoadingProxy(attempt.loading);
        refund.setContext(attempt.page);
        refund.init();
        QCoro::Task<> request = refund.createRefundOrder();
        co_await std::move(request);
        co_return;
    }
    std::shared_ptr<BasePaymentHandler> handler = attempt.mode == PaymentMode::mobile
        ? std::make_shared<MobilePaymentHandler>()
        : std::shared_ptr<BasePaymentHandler>(create(attempt.mode));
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

void PaymentHandlerFactory::install()
{
    SettlePaymentHandler::install(&PaymentHandlerFactory::run);
}
