/*
 * Flattens the lists of a cart line into the single texts an order line carries. Unset and empty
 * lists both give no value.
 */
#include "models/order/LineTexts.h"

namespace linetexts {

namespace {

// Groups without values or without a checked one are skipped and get no empty slot. Ids and names
// both come through this walk, so their entries match by position.
template <class Pick>
std::optional<QString> joinChosen(const std::optional<std::vector<PracticeBean>>& groups, Pick pick)
{
    if (!groups || groups->empty())
        return std::nullopt;
    QStringList parts;
    for (const PracticeBean& group : *groups) {
        if (!group.valueList || group.valueList->empty())
            continue;
        if (const PracticeInfo* value = group.checkedValue())
            parts.append(pick(*value));
    }
    // With nothing checked this is a set value holding empty text, not nullopt.
    return parts.join(QLatin1Char(','));
}

} // namespace

std::optional<QString> tastes(const std::optional<std::vector<qint64>>& ids)
{
    if (!ids || ids->empty())
        return std::nullopt;
    QStringList parts;
    for (qint64 id : *ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

std::optional<QString> relationItems(const std::optional<std::vector<ChargingRelationItem>>& items)
{
    if (!items || items->empty())
        return std::nullopt;
    return chargingItemsToText(items);
}

std::optional<QString> chosenPracticeIds(const std::optional<std::vector<PracticeBean>>& groups)
{
    // A missing id keeps its place as a word: 4, none, 9 gives "4,null,9".
    return joinChosen(
        groups, [](const PracticeInfo& v) { return v.valueId ? QString::number(*v.valueId) : QStringLiteral("null"); });
}

std::optional<QString> chosenPracticeNames(const std::optional<std::vector<PracticeBean>>& groups)
{
    return joinChosen(groups, [](const PracticeInfo& v) { return v.name.value_or(QStringLiteral("null")); });
}

} // namespace linetexts
