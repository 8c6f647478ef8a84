/*
 * Shows one menu entry from a set of values that the owner replaces as a whole. The constructor
 * builds the icon and title, then apply() brings them in line with the values, as it does after
 * each setValues(). The badge is not a child widget: paintEvent() draws it from the current
 * values, which is why apply() ends with update().
 */
#include "widgets/TabBarItem.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/IconTitleColumn.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPainter>

TabBarItem::TabBarItem(const TabBarItemValues& values, QWidget* parent) : InkWell(parent), _values(values)
{
    const IconTitleColumn parts = IconTitleColumn::build(this, shownIcon(), _values.title, titleColor(), 110);
    _icon = parts.icon;
    _title = parts.title;
    apply();
}

void TabBarItem::setValues(const TabBarItemValues& values)
{
    _values = values;
    apply();
}

QString TabBarItem::shownIcon() const
{
    return _values.selected ? _values.selectedIcon : _values.icon;
}

QColor TabBarItem::titleColor() const
{
    return _values.selected ? QColor(Theme::primary) : QColor(Theme::menuText);
}

QRectF TabBarItem::badgeRect() const
{
    // At a width factor of 1, an entry 200 wide has its dot at x 168, y 22, sized 10.
    const double d = SizeAdapter::width(10);
    return QRectF(width() - SizeAdapter::width(22) - d, SizeAdapter::width(22), d, d);
}

void TabBarItem::apply()
{
    setVisible(_values.visible.value_or(true));
    setOnTap(_values.onTap);
    _icon->setAsset(shownIcon());
    _title->setText(_values.title);
    // Only the colour changes in the style read back from the label; its other settings are kept.
    TextStyle style = _title->style();
    style.color = titleColor();
    _title->setStyle(style);
    update();
}

void TabBarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintOverlay(p);
    if (badgeShown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFFFF5B3C));
        p.drawEllipse(badgeRect());
    }
}

#include "moc_TabBarItem.cpp"
