// The table map's screen: area bar, status tabs, the grid of tiles and the shared builders
// that the table operation page draws with too.
#include "languagepack/Messages.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/ListViewBoundCheckService.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableListSource.h"
#include "routes/common/UnknownAttempts.h"
#include "widgets/CommonText.h"
#include "widgets/DesktopScrollBehavior.h"
#include "widgets/SizeAdapter.h"
#include "widgets/WholeItemStrip.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The tiles in rows of six, each as wide as a sixth of the grid and 1 / 1.217 as high.
class TableGridView : public QWidget {
public:
    static constexpr int kColumns = 6;
    static constexpr double kAspect = 1.217;

    explicit TableGridView(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("tableGrid"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    }

    // Takes a full new set of tiles in place of the old one. Old tiles are hidden at once because
    // deleteLater frees them only when control is back in the event loop; until then they would
    // show among the new ones.
    void setTiles(std::vector<QWidget*> tiles)
    {
        for (QWidget* old : _tiles) {
            old->hide();
            old->deleteLater();
        }
        _tiles = std::move(tiles);
        for (QWidget* tile : _tiles) {
            tile->setParent(this);
            // A child made after its parent was shown stays hidden until show() is called.
            tile->show();
        }
        // A new set need not change the grid's size, so no resize event can be relied on to
        // position it.
        place();
    }
    const std::vector<QWidget*>& tiles() const { return _tiles; }

    bool hasHeightForWidth() const override { return true; }
    // Rows are rounded up: 13 tiles give (13 + 5) / 6 = 3. With a gap of 16 and a width of 1312 a
    // tile is (1312 - 7 * 16) / 6 = 200 wide and about 164.3 high, so the grid needs 3 * 164.3 + 4
    // * 16, rounded up to 558. Without tiles the height is 0.
    int heightForWidth(int width) const override
    {
        const int rows = int((_tiles.size() + kColumns - 1) / kColumns);
        if (rows == 0)
            return 0;
        const int gap = SizeAdapter::w(16);
        const double tileWidth = (width - gap * (kColumns + 1)) / double(kColumns);
        return int(std::ceil(rows * (tileWidth / kAspect) + gap * (rows + 1)));
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Tile width follows the grid's width, so a resize moves and sizes all tiles again.
        place();
    }

private:
    // Positions the tiles by hand instead of through a layout, with the same gap and aspect as
    // heightForWidth; the two must change together or the last row is cut off or leaves a hole.
    void place()
    {
        const int gap = SizeAdapter::w(16);
        const double tileWidth = (width() - gap * (kColumns + 1)) / double(kColumns);
        const double tileHeight = tileWidth / kAspect;
        for (std::size_t i = 0; i < _tiles.size(); ++i) {
            // Tiles fill row by row. With tiles 200 wide and gaps of 16, index 7 is row 1, column
            // 1, so its left edge is 16 + 1 * (200 + 16) = 232.
            const int row = int(i) / kColumns;
            const int column = int(i) % kColumns;
            _tiles[i]->setGeometry(int(gap + column * (tileWidth + gap)), int(gap + row * (tileHeight + gap)),
                                   int(tileWidth), int(tileHeight));
        }
        // The minimum height makes the scrolling list around the grid give it room for all rows.
        // It depends on the width alone and is set only when it differs, so the resize it may
        // cause does not go round in circles.
        const int needed = heightForWidth(width());
        if (minimumHeight() != needed)
            setMinimumHeight(needed);
    }

    std::vector<QWidget*> _tiles;
};

namespace {

constexpr QRgb kFrame = 0xFF262B36;
constexpr QRgb kChipIdle = 0xFFEFEFEF;

// A tappable box that paints a rounded fill and, when given, a dot before its label.
class StatusChip : public TapArea {
public:
    StatusChip(QString label, bool selected, std::optional<QColor> dot, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent)
        , _label(std::move(label))
        , _selected(selected)
        , _dot(dot)
    {
        setProperty("selected", selected);
        SizeAdapter::bindFixedHeight(this, 40);
        // 120 wide, or wider where a language's label needs it.
        SizeAdapter::bind(
            this, [this] { setFixedWidth(std::max(SizeAdapter::w(120), contentWidth() + SizeAdapter::w(40))); });
    }
    QString label() const { return _label; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(_selected ? Theme::primary : kChipIdle));
        // Half the height as radius makes both ends full half circles.
        const double radius = height() / 2.0;
        p.drawRoundedRect(rect(), radius, radius);
        // The font must be the one contentWidth measures with, or the label would sit off centre.
        p.setFont(labelFont());
        const int textWidth = p.fontMetrics().horizontalAdvance(_label);
        const int dotSize = SizeAdapter::w(16);
        const int gap = _dot ? SizeAdapter::w(16) : 0;
        const int total = contentWidth();
        // Dot, gap and label are centred as one block. In a chip 120 wide with a label of 60 the
        // block is 92, so the dot starts at 14 and the label at 14 + 16 + 16 = 46.
        int x = (width() - total) / 2;
        if (_dot) {
            // On a selected chip the dot turns white like the label, whatever colour the tab gave
            // it.
            p.setBrush(_selected ? QColor(Qt::white) : *_dot);
            p.drawEllipse(QRect(x, (height() - dotSize) / 2, dotSize, dotSize));
            x += dotSize + gap;
        }
        p.setPen(_selected ? QColor(Qt::white) : QColor(Theme::textDark));
        // The spare pixel keeps the last letter from being clipped when the measured width was
        // rounded down.
        p.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, _label);
    }

private:
    QFont labelFont() const
    {
        QFont f = font();
        // Qt accepts only pixel sizes above 0, so a very small scale still gives 1.
        f.setPixelSize(qMax(1, SizeAdapter::w(22)));
        return f;
    }
    // Width of the label plus, with a dot, 32 for the dot and its gap, the 16 + 16 that paintEvent
    // draws. The constructor adds 40 of padding: a label of 100 with a dot needs 172, while one of
    // 60 without a dot needs 100 and gets the minimum of 120.
    int contentWidth() const
    {
        const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(_label);
        return textWidth + (_dot ? SizeAdapter::w(32) : 0);
    }

    QString _label;
    bool _selected;
    std::optional<QColor> _dot;
};

// A tile: the status background scaled over the whole tile, its texts on top.
class DeskTile : public TapArea {
public:
    DeskTile(const QString& background, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent)
        , _background(background)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is stretched to the tile's rectangle without regard to its own proportions.
        // The texts are child widgets, which Qt paints after their parent.
        p.drawPixmap(rect(), QPixmap(_background));
    }

private:
    QString _background;
};

// Makes a button of the bar's right side: filled with the primary colour, or transparent with a
// white border when outlined. The name becomes the object name.
QPushButton* barButton(const QString& text, bool outlined, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    SizeAdapter::bindFixedHeight(button, 64);
    // The sizes are written into the style sheet as plain pixels, so the whole string is built
    // inside the binding and not once outside it.
    SizeAdapter::bind(button, [button, outlined] {
        const QString fill = outlined ? QStringLiteral("transparent") : Theme::css(Theme::primary);
        const QString border = outlined ? QStringLiteral("1px solid white") : QStringLiteral("none");
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: %2; "
                                             "border-radius: %3px; font-size: %4px; padding: 0 %5px; }")
                                  .arg(fill, border)
                                  .arg(SizeAdapter::w(8))
                                  .arg(SizeAdapter::w(22))
                                  .arg(SizeAdapter::w(20)));
    });
    return button;
}

} // namespace

QString RestaurantTablePage::statusBackground(std::optional<qint64> status)
{
    // A missing status becomes 0 and takes the default image, as do 5, 7 and 8, which the map also
    // asks for.
    switch (status.value_or(0)) {
    case 1: return QStringLiteral(":/images/icon_table_status_bg_free.png");
    case 2: return QStringLiteral(":/images/icon_table_status_bg_un_place_order.png");
    case 3: return QStringLiteral(":/images/icon_table_status_bg_place_order.png");
    case 4: return QStringLiteral(":/images/icon_table_status_bg_check_out.png");
    default: return QStringLiteral(":/images/icon_table_status_bg_wjq.png");
    }
}

bool RestaurantTablePage::hasCornerButton(const DeskModel& desk)
{
    const qint64 status = desk.status.value_or(0);
    // Status 4 has the button even in a joint group; status 2 only outside one. A table with no
    // isRelation value counts as outside.
    return status == 4 || (status == 2 && desk.isRelation.value_or(0) != 1);
}

QWidget* RestaurantTablePage::buildTableStatusItem(const QString& label, std::function<void()> onTap, bool selected,
                                                   std::optional<QColor> dotColor, QWidget* parent)
{
    return new StatusChip(label, selected, dotColor, std::move(onTap), parent);
}

QWidget* RestaurantTablePage::buildTableStatus(int selectedStatus, std::function<void(int)> onTab, QWidget* parent)
{
    // The position in this array is the status handed to onTab and compared with selectedStatus,
    // so the order is part of the meaning: moving an entry would make its label filter by another
    // status.
    static const struct {
        const char* key;
        std::optional<QRgb> dot;
    } tabs[] = {{"str_all", std::nullopt},
                {"str_kongxian", QRgb(0xFFFFFFFF)},
                {"str_weixiadan", QRgb(0xFFFFB51C)},
                {"str_yixiadan", QRgb(0xFF0EDFF9)},
                {"str_yijiezhang", QRgb(0xFF3377FF)}};
    // With an empty callback the TapArea serves here as a box with a white fill.
    auto* rowWidget = new TapArea({}, parent);
    rowWidget->setObjectName(QStringLiteral("tableStatusRow"));
    rowWidget->setFill(Qt::white);
    SizeAdapter::bindFixedHeight(rowWidget, 80);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The bound must match the number of entries above. A gap comes before each chip, the first
    // included, and the stretch at the end keeps them to the left.
    for (int value = 0; value < 5; ++value) {
        auto* gap = new QWidget(rowWidget);
        SizeAdapter::bindFixedWidth(gap, 64);
        row->addWidget(gap);
        std::optional<QColor> dot;
        if (tabs[value].dot)
            dot = QColor::fromRgba(*tabs[value].dot);
        // The callback is copied into the chip together with its own status, since the chip lives
        // on after this function returns.
        QWidget* chip = buildTableStatusItem(
            Messages::text(QString::fromLatin1(tabs[value].key)), [onTab, value] { onTab(value); },
            value == selectedStatus, dot, rowWidget);
        chip->setObjectName(QStringLiteral("tableStatusTab_%1").arg(value));
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return rowWidget;
}

QWidget* RestaurantTablePage::buildTableCategoryListItem(const DeskCategoryModel& area, std::function<void()> onTap,
                                                         QWidget* parent)
{
    // The selection is read from the area itself, so a tab shows a new one only after it has been
    // built again.
    const bool selected = area.isSelected.value_or(false);
    auto* item = new TapArea(std::move(onTap), parent);
    item->setObjectName(QStringLiteral("tableArea_%1").arg(area.id.value_or(0)));
    item->setProperty("selected", selected);
    // fromRgba keeps the alpha of 0x33, about 20 %; the QColor constructor taking a QRgb would
    // ignore it and draw a solid white line.
    item->setRightBorder(QColor::fromRgba(0x33FFFFFF));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignCenter;
    auto* name = CommonText::of(area.areaName.value_or(QString()), 24, Qt::white, options, item);
    name->setObjectName(QStringLiteral("tableAreaName"));
    name->setToolTip(area.areaName.value_or(QString()));
    // A longer name widens its tab rather than elide; the bar scrolls.
    SizeAdapter::bind(item, [item, name] {
        // There are 16 of padding on each side: a name 100 wide comes to 132 and keeps the minimum
        // of 160, one 200 wide makes the tab 232.
        item->setFixedSize(std::max(SizeAdapter::w(160), name->sizeHint().width() + 2 * SizeAdapter::w(16)),
                           SizeAdapter::w(80));
    });
    column->addStretch(1);
    column->addWidget(name);
    auto* underline = new QWidget(item);
    underline->setObjectName(QStringLiteral("tableAreaUnderline"));
    SizeAdapter::bindFixedSize(underline, 48, 4);
    underline->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(Theme::primary)));
    underline->setVisible(selected);
    column->addSpacing(SizeAdapter::h(8));
    column->addWidget(underline, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return item;
}

// Builds the fixed frame: area bar, status slot and grid. What changes later is put into the slots
// by the redraw methods. It uses the source, the scroll area and the bound check service, so
// initState must have run.
QWidget* RestaurantTablePage::buildContentWidget()
{
    auto* frame = new TapArea;
    frame->setObjectName(QStringLiteral("tableMapFrame"));
    frame->setFill(QColor(kFrame));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTableAreaList());
    auto* statusHolder = new QWidget(frame);
    _statusSlot = new QHBoxLayout(statusHolder);
    _statusSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(statusHolder);
    _grid = new TableGridView;
    // The grid goes inside the source's own list widget, which ties pulling and paging to the list
    // that fills it.
    SmartRefreshListWidget* refresh = _source->list().buildListWidget(_grid, frame);
    refresh->setObjectName(QStringLiteral("tableMapList"));
    column->addWidget(refresh, 1);
    // Comes last because the redraw methods return early while their slots are null. The first
    // pass shows the status tabs even before an area or table has been read.
    redraw();
    return frame;
}

QWidget* RestaurantTablePage::buildTableAreaList()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("tableAreaBar"));
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    QScrollArea* scroll = _deskCategoryScrollController;
    // Until now the scroll area was a child of the page; from here the bar owns it.
    scroll->setParent(bar);
    scroll->setObjectName(QStringLiteral("tableAreaList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the inner widget grow to the width of the view, so that the stretch in its row can take
    // up the space the tabs leave.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    DesktopScrollBehavior::apply(scroll);
    auto* areas = new QWidget;
    _areaRow = new QHBoxLayout(areas);
    _areaRow->setContentsMargins(0, 0, 0, 0);
    _areaRow->setSpacing(0);
    // This stretch stays the last item for good: it keeps the tabs to the left, and redrawAreas
    // counts on it when it clears and inserts.
    _areaRow->addStretch(1);
    scroll->setWidget(areas);
    wholeitemstrip::keepItemsWhole(scroll, areas);
    row->addWidget(scroll, 1);

    auto* right = new QWidget(bar);
    auto* tools = new QHBoxLayout(right);
    SizeAdapter::bind(tools, [tools] {
        tools->setContentsMargins(SizeAdapter::w(16), 0, SizeAdapter::w(16), 0);
        tools->setSpacing(SizeAdapter::w(16));
    });
    auto* arrowHolder = new QWidget(right);
    // An empty slot for now; redrawAreas puts the arrow widget in, so the arrow can change without
    // the tools beside it being built again.
    _arrowSlot = new QHBoxLayout(arrowHolder);
    _arrowSlot->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(arrowHolder);
    tools->addStretch(1);
    // Named as the page it opens: tables found by a dish.
    QPushButton* find = barButton(Messages::text(QStringLiteral("str_dinner_table_find_desk_by_goods_title")), true,
                                  "tableFindByGoods", right);
    connect(find, &QPushButton::clicked, this, &RestaurantTablePage::openFindByGoods);
    tools->addWidget(find);
    // The modes are those of TableOperationOpener: 1 joins, 2 changes and 3 merges tables.
    const struct {
        const char* key;
        const char* name;
        int mode;
    } operations[] = {{"str_dinner_table_relation_desk", "tableJoin", 1},
                      {"str_dinner_table_changed_desk", "tableChange", 2},
                      {"str_dinner_table_merge_order", "tableMerge", 3}};
    for (const auto& op : operations) {
        QPushButton* button = barButton(Messages::text(QString::fromLatin1(op.key)), false, op.name, right);
        // The mode is copied because the array is local and gone by the time a button is clicked.
        const int mode = op.mode;
        connect(button, &QPushButton::clicked, this, [this, mode] { jump2TableOperationPage(mode); });
        tools->addWidget(button);
    }
    // The same stretch as the area list, so the two share the bar evenly as far as their minimum
    // widths allow.
    row->addWidget(right, 1);
    return bar;
}

// Builds tabs and tiles anew from the current data without asking the server. The time texts are
// worked out while a tile is built, so this is also what moves them on.
void RestaurantTablePage::redraw()
{
    redrawAreas();
    redrawStatus();
    redrawGrid();
}

void RestaurantTablePage::redrawAreas()
{
    // Null until the content is built. buildTableAreaList sets the arrow slot too, so this one
    // test covers both.
    if (!_areaRow)
        return;
    // Stops at one item, which is the trailing stretch.
    while (_areaRow->count() > 1) {
        // takeAt only removes the item from the layout: the item must then be deleted here, and
        // the widget, still a child of the holder, needs its own removal.
        QLayoutItem* item = _areaRow->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deleted later and not at once, because a tap on an area leads here while that tab's
            // own handler is still running.
            w->deleteLater();
        }
        delete item;
    }
    QWidget* holder = _areaRow->parentWidget();
    int at = 0;
    for (const DeskCategoryModel& area : deskCategoryList()) {
        // The tab keeps the area's id and not its position or a reference, as the list may have
        // been read again before the tap.
        const qint64 id = area.id.value_or(0);
        // Inserting at a rising index keeps the areas in list order and in front of the stretch.
        _areaRow->insertWidget(at++,
                               buildTableCategoryListItem(
                                   area, [this, id] { onAreaTapped(id); }, holder));
    }
    while (_arrowSlot->count() > 0) {
        QLayoutItem* item = _arrowSlot->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The arrow is made again with the tabs, as it depends on whether there are areas at all.
    _arrowSlot->addWidget(_boundCheckService->buildArrowWidget(deskCategoryList().empty()));
}

void RestaurantTablePage::redrawStatus()
{
    if (!_statusSlot)
        return;
    while (_statusSlot->count() > 0) {
        QLayoutItem* item = _statusSlot->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            // The chip just tapped is inside this row and its handler may still be running, so the
            // row must outlive the call.
            w->deleteLater();
        }
        delete item;
    }
    _statusSlot->addWidget(buildTableStatus(
        _selectedStatus, [this](int status) { onTableStatusTabChanged(status); }, _statusSlot->parentWidget()));
}

void RestaurantTablePage::redrawGrid()
{
    if (!_grid)
        return;
    std::vector<QWidget*> tiles;
    tiles.reserve(deskList().size());
    // Tiles are not reused: a tile's texts, colours and handlers are fixed when it is built, so a
    // table that changed needs a new one.
    for (const DeskModel& desk : deskList())
        tiles.push_back(buildDeskItem(desk, _grid));
    _grid->setTiles(std::move(tiles));
}

QWidget* RestaurantTablePage::buildDeskItem(const DeskModel& desk, QWidget* parent)
{
    const qint64 status = desk.status.value_or(0);
    // Status 1 alone counts as idle. It turns the texts dark and makes the foot show seats instead
    // of the time in use; a missing status is drawn as occupied.
    const bool idle = status == 1;
    // The tap handler holds its own copy of the table, so it stays valid when the source replaces
    // its list.
    auto* tile = new DeskTile(
        statusBackground(desk.status), [this, desk] { tapDesk(desk); }, parent);
    tile->setObjectName(QStringLiteral("tableTile_%1").arg(desk.id.value_or(0)));
    auto* column = new QVBoxLayout(tile);
    SizeAdapter::bind(column, [column] {
        column->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(8), SizeAdapter::w(12), SizeAdapter::w(8));
        column->setSpacing(SizeAdapter::h(4));
    });
    const QColor nameColour = idle ? QColor(Theme::textDark) : QColor(Qt::white);
    CommonTextOptions one;
    one.maxLines = 1;
    auto* head = new QHBoxLayout;
    head->setSpacing(SizeAdapter::w(8));
    auto* name = CommonText::of(desk.deskName.value_or(QString()), 26, nameColour, one, tile);
    name->setObjectName(QStringLiteral("tableName"));
    // The name takes the width the corner button leaves.
    head->addWidget(name, 1);
    if (hasCornerButton(desk)) {
        auto* corner = new TapArea([this, desk] { tapCornerButton(desk); }, tile);
        corner->setObjectName(QStringLiteral("tableCorner"));
        // The selector names the corner itself, so the border is not passed on to the label inside
        // it.
        corner->setStyleSheet(QStringLiteral("#tableCorner { border: 1px solid white; border-radius: 4px; }"));
        // Qt draws a style sheet's border on a plain QWidget subclass only with this attribute or
        // matching paint code.
        corner->setAttribute(Qt::WA_StyledBackground);
        auto* box = new QHBoxLayout(corner);
        SizeAdapter::bind(box, [box] { box->setContentsMargins(SizeAdapter::w(8), 2, SizeAdapter::w(8), 2); });
        auto* cornerText = CommonText::of(DeskCommonHandler::getDestButtonStr(desk.status), 18, Qt::white, one, corner);
        cornerText->setObjectName(QStringLiteral("tableCornerText"));
        box->addWidget(cornerText);
        head->addWidget(corner, 0, Qt::AlignTop);
    }
    // Together with the stretch at the end this centres the texts in the height of the tile.
    column->addStretch(1);
    column->addLayout(head);
    // A group name is shown only while the table is joined, even if the record still holds one.
    const QString relation = desk.isRelation.value_or(0) == 1 ? desk.relationName.value_or(QString()) : QString();
    auto* relationText = CommonText::of(relation, 18, nameColour, one, tile);
    relationText->setObjectName(QStringLiteral("tableRelation"));
    column->addWidget(relationText);
    auto* statusText = CommonText::of(DeskCommonHandler::deskStatusText(desk), 20,
                                      idle ? QColor(0xFF999999) : QColor(Qt::white), one, tile);
    statusText->setObjectName(QStringLiteral("tableStatusText"));
    column->addWidget(statusText);
    // A sale of this table went unanswered: the tile says so until it is settled.
    auto* mark = new UnknownAttemptMark(
        [table = desk.deskName.value_or(QString())] { return unknownattempts::unknownAtTable(table); },
        QStringLiteral("tableUnknownMark"), tile, "str_unknown_attempts_mark_short");
    // The mark finds the sale by the table's name, which its function holds as a copy, so it can
    // ask again without the table's record.
    column->addWidget(mark, 0, Qt::AlignLeft);
    auto* foot = new QHBoxLayout;
    foot->setSpacing(SizeAdapter::w(6));
    auto* icon = new QLabel(tile);
    // The icon is drawn for the size valid now; a later redraw builds the tile again with the size
    // valid then.
    const int iconSize = SizeAdapter::w(22);
    icon->setPixmap(QIcon(idle ? QStringLiteral(":/images/icon_table_number_of_diners.svg")
                               : QStringLiteral(":/images/icon_table_use_timer.svg"))
                        .pixmap(iconSize, iconSize));
    foot->addWidget(icon);
    // A free table shows its number of seats, 0 when unknown. Others show the time since stime, or
    // an empty text when no time can be formed from it.
    const QString footText = idle
        ? Messages::text(QStringLiteral("str_renzhuo"), {QString::number(desk.capacity.value_or(0))})
        : DeskCommonHandler::formatDeskUsedTimeString(desk.stime).value_or(QString());
    // A joined table other than its group's first has no time of its own: no clock without one.
    icon->setObjectName(QStringLiteral("tableFootIcon"));
    if (footText.isEmpty()) {
        QSizePolicy keep = icon->sizePolicy();
        // A hidden widget normally gives up its place in the layout; keeping its size leaves the
        // foot row as high as on the other tiles.
        keep.setRetainSizeWhenHidden(true);
        icon->setSizePolicy(keep);
        icon->hide();
    }
    auto* time = CommonText::of(footText, 18, nameColour, one, tile);
    time->setObjectName(QStringLiteral("tableFootText"));
    foot->addWidget(time, 1);
    column->addLayout(foot);
    column->addStretch(1);
    return tile;
}
