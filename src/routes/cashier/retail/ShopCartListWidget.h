#pragma once
// The retail cart list: one row per line, newest first, scrolling vertically. Only the rows
// in view exist; they are rebound to other lines as the list scrolls or the cart changes,
// so a cart of hundreds of lines costs a screenful of rows. At most one row shows its
// delete action: opening another, tapping a row or scrolling closes it.
#include "models/GoodsModel.h"

#include <QAbstractScrollArea>
#include <QList>

#include <functional>
#include <vector>

class ShopCartGoodsItemWidget;

class ShopCartListWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ShopCartListWidget(QWidget* parent = nullptr);

    // Shows these lines; the list reads them until the next call, so they must stay put.
    void setLines(const std::vector<GoodsBean>* lines);

    std::function<void(const GoodsBean&)> onTap;
    std::function<void(const GoodsBean&)> onDelete;

    // The rows in view, top first.
    QList<ShopCartGoodsItemWidget*> visibleRows() const;
    // Every row ever built; rebinding keeps this small.
    int builtRowCount() const { return int(_pool.size()); }
    void closeOpenPane();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    ShopCartGoodsItemWidget* rowAt(int poolIndex);

    const std::vector<GoodsBean>* _lines = nullptr;
    std::vector<int> _tops; // top of each line's row, plus the end
    std::vector<ShopCartGoodsItemWidget*> _pool;
    int _shown = 0;
};
