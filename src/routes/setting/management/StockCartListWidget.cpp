/*
 * Draws a long cart with only as many row widgets as fit the view. setLines() turns the lines into
 * a table of row tops and sets the scroll range; relayout() then picks the rows between the top
 * and bottom of the view, reusing widgets by line id. Scrolling needs only relayout(), while a
 * resize runs setLines() again. The lines are borrowed, so the caller calls setLines() after
 * changing the vector and before the list next scrolls or resizes.
 */
#include "routes/setting/management/StockCartListWidget.h"

#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/StockCartGoodsItemWidget.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "widgets/SizeAdapter.h"

#include <QScrollBar>

#include <algorithm>

namespace {

// The add-on and remark lines a stock row shows below its prices.
int stockRowExtraLines(const GoodsBean& line)
{
    const bool addOns = line.chargings && !line.chargings->empty();
    const bool remark = !GoodsCommonHandler::getGoodsRemarksInfo(line).value_or(QString()).isEmpty();
    return int(addOns) + int(remark);
}

} // namespace

StockCartListWidget::StockCartListWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("stockCartList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
}

void StockCartListWidget::setLines(const std::vector<GoodsBean>* lines)
{
    _lines = lines;
    _tops.clear();
    int top = 0;
    if (_lines) {
        _tops.reserve(_lines->size() + 1);
        for (const GoodsBean& line : *_lines) {
            _tops.push_back(top);
            top += SizeAdapter::w(CartRowTexts::designHeightFor(stockRowExtraLines(line)));
        }
    }
    // The extra end entry gives the last row its height: rows of 80 and 100 make 0, 80, 180.
    _tops.push_back(top);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(SizeAdapter::w(36));
    // Comes after the table is complete, because a shrinking range can move the scroll value and
    // so call relayout() at once.
    verticalScrollBar()->setRange(0, std::max(0, top - viewport()->height()));
    relayout();
}

void StockCartListWidget::relayout()
{
    const int count = _lines ? int(_lines->size()) : 0;
    const int scroll = verticalScrollBar()->value();
    // At least 1, so a view that has no height yet still gets the row at top 0.
    const int bottom = std::max(scroll + viewport()->height(), 1);
    // Finds the last row starting at or above the scroll position. With tops 0, 100, 200 and
    // scroll 150, the first greater top is at index 2, so row 1 comes first, placed at -50.
    int first = int(std::upper_bound(_tops.begin(), _tops.end() - 1, scroll) - _tops.begin()) - 1;
    first = std::max(first, 0);
    QHash<QString, StockCartGoodsItemWidget*> kept;
    _shown.clear();
    for (int i = first; i < count && _tops[size_t(i)] < bottom; ++i) {
        const GoodsBean& line = (*_lines)[size_t(i)];
        const QString id = line.addMaterialId.value_or(QString());
        // Taking the row out leaves in _rowByLine only those not needed any more, which the loop
        // below removes.
        StockCartGoodsItemWidget* row = _rowByLine.take(id);
        if (!row)
            row = new StockCartGoodsItemWidget(
                line, [] {}, true, viewport());
        row->setGeometry(0, _tops[size_t(i)] - scroll, viewport()->width(), _tops[size_t(i) + 1] - _tops[size_t(i)]);
        row->show();
        kept.insert(id, row);
        _shown << row;
    }
    // Rows of lines gone or out of view.
    for (StockCartGoodsItemWidget* row : std::as_const(_rowByLine)) {
        row->hide();
        // Detached at once but deleted later, as the row may still be handling the event that led
        // here.
        row->setParent(nullptr);
        row->deleteLater();
    }
    _rowByLine = std::move(kept);
}

QList<StockCartGoodsItemWidget*> StockCartListWidget::visibleRows() const
{
    return _shown;
}

void StockCartListWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    setLines(_lines);
}

void StockCartListWidget::scrollContentsBy(int, int)
{
    relayout();
}

#include "moc_StockCartListWidget.cpp"
