#include "routes/cashier/settlement/payment/SignBillPaymentHandler.h"

#include "languagepack/Messages.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"

QString SignBillPaymentHandler::announcement(const SettleOrderInfoBean&) const
{
    // Signed sales always hear the sign-bill text, discount or not.
    return Messages::text(QStringLiteral("str_qdzfgxgl"), {speechAmount(paid())});
}

PaySuccessDialog* SignBillPaymentHandler::createSuccessDialog(const SettleOrderInfoBean&) const
{
    SignBillPaySuccessDialogParam param;
    param.paidAmount = paid();
    return new SignBillPaySuccessDialog(param);
}
