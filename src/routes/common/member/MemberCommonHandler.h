#pragma once
// Small member helpers shared by the member dialogs, the settlement's member pane and the
// recharge receipt: usable stored value, status texts, the default level, display rows of
// the configured form fields and the two option-list readers. Static, no state.
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoAttrShowInfoBean.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberLevelBean.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class MemberCommonHandler {
public:
    // "balance" plus "giveBalance", a missing one counting as 0; 0 without a member.
    static double getMemberAvailableBalance(const MemberInfoBean* member);
    static double getMemberAvailableBalance(const std::optional<MemberInfoBean>& member);
    // 1 normal, 2 reported lost, 3 deactivated, 4 void; anything else empty text.
    static QString formatMemberStatusStr(std::optional<qint64> status);
    // The level with the lowest "minValue" (missing counts as 0); sorts the list in place.
    static std::optional<MemberLevelBean> findDefault(std::vector<MemberLevelBean>& levels);
    // The display row of one configured field, or none when the field makes no row.
    static std::optional<MemberInfoAttrShowInfoBean> createItem(const MemberInfoAttrBean& field,
                                                                const MemberInfoBean& member);
    static MemberInfoAttrShowInfoBean createShowBean(const QString& key, const std::optional<QString>& value,
                                                     const std::optional<QString>& extraKey = std::nullopt,
                                                     const std::optional<QString>& extraValue = std::nullopt);
    // A stored multiple-choice value (JSON array of texts) joined by "，"; a text of
    // another shape is shown as it is.
    static QString convertMutliData(const std::optional<QString>& value);
    // The options of a choice field from its "textValue"; empty for a text of another shape.
    static QStringList convertJosn2List(const MemberInfoAttrBean& field);
};
