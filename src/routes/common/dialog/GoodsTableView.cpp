/*
 * Draws a goods table whose columns share the width by weight and whose texts shrink or wrap to
 * fit. Body cells and head sections are painted by a delegate and a header class that use the same
 * fitting routine. Column widths are worked out again on a resize and in the block bound to the
 * size adapter.
 */
#include "routes/common/dialog/GoodsTableView.h"

#include "widgets/AssetImage.h"
#include "widgets/SelectionDrawing.h"
#include "widgets/SizeAdapter.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The text whole in the box: on one line, on as many as its words need, then a size smaller at
// a time down to two thirds, then broken anywhere; only what still does not fit is cut short.
void drawFitted(QPainter& painter, const QRect& box, const QString& text, QFont font)
{
    // The font has to be sized in pixels: pixelSize gives -1 for one set in points, which would
    // end up as 1 here.
    const int natural = std::max(1, font.pixelSize());
    for (const int flags : {int(Qt::TextWordWrap), int(Qt::TextWrapAnywhere)}) {
        // A natural size of 24 is tried from 24 down to 16; the second pass starts at 24 again,
        // now allowed to break inside words.
        for (int size = natural; size >= std::max(1, natural * 2 / 3); --size) {
            font.setPixelSize(size);
            const QRect need = QFontMetrics(font).boundingRect(box, Qt::AlignCenter | flags, text);
            // The width counts as well, because word wrapping cannot split a single word wider
            // than the box.
            if (need.height() <= box.height() && need.width() <= box.width()) {
                painter.setFont(font);
                painter.drawText(box, Qt::AlignCenter | flags, text);
                return;
            }
        }
    }
    // The loops leave the font at its smallest size, so the natural one is restored before the
    // text is cut to one line.
    font.setPixelSize(natural);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

// Paints the round tick box of the first column and a thin rule under every row.
class GoodsRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The painter is shared between cells; pen, font and antialiasing set here must not carry
        // over to the next one.
        painter->save();
        // A first column without a check state is drawn as ordinary text.
        if (index.column() == 0 && index.data(Qt::CheckStateRole).isValid()) {
            const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            const double side = SizeAdapter::width(30);
            // QRect::center gives a whole pixel, and the half moves to its middle: in a cell 61
            // wide from 0, the centre is 30 and a side of 30 spans 15.5 to 45.5, evenly placed.
            const QRectF box(option.rect.center().x() - side / 2 + 0.5, option.rect.center().y() - side / 2 + 0.5, side,
                             side);
            painter->setRenderHint(QPainter::Antialiasing);
            const QString asset
                = QString::fromLatin1(ticked ? "images/icon_common_selected.png" : "images/icon_common_unselect.png");
            if (AssetImage::exists(asset))
                AssetImage::paint(painter, asset, box, ImageFit::Contain);
            else
                SelectionDrawing::fallback(SelectionShape::CircleHook, ticked)(*painter, box);
        } else {
            painter->setPen(QColor(0xFF333333));
            drawFitted(*painter, option.rect.adjusted(4, 0, -4, 0), index.data(Qt::DisplayRole).toString(),
                       index.data(Qt::FontRole).value<QFont>());
        }
        painter->setPen(goodstable::kRule);
        // These corners lie on the last pixel row inside the cell, so the row below does not cover
        // the rule.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

// The grey head, each section's text fitted as the cells' are.
class FittedHeaderView : public QHeaderView {
public:
    explicit FittedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) { }

protected:
    // The base painting is not called, so sort arrows and the style's section borders do not
    // appear.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, QColor(0xFFF5F5F5));
        painter->setPen(QColor(0xFF333333));
        // The header has no model until the view is given one.
        const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        drawFitted(*painter, rect.adjusted(4, 0, -4, 0), text, font());
        painter->restore();
    }
};

} // namespace

QFont goodstable::cellFont()
{
    QFont font;
    // Qt accepts only pixel sizes above zero, and a small scale could round down to 0.
    font.setPixelSize(std::max(1, int(SizeAdapter::textSize(24))));
    return font;
}

// With a fixedFirst above 0 the weights apply from the second column on; otherwise they start at
// the first.
GoodsTableView::GoodsTableView(QList<int> weights, double fixedFirst, QWidget* parent)
    : QTableView(parent)
    , _weights(std::move(weights))
    , _fixedFirst(fixedFirst)
{
    // The view does not own its delegate; the parent passed here is what frees it.
    setItemDelegate(new GoodsRowDelegate(this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // This switches off the view's own wrapping only; the delegate still wraps when fitting a
    // text.
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto* header = new FittedHeaderView(this);
    // Installed ahead of the block below, whose horizontalHeader() calls must reach this header.
    setHorizontalHeader(header);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    SizeAdapter::bind(this, [this] {
        verticalHeader()->setDefaultSectionSize(SizeAdapter::w(80));
        horizontalHeader()->setFixedHeight(SizeAdapter::w(60));
        horizontalHeader()->setFont(goodstable::cellFont());
        // The fixed first column is scaled too, so the widths are spread again along with the
        // other sizes.
        spreadColumns();
    });
}

// This also runs when a scroll bar narrows the viewport, as a scroll area's resize event concerns
// its viewport.
void GoodsTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    spreadColumns();
}

void GoodsTableView::spreadColumns()
{
    const int width = viewport()->width();
    int left = width;
    int first = 0;
    if (_fixedFirst > 0) {
        // Capped at the viewport's width, so that what is left for the weights does not go below
        // zero.
        const int fixed = std::min(width, SizeAdapter::w(_fixedFirst));
        setColumnWidth(0, fixed);
        left -= fixed;
        first = 1;
    }
    int total = 0;
    for (int w : _weights)
        total += w;
    int used = 0;
    for (int i = 0; i < _weights.size(); ++i) {
        // The last column takes what rounding leaves over: 100 pixels with weights 1, 1, 1 become
        // 33, 33 and 34. If all weights are zero, the divisor of 1 avoids a division by zero and
        // the last column gets everything.
        const int w = i + 1 == _weights.size() ? left - used : left * _weights[i] / std::max(1, total);
        setColumnWidth(first + i, std::max(0, w));
        used += w;
    }
}
