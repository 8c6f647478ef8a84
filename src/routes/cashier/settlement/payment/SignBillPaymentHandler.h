#pragma once
// Sign-bill: the amount goes on the signer's account; the receipt names the signer.
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

class SignBillPaymentHandler : public BasePaymentHandler {
protected:
    QString announcement(const SettleOrderInfoBean& order) const override;
    PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const override;
};
