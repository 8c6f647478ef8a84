#include "routes/cashier/settlement/payment/CashPaymentHandler.h"

#include "languagepack/Messages.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"

QString CashPaymentHandler::announcement(const SettleOrderInfoBean&) const
{
    if (auto saved = discountAnnouncement(paid(), isMemberLogin()))
        return *saved;
    return Messages::text(QStringLiteral("str_xjzfgxgl"), {speechAmount(paid())});
}

PaySuccessDialog* CashPaymentHandler::createSuccessDialog(const SettleOrderInfoBean&) const
{
    CashPaySuccessDialogParam param;
    if (const SettlementController* s = settlementController) {
        param.totalAmount = s->originalTotalAmount;
        param.discountAmount = s->totalDiscountAmount;
        param.paidAmount = s->paidAmount;
        param.collectionAmount = s->collectionAmount;
        param.changeAmount = s->changeAmount;
    }
    return new CashPaySuccessDialog(param);
}
