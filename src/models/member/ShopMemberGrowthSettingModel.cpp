#include "models/member/ShopMemberGrowthSettingModel.h"

QString ShopMemberGrowthSettingModel::defaultPointExpiry(const QDate& today) const
{
    if (!bonusTime || *bonusTime == 0)
        return QStringLiteral("9999-12-31");
    return today.addYears(static_cast<int>(*bonusTime)).toString(QStringLiteral("yyyy-MM-dd"));
}
