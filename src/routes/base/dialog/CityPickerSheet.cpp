/*
 * Shows three dependent wheels and turns their positions into names. Each wheel's list is looked
 * up from the entry chosen on the wheel to its left, so changes run from province to city to area,
 * and setup has to fill and position them in that order. pick() opens the sheet and waits on its
 * route; confirm() pops that route with the names, which pick() then unpacks.
 */
#include "routes/base/dialog/CityPickerSheet.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WheelPickerColumn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Keeps the order of the entries, so a wheel index is also an index into the entry list it came
// from.
QStringList namesOf(const QList<QPair<QString, QString>>& entries)
{
    QStringList names;
    for (const auto& entry : entries)
        names << entry.second;
    return names;
}

// An unknown code gives 0, the first entry, and so does an empty list; callers cannot tell this
// from a real match at the front.
int positionOfCode(const QList<QPair<QString, QString>>& entries, const QString& code)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].first == code)
            return int(i);
    return 0;
}

QPushButton* citySheetButton(const char* key, QRgb colour, const QString& objectName)
{
    auto* b = new QPushButton(Messages::text(QString::fromLatin1(key)));
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // Pixel sizes inside a style sheet are plain text, so the whole sheet is put together again
    // each time this callback runs.
    SizeAdapter::bind(b, [b, colour] {
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                                        "font-size: %2px; padding: 0 %3px; }")
                             .arg(Theme::css(colour))
                             .arg(SizeAdapter::w(26))
                             .arg(SizeAdapter::w(30)));
        b->setFixedHeight(SizeAdapter::w(80));
    });
    return b;
}

} // namespace

// The table is kept by reference and read on later wheel changes, so it has to outlive the sheet.
CityPickerSheet::CityPickerSheet(const CityPickerCommonUtil::RegionTable& table, const QString& code, QWidget* parent)
    : QWidget(parent)
    , _table(table)
{
    setObjectName(QStringLiteral("cityPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    auto* cancel = citySheetButton("str_cancel", Theme::hintGrey, QStringLiteral("cityPickerCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { CommonDialogHandler::pop(this); });
    auto* title = new QLabel(Messages::text(QStringLiteral("str_qxzdz")));
    title->setAlignment(Qt::AlignCenter);
    SizeAdapter::bind(title, [title] { title->setStyleSheet(Theme::textSheet(Theme::textDark, SizeAdapter::w(26))); });
    auto* ok = citySheetButton("str_queding", Theme::primary, QStringLiteral("cityPickerConfirm"));
    connect(ok, &QPushButton::clicked, this, &CityPickerSheet::confirm);
    head->addWidget(cancel);
    head->addWidget(title, 1);
    head->addWidget(ok);
    column->addLayout(head);

    auto* wheels = new QHBoxLayout;
    SizeAdapter::bind(this, [wheels] {
        wheels->setContentsMargins(SizeAdapter::w(20), SizeAdapter::w(10), SizeAdapter::w(20), SizeAdapter::w(30));
    });
    _provinces = new WheelPickerColumn(this);
    _cities = new WheelPickerColumn(this);
    _areas = new WheelPickerColumn(this);
    _provinces->setObjectName(QStringLiteral("cityPickerProvinces"));
    _cities->setObjectName(QStringLiteral("cityPickerCities"));
    _areas->setObjectName(QStringLiteral("cityPickerAreas"));
    for (WheelPickerColumn* wheel : {_provinces, _cities, _areas})
        wheels->addWidget(wheel, 1);
    column->addLayout(wheels);

    // A code names its province by its first two digits and its city by the first four.
    const QString provinceCode = code.left(2) + QStringLiteral("0000");
    // For 330106 the two codes are 330000 and 330100. A bare province code such as 330000 gives
    // 330000 for both; where no city has that code, the city wheel starts at its first entry.
    const QString cityCode = code.left(4) + QStringLiteral("00");
    _provinces->setItems(namesOf(_table.provinces));
    _provinces->setCurrentIndex(positionOfCode(_table.provinces, provinceCode));
    // The province has to be in place before this call, because fillCities() reads the province
    // wheel's index; fillAreas() depends on the city wheel in the same way.
    fillCities();
    _cities->setCurrentIndex(positionOfCode(_cityEntries, cityCode));
    fillAreas();
    _areas->setCurrentIndex(positionOfCode(_areaEntries, code));
    // Connected only after the starting positions are set, so these handlers take no part in the
    // setup. The areas are refilled here as well, because the city index may be 0 both before and
    // after the change and then need not signal anything.
    connect(_provinces, &WheelPickerColumn::currentIndexChanged, this, [this] {
        fillCities();
        fillAreas();
    });
    connect(_cities, &WheelPickerColumn::currentIndexChanged, this, [this] { fillAreas(); });
}

// An index outside the level, such as -1, gives an empty list, and so does a code without
// children. An empty level thus leaves the levels below it empty too.
CityPickerSheet::Entries CityPickerSheet::childrenOf(const Entries& level, int index) const
{
    if (index < 0 || index >= level.size())
        return {};
    return _table.children.value(level[index].first);
}

void CityPickerSheet::fillCities()
{
    // The entries are stored beside the wheel because fillAreas() needs the city's code, while the
    // wheel holds only names.
    _cityEntries = childrenOf(_table.provinces, _provinces->currentIndex());
    // A new list starts at its first entry.
    _cities->setItems({});
    _cities->setItems(namesOf(_cityEntries));
}

void CityPickerSheet::fillAreas()
{
    _areaEntries = childrenOf(_cityEntries, _cities->currentIndex());
    _areas->setItems({});
    _areas->setItems(namesOf(_areaEntries));
}

QStringList CityPickerSheet::chosenNames() const
{
    return {_provinces->currentText(), _cities->currentText(), _areas->currentText()};
}

void CityPickerSheet::confirm()
{
    // The list travels as a QVariant to the co_await in pick().
    if (Navigator* nav = Navigator::of(this))
        nav->pop(chosenNames());
}

QCoro::Task<std::optional<QStringList>> CityPickerSheet::pick(QWidget* context, QString code)
{
    auto* sheet = new CityPickerSheet(CityPickerCommonUtil::builtInRegionTable(), code);
    // Without a navigator the handler has already deleted the sheet and returns null, so sheet
    // must not be used after this call.
    const QPointer<Route> route = CommonDialogHandler::bottomSheetDialog(context, sheet);
    if (!route)
        co_return std::nullopt;
    const QVariant result = co_await Route::result(route);
    // A route closed without names yields an invalid or null variant. A confirmed one carries
    // three strings, some of them possibly empty.
    if (!result.isValid() || result.isNull())
        co_return std::nullopt;
    co_return result.toStringList();
}

void CityPickerSheet::mousePressEvent(QMouseEvent* event)
{
    // A tap on the sheet itself does not close it.
    event->accept();
}

void CityPickerSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = SizeAdapter::width(20);
    QRectF box(rect());
    // The box reaches one radius below the widget, where painting is clipped, so only the top
    // corners look round. With r = 20 and a height of 400 the lower curves would begin at 400,
    // just out of sight.
    box.setBottom(box.bottom() + r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, r, r);
}

#include "moc_CityPickerSheet.cpp"
