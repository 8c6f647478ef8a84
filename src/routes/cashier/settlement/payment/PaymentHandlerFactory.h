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
    // When an earlier post of this settlement's sale is held, looks it up first with a handler
    // of its pay mode (see BasePaymentHandler::settleHeld): true when the sale finished as it
    // or stays unknown, so the confirm that asked sends nothing new; false when there is none
    // or the sale goes on (found absent, or an unpaid order the next save takes). A held mobile
    // sale goes to mobile when given (the fast cashier's own handler, which charges its code).
    static QCoro::Task<bool> resumeHeldSale(SettlementController* settlement, CommonLoadingProxy loading, QWidget* page,
                                            std::shared_ptr<BasePaymentHandler> mobile = nullptr);
    // Installs run() as the settlement's payment hand-over, and what finishes a sale, refund or
    // recharge found booked from the list of unknown posts.
    static void install();
};
