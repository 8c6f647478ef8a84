#pragma once
// The shop's member growth rules ("EsMember/getShopMemberGrowthSetting").
#include "models/RecordKit.h"
#include "models/member/MemberGrowthConditionDTOsBean.h"

#include <QDate>

struct ShopMemberGrowthSettingModel {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<qint64> levelValidity;
    // Years the points stay valid; 0 or null: they do not expire.
    std::optional<qint64> bonusTime;
    std::optional<qint64> validity;
    std::optional<std::vector<MemberGrowthConditionDTOsBean>> memberGrowthConditionDTOs;

    // Points expiry date for a member saved without one: today moved on by bonusTime years,
    // or "9999-12-31" when points do not expire.
    QString defaultPointExpiry(const QDate& today) const;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("levelValidity", levelValidity);
        v("bonusTime", bonusTime);
        v("validity", validity);
        v("memberGrowthConditionDTOs", memberGrowthConditionDTOs);
    }
};
