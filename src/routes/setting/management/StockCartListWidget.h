#pragma once
// The stock-in cart list: one row per line, newest first, scrolling vertically. Only the rows
// in view exist, so a cart of hundreds of lines costs a screenful of rows; a line keeps its
// row while it stays in view (lines never change once added).
#include "models/GoodsModel.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

#include <vector>

class StockCartGoodsItemWidget;

class StockCartListWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit StockCartListWidget(QWidget* parent = nullptr);

    // Shows these lines; the list reads them until the next call, so they must stay put.
    void setLines(const std::vector<GoodsBean>* lines);
    // The rows in view, top first.
    QList<StockCartGoodsItemWidget*> visibleRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();

    const std::vector<GoodsBean>* _lines = nullptr;
    std::vector<int> _tops; // top of each line's row, plus the end
    QHash<QString, StockCartGoodsItemWidget*> _rowByLine;
    QList<StockCartGoodsItemWidget*> _shown;
};
