#include "widgets/SettleTabBarItem.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/IconTitleColumn.h"
#include "widgets/SizeAdapter.h"

#include <QLayout>
#include <QPainter>

SettleTabBarItem::SettleTabBarItem(const SettleTabBarItemValues& values, QWidget* parent)
    : InkWell(parent)
    , _values(values)
{
    const IconTitleColumn parts = IconTitleColumn::build(this, shownIcon(), _values.title, QColor(Qt::white), 100);
    _icon = parts.icon;
    _title = parts.title;
    // A long pay way ("Bayaran mudah alih") keeps some room from the tab's edges and wraps.
    SizeAdapter::bind(this, [this] { layout()->setContentsMargins(SizeAdapter::w(8), 0, SizeAdapter::w(8), 0); });
    apply();
}

void SettleTabBarItem::setValues(const SettleTabBarItemValues& values)
{
    _values = values;
    apply();
}

void SettleTabBarItem::apply()
{
    setOnTap(_values.onTap);
    _icon->setAsset(shownIcon());
    _title->setText(_values.title);
    update();
}

void SettleTabBarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fillColor());
    paintOverlay(p);
}

#include "moc_SettleTabBarItem.cpp"
