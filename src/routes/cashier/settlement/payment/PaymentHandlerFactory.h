#pragma once
// Picks the handler of a confirmed settlement by its pay mode and runs it to the end of
// the attempt. Modes without a handler yet (card, refunds) are refused with a toast.
#include "routes/cashier/settlement/SettlePaymentHandler.h"

#include <memory>

class BasePaymentHandler;

class PaymentHandlerFactory {
public:
    // None for a mode that has no handler here.
    static std::unique_ptr<BasePaymentHandler> create(PaymentMode mode);
    static QCoro::Task<> run(SettlePaymentAttempt attempt);
    // Installs run() as the settlement's payment hand-over.
    static void install();
};
