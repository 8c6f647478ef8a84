/*
 * Lays goods tiles out in columns on a widget as tall as all its rows, and asks the caller's
 * function for a tile once its cell comes into view. setCount and showSet replace the tiles and
 * count, fix the height and end in layoutTiles, which scrolling, resizing and showing also reach.
 * Cell size follows from the width alone, so a height change cannot alter it. Tiles on screen and
 * tiles kept aside are both children of the grid.
 */
#include "routes/common/goods/GoodsGridView.h"

#include "widgets/SizeAdapter.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The same list, shared and unchanged: a list that was reloaded or changed since is another.
bool sameGoodsList(const QList<GoodsBean>& held, const QList<GoodsBean>& goods)
{
    // Compares the buffer's address, not the goods, so an equal list in a buffer of its own counts
    // as changed.
    return held.constData() == goods.constData() && held.size() == goods.size();
}

} // namespace

GoodsGridView::GoodsGridView(GoodsGridSpec spec, std::function<QWidget*(int)> createItem, QWidget* parent)
    : QWidget(parent)
    , _spec(spec)
    , _createItem(std::move(createItem))
{
    setObjectName(QStringLiteral("goodsGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SizeAdapter::bind(this, [this] {
        dropKeptSets(); // built for the old sizes
        // This also forgets the set's key, so the next showSet drops these tiles instead of
        // keeping them aside.
        setCount(_count);
    });
}

void GoodsGridView::dropTiles(QHash<int, QWidget*>& tiles)
{
    // Later: a tile may be the one whose tap is running.
    for (QWidget* tile : std::as_const(tiles)) {
        // Deletion waits for the event loop; until then the old tile would still be seen.
        tile->hide();
        tile->deleteLater();
    }
    tiles.clear();
}

void GoodsGridView::dropKeptSets()
{
    for (KeptSet& set : _kept)
        dropTiles(set.tiles);
    _kept.clear();
    _keptOrder.clear();
}

void GoodsGridView::setCount(int count)
{
    dropTiles(_tiles);
    _setKey = QString();
    _setGoods = {};
    _count = std::max(0, count);
    updateHeight();
    layoutTiles();
}

void GoodsGridView::showSet(const QString& key, const QList<GoodsBean>& goods)
{
    if (!_setKey.isNull() && key != _setKey && !_tiles.isEmpty()) {
        for (QWidget* tile : std::as_const(_tiles))
            tile->hide();
        if (_kept.contains(_setKey))
            dropTiles(_kept[_setKey].tiles);
        _keptOrder.removeAll(_setKey);
        _kept.insert(_setKey, KeptSet{_setGoods, _tiles});
        _keptOrder << _setKey;
        // Emptied here, or the dropTiles(_tiles) below would delete the tiles just kept aside.
        _tiles.clear();
        while (_keptOrder.size() > kKeptSets) {
            KeptSet oldest = _kept.take(_keptOrder.takeFirst());
            dropTiles(oldest.tiles);
        }
    }
    QHash<int, QWidget*> back;
    if (const auto kept = _kept.find(key); kept != _kept.end()) {
        if (sameGoodsList(kept->goods, goods))
            back = kept->tiles;
        else
            dropTiles(kept->tiles);
        _kept.erase(kept);
        _keptOrder.removeAll(key);
    }
    dropTiles(_tiles);
    _tiles = back;
    _setKey = key;
    _setGoods = goods;
    _count = int(goods.size());
    // Tiles and count must be in place by now: on a shown grid a new height sends a resize event
    // at once, which lays them out.
    updateHeight();
    layoutTiles();
}

int GoodsGridView::rowHeight() const
{
    const double padX = SizeAdapter::width(_spec.paddingX);
    const double gap = SizeAdapter::width(_spec.spacing);
    const double cellW = (width() - 2 * padX - (_spec.columns - 1) * gap) / _spec.columns;
    // With the default spec at one pixel per design unit, a width of 1000 gives cells of (1000 -
    // 32 - 32) / 3 = 312 and rows of 312 / 2.825, rounded to 110. At least 1, as layoutTiles
    // divides by the row pitch.
    return std::max(1, int(std::lround(cellW / _spec.aspectRatio)));
}

QRect GoodsGridView::cellRect(int index) const
{
    const double padX = SizeAdapter::width(_spec.paddingX);
    const double padY = SizeAdapter::width(_spec.paddingY);
    const double gap = SizeAdapter::width(_spec.spacing);
    const double cellW = (width() - 2 * padX - (_spec.columns - 1) * gap) / _spec.columns;
    const int row = index / _spec.columns;
    const int col = index % _spec.columns;
    const int x = int(std::lround(padX + col * (cellW + gap)));
    const int y = int(std::lround(padY + row * (rowHeight() + gap)));
    return QRect(x, y, int(std::lround(cellW)), rowHeight());
}

void GoodsGridView::updateHeight()
{
    // Rounds up: 7 goods in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (_count + _spec.columns - 1) / _spec.columns;
    const double padY = SizeAdapter::width(_spec.paddingY);
    const double gap = SizeAdapter::width(_spec.spacing);
    const int h = rows == 0 ? 0 : int(std::lround(2 * padY + rows * rowHeight() + (rows - 1) * gap));
    // resizeEvent comes back here; skipping an unchanged height ends that round.
    if (h != height() || minimumHeight() != h)
        setFixedHeight(h);
}

void GoodsGridView::attachScrollArea()
{
    if (_scroll)
        return;
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            _scroll = area;
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &GoodsGridView::layoutTiles);
            connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &GoodsGridView::layoutTiles);
            return;
        }
    }
}

QRect GoodsGridView::visibleArea() const
{
    // Without a scroll area the whole grid counts as in view.
    if (!_scroll)
        return rect();
    QWidget* viewport = _scroll->viewport();
    const QPoint topLeft = mapFrom(viewport, QPoint(0, 0));
    return QRect(topLeft, viewport->size()).intersected(rect());
}

void GoodsGridView::layoutTiles()
{
    attachScrollArea();
    if (_count == 0 || width() <= 0)
        return;
    const QRect area = visibleArea();
    if (area.isEmpty())
        return;
    const double padY = SizeAdapter::width(_spec.paddingY);
    const double pitch = rowHeight() + SizeAdapter::width(_spec.spacing);
    // With a pitch of 126 and padding of 16, a view from 300 to 699 covers rows 284 / 126 = 2 to
    // 683 / 126 = 5, so cells 6 to 17.
    const int firstRow = std::max(0, int((area.top() - padY) / pitch));
    const int lastRow = int((area.bottom() - padY) / pitch);
    const int first = firstRow * _spec.columns;
    const int last = std::min(_count - 1, (lastRow + 1) * _spec.columns - 1);
    for (int i = first; i <= last; ++i) {
        QWidget* tile = _tiles.value(i);
        if (!tile) {
            tile = _createItem(i);
            // Nothing is stored for a null tile, so the next layout asks for it again.
            if (!tile)
                continue;
            tile->setParent(this);
            _tiles.insert(i, tile);
        }
        // Needed for built tiles too: a set coming back may have been placed at another width,
        // since resizeEvent moves only _tiles.
        tile->setGeometry(cellRect(i));
        tile->show();
    }
}

void GoodsGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateHeight();
    // Moves built tiles outside the view as well, which layoutTiles leaves where they are.
    for (auto it = _tiles.constBegin(); it != _tiles.constEnd(); ++it)
        it.value()->setGeometry(cellRect(it.key()));
    layoutTiles();
}

void GoodsGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layoutTiles();
}

#include "moc_GoodsGridView.cpp"
