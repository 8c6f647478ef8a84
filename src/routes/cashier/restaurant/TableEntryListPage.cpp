/*
 * Reads the shop's tables with one request, draws them as a grid of tiles and turns a tap into a
 * filled table cart. reload() replaces _tables and calls redraw(); a tapped tile starts open(),
 * which may first change the table's status on the server, then fills the cart through
 * cartTablesFor() and waits for the pushed cart page. The cart is made in initState() and must
 * exist by then, or open() stops before the push. Both coroutines check a QPointer to the page
 * after a request, since the page can be gone when the answer comes.
 */
#include "routes/cashier/restaurant/TableEntryListPage.h"

#include "common/DetachedTask.h"
#include "common/RequestParams.h"
#include "models/PageModel.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

constexpr int kColumns = 6;
constexpr int kRestaurantNavigatorId = 7004;

// A missing status counts as 0 and takes the default colour, like a status other than 1, 2 or 3.
QColor statusColour(std::optional<qint64> status)
{
    switch (status.value_or(0)) {
    case 1: return QColor(0xFF8A8F99);
    case 2: return QColor(0xFFFF5E52);
    case 3: return QColor(0xFF3377FF);
    default: return QColor(0xFF07C160);
    }
}

} // namespace

TableEntryListPage::TableEntryListPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    setObjectName(QStringLiteral("TableEntryListPage"));
}

void TableEntryListPage::initState()
{
    BaseKeepAliveWithNoTitlePage::initState();
    _cart = new DeskShopCartController(this);
    DeskShopCartController::setCurrent(_cart);
}

void TableEntryListPage::dispose()
{
    // Only this page's own cart is unregistered, so a cart that another page has registered since
    // stays current.
    if (DeskShopCartController::current() == _cart)
        DeskShopCartController::setCurrent(nullptr);
    BaseKeepAliveWithNoTitlePage::dispose();
}

void TableEntryListPage::onBuildFinish()
{
    BaseKeepAliveWithNoTitlePage::onBuildFinish();
    startDetached(reload(), this, QStringLiteral("reload"));
}

QWidget* TableEntryListPage::buildContentWidget()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tableEntryList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    _grid = new QGridLayout(body);
    SizeAdapter::bind(_grid, [grid = _grid] {
        grid->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(24), SizeAdapter::w(24), SizeAdapter::w(24));
        grid->setSpacing(SizeAdapter::w(16));
    });
    _grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(body);
    return scroll;
}

QCoro::Task<> TableEntryListPage::reload()
{
    QPointer<TableEntryListPage> self(this);
    Json query = requestparams::shop();
    query["capacity"] = 1;
    query["statusList"] = "1,2,3,4,5,7,8";
    // Only page 1 is asked for, so tables beyond the first 200 get no tile.
    query["size"] = 200;
    query["page"] = 1;
    const deskrequests::Answer answer = co_await deskrequests::get(QStringLiteral("EsShopDesk/list"), query);
    if (!self)
        co_return;
    // A failed request keeps the tiles already shown, while an answer that cannot be read as a
    // page of tables ends in an empty grid.
    if (!answer.ok()) {
        ToastMan::show(answer.error->messageText(), this);
        co_return;
    }
    const std::optional<PageModel> page = answer.data ? PageModel::fromJson(*answer.data) : std::nullopt;
    const std::optional<std::vector<DeskModel>> tables = page ? page->items<DeskModel>() : std::nullopt;
    _tables = tables.value_or(std::vector<DeskModel>{});
    redraw();
}

void TableEntryListPage::redraw()
{
    if (!_grid)
        return;
    // takeAt() hands over the layout item but does not delete its widget, so both are disposed of
    // here. The tile is hidden first because deleteLater() only acts once control is back in the
    // event loop.
    while (QLayoutItem* item = _grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (std::size_t i = 0; i < _tables.size(); ++i) {
        // The tap handler keeps its own copy, because reload() replaces _tables.
        const DeskModel table = _tables[i];
        auto* tile = new TapArea([this, table] { startDetached(open(table), this, QStringLiteral("open")); });
        tile->setObjectName(QStringLiteral("tableEntry_%1").arg(table.id.value_or(0)));
        tile->setFill(Qt::white);
        SizeAdapter::bindFixedHeight(tile, 110);
        auto* column = new QVBoxLayout(tile);
        CommonTextOptions plain;
        plain.maxLines = 1;
        column->addWidget(CommonText::of(table.deskName.value_or(QString()), 24, QColor(0xFF333333), plain, tile));
        column->addWidget(CommonText::of(table.areaName.value_or(QString()), 16, QColor(0xFF999999), plain, tile));
        column->addWidget(CommonText::of(DeskCommonHandler::formatDeskStatus(table.status), 18,
                                         statusColour(table.status), plain, tile));
        // Tiles fill row by row: index 7 lands in row 7 / 6 = 1, column 7 % 6 = 1.
        _grid->addWidget(tile, int(i) / kColumns, int(i) % kColumns);
    }
}

std::vector<DeskModel> TableEntryListPage::cartTablesFor(const DeskModel& table, const std::vector<DeskModel>& listed)
{
    const qint64 relation = table.isRelation.value_or(0);
    // A relation of 3 marks the group's own table, whose id is the group id; a relation of 1 marks
    // a member, which carries that id in relationDesk. Tapping table 5 with relationDesk 9, while
    // 6 also points to 9, gives the group entry 9 followed by 5 and 6 in listed order.
    if (relation == 1 || relation == 3) {
        const qint64 groupId = relation == 3 ? table.id.value_or(0) : table.relationDesk.value_or(0);
        DeskModel group;
        group.id = groupId;
        group.relationDesk = groupId;
        group.isRelation = 1;
        group.isRelationDeskFlag = true;
        group.deskName = table.relationName.value_or(QStringLiteral("联台"));
        std::vector<DeskModel> members;
        for (const DeskModel& d : listed) {
            if (d.id == groupId && d.isRelation == 3)
                group.deskName = d.deskName;
            else if (d.relationDesk == groupId && d.isRelation == 1)
                members.push_back(d);
        }
        members.insert(members.begin(), group);
        return members;
    }
    // With spellIds "3,7" the listed tables 3 and 7 are returned in the order of the list, not of
    // the string. An id that is not listed is left out. The loop works on copies, so filling in
    // dinersNum does not touch the list.
    if (relation == 2 && table.spellIds) {
        const QStringList ids = table.spellIds->split(QLatin1Char(','));
        std::vector<DeskModel> merged;
        for (DeskModel d : listed)
            if (d.id && ids.contains(QString::number(*d.id))) {
                if (!d.dinersNum)
                    d.dinersNum = d.capacity;
                merged.push_back(d);
            }
        return merged;
    }
    return {table};
}

QCoro::Task<> TableEntryListPage::open(DeskModel table)
{
    QPointer<TableEntryListPage> self(this);
    if (table.status == 1) {
        // A free table opens first: status 2, no diners yet.
        const Json body{{"id", table.id.value_or(0)}, {"status", 2}, {"dinersNum", 0}};
        const deskrequests::Answer opened
            = co_await deskrequests::put(QStringLiteral("EsShopDesk/editStatus"), Json::object(), body);
        if (!self)
            co_return;
        if (!opened.ok()) {
            ToastMan::show(opened.error->messageText(), this);
            co_return;
        }
        // The copy is brought in line with the server by hand, because _tables still holds the old
        // status when the cart is filled.
        table.status = 2;
        table.dinersNum = 0;
    }
    if (!_cart)
        co_return;
    _cart->deskList = cartTablesFor(table, _tables);
    _cart->setCurDeskIndex(0);
    Route* route = PaneNavigator::pushIn(this, kRestaurantNavigatorId, new DeskShopCartPage);
    const QVariant result = co_await Route::result(route);
    if (!self)
        co_return;
    // A table at status 2, opened just now or earlier, is read again whatever the page returned;
    // for other tables only a result of 1 reloads.
    if (result.toInt() == 1 || table.status == 2)
        co_await reload();
}
