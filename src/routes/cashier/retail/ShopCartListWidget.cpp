#include "routes/cashier/retail/ShopCartListWidget.h"

#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "widgets/SizeAdapter.h"

#include <QScrollBar>

#include <algorithm>

ShopCartListWidget::ShopCartListWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("cartList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
}

void ShopCartListWidget::setLines(const std::vector<GoodsBean>* lines)
{
    _lines = lines;
    _tops.clear();
    int top = 0;
    if (_lines) {
        _tops.reserve(_lines->size() + 1);
        for (const GoodsBean& line : *_lines) {
            _tops.push_back(top);
            top += SizeAdapter::w(CartRowTexts::designHeightFor(CartRowTexts::retailExtraLines(line)));
        }
    }
    _tops.push_back(top);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(SizeAdapter::w(36));
    verticalScrollBar()->setRange(0, std::max(0, top - viewport()->height()));
    closeOpenPane();
    relayout();
}

ShopCartGoodsItemWidget* ShopCartListWidget::rowAt(int poolIndex)
{
    while (int(_pool.size()) <= poolIndex) {
        auto* row = new ShopCartGoodsItemWidget(GoodsBean(), {}, {}, viewport());
        connect(row, &ShopCartGoodsItemWidget::paneOpened, this, [this, row] {
            for (ShopCartGoodsItemWidget* other : _pool)
                if (other != row && other->isPaneOpen())
                    other->closePane();
        });
        connect(row, &ShopCartGoodsItemWidget::tapped, this, [this, row] {
            for (ShopCartGoodsItemWidget* other : _pool)
                if (other != row && other->isPaneOpen())
                    other->closePane();
        });
        row->setOnTap([this, row] {
            if (onTap)
                onTap(row->goodsBean());
        });
        row->setOnDelete([this](const GoodsBean& line) {
            if (onDelete)
                onDelete(line);
        });
        _pool.push_back(row);
    }
    return _pool[size_t(poolIndex)];
}

void ShopCartListWidget::relayout()
{
    const int count = _lines ? int(_lines->size()) : 0;
    const int scroll = verticalScrollBar()->value();
    const int bottom = scroll + viewport()->height();
    // The first row whose bottom is below the top of the view.
    int first = int(std::upper_bound(_tops.begin(), _tops.end() - 1, scroll) - _tops.begin()) - 1;
    first = std::max(first, 0);
    int used = 0;
    for (int i = first; i < count && _tops[size_t(i)] < std::max(bottom, 1); ++i, ++used) {
        ShopCartGoodsItemWidget* row = rowAt(used);
        row->setGoodsBean((*_lines)[size_t(i)]);
        row->setGeometry(0, _tops[size_t(i)] - scroll, viewport()->width(), _tops[size_t(i) + 1] - _tops[size_t(i)]);
        row->show();
    }
    for (size_t k = size_t(used); k < _pool.size(); ++k)
        _pool[k]->hide();
    _shown = used;
}

QList<ShopCartGoodsItemWidget*> ShopCartListWidget::visibleRows() const
{
    QList<ShopCartGoodsItemWidget*> rows;
    for (int i = 0; i < _shown; ++i)
        rows << _pool[size_t(i)];
    return rows;
}

void ShopCartListWidget::closeOpenPane()
{
    for (ShopCartGoodsItemWidget* row : _pool)
        if (row->isPaneOpen())
            row->closePane();
}

void ShopCartListWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    setLines(_lines);
}

void ShopCartListWidget::scrollContentsBy(int, int)
{
    closeOpenPane();
    relayout();
}

#include "moc_ShopCartListWidget.cpp"
