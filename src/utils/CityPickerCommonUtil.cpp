/*
 * Turns province, city and area names into a region code. readLevel flattens nested JSON into a
 * RegionTable: a list of provinces, and children keyed by their parent's code. findLocationCode
 * then walks down that table one name at a time, using the built-in table unless the caller passes
 * one.
 */
#include "utils/CityPickerCommonUtil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Stays outside any namespace: Q_INIT_RESOURCE declares the registering function itself and would
// otherwise look for it inside that namespace.
static void initRegionResource()
{
    // The table lives in a static library: its resource must be registered by hand.
    Q_INIT_RESOURCE(kv_utils_regions);
}

namespace {

// Pads on the right, so "11" becomes "110000". Parent keys and child codes share this form, which
// lets a found code serve as the next key.
QString sixDigits(const QString& code)
{
    return code.size() < 6 ? code.leftJustified(6, QLatin1Char('0')) : code;
}

// An empty parent marks the top level. An entry without a name is dropped together with everything
// below it.
void readLevel(const QJsonArray& items, const QString& parent, CityPickerCommonUtil::RegionTable& table)
{
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        const QString code = sixDigits(o.value(QLatin1String("code")).toString());
        const QString name = o.value(QLatin1String("name")).toString();
        if (code.isEmpty() || name.isEmpty())
            continue;
        if (parent.isEmpty())
            table.provinces.append({code, name});
        else
            table.children[parent].append({code, name});
        const QJsonArray sub = o.value(QLatin1String("children")).toArray();
        if (!sub.isEmpty())
            readLevel(sub, code, table);
    }
}

std::optional<QString> findChild(const CityPickerCommonUtil::RegionTable& table, const QString& parent,
                                 const QString& name)
{
    const auto it = table.children.constFind(parent);
    if (it == table.children.constEnd())
        return std::nullopt;
    for (const auto& [code, childName] : *it) {
        if (childName == name)
            return code;
    }
    return std::nullopt;
}

} // namespace

CityPickerCommonUtil::RegionTable CityPickerCommonUtil::parseRegionTable(const QByteArray& json)
{
    RegionTable table;
    // Text that is not a JSON array gives an empty table.
    readLevel(QJsonDocument::fromJson(json).array(), {}, table);
    return table;
}

const CityPickerCommonUtil::RegionTable& CityPickerCommonUtil::builtInRegionTable()
{
    // Read once, on first use; if the resource cannot be opened, the empty table stays for the
    // rest of the run.
    static const RegionTable table = [] {
        initRegionResource();
        QFile file(QStringLiteral(":/regions/pca-code.json"));
        if (!file.open(QIODevice::ReadOnly))
            return RegionTable{};
        return parseRegionTable(file.readAll());
    }();
    return table;
}

std::optional<QString> CityPickerCommonUtil::findLocationCode(const std::optional<QString>& provinceName,
                                                              const std::optional<QString>& cityName,
                                                              const std::optional<QString>& areaName)
{
    return findLocationCode(builtInRegionTable(), provinceName, cityName, areaName);
}

std::optional<QString> CityPickerCommonUtil::findLocationCode(const RegionTable& table,
                                                              const std::optional<QString>& provinceName,
                                                              const std::optional<QString>& cityName,
                                                              const std::optional<QString>& areaName)
{
    if (!provinceName || provinceName->isEmpty() || !cityName || cityName->isEmpty() || !areaName
        || areaName->isEmpty())
        return std::nullopt;
    std::optional<QString> result;
    for (const auto& [code, name] : table.provinces) {
        if (name == *provinceName) {
            result = code;
            break;
        }
    }
    if (!result)
        return std::nullopt;
    // The result moves down with each match, say from 110000 to 110100 to 110101. If the city is
    // not found, the area is looked up directly below the province; if the area is not found, the
    // code reached so far is returned.
    if (const auto city = findChild(table, *result, *cityName))
        result = city;
    if (const auto area = findChild(table, *result, *areaName))
        result = area;
    return result;
}
