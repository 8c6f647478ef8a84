/*
 * Shows a dialog in which the cashier picks tables and confirms or cancels. The areas and tables
 * come from a TableListSource; the picks are kept here in _selected, by table id. Each change of
 * the source and each tap on a tile ends in redraw(), which rebuilds the chips and tiles from
 * those two states, so no widget holds state of its own. initState() has to run before the content
 * is built, because redraw() reads _source as soon as both layouts exist. closeWith() hands the
 * result to the route that open() is waiting for.
 */
#include "routes/cashier/restaurant/DeskSelectPage.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/TableListSource.h"
#include "routes/cashier/restaurant/TableOperationTile.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/DesktopScrollBehavior.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/LayoutClearing.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSelectColumns = 6;

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    return line;
}

// Builds one chip of the area strip. isSelected is optional, and comparing it with true makes an
// area without the flag count as not selected.
QWidget* areaChip(const DeskCategoryModel& area, std::function<void()> onTap)
{
    const bool selected = area.isSelected == true;
    auto* chip = new TapArea(std::move(onTap));
    chip->setObjectName(QStringLiteral("selectArea_%1").arg(area.id.value_or(0)));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFill(selected ? QColor(Theme::primary) : QColor(0xFFEFEFEF));
    chip->setProperty("selected", selected);
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(0, 0, 0, 0);
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignCenter;
    CommonTextLabel* name = CommonText::of(area.areaName.value_or(QString()), 22,
                                           QColor(selected ? 0xFFFFFFFF : 0xFF333333), options, chip);
    name->setObjectName(QStringLiteral("selectAreaName"));
    layout->addWidget(name);
    // A longer name ("Private rooms") widens its chip rather than elide; the strip scrolls.
    SizeAdapter::bind(chip, [chip, name] {
        // At least 150 units wide, otherwise the text plus 16 on both sides. At scale 1 a text of
        // 100 gives 132, so the chip stays at 150; a text of 200 gives 232.
        chip->setFixedSize(std::max(SizeAdapter::w(150), name->sizeHint().width() + 2 * SizeAdapter::w(16)),
                           SizeAdapter::w(56));
    });
    return chip;
}

QPushButton* footerButton(const QString& text, bool filled, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bindFixedSize(b, 200, 64);
    // Radius and font size are scaled pixel numbers written into the style sheet, so the whole
    // sheet is composed inside the binding. The lower bound of 1 keeps the font size valid at very
    // small scales.
    SizeAdapter::bind(b, [b, filled] {
        const QString colours = filled
            ? QStringLiteral("color: white; background: %1; border: none;").arg(Theme::css(Theme::primary))
            : QStringLiteral("color: #333333; background: white; border: 1px solid #CCCCCC;");
        b->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: %2px; font-size: %3px; }")
                             .arg(colours)
                             .arg(SizeAdapter::w(8))
                             .arg(std::max(1, int(SizeAdapter::textSize(24)))));
    });
    return b;
}

} // namespace

DeskSelectPage::DeskSelectPage(QString title, int modeCode, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _title(std::move(title))
    , _modeCode(modeCode)
{
    setObjectName(QStringLiteral("DeskSelectPage"));
}

// An unknown mode yields an empty title; the page can still be built with it.
QString DeskSelectPage::titleFor(int mode)
{
    switch (mode) {
    case Change: return Messages::text(QStringLiteral("str_zhuantai"));
    case MergeTables: return Messages::text(QStringLiteral("str_bintai"));
    case Join: return Messages::text(QStringLiteral("str_dinner_table_relation_desk"));
    default: return QString();
    }
}

QCoro::Task<int> DeskSelectPage::open(QWidget* context, int mode)
{
    Navigator* root = CashierDialogOpener::rootNavigatorFor(context);
    // Without a navigator nothing is shown, and the caller gets the same 0 as after a cancel.
    if (!root)
        co_return 0;
    QPointer<Route> route = root->showDialog(new DeskSelectPage(titleFor(mode), mode), true, QColor(0, 0, 0, 138));
    const QVariant result = co_await Route::result(route);
    // A page closed without a result leaves an invalid QVariant, which toInt() turns into 0.
    // Cancel, a tap outside and a finished merge therefore look alike to the caller.
    co_return result.toInt();
}

void DeskSelectPage::initState()
{
    BaseNoTitlePage::initState();
    _cart = DeskShopCartController::current();
    // The source is a child of the page and goes with it. The filter holds a copy of the mode and
    // narrows each query to the table statuses on which that mode can work.
    _source = new TableListSource(
        this,
        [mode = _modeCode](QueryDeskListParam& query) {
            if (mode == Change || mode == MergeTables)
                query.statusList = QStringLiteral("1");
            else if (mode == Join)
                query.statusList = QStringLiteral("1,2,3");
        },
        this);
    _source->rereadAreasWhenNone = true;
    if (_cart)
        _source->excludedId = _cart->getCurDesk().id;
    connect(_source, &TableListSource::changed, this, [this] { redraw(); });
}

// The first query waits until the widgets are built, so its answer finds both layouts in place.
void DeskSelectPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    _source->queryTableCategoryList();
}

void DeskSelectPage::closeWith(const QVariant& result)
{
    // Pops only while this page is the top route. If another route lies above it, a pop would
    // close that one and hand it this page's result.
    if (Navigator* nav = Navigator::of(this); nav && nav->topRoute() && nav->topRoute()->content() == this)
        nav->pop(result);
}

QWidget* DeskSelectPage::buildContentWidget()
{
    auto* screen = new QWidget;
    auto* row = new QHBoxLayout(screen);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The dimmed part of the window closes the page without result.
    auto* outside = new TapArea([this] { closeWith(); }, screen);
    outside->setObjectName(QStringLiteral("deskSelectOutside"));
    // Stretch 1 against 3: in a window 1600 wide the outside takes 400 and the card 1200.
    row->addWidget(outside, 1);
    row->addWidget(buildCard(), 3);
    // buildCard() has set _areaRow and _grid by now; an earlier call would return without drawing.
    redraw();
    return screen;
}

QWidget* DeskSelectPage::buildCard()
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("deskSelectCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the white background is not inherited by the widgets inside
    // it.
    card->setStyleSheet(QStringLiteral("QWidget#deskSelectCard { background: white; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleBox = new QWidget(card);
    SizeAdapter::bindFixedHeight(titleBox, 80);
    auto* titleRow = new QHBoxLayout(titleBox);
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignCenter;
    CommonTextLabel* title = CommonText::of(_title, 28, QColor(0xFF333333), options, titleBox);
    title->setObjectName(QStringLiteral("deskSelectTitle"));
    titleRow->addWidget(title);
    column->addWidget(titleBox);
    column->addWidget(divider(card));
    column->addWidget(buildTableAreaList());
    column->addWidget(buildTableList(), 1);
    column->addWidget(divider(card));
    column->addWidget(buildButtons());
    return card;
}

QWidget* DeskSelectPage::buildTableAreaList()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("selectAreaBar"));
    SizeAdapter::bindFixedHeight(scroll, 96);
    DesktopScrollBehavior::apply(scroll);
    auto* strip = new QWidget;
    _areaRow = new QHBoxLayout(strip);
    SizeAdapter::bind(strip, [row = _areaRow] {
        // The margins fit the heights: a bar of 96 less 20 above and 20 below leaves the 56 of a
        // chip.
        row->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(20), SizeAdapter::w(24), SizeAdapter::w(20));
        row->setSpacing(SizeAdapter::w(16));
    });
    scroll->setWidget(strip);
    return scroll;
}

QWidget* DeskSelectPage::buildTableList()
{
    // The grid layout comes back through the last argument; redraw() fills it from then on.
    return buildTableTileGrid(_source, 20, QStringLiteral("deskSelect"), &_grid);
}

QWidget* DeskSelectPage::buildButtons()
{
    auto* box = new QWidget;
    SizeAdapter::bindFixedHeight(box, 110);
    auto* row = new QHBoxLayout(box);
    SizeAdapter::bind(box, [row] { row->setSpacing(SizeAdapter::w(40)); });
    row->addStretch(1);
    QPushButton* confirm
        = footerButton(Messages::text(QStringLiteral("str_queding")), true, QStringLiteral("deskSelectConfirm"), box);
    connect(confirm, &QPushButton::clicked, this, [this] { onConfirm(); });
    row->addWidget(confirm);
    QPushButton* cancel
        = footerButton(Messages::text(QStringLiteral("str_cancel")), false, QStringLiteral("deskSelectCancel"), box);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(); });
    row->addWidget(cancel);
    row->addStretch(1);
    return box;
}

// Rebuilds chips and tiles from scratch. It often runs inside the tap of a tile that it replaces,
// which is why the old widgets are cleared with a delay.
void DeskSelectPage::redraw()
{
    if (!_areaRow || !_grid)
        return;
    clearLayoutLater(_areaRow);
    const std::vector<DeskCategoryModel>& areas = _source->areas();
    // A chip remembers its area by index, which fits only the list it was drawn from; a changed
    // list needs a redraw before the next tap.
    for (std::size_t i = 0; i < areas.size(); ++i)
        _areaRow->addWidget(areaChip(areas[i], [this, i] { _source->selectArea(i); }));
    _areaRow->addStretch(1);

    clearLayoutLater(_grid);
    const std::vector<DeskModel>& tables = _source->tables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const DeskModel& table = tables[i];
        TableTileLook look;
        look.selectionStyle = true;
        // Compared by id, not by position, so a table stays ticked when the list is read again or
        // another area is shown and later left.
        look.checked
            = std::any_of(_selected.begin(), _selected.end(), [&](const DeskModel& d) { return d.id == table.id; });
        // The tile keeps its own copy of the table, since the source may refill its list before
        // the tap comes.
        QWidget* tile = buildTableOperationTile(table, look, [this, table] { onTableTap(table); });
        // Fills row by row: index 8 lands in row 1, column 2.
        _grid->addWidget(tile, int(i) / kSelectColumns, int(i) % kSelectColumns);
    }
}

// Toggles a table. In change mode a tap on another table replaces the pick, while a tap on the
// picked one leaves none, which onConfirm() then refuses.
void DeskSelectPage::onTableTap(const DeskModel& table)
{
    auto chosen
        = std::find_if(_selected.begin(), _selected.end(), [&](const DeskModel& d) { return d.id == table.id; });
    if (chosen != _selected.end()) {
        _selected.erase(chosen);
    } else {
        if (_modeCode == Change)
            _selected.clear(); // one table at most
        _selected.push_back(table);
    }
    redraw();
}

#include "moc_DeskSelectPage.cpp"
