#include "models/member/ShopMemberGrowthSettingModel.h"

#include "models/RecordKitCode.h"
#include "utils/DateUtil.h"

QString ShopMemberGrowthSettingModel::defaultPointExpiry(const QDate& today) const
{
    if (!bonusTime || *bonusTime == 0)
        return QStringLiteral("9999-12-31");
    // A 29 February the target year lacks moves on to 1 March.
    return DateUtil::yearOffsetDateTime(static_cast<int>(*bonusTime), today)
        .date()
        .toString(QStringLiteral("yyyy-MM-dd"));
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(ShopMemberGrowthSettingModel);
