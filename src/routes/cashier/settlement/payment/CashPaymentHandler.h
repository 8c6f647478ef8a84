#pragma once
// Cash: opens the drawer even with receipts off, and shows what was collected and the change.
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

class CashPaymentHandler : public BasePaymentHandler {
protected:
    QString announcement(const SettleOrderInfoBean& order) const override;
    // The cash the sale takes now: none for a sale found booked another way (standAsBooked).
    bool opensBox() const override;
    PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const override;
};
