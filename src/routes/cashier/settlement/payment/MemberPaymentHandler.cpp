/*
 * Settles a stored-value sale on the till's side once its order is saved. The points are updated
 * first, then both balances are lowered on a copy of the member, which goes back through
 * memberController. The success dialog takes its balance from the order when that carries one, and
 * from the controller otherwise.
 */
#include "routes/cashier/settlement/payment/MemberPaymentHandler.h"

#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"

void MemberPaymentHandler::updateMember(const SettleOrderInfoBean& order)
{
    updateMemberPoints(order);
    if (!memberController || !memberController->memberInfo())
        return;
    MemberInfoBean member = *memberController->memberInfo();
    // A missing balance or deduction counts as 0: a balance of 100 with a deduction of 30 becomes
    // 70, and with no deduction it stays 100. The copy is taken after updateMemberPoints, so it
    // starts from the member as that call left it.
    member.balance = ArithmeticComputor::subtract(member.balance.value_or(0.0), order.balanceDeduction.value_or(0.0));
    member.giveBalance
        = ArithmeticComputor::subtract(member.giveBalance.value_or(0.0), order.givenBalance.value_or(0.0));
    memberController->updateMemberInfo(member);
}

QString MemberPaymentHandler::announcement(const SettleOrderInfoBean&) const
{
    // A member is always logged in for stored value.
    return saleAnnouncement(PaymentMode::storedValue, paid(), totalDiscount(), true);
}

PaySuccessDialog* MemberPaymentHandler::createSuccessDialog(const SettleOrderInfoBean& order) const
{
    StoredValuePaySuccessDialogParam param;
    const SaleFigures figures = saleFigures(order);
    param.totalAmount = figures.receivable;
    param.discountAmount = figures.discount;
    param.paidAmount = figures.paid;
    // The balance after this sale, as the back office booked it when it says.
    param.balance = order.memberBalance ? *order.memberBalance
        : memberController              ? memberController->getAvailableBalance()
                                        : 0.0;
    return new StoredValuePaySuccessDialog(param);
}
