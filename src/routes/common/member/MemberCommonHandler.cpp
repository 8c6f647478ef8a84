/*
 * Turns member records and configured form fields into values ready to show. createItem picks a
 * row's source by the field's type: 1 reads the member record itself, 2 searches its custom
 * properties, and stored several-choice values pass through convertMutliData before createShowBean
 * fills the row. Both option readers take their JSON through arrayOf, so text that holds no JSON
 * array ends in their fallback. No state is kept between calls, and findDefault is the one method
 * that changes its argument.
 */
#include "routes/common/member/MemberCommonHandler.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Built-in fields that make a display row of their own value.
std::optional<QString> builtInRowValue(const QString& name, const MemberInfoBean& member)
{
    if (name == QLatin1String("idcard"))
        return member.idcard;
    if (name == QLatin1String("email"))
        return member.email;
    if (name == QLatin1String("address"))
        return member.address;
    if (name == QLatin1String("educationBackground"))
        return member.educationBackground;
    if (name == QLatin1String("industry"))
        return member.industry;
    if (name == QLatin1String("income"))
        return member.income;
    if (name == QLatin1String("habit"))
        return member.habit;
    // The card number stands in only when the NFC number is absent; an NFC number that is present
    // but empty is shown empty.
    if (name == QLatin1String("nfcCardNo"))
        return member.nfcCardNo ? member.nfcCardNo : member.cardNo;
    return std::nullopt;
}

// Needed beside builtInRowValue, whose none means either an unset value or an unknown name. Both
// must list the same names, or a field loses its row or gets a row that stays empty.
bool makesBuiltInRow(const QString& name)
{
    static const QStringList names{QStringLiteral("idcard"),   QStringLiteral("email"),
                                   QStringLiteral("address"),  QStringLiteral("educationBackground"),
                                   QStringLiteral("industry"), QStringLiteral("income"),
                                   QStringLiteral("habit"),    QStringLiteral("nfcCardNo")};
    return names.contains(name);
}

// The JSON array a text holds; none for an empty text or any other JSON.
std::optional<Json> arrayOf(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    std::optional<Json> parsed = rk::parse(*text);
    if (!parsed || !parsed->is_array())
        return std::nullopt;
    return parsed;
}

// Precondition: the value is a JSON string, since get throws on any other type. Callers test
// is_string first.
QString textOf(const Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

double MemberCommonHandler::getMemberAvailableBalance(const MemberInfoBean* member)
{
    if (!member)
        return 0.0;
    return ArithmeticComputor::add(member->balance.value_or(0.0), member->giveBalance.value_or(0.0));
}

double MemberCommonHandler::getMemberAvailableBalance(const std::optional<MemberInfoBean>& member)
{
    return getMemberAvailableBalance(member ? &*member : nullptr);
}

QString MemberCommonHandler::formatMemberStatusStr(std::optional<qint64> status)
{
    return MemberController::formatStatus(status);
}

std::optional<MemberLevelBean> MemberCommonHandler::findDefault(std::vector<MemberLevelBean>& levels)
{
    if (levels.empty())
        return std::nullopt;
    // The stable sort keeps the incoming order among equal minimums, so the earlier of two such
    // levels wins. Minimums 100, missing, 0 become missing, 0, 100, and the level without one is
    // returned.
    std::stable_sort(levels.begin(), levels.end(), [](const MemberLevelBean& a, const MemberLevelBean& b) {
        return a.minValue.value_or(0) < b.minValue.value_or(0);
    });
    return levels.front();
}

std::optional<MemberInfoAttrShowInfoBean> MemberCommonHandler::createItem(const MemberInfoAttrBean& field,
                                                                          const MemberInfoBean& member)
{
    const QString label = field.key.value_or(QString());
    if (field.type == 1) {
        const QString name = field.name.value_or(QString());
        // An unknown name makes no row, while a known name whose value is unset still makes one,
        // with no value in it.
        if (!makesBuiltInRow(name))
            return std::nullopt;
        return createShowBean(label, builtInRowValue(name, member));
    }
    if (field.type != 2)
        return std::nullopt;
    // A custom field keeps its row even when the member has nothing stored for it; the value is
    // then empty text.
    if (!member.properties || member.properties->empty())
        return createShowBean(label, QString());
    for (const MemberCustomAttr& attr : *member.properties) {
        // Properties are matched by the field's label, not its name, and the first match ends the
        // search.
        if (attr.name.value_or(QString()) != label)
            continue;
        if (field.textType == 4)
            return createShowBean(label, convertMutliData(attr.value));
        return createShowBean(label, attr.value);
    }
    return createShowBean(label, QString());
}

MemberInfoAttrShowInfoBean MemberCommonHandler::createShowBean(const QString& key, const std::optional<QString>& value,
                                                               const std::optional<QString>& extraKey,
                                                               const std::optional<QString>& extraValue)
{
    MemberInfoAttrShowInfoBean row;
    row.key = key;
    row.value = value;
    row.extraKey = extraKey;
    row.extraValue = extraValue;
    return row;
}

QString MemberCommonHandler::convertMutliData(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return QString();
    const std::optional<Json> list = arrayOf(value);
    if (!list)
        return *value;
    QStringList parts;
    for (const Json& item : *list) {
        // One item that is no string gives up the whole join: ["A","B"] is joined, but ["A",1] is
        // shown as stored instead of losing an item.
        if (!item.is_string())
            return *value;
        parts << textOf(item);
    }
    return parts.join(punctuation::comma());
}

QStringList MemberCommonHandler::convertJosn2List(const MemberInfoAttrBean& field)
{
    const std::optional<Json> list = arrayOf(field.textValue);
    if (!list)
        return {};
    QStringList options;
    for (const Json& item : *list) {
        // Type 1 fields list their options as plain strings, the others as objects with the text
        // under "value".
        if (field.type == 1) {
            if (!item.is_string())
                return {};
            options << textOf(item);
            continue;
        }
        if (!item.is_object())
            return {};
        const auto value = item.find("value");
        // An option without a value is only skipped, but a value of the wrong type discards the
        // whole list. For a custom field, [{"value":"A"},{"value":""},{}] gives just A.
        if (value == item.end() || value->is_null())
            continue;
        if (!value->is_string())
            return {};
        if (!value->get_ref<const std::string&>().empty())
            options << textOf(*value);
    }
    return options;
}
