/*
 * Builds the tiles that show one table each and the refreshable grid that holds them. A tile is a
 * tap area painting the state picture, with text labels as children and a cover widget on top for
 * the choice label, check mark and veil. buildTableOperationTile fills in the labels and, for a
 * chosen tile, hides them last, so that only the cover speaks. The grid function returns the
 * refresh widget and hands the caller the layout to put tiles into.
 */
#include "routes/cashier/restaurant/TableOperationTile.h"

#include "languagepack/Messages.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableListSource.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/FittedFont.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Status 1 alone means free: such a tile shows its seats in dark text, while other states show a
// time in white.
bool isFree(const DeskModel& desk)
{
    return desk.status == 1;
}

// The choice label or check mark and the veil, drawn over the tile's texts.
class TileCover : public QWidget {
public:
    TileCover(TableTileLook look, QWidget* parent) : QWidget(parent), _look(std::move(look))
    {
        // The cover spans the whole tile, so without this it would swallow the taps meant for the
        // tile beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The veil is painted last so that it also greys a label or check mark below it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        if (_look.choiceLabel)
            paintChoice(p, box);
        if (_look.checked) {
            const double side = SizeAdapter::w(36);
            AssetImage::paint(&p, QStringLiteral("images/icon_table_selected.png"),
                              QRectF(box.right() - side, box.top(), side, side), ImageFit::Contain);
        }
        if (!_look.enabled) {
            QPainterPath veil;
            veil.addRoundedRect(box, SizeAdapter::w(4), SizeAdapter::w(4));
            p.fillPath(veil, QColor(0xCC, 0xCC, 0xCC, 0xCC));
        }
    }

private:
    // Darkens the tile, frames it in the primary colour, writes the label in the middle and marks
    // the bottom right corner. Called only when choiceLabel is set, as it is dereferenced here.
    void paintChoice(QPainter& p, const QRectF& box)
    {
        const double radius = SizeAdapter::w(8);
        const double border = SizeAdapter::w(6);
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        p.fillPath(shape, QColor(0, 0, 0, 0xAD));
        p.setPen(QPen(QColor(Theme::primary), border));
        // A pen draws centred on its path, so the frame is pulled in by half its width: a border
        // of 6 moves it in by 3 and stays wholly inside the tile.
        p.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
        // A narrow tile or a long label ("Menunggu gabung keluar") takes a smaller type on more
        // lines, inside the border.
        const QRectF room = box.adjusted(border * 2, border * 2, -border * 2, -border * 2);
        p.setFont(fittedWrappedFont(p.font(), 38, *_look.choiceLabel, room.toRect().size()));
        p.setPen(Qt::white);
        p.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, *_look.choiceLabel);
        // The corner triangle with its check mark.
        const double side = SizeAdapter::w(45);
        QPainterPath corner;
        // On a box 200 wide and 170 high with side 45 the points are (200,125), (200,170) and
        // (155,170).
        corner.moveTo(box.right(), box.bottom() - side);
        corner.lineTo(box.right(), box.bottom());
        corner.lineTo(box.right() - side, box.bottom());
        corner.closeSubpath();
        p.fillPath(corner, QColor(Theme::primary));
        // In that example the mark runs from (175.25,149.75) to (195.5,165.5). Its top left corner
        // lies just on the slanted edge, and 4.5 remain to the right and the bottom, so it stays
        // within the triangle.
        const QRectF mark(box.right() - side * 0.55, box.bottom() - side * 0.45, side * 0.45, side * 0.35);
        AssetImage::paint(&p, QStringLiteral("images/icon_pull_down_selected.png"), mark, ImageFit::Contain,
                          QColor(Qt::white));
    }

    TableTileLook _look;
};

// Paints the background itself and keeps the cover stretched over its whole area. A disabled look
// replaces the tap handler with an empty function, so the refusal does not rest on the veil alone.
class TableTile : public TapArea {
public:
    TableTile(const DeskModel& desk, const TableTileLook& look, std::function<void()> onTap, QWidget* parent)
        : TapArea(look.enabled ? std::move(onTap) : std::function<void()>{}, parent)
        , _desk(desk)
        , _cover(new TileCover(look, this))
    {
        _cover->raise();
    }

    // The table's own texts and icons, which a choice's label takes the place of: under its
    // translucent cover they would show through the label.
    void hideUnderCover()
    {
        // Only direct children are visited, so this must run after the last label has been added;
        // one added later would stay visible.
        for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (part != _cover)
                part->hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        const double radius = SizeAdapter::w(4);
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        // The state picture is rectangular; clipping gives it the tile's rounded corners.
        p.setClipPath(shape);
        // The table map's state picture.
        p.fillPath(shape, Qt::white);
        p.drawPixmap(rect(), QPixmap(RestaurantTablePage::statusBackground(_desk.status)));
    }
    // The cover is created in the constructor, before the labels, and Qt stacks newer siblings
    // above older ones. Raising it again here brings it back over them.
    void resizeEvent(QResizeEvent* event) override
    {
        TapArea::resizeEvent(event);
        _cover->setGeometry(rect());
        _cover->raise();
    }

private:
    DeskModel _desk;
    TileCover* _cover;
};

// The text may shrink to two thirds of its size, so 36 goes down to 24 and 24 to 16. The tooltip
// keeps the full text for names that are cut.
CommonTextLabel* oneLine(const QString& text, double size, QRgb colour, Qt::Alignment align, QWidget* parent)
{
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = align;
    CommonTextLabel* label = CommonText::of(text, size, QColor(colour), options, parent);
    // A tile is narrow: a long text is written smaller, and a name longer still elides.
    label->setSmallestFontSize(size * 2 / 3);
    label->setToolTip(text);
    return label;
}

// A free table gives its capacity, with 0 when unknown. Otherwise the time comes from useTime or
// stime depending on the style, and a start time that cannot be formatted gives an empty string,
// which makes the tile hide its clock.
QString timeText(const DeskModel& desk, bool selectionStyle)
{
    if (isFree(desk))
        return Messages::text(QStringLiteral("str_renzhuo"), {QString::number(desk.capacity.value_or(0))});
    if (selectionStyle)
        return DeskCommonHandler::getUsedTime(desk.useTime);
    return DeskCommonHandler::formatDeskUsedTimeString(desk.stime).value_or(QString());
}

} // namespace

QWidget* buildTableOperationTile(const DeskModel& desk, const TableTileLook& look, std::function<void()> onTap,
                                 QWidget* parent)
{
    auto* tile = new TableTile(desk, look, std::move(onTap), parent);
    tile->setObjectName(QStringLiteral("tableTile_%1").arg(desk.id.value_or(0)));
    tile->setProperty("veiled", !look.enabled);
    tile->setProperty("choiceLabel", look.choiceLabel.value_or(QString()));
    tile->setProperty("checked", look.checked);
    tile->setCursor(look.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The height is fixed by style, so hiding the labels of a chosen tile does not make it
    // collapse.
    SizeAdapter::bindFixedHeight(tile, look.selectionStyle ? 170 : 214);

    const bool idle = isFree(desk);
    const QRgb text = idle ? Theme::textDark : 0xFFFFFFFF;
    const Qt::Alignment align = look.selectionStyle ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
    auto* column = new QVBoxLayout(tile);
    SizeAdapter::bind(column, [column] {
        column->setContentsMargins(SizeAdapter::w(20), SizeAdapter::w(12), SizeAdapter::w(20), SizeAdapter::w(12));
    });
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(oneLine(desk.deskName.value_or(QString()), look.selectionStyle ? 30 : 36, text, align, tile));
    if (!look.selectionStyle) {
        // Group name and part-paid note share one line, two spaces apart. The label is added even
        // when both are missing, so these tiles are all built from the same lines.
        QStringList group;
        if (desk.isRelation == 1)
            group << desk.relationName.value_or(QString());
        if (desk.isPartPay == true)
            group << Messages::text(QStringLiteral("str_part_paid"));
        column->addWidget(oneLine(group.join(QStringLiteral("  ")), 24, 0xFFFFFFFF, align, tile));
    }
    column->addSpacing(SizeAdapter::w(8));
    column->addWidget(
        oneLine(DeskCommonHandler::deskStatusText(desk), 24, idle ? Theme::hintGrey : 0xFFFFFFFF, align, tile));
    column->addSpacing(SizeAdapter::w(16));
    auto* row = new QHBoxLayout;
    row->setSpacing(SizeAdapter::w(12));
    // The stretches on both sides centre icon and time in the selection style; otherwise the time
    // label takes the spare width and the pair stays on the left.
    if (look.selectionStyle)
        row->addStretch(1);
    const QString icon = idle ? QStringLiteral("images/icon_table_number_of_diners.png")
                              : QStringLiteral("images/icon_table_use_timer.png");
    auto* clock = new AssetIconWidget(icon, 24, QColor(text), {}, tile);
    clock->setObjectName(QStringLiteral("tableTileIcon"));
    row->addWidget(clock);
    const QString shownTime = timeText(desk, look.selectionStyle);
    // No clock beside no time (a joined table other than its group's first).
    if (shownTime.isEmpty()) {
        // The hidden icon keeps its space, so the row does not shift on tiles without a time.
        QSizePolicy keep = clock->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        clock->setSizePolicy(keep);
        clock->hide();
    }
    auto* timeLabel = oneLine(shownTime, 24, text, Qt::AlignLeft | Qt::AlignVCenter, tile);
    timeLabel->setObjectName(QStringLiteral("tableTileTime"));
    row->addWidget(timeLabel, look.selectionStyle ? 0 : 1);
    if (look.selectionStyle)
        row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // Comes last, when all labels exist to be hidden.
    if (look.choiceLabel)
        tile->hideUnderCover();
    return tile;
}

// source and grid must not be null, as both are dereferenced without a check. The source's paging
// answers the two callbacks: the first loads more, the second refreshes.
QWidget* buildTableTileGrid(TableListSource* source, double designGap, const QString& name, QGridLayout** grid)
{
    constexpr int kColumns = 6;
    auto* listView = new QWidget;
    listView->setObjectName(name + QStringLiteral("Grid"));
    auto* layout = new QGridLayout(listView);
    SizeAdapter::bind(listView, [layout, designGap] {
        const int gap = SizeAdapter::w(designGap);
        layout->setContentsMargins(gap, 0, gap, gap);
        layout->setSpacing(gap);
    });
    // Keeps a few rows together at the top instead of spreading them over the height.
    layout->setAlignment(Qt::AlignTop);
    // Equal stretch holds the columns at the same share even when empty, so two tiles on a short
    // page stay about a sixth wide each instead of filling the row.
    for (int c = 0; c < kColumns; ++c)
        layout->setColumnStretch(c, 1);
    *grid = layout;
    // The callbacks may fire after the source has been destroyed, so they hold a guarded pointer
    // and then do nothing.
    QPointer<TableListSource> owner(source);
    auto* refresh = new SmartRefreshListWidget(
        source->refreshController(),
        [owner] {
            if (owner)
                owner->paging().onLoadMore();
        },
        [owner] {
            if (owner)
                owner->paging().onRefresh();
        },
        listView);
    refresh->setObjectName(name + QStringLiteral("Refresh"));
    return refresh;
}
