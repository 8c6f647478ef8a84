#pragma once
// The retail cart list: one row per line, newest first, scrolling vertically. Only the rows
// in view exist. A row stays with its line (by the line's local id) while the line is in
// view: a change to the cart rebinds only the rows whose lines changed, a new line takes
// one row, and the rows that only move are blitted rather than painted again. At most one
// row shows its delete action: opening another, tapping a row or scrolling closes it.
#include "models/GoodsModel.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class ShopCartGoodsItemWidget;

class ShopCartListWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ShopCartListWidget(QWidget* parent = nullptr);

    // Shows these lines; the list reads them until the next call, so they must stay put.
    // A new line on top brings the list back to the top.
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
    // What the tax line of a line's row was worked out from, so an unchanged line is not
    // taxed again; kept in the order of the lines last measured.
    struct TaxMark {
        QString key; // the line's local id
        std::optional<double> number;
        std::optional<double> price;
        std::array<double, 3> rates{}; // the first rates; more are always worked out again
        int rateCount = 0;
        bool taxesOn = false;
        bool shown = false;
    };
    void measure();
    void relayout();
    ShopCartGoodsItemWidget* makeRow();

    const std::vector<GoodsBean>* _lines = nullptr;
    std::vector<int> _tops; // top of each line's row, plus the end
    std::vector<ShopCartGoodsItemWidget*> _pool;
    std::vector<ShopCartGoodsItemWidget*> _shownRows; // top first
    std::vector<TaxMark> _taxMarks;
    QString _firstKey;
    bool _settingLines = false;
};
