#include "widgets/SettleTabBarItem.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QPainter>
#include <QVBoxLayout>

SettleTabBarItem::SettleTabBarItem(const SettleTabBarItemValues& values, QWidget* parent)
    : InkWell(parent)
    , _values(values)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    _icon = new AssetIconWidget(shownIcon(), 30, std::nullopt, {}, this);
    column->addWidget(_icon, 0, Qt::AlignHCenter);
    auto* gap = new QWidget(this);
    SizeAdapter::bindFixedHeight(gap, 10);
    column->addWidget(gap);
    CommonTextOptions options;
    options.textAlign = Qt::AlignCenter;
    _title = CommonText::of(_values.title, 16, Qt::white, options, this);
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(_title);
    column->addStretch(1);
    SizeAdapter::bindFixedHeight(this, 100);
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
