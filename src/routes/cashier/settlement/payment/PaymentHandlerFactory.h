#pragma once
// Picks the handler of a confirmed settlement by its pay mode and runs it to the end of
// the attempt; a refund goes to the refund handler. Modes without a handler yet are refused
// with a toast. A sale whose earlier save went unanswered is read back first.
#include "routes/cashier/settlement/SettlePaymentHandler.h"

#include <memory>

class BasePaymentHandler;

class PaymentHandlerFactory {
public:
    // None for a mode that has no handler here.
    static std::unique_ptr<BasePaymentHandler> create(PaymentMode mode);
    static QCoro::Task<> run(SettlePaymentAttempt attempt);
    // When an earlier save of this settlement's sale went unanswered, sends that body again as
    // it was with a handler of its pay mode, which finishes the sale it saved, and gives true:
    // the confirm that asked sends nothing new. False when there is none. A held mobile sale
    // goes to mobile when given (the fast cashier's own handler, which charges its code).
    static QCoro::Task<bool> resumeHeldSale(SettlementController* settlement, CommonLoadingProxy loading, QWidget* page,
                                            std::shared_ptr<BasePaymentHandler> mobile = nullptr);
    // Installs run() as the settlement's payment hand-over.
    static void install();
};
