/*
 * Flows items into rows, with one routine both for measuring and for placing. heightForWidth() and
 * setGeometry() go through arrange(), so the height promised to the parent matches the rows laid
 * out. The layout owns its items until takeAt() hands one out.
 */
#include "widgets/WrapRowLayout.h"

#include "widgets/SizeAdapter.h"

#include <QWidget>

#include <algorithm>

WrapRowLayout::WrapRowLayout(QWidget* parent, double designSpacing) : QLayout(parent), _designSpacing(designSpacing)
{
    setContentsMargins(0, 0, 0, 0);
    // The gap is scaled, so cached sizes are stale once the factors change.
    connect(SizeAdapter::instance(), &SizeAdapter::factorsChanged, this, &QLayout::invalidate);
}

WrapRowLayout::~WrapRowLayout()
{
    // Deletes the layout items; the widgets they stand for belong to their parent widget.
    for (QLayoutItem* item : _items)
        delete item;
}

void WrapRowLayout::addItem(QLayoutItem* item)
{
    _items.push_back(item);
}

QLayoutItem* WrapRowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? _items[size_t(index)] : nullptr;
}

QLayoutItem* WrapRowLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = _items[size_t(index)];
    _items.erase(_items.begin() + index);
    return item;
}

int WrapRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapRowLayout::sizeHint() const
{
    return minimumSize();
}

QSize WrapRowLayout::minimumSize() const
{
    // As narrow as the widest child; the height follows the width given.
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrapRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapRowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = SizeAdapter::w(_designSpacing);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), QWIDGETSIZE_MAX));
        // The first item of a row never wraps, however wide. QRect::right() is the last pixel
        // inside, hence the + 1: in 100 pixels with a gap of 10, two items of 45 end exactly at
        // 100 and share a row.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    const QMargins m = contentsMargins();
    // y started below the top margin, so only the bottom margin is added.
    return y + rowHeight - rect.y() + m.bottom();
}

#include "moc_WrapRowLayout.cpp"
