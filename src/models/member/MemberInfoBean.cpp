#include "models/member/MemberInfoBean.h"

#include "models/RecordKitCode.h"
#include "utils/ArithmeticComputor.h"

double MemberInfoBean::availableBalance() const
{
    return ArithmeticComputor::add(balance.value_or(0.0), giveBalance.value_or(0.0));
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(MemberInfoBean);
