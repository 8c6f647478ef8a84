/*
 * Holds one level with whole-number bounds and ties each value to its JSON key through fields(); a
 * missing bound stays null and is not taken as 0.
 */
#pragma once
// A member level of the shop ("EsMember/shopMemberLevelList").
#include "models/RecordKit.h"

struct MemberLevelBean {
    std::optional<qint64> id;
    std::optional<QString> memberName;
    std::optional<qint64> minValue;
    std::optional<qint64> maxValue;
    std::optional<bool> isDefault;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("memberName", memberName);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("isDefault", isDefault);
    }
};
