#pragma once
// The province, city and area picker: a bottom sheet with three wheels over the region
// table, "cancel" and "confirm" above them. Confirm closes the sheet with the three names
// (a QStringList); cancel or a tap outside closes it without a result.
#include "utils/CityPickerCommonUtil.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class WheelPickerColumn;

class CityPickerSheet : public QWidget {
    Q_OBJECT
public:
    // Starts at the region of code (a province, city or area code); the first entries else.
    CityPickerSheet(const CityPickerCommonUtil::RegionTable& table, const QString& code, QWidget* parent = nullptr);

    // Opens the sheet on the navigator nearest to context; the names chosen, none when dismissed.
    static QCoro::Task<std::optional<QStringList>> pick(QWidget* context, QString code);

    // Province, city and area names on the wheels now (an empty name where a level is empty).
    QStringList chosenNames() const;
    WheelPickerColumn* provinces() const { return _provinces; }
    WheelPickerColumn* cities() const { return _cities; }
    WheelPickerColumn* areas() const { return _areas; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    using Entries = QList<QPair<QString, QString>>;
    Entries childrenOf(const Entries& level, int index) const;
    void fillCities();
    void fillAreas();
    void confirm();

    const CityPickerCommonUtil::RegionTable& _table;
    Entries _cityEntries;
    Entries _areaEntries;
    WheelPickerColumn* _provinces = nullptr;
    WheelPickerColumn* _cities = nullptr;
    WheelPickerColumn* _areas = nullptr;
};
