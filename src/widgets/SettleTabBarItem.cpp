#include "widgets/SettleTabBarItem.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonText.h"
#include "widgets/IconTitleColumn.h"
#include "widgets/SizeAdapter.h"

#include <QBoxLayout>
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
    auto* column = static_cast<QBoxLayout*>(layout());
    _gap = column->itemAt(column->indexOf(_icon) + 1)->widget();
    // A long pay way ("Bayaran mudah alih") keeps some room from the tab's edges and wraps.
    SizeAdapter::bind(this, [this] {
        layout()->setContentsMargins(SizeAdapter::w(kSideRoom), 0, SizeAdapter::w(kSideRoom), 0);
        setMaximumHeight(SizeAdapter::w(kDesignHeight));
        setMinimumHeight(leastHeight());
    });
    apply();
}

int SettleTabBarItem::leastHeight() const
{
    // The icon and the title's lines at the tab's width, within the design's height.
    int need
        = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->totalSizeHint().height();
    // A tab without its picture keeps the picture's room, around its words.
    if (!wordsLaidOut())
        need = _title->heightForWidth(std::max(1, width() - 2 * SizeAdapter::w(kSideRoom))) + _icon->minimumHeight()
            + _gap->minimumHeight();
    return std::min(maximumHeight(), need);
}

bool SettleTabBarItem::wordsLaidOut() const
{
    return layout()->indexOf(_title) >= 0;
}

void SettleTabBarItem::placeWords()
{
    // Out of the column, the words take the whole tab and are drawn in its middle.
    if (!wordsLaidOut())
        _title->setGeometry(rect().adjusted(SizeAdapter::w(kSideRoom), 0, -SizeAdapter::w(kSideRoom), 0));
}

void SettleTabBarItem::resizeEvent(QResizeEvent* event)
{
    InkWell::resizeEvent(event);
    placeWords();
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
    // A pay way without a picture shows its words alone in the middle of its tab: an empty
    // picture's room above them would leave them at the foot of the chosen way's highlight.
    const bool pictured = AssetImage::exists(shownIcon());
    _icon->setVisible(pictured);
    _gap->setVisible(pictured);
    auto* column = static_cast<QBoxLayout*>(layout());
    if (pictured && !wordsLaidOut())
        column->insertWidget(column->indexOf(_gap) + 1, _title);
    else if (!pictured && wordsLaidOut())
        column->removeWidget(_title);
    _title->setText(_values.title);
    _title->show();
    placeWords();
    setMinimumHeight(leastHeight());
    update();
}

void SettleTabBarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fillColor());
    paintOverlay(p);
}

#include "moc_SettleTabBarItem.cpp"
