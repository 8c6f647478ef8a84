#pragma once
// The recharge that a member-recharge order carries to settlement (written only).
#include "models/RecordKit.h"

struct MemberRechargeInfoBean {
    std::optional<qint64> memberId;
    std::optional<QString> memberPhone;
    std::optional<double> rechargeAmount; // paid in
    std::optional<double> giveAmount; // given on top

    template <class V>
    void fields(V& v)
    {
        v("memberId", memberId);
        v("memberPhone", memberPhone, rk::masked);
        v("rechargeAmount", rechargeAmount);
        v("giveAmount", giveAmount);
    }
};
