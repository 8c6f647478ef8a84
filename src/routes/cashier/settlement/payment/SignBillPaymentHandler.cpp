/*
 * Supplies the parts of a signed sale that differ from the shared payment flow, its announcement
 * and its success dialog, both built from the same paid() amount.
 */
#include "routes/cashier/settlement/payment/SignBillPaymentHandler.h"

#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"

QString SignBillPaymentHandler::announcement(const SettleOrderInfoBean&) const
{
    // Signed sales always hear the sign-bill text, discount or not.
    return saleAnnouncement(PaymentMode::signBill, paid(), 0.0, false);
}

PaySuccessDialog* SignBillPaymentHandler::createSuccessDialog(const SettleOrderInfoBean&) const
{
    SignBillPaySuccessDialogParam param;
    param.paidAmount = paid();
    return new SignBillPaySuccessDialog(param);
}
