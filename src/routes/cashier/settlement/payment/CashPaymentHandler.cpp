/*
 * Supplies what is particular to cash in a payment: the announcement, the decision to open the
 * drawer and the success dialog with its change.
 */
#include "routes/cashier/settlement/payment/CashPaymentHandler.h"

#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"

QString CashPaymentHandler::announcement(const SettleOrderInfoBean&) const
{
    return saleAnnouncement(PaymentMode::cash, paid(), totalDiscount(), isMemberLogin());
}

bool CashPaymentHandler::opensBox() const
{
    // Without a settlement the sale counts as cash and the drawer opens.
    return !settlementController || settlementController->paymentModeValue() == PaymentMode::cash;
}

PaySuccessDialog* CashPaymentHandler::createSuccessDialog(const SettleOrderInfoBean& order) const
{
    CashPaySuccessDialogParam param;
    const SaleFigures figures = saleFigures(order);
    param.totalAmount = figures.receivable;
    param.discountAmount = figures.discount;
    param.paidAmount = figures.paid;
    // Collected cash and change come from the settlement, not the order; without one the dialog
    // parameters keep their defaults.
    if (const SettlementController* s = settlementController) {
        param.collectionAmount = s->collectionAmount;
        param.changeAmount = s->changeAmount;
    }
    return new CashPaySuccessDialog(param);
}
