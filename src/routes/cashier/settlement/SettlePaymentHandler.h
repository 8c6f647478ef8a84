#pragma once
// Where a confirmed settlement is handed over for payment. The payment handlers install one
// function at start-up; the amount page awaits it until the attempt ends (paid, refunded,
// failed or given up), so one tap never starts two attempts. Without a handler installed the
// hand-over stops with a toast.
#include "enums/PaymentMode.h"
#include "models/order/SettleMakeOrderParam.h"
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class SettlementController;

struct SettlePaymentAttempt {
    PaymentMode mode = PaymentMode::cash;
    // A refund carries no body: the refund handler builds its own.
    bool isRefund = false;
    std::optional<SettleMakeOrderParam> body;
    QPointer<SettlementController> controller;
    // The amount page's overlay and the page itself (for dialogs and toasts).
    CommonLoadingProxy loading;
    QPointer<QWidget> page;
};

class SettlePaymentHandler {
public:
    using Handler = std::function<QCoro::Task<>(SettlePaymentAttempt)>;

    // None uninstalls.
    static void install(Handler handler);
    static bool installed();
    // Runs the installed handler to the end of the attempt, or toasts that payment is not
    // available here.
    static QCoro::Task<> run(SettlePaymentAttempt attempt);
};
