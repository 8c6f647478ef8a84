#pragma once
// Region code of a picked province, city and area.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class CityPickerCommonUtil {
public:
    // Provinces in order (code, name) and, per code, its children (code, name).
    struct RegionTable {
        QList<QPair<QString, QString>> provinces;
        QHash<QString, QList<QPair<QString, QString>>> children;
    };

    // The area's code, else the city's, else the province's; null when a name is
    // null or empty or the province is unknown. Uses the built-in region table.
    static std::optional<QString> findLocationCode(const std::optional<QString>& provinceName,
                                                   const std::optional<QString>& cityName,
                                                   const std::optional<QString>& areaName);
    static std::optional<QString> findLocationCode(const RegionTable& table, const std::optional<QString>& provinceName,
                                                   const std::optional<QString>& cityName,
                                                   const std::optional<QString>& areaName);

    // Reads a nested list [{"code","name","children":[...]}]; codes are written as
    // six-digit division codes ("44" -> "440000", "4401" -> "440100").
    static RegionTable parseRegionTable(const QByteArray& json);
    static const RegionTable& builtInRegionTable();
};
