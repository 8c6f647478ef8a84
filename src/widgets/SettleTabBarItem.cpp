#include "widgets/SettleTabBarItem.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/IconTitleColumn.h"
#include "widgets/SizeAdapter.h"

#include <QLayout>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

SettleTabBarItem::SettleTabBarItem(const SettleTabBarItemValues& values, QWidget* parent)
    : InkWell(parent)
    , _values(values)
{
    const IconTitleColumn parts
        = IconTitleColumn::build(this, shownIcon(), _values.title, QColor(Qt::white), kDesignHeight);
    _icon = parts.icon;
    _title = parts.title;
    // A long pay way ("Bayaran mudah alih") keeps some room from the tab's edges and wraps.
    SizeAdapter::bind(this, [this] {
        layout()->setContentsMargins(SizeAdapter::w(8), 0, SizeAdapter::w(8), 0);
        setMaximumHeight(SizeAdapter::w(kDesignHeight));
        setMinimumHeight(leastHeight());
    });
    apply();
}

int SettleTabBarItem::leastHeight() const
{
    // The icon and the title's lines at the tab's width, within the design's height.
    const int need
        = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->totalSizeHint().height();
    return std::min(maximumHeight(), need);
}

void SettleTabBarItem::resizeEvent(QResizeEvent* event)
{
    InkWell::resizeEvent(event);
    // The title's lines are known with the tab's width.
    if (event->oldSize().width() != width())
        setMinimumHeight(leastHeight());
}

QSize SettleTabBarItem::sizeHint() const
{
    return {InkWell::sizeHint().width(), maximumHeight()};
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
