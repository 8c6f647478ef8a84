#pragma once
// The goods grid of the goods lists and searches: fixed columns, cells of one aspect ratio,
// and tiles built only for the rows that the surrounding scroll area shows. Scrolling builds
// the tiles that come into view; a new count or data drops every tile. The goods lists show
// one set of goods per category: the tiles of a set left are kept aside, hidden, and come
// back without being built when the set returns with the same goods.
#include "models/GoodsModel.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;

struct GoodsGridSpec {
    int columns = 3;
    double aspectRatio = 2.825; // width to height
    double spacing = 16; // design units between rows and columns
    double paddingX = 16; // design units left and right
    double paddingY = 16; // design units above and below
};

class GoodsGridView : public QWidget {
    Q_OBJECT
public:
    GoodsGridView(GoodsGridSpec spec, std::function<QWidget*(int)> createItem, QWidget* parent = nullptr);

    int count() const { return _count; }
    const GoodsGridSpec& spec() const { return _spec; }
    // New columns or cell shape; applied with the next count.
    void setSpec(const GoodsGridSpec& spec) { _spec = spec; }
    // Drops every tile and lays out count cells; the tiles in view follow at once.
    void setCount(int count);
    // Shows the set of goods under key (a category), one cell a goods. The tiles of another
    // set shown until now are kept aside under its key; a set kept aside whose goods are
    // still the same list (not reloaded, not changed) comes back as it was, without building.
    // The set on screen shown again is built again (its goods or their look changed).
    void showSet(const QString& key, const QList<GoodsBean>& goods);
    // The tile of a cell when built; null otherwise.
    QWidget* tileAt(int index) const { return _tiles.value(index); }
    int builtCount() const { return int(_tiles.size()); }
    // The cell's rectangle in this widget.
    QRect cellRect(int index) const;
    // Builds the tiles of the cells in view now.
    void layoutTiles();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The tiles of a set kept aside, with the goods they were built from: held, so the list
    // cannot be changed or freed while they wait.
    struct KeptSet {
        QList<GoodsBean> goods;
        QHash<int, QWidget*> tiles;
    };
    static constexpr int kKeptSets = 8;

    void dropTiles(QHash<int, QWidget*>& tiles);
    void dropKeptSets();
    void attachScrollArea();
    QRect visibleArea() const;
    int rowHeight() const;
    void updateHeight();

    GoodsGridSpec _spec;
    std::function<QWidget*(int)> _createItem;
    int _count = 0;
    QHash<int, QWidget*> _tiles;
    QPointer<QScrollArea> _scroll;
    QString _setKey; // null: no set shown through showSet
    QList<GoodsBean> _setGoods;
    QHash<QString, KeptSet> _kept;
    QStringList _keptOrder; // oldest first
};
