/*
 * Lets the cashier pick tables for joining, changing or merging orders, with the mode fixed when
 * the page is made. TableListSource supplies the areas and tables, and its changed() signal
 * redraws the page from the source and from _operationList, which holds copies of the chosen
 * tables. A tap runs through checkTableStatusEnable() and chooseTable(), two static functions that
 * hold the rules of each mode, and then the page is redrawn. In the change and merge modes the
 * order of _operationList carries meaning: the first table is the one moved out, the second the
 * one that receives. open() pushes the page and gives its caller the result as an int.
 */
#include "routes/cashier/restaurant/TableOperationPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/ListViewBoundCheckService.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableListSource.h"
#include "routes/cashier/restaurant/TableOperationTile.h"
#include "routes/cashier/restaurant/TableOperationWidgets.h"
#include "widgets/WholeItemStrip.h"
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

constexpr int kOperationColumns = 6;
// Sent as the status list when the selected tab is not one of 1 to 4; status 6 is not in it.
const char* const kAllTableStatuses = "1,2,3,4,5,7,8";

// A missing status matches no value, so a negated test such as !statusIn(status, {4, 5}) lets a
// table without a status through.
bool statusIn(const std::optional<qint64>& value, std::initializer_list<qint64> values)
{
    return value && std::find(values.begin(), values.end(), *value) != values.end();
}

// Tables are matched by id only, because the chosen ones are copies whose other fields can differ
// from a newer listing.
std::optional<std::size_t> positionOf(const std::vector<DeskModel>& chosen, const DeskModel& table)
{
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i].id == table.id)
            return i;
    return std::nullopt;
}

// Only a relation of 1 counts as joined; tables with 2 or 3 pass this test.
bool joined(const DeskModel& table)
{
    return table.isRelation == 1;
}

} // namespace

TableOperationPage::TableOperationPage(int modeCode, QWidget* parent) : BaseNoTitlePage(parent), _modeCode(modeCode)
{
    setObjectName(QStringLiteral("TableOperationPage"));
}

// Returns 0 when no route was pushed, the same value the cancel button gives, so a caller cannot
// tell the two apart. A result that does not convert to a number also becomes 0.
QCoro::Task<int> TableOperationPage::open(QWidget* context, int mode)
{
    QPointer<Route> route = PaneNavigator::pushIn(context, kNavigatorId, new TableOperationPage(mode));
    if (!route)
        co_return 0;
    const QVariant result = co_await Route::result(route);
    co_return result.toInt();
}

// Decides whether a tile looks enabled and whether a tap on it is handled. The answer depends on
// what is already chosen, so every change of the choice calls for new tiles.
bool TableOperationPage::checkTableStatusEnable(int mode, const std::vector<DeskModel>& chosen, const DeskModel& table)
{
    // A chosen table stays enabled whatever its status, otherwise it could not be tapped again to
    // take it back.
    if (positionOf(chosen, table))
        return true;
    switch (mode) {
    case Join: return !statusIn(table.status, {4, 5}) && !joined(table);
    case Change:
        // The first pick needs a table that is neither status 1 nor 4 nor joined; after it only
        // status 1 is offered. With a table of status 2 chosen, another of status 2 turns disabled
        // and one of status 1 turns enabled.
        if (chosen.empty())
            return !statusIn(table.status, {1, 4}) && !joined(table);
        return table.status == 1;
    case MergeOrders: return !statusIn(table.status, {1, 4, 5}) && !joined(table);
    default: return true;
    }
}

// Applies a tap to the chosen list. The return value is the message key of a refusal, with the
// list left as it was, or nothing when the tap was accepted. In the change and merge modes the
// list never grows beyond two.
std::optional<QString> TableOperationPage::chooseTable(int mode, std::vector<DeskModel>& chosen, const DeskModel& table)
{
    const std::optional<std::size_t> position = positionOf(chosen, table);
    if (mode == Join) {
        if (statusIn(table.status, {4, 5}) || joined(table))
            return QStringLiteral("str_dinner_table_relation_desk_not_relation");
        // Joining has no first or second role, so a tap simply adds or removes the table and the
        // number of tables is not limited here.
        if (position)
            chosen.erase(chosen.begin() + std::ptrdiff_t(*position));
        else
            chosen.push_back(table);
        return std::nullopt;
    }
    if (mode != Change && mode != MergeOrders)
        return std::nullopt;
    const QString refusal = mode == Change ? QStringLiteral("str_dinner_table_changed_desk_not_change")
                                           : QStringLiteral("str_dinner_table_merge_order_not_merge");
    // Merging puts the same condition on both tables, so it is tested before their roles are told
    // apart.
    if (mode == MergeOrders && (statusIn(table.status, {1, 4, 5}) || joined(table)))
        return refusal;
    if (chosen.empty()) {
        if (mode == Change && (statusIn(table.status, {1, 4}) || joined(table)))
            return refusal;
        chosen.push_back(table); // the table moved or merged out
        return std::nullopt;
    }
    // Taking back the first table drops the second too, since a target means nothing without its
    // source: [A, B] with a tap on A becomes empty. A table not yet chosen has no position and
    // passes both comparisons.
    if (position == std::size_t(0)) {
        chosen.clear();
        return std::nullopt;
    }
    // Taking back the target keeps the source: [A, B] with a tap on B becomes [A].
    if (position == std::size_t(1)) {
        chosen.erase(chosen.begin() + 1);
        return std::nullopt;
    }
    if (mode == Change && table.status != 1)
        return refusal;
    // A further pick replaces the target instead of adding a third table: [A, B] with a tap on C
    // becomes [A, C].
    if (chosen.size() >= 2)
        chosen.resize(1);
    chosen.push_back(table); // the table moved or merged in
    return std::nullopt;
}

// The source has to exist before the content is built, because buildContentWidget() hands it to
// the tile grid and redraw() reads its areas and tables.
void TableOperationPage::initState()
{
    BaseNoTitlePage::initState();
    _source = new TableListSource(
        this,
        [this](QueryDeskListParam& query) {
            // Runs for each page fetched and reads _selectedStatus at that moment, so a tab change
            // needs no more than a refresh. Tab 2 asks for status 2; a tab outside 1 to 4 asks for
            // the whole status list.
            if (_selectedStatus >= 1 && _selectedStatus <= 4)
                query.status = _selectedStatus;
            else
                query.statusList = QString::fromLatin1(kAllTableStatuses);
        },
        this);
    connect(_source, &TableListSource::changed, this, [this] { redraw(); });
}

void TableOperationPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    // Asking for the areas is enough to start: the source selects the first one it reads and then
    // loads that area's tables itself.
    _source->queryTableCategoryList();
}

void TableOperationPage::onTableClickedEvent(const DeskModel& table)
{
    // A tap on a disabled tile ends silently. The toast below is for a refusal by chooseTable(),
    // which can still come for a chosen table that is now listed with another status.
    if (!checkTableStatusEnable(_modeCode, _operationList, table))
        return;
    if (const std::optional<QString> refusal = chooseTable(_modeCode, _operationList, table)) {
        ToastMan::show(Messages::text(*refusal), this);
        return;
    }
    // The whole page is redrawn, as one pick changes the summary, the confirm button and which
    // other tiles are enabled.
    redraw();
}

void TableOperationPage::onTableStatusTabChanged(int tab)
{
    if (tab == _selectedStatus)
        return;
    // The new tab is stored before the refresh because the query reads it, and drawn at once
    // instead of when the answer arrives. The chosen tables are kept, so a source can be picked
    // under one tab and its target under another.
    _selectedStatus = tab;
    redraw();
    _source->onRefreshDeskList(false);
}

QWidget* TableOperationPage::buildContentWidget()
{
    auto* outer = new QWidget;
    auto* margin = new QVBoxLayout(outer);
    SizeAdapter::bind(outer, [margin] {
        const int m = SizeAdapter::w(16);
        margin->setContentsMargins(m, m, m, m);
    });
    auto* frame = new QWidget(outer);
    frame->setObjectName(QStringLiteral("tableOperationFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    SizeAdapter::bind(frame, [frame] {
        // The selector names the frame's object name so that the background and the radius do not
        // pass on to its child widgets.
        frame->setStyleSheet(QStringLiteral("QWidget#tableOperationFrame { background: %1; border-radius: %2px; }")
                                 .arg(Theme::css(Theme::darkBar))
                                 .arg(SizeAdapter::w(12)));
    });
    margin->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTableAreaList());
    column->addWidget(buildTableStatus());
    column->addWidget(buildTableList(), 1);
    // Must follow the three build calls, which create the slots that it fills. It shows the tabs
    // and the summary before any area has been read.
    redraw();
    return outer;
}

QWidget* TableOperationPage::buildTableAreaList()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("operationAreaBar"));
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* halves = new QHBoxLayout(bar);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);

    auto* areas = new QScrollArea(bar);
    areas->setObjectName(QStringLiteral("operationAreaList"));
    areas->setFrameShape(QFrame::NoFrame);
    areas->setWidgetResizable(true);
    areas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areas->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made before _areaRow is set: redrawAreas() tests only _areaRow and then uses _boundCheck
    // without a check of its own. With both scroll bars off, the arrows it builds go into the slot
    // on the right.
    _boundCheck = new ListViewBoundCheckService(areas, this);
    _boundCheck->init();
    auto* strip = new QWidget;
    _areaRow = new QHBoxLayout(strip);
    _areaRow->setContentsMargins(0, 0, 0, 0);
    _areaRow->setSpacing(0);
    areas->setWidget(strip);
    wholeitemstrip::keepItemsWhole(areas, strip);
    halves->addWidget(areas, 1);

    auto* right = new QWidget(bar);
    auto* row = new QHBoxLayout(right);
    SizeAdapter::bind(right, [row] {
        row->setContentsMargins(SizeAdapter::w(12), 0, SizeAdapter::w(24), 0);
        row->setSpacing(SizeAdapter::w(16));
    });
    auto* arrows = new QWidget(right);
    _arrowSlot = new QHBoxLayout(arrows);
    _arrowSlot->setContentsMargins(0, 0, 0, 0);
    row->addWidget(arrows);
    _summarySlot = new QVBoxLayout;
    _summarySlot->setContentsMargins(0, 0, 0, 0);
    row->addLayout(_summarySlot, 1);
    QPushButton* cancel = tableopswidgets::button(Messages::text(QStringLiteral("str_common_cancel")), false,
                                                  QStringLiteral("operationCancel"), right);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->pop(0);
    });
    row->addWidget(cancel);
    // Kept as a member because redrawSummary() restyles it from checkEnableSubmit() after each
    // change of the choice.
    _confirm = tableopswidgets::button(Messages::text(QStringLiteral("str_common_sure")), true,
                                       QStringLiteral("operationConfirm"), right);
    connect(_confirm, &QPushButton::clicked, this, [this] { submitOperationService(); });
    row->addWidget(_confirm);
    halves->addWidget(right, 1);
    return bar;
}

// Builds only an empty holder; redrawTabs() puts the tabs in it and replaces them when the
// selection changes.
QWidget* TableOperationPage::buildTableStatus()
{
    auto* holder = new QWidget;
    _statusSlot = new QVBoxLayout(holder);
    _statusSlot->setContentsMargins(0, 0, 0, 0);
    return holder;
}

QWidget* TableOperationPage::buildTableList()
{
    // The address of _grid is passed so that the builder can hand back the layout that
    // redrawTiles() fills.
    return buildTableTileGrid(_source, 24, QStringLiteral("operationTable"), &_grid);
}

// Each part returns early while its slot has not been built, so a changed() signal that comes
// before the content does no harm.
void TableOperationPage::redraw()
{
    redrawAreas();
    redrawTabs();
    redrawSummary();
    redrawTiles();
}

void TableOperationPage::redrawAreas()
{
    if (!_areaRow)
        return;
    // A tap on an area leads back here while that item is still handling the click, since
    // selectArea() emits changed() directly. The old items must therefore outlive this call.
    clearLayoutLater(_areaRow);
    const std::vector<DeskCategoryModel>& areas = _source->areas();
    for (std::size_t i = 0; i < areas.size(); ++i)
        _areaRow->addWidget(
            RestaurantTablePage::buildTableCategoryListItem(areas[i], [this, i] { _source->selectArea(i); }));
    _areaRow->addStretch(1);
    clearLayoutLater(_arrowSlot);
    _arrowSlot->addWidget(_boundCheck->buildArrowWidget(areas.empty()));
    // Comes last, since the scroll range depends on the items just added.
    _boundCheck->updateMaxScrollExtent();
}

void TableOperationPage::redrawTabs()
{
    if (!_statusSlot)
        return;
    clearLayoutLater(_statusSlot);
    _statusSlot->addWidget(
        RestaurantTablePage::buildTableStatus(_selectedStatus, [this](int tab) { onTableStatusTabChanged(tab); }));
}

void TableOperationPage::redrawSummary()
{
    if (!_summarySlot)
        return;
    // The old summary is hidden at once, or it would stay visible beside the new one until the
    // event loop deletes it.
    if (_summary) {
        _summary->hide();
        _summary->deleteLater();
    }
    _summary = buildTableOperationInfo();
    _summarySlot->addWidget(_summary);
    if (_confirm)
        tableopswidgets::styleButton(_confirm, true, checkEnableSubmit());
}

// The change and merge modes show a name for each role, or a hint text while that role is open:
// with only "A1" chosen, the out side reads "A1" and the in side shows its hint. An unknown mode
// gets an empty widget, so the caller always has one to place.
QWidget* TableOperationPage::buildTableOperationInfo()
{
    QStringList names;
    for (const DeskModel& d : _operationList)
        names << d.deskName.value_or(QString());
    QWidget* info = nullptr;
    if (_modeCode == Join) {
        info = tableopswidgets::joinSummary(int(_operationList.size()), names);
    } else if (_modeCode == Change || _modeCode == MergeOrders) {
        const bool change = _modeCode == Change;
        const QString out = names.size() >= 1
            ? names[0]
            : Messages::text(change ? QStringLiteral("str_dinner_table_changed_desk_out")
                                    : QStringLiteral("str_dinner_table_merge_order_out"));
        const QString in = names.size() == 2
            ? names[1]
            : Messages::text(change ? QStringLiteral("str_dinner_table_changed_desk_in")
                                    : QStringLiteral("str_dinner_table_merge_order_in"));
        info = tableopswidgets::moveSummary(out, in);
    } else {
        info = new QWidget;
    }
    info->setObjectName(QStringLiteral("operationSummary"));
    return info;
}

// The label on a chosen tile follows its place in _operationList: the first is marked as going
// out, a later one as coming in. Joining uses one label for all, and a table that is not chosen
// has none.
std::optional<QString> TableOperationPage::choiceLabel(const DeskModel& table) const
{
    const std::optional<std::size_t> position = positionOf(_operationList, table);
    if (!position)
        return std::nullopt;
    const bool first = *position == 0;
    switch (_modeCode) {
    case Join: return Messages::text(QStringLiteral("str_dinner_table_wait_relation_hint"));
    case Change:
        return Messages::text(first ? QStringLiteral("str_dinner_table_wait_change_out_hint")
                                    : QStringLiteral("str_dinner_table_wait_change_in_hint"));
    case MergeOrders:
        return Messages::text(first ? QStringLiteral("str_dinner_table_wait_merge_out_hint")
                                    : QStringLiteral("str_dinner_table_wait_merge_in_hint"));
    default: return std::nullopt;
    }
}

void TableOperationPage::redrawTiles()
{
    if (!_grid)
        return;
    clearLayoutLater(_grid);
    const std::vector<DeskModel>& tables = _source->tables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const DeskModel& table = tables[i];
        TableTileLook look;
        look.enabled = checkTableStatusEnable(_modeCode, _operationList, table);
        look.choiceLabel = choiceLabel(table);
        const qint64 id = table.id.value_or(0);
        // The handler keeps the id and looks the table up when tapped, so it works on the fields
        // as last listed. A table without an id is stored as 0 here but does not equal 0 in the
        // lookup, so its tap finds nothing.
        QWidget* tile = buildTableOperationTile(table, look, [this, id] {
            for (const DeskModel& d : _source->tables())
                if (d.id == id) {
                    // Copied so that the handling does not depend on an element inside the
                    // source's own list.
                    const DeskModel tapped = d;
                    onTableClickedEvent(tapped);
                    return;
                }
        });
        // Index 8 lands in row 8 / 6 = 1, column 8 % 6 = 2.
        _grid->addWidget(tile, int(i) / kOperationColumns, int(i) % kOperationColumns);
    }
}

#include "moc_TableOperationPage.cpp"
