/*
 * Lays out the cart's tables as tiles once, in the constructor, and turns taps into a change of
 * the current table. tileSpan gives each tile its columns, the constructor packs the tiles row by
 * row, and gridDesignHeight turns the cells used into the block's height. A tile remembers its
 * index in the cart's deskList, not its table, so that list must keep its order while the panel is
 * open. A tile tap and a tap below the grid both clear the cart's diner keypad flag before they
 * pop the panel's navigator.
 */
#include "routes/cashier/restaurant/DeskGrideWidget.h"

#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The diner keypad pops this same navigator.
constexpr int kPopNavigatorId = 7006;
constexpr int kColumns = 4;
// Design sizes of a table's tile and its texts.
constexpr int kGridTileWidth = 130;
constexpr int kGridTileGap = 8;
constexpr int kGridTileInset = 8;
constexpr int kGridAreaSize = 14;
constexpr int kGridNameSize = 20;

QLabel* plain(const QString& text, double size, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // table names come from the server
    l->setAlignment(Qt::AlignCenter);
    // The label lets the mouse through, so that a tap on a name lands on the tile under it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    SizeAdapter::bindTextSize(l, size);
    return l;
}

// The card of one table: radius 8, a thin light border on light grey.
class TileCard : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xFFE5E5E5), 1));
        p.setBrush(QColor(0xFFF7F7F7));
        const double r = SizeAdapter::width(8);
        // The pen is centred on the path, so half a pixel is taken off each side to keep the whole
        // 1-pixel border inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
};

} // namespace

DeskGrideWidget::DeskGrideWidget(DeskShopCartController* shopCartController, QWidget* parent)
    : QWidget(parent)
    , _shopCartController(shopCartController)
{
    setObjectName(QStringLiteral("deskGrid"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The white block takes its own taps: only the area below it closes the panel.
    auto* block = new TapArea({}, this);
    block->setObjectName(QStringLiteral("deskGridBlock"));
    block->setFill(Qt::white);
    // Without a cart the loop is skipped and the block keeps just its 16 of margin.
    const int tables = _shopCartController ? int(_shopCartController->deskList.size()) : 0;
    auto* grid = new QGridLayout(block);
    SizeAdapter::bind(grid, [grid] {
        grid->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(8), SizeAdapter::w(16), SizeAdapter::w(8));
        grid->setHorizontalSpacing(SizeAdapter::w(kGridTileGap));
        grid->setVerticalSpacing(SizeAdapter::w(8));
    });
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A tile too narrow for its names spans more columns, starting a row when the rest of one
    // is too short for it.
    int cell = 0;
    for (int i = 0; i < tables; ++i) {
        const int span = tileSpan(_shopCartController->deskList[std::size_t(i)]);
        // With 3 cells used and a span of 2, 3 + 2 exceeds 4, so cell moves from 3 to 4 and the
        // tile starts the next row. At the start of a row this never skips, as a span is at most
        // 4.
        if (cell % kColumns + span > kColumns)
            cell += kColumns - cell % kColumns;
        // buildTile returns a tile without a parent; the layout gives it to the block.
        grid->addWidget(buildTile(i, span), cell / kColumns, cell % kColumns, 1, span);
        cell += span;
    }
    // cell counts the skipped places too, which the height needs. Spans 3 and 2 end at cell 6,
    // which makes two rows, while the 5 cells really covered say nothing of the gap.
    SizeAdapter::bindFixedHeight(block, gridDesignHeight(cell));
    column->addWidget(block);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 40);"));
    column->addWidget(divider);
    // Below: the transparent rest of the layer, whose taps close the panel.
    column->addStretch(1);
}

// Cells are rounded up to whole rows of 73, a tile's 65 and a gap of 8, plus 16 for the top and
// bottom margins. Five cells make 2 rows and 2 * 73 + 16 = 162.
int DeskGrideWidget::gridDesignHeight(int cells)
{
    return (cells + kColumns - 1) / kColumns * 73 + 16;
}

int DeskGrideWidget::tileSpan(const DeskModel& desk) const
{
    // Measured at the design's sizes, which the tile and its texts scale from alike; a few
    // pixels spare for the rounding of smaller type.
    const auto need = [this](const std::optional<QString>& text, int size) {
        QFont f = font();
        f.setPixelSize(size);
        return QFontMetricsF(f).horizontalAdvance(text.value_or(QString())) + 2 * kGridTileInset + 4;
    };
    const double widest = std::max(need(desk.deskName, kGridNameSize), need(desk.areaName, kGridAreaSize));
    int span = 1;
    // A span also gains the gaps it covers: two columns give 130 * 2 + 8 = 268. A name 180 wide
    // needs 180 + 16 + 4 = 200, more than 130, so it takes two. The search stops at four columns
    // even for a longer name.
    while (span < kColumns && widest > kGridTileWidth * span + kGridTileGap * (span - 1))
        ++span;
    return span;
}

QWidget* DeskGrideWidget::buildTile(int index, int span)
{
    const DeskModel& desk = _shopCartController->deskList[std::size_t(index)];
    // The index is captured rather than the desk reference, which points into the cart's vector
    // and would dangle if that were refilled.
    auto* tile = new TileCard([this, index] { onTileTap(index); });
    tile->setObjectName(QStringLiteral("deskGridTile_%1").arg(index));
    // Must stay the same formula as in tileSpan, or a tile would not fit the columns it was given.
    SizeAdapter::bindFixedSize(tile, kGridTileWidth * span + kGridTileGap * (span - 1), 65);
    auto* names = new QVBoxLayout(tile);
    SizeAdapter::bind(names, [names] {
        names->setContentsMargins(SizeAdapter::w(kGridTileInset), 0, SizeAdapter::w(kGridTileInset), 0);
    });
    names->addStretch(1);
    names->addWidget(plain(desk.areaName.value_or(QString()), kGridAreaSize, QColor(0xFF999999), tile));
    names->addStretch(1);
    names->addWidget(plain(desk.deskName.value_or(QString()), kGridNameSize, QColor(0xFF555555), tile));
    names->addStretch(1);

    const DeskModel current = _shopCartController->getCurDesk();
    auto* mark = new AssetIconWidget(QStringLiteral("images/icon_table_selected.png"), 31, std::nullopt, {}, tile);
    mark->setObjectName(QStringLiteral("deskGridMark"));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Outside a joint group no tile is marked, just as a tap there does not change the current
    // table.
    mark->setVisible(current.isRelation == 1 && desk.id == current.id);
    // The mark is in no layout, so it is placed by hand in the tile's top right corner: at 99 on a
    // tile 130 wide.
    SizeAdapter::bind(mark, [mark, tile] { mark->move(tile->width() - SizeAdapter::w(31), 0); });
    return tile;
}

// Outside a joint group a tap merely closes the panel. The cart is changed first and the pop comes
// last, because the panel goes with its route and nothing here should use it afterwards.
void DeskGrideWidget::onTileTap(int index)
{
    if (_shopCartController) {
        _shopCartController->setShowDinerKeyBoard(false);
        if (_shopCartController->getCurDesk().isRelation == 1) {
            _shopCartController->setCurDeskIndex(index);
            _shopCartController->update();
        }
    }
    PaneNavigator::popIn(this, kPopNavigatorId);
}

void DeskGrideWidget::close()
{
    leave();
}

void DeskGrideWidget::leave()
{
    if (_shopCartController)
        _shopCartController->setShowDinerKeyBoard(false);
    PaneNavigator::popIn(this, kPopNavigatorId);
}

void DeskGrideWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepted for any button, so that the press does not travel on to a parent widget; the left
    // button alone closes the panel.
    event->accept();
    if (event->button() == Qt::LeftButton)
        close();
}

#include "moc_DeskGrideWidget.cpp"
