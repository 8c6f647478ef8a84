#pragma once
// Stored value: takes the saved deductions off the member's balance and gift balance and
// shows what the member has left.
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

class MemberPaymentHandler : public BasePaymentHandler {
protected:
    void updateMember(const SettleOrderInfoBean& order) override;
    QString announcement(const SettleOrderInfoBean& order) const override;
    PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const override;
};
