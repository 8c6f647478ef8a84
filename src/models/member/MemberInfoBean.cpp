#include "models/member/MemberInfoBean.h"

#include "utils/ArithmeticComputor.h"

double MemberInfoBean::availableBalance() const
{
    return ArithmeticComputor::add(balance.value_or(0.0), giveBalance.value_or(0.0));
}
