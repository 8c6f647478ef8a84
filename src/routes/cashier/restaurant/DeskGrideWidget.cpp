#include "routes/cashier/restaurant/DeskGrideWidget.h"

#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPopNavigatorId = 7006;
constexpr int kColumns = 4;

QLabel* plain(const QString& text, double size, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // table names come from the server
    l->setAlignment(Qt::AlignCenter);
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
    const int tables = _shopCartController ? int(_shopCartController->deskList.size()) : 0;
    SizeAdapter::bindFixedHeight(block, gridDesignHeight(tables));
    auto* grid = new QGridLayout(block);
    SizeAdapter::bind(grid, [grid] {
        grid->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(8), SizeAdapter::w(16), SizeAdapter::w(8));
        grid->setHorizontalSpacing(SizeAdapter::w(8));
        grid->setVerticalSpacing(SizeAdapter::w(8));
    });
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < tables; ++i)
        grid->addWidget(buildTile(i), i / kColumns, i % kColumns);
    column->addWidget(block);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 40);"));
    column->addWidget(divider);
    // Below: the transparent rest of the layer, whose taps close the panel.
    column->addStretch(1);
}

int DeskGrideWidget::gridDesignHeight(int tables)
{
    return (tables + kColumns - 1) / kColumns * 73 + 16;
}

QWidget* DeskGrideWidget::buildTile(int index)
{
    const DeskModel& desk = _shopCartController->deskList[std::size_t(index)];
    auto* tile = new TileCard([this, index] { onTileTap(index); });
    tile->setObjectName(QStringLiteral("deskGridTile_%1").arg(index));
    SizeAdapter::bindFixedSize(tile, 130, 65);
    auto* names = new QVBoxLayout(tile);
    SizeAdapter::bind(names, [names] { names->setContentsMargins(SizeAdapter::w(8), 0, SizeAdapter::w(8), 0); });
    names->addStretch(1);
    names->addWidget(plain(desk.areaName.value_or(QString()), 14, QColor(0xFF999999), tile));
    names->addStretch(1);
    names->addWidget(plain(desk.deskName.value_or(QString()), 20, QColor(0xFF555555), tile));
    names->addStretch(1);

    const DeskModel current = _shopCartController->getCurDesk();
    auto* mark = new AssetIconWidget(QStringLiteral("images/icon_table_selected.png"), 31, std::nullopt, {}, tile);
    mark->setObjectName(QStringLiteral("deskGridMark"));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setVisible(current.isRelation == 1 && desk.id == current.id);
    SizeAdapter::bind(mark, [mark, tile] { mark->move(tile->width() - SizeAdapter::w(31), 0); });
    return tile;
}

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
    event->accept();
    if (event->button() == Qt::LeftButton)
        close();
}

#include "moc_DeskGrideWidget.cpp"
