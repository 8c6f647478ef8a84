/*
 * Places widgets and gaps side by side in two passes: setGeometry first adds up the scaled fixed
 * widths and the flex shares, then walks the entries from left to right and hands out the space. A
 * share of 0 marks a fixed entry. A change of the scale factors invalidates the layout, so the
 * widths are worked out again.
 */
#include "widgets/FlexRowLayout.h"

#include "widgets/SizeAdapter.h"

#include <QWidget>

#include <cmath>

FlexRowLayout::FlexRowLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    connect(SizeAdapter::instance(), &SizeAdapter::factorsChanged, this, &QLayout::invalidate);
}

FlexRowLayout::~FlexRowLayout()
{
    // QLayout leaves the items to its subclass. Deleting an item does not delete its widget, which
    // belongs to its parent widget.
    for (Entry& e : _entries)
        delete e.item;
}

void FlexRowLayout::addFixed(QWidget* widget, double designWidth)
{
    addChildWidget(widget);
    _entries.push_back({new QWidgetItem(widget), designWidth, 0});
    invalidate();
}

void FlexRowLayout::addFlex(QWidget* widget, int share)
{
    addChildWidget(widget);
    // A share below 1 is raised to 1, since 0 would turn the entry into a fixed one.
    _entries.push_back({new QWidgetItem(widget), 0, std::max(1, share)});
    invalidate();
}

void FlexRowLayout::addGap(double designWidth)
{
    _entries.push_back({new QSpacerItem(0, 0), designWidth, 0});
    invalidate();
}

void FlexRowLayout::addItem(QLayoutItem* item)
{
    _entries.push_back({item, 0, 1});
}

QLayoutItem* FlexRowLayout::itemAt(int index) const
{
    return index >= 0 && index < int(_entries.size()) ? _entries[size_t(index)].item : nullptr;
}

QLayoutItem* FlexRowLayout::takeAt(int index)
{
    if (index < 0 || index >= int(_entries.size()))
        return nullptr;
    // The item is only unlinked here: from now on the caller owns it.
    QLayoutItem* item = _entries[size_t(index)].item;
    _entries.erase(_entries.begin() + index);
    return item;
}

QSize FlexRowLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(SizeAdapter::w(1920) + m.left() + m.right(), 100 + m.top() + m.bottom());
}

QSize FlexRowLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlexRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    double fixed = 0;
    int shares = 0;
    for (const Entry& e : _entries) {
        if (e.share == 0)
            fixed += SizeAdapter::width(e.designWidth);
        else
            shares += e.share;
    }
    // When the fixed entries need more than the row has, the flex entries get no width and the
    // last entries run past the right edge.
    const double rest = std::max(0.0, area.width() - fixed);
    double x = area.left();
    for (Entry& e : _entries) {
        const double w = e.share == 0 ? SizeAdapter::width(e.designWidth) : rest * e.share / std::max(1, shares);
        // Both edges are rounded from the running sum, not the width, so neighbours meet without a
        // gap and errors do not add up: three shares of 1 in 100 pixels get edges 0, 33, 67, 100.
        const int left = int(std::lround(x));
        const int right = int(std::lround(x + w));
        e.item->setGeometry(QRect(left, area.top(), right - left, area.height()));
        x += w;
    }
}

#include "moc_FlexRowLayout.cpp"
