#include "routes/cashier/settlement/payment/MemberPaymentHandler.h"

#include "languagepack/Messages.h"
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
    member.balance = ArithmeticComputor::subtract(member.balance.value_or(0.0), order.balanceDeduction.value_or(0.0));
    member.giveBalance
        = ArithmeticComputor::subtract(member.giveBalance.value_or(0.0), order.givenBalance.value_or(0.0));
    memberController->updateMemberInfo(member);
}

QString MemberPaymentHandler::announcement(const SettleOrderInfoBean&) const
{
    // A member is always logged in for stored value.
    if (auto saved = discountAnnouncement(paid(), true))
        return *saved;
    return Messages::text(QStringLiteral("str_czzfgxgl"), {speechAmount(paid())});
}

PaySuccessDialog* MemberPaymentHandler::createSuccessDialog(const SettleOrderInfoBean&) const
{
    StoredValuePaySuccessDialogParam param;
    if (const SettlementController* s = settlementController) {
        param.totalAmount = s->originalTotalAmount;
        param.discountAmount = s->totalDiscountAmount;
        param.paidAmount = s->paidAmount;
    }
    param.balance = memberController ? memberController->getAvailableBalance() : 0.0;
    return new StoredValuePaySuccessDialog(param);
}
