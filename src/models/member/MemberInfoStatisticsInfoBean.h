/*
 * Holds four optional totals that fields() ties to their JSON keys; a total that was not supplied
 * stays null and so differs from a real 0.
 */
#pragma once
// A member's totals, filled from "EsBalance/getTotalRecharge" and
// "OrderOffline/findOrderAmountByMember".
#include "models/RecordKit.h"

struct MemberInfoStatisticsInfoBean {
    std::optional<double> amount;
    std::optional<qint64> count;
    std::optional<double> recharge;
    std::optional<qint64> integral;

    template <class V>
    void fields(V& v)
    {
        v("amount", amount);
        v("count", count);
        v("recharge", recharge);
        v("integral", integral);
    }
};
