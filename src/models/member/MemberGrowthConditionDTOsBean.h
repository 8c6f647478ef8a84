#pragma once
// One growth condition of the shop's member growth rules.
#include "models/RecordKit.h"

struct MemberGrowthConditionDTOsBean {
    std::optional<qint64> condition;
    std::optional<double> amount;
    std::optional<qint64> growth;

    template <class V>
    void fields(V& v)
    {
        v("condition", condition);
        v("amount", amount);
        v("growth", growth);
    }
};
