/*
 * Drives the table map: reads of areas and tables go through one list source, whose signals come
 * back as redraws, and taps start detached coroutines that ask the cashier, send requests and read
 * the tables again. The source, cart, scroll area and services are made in initState, which must
 * run before the content is built or a table is queried. A coroutine can outlive the page, so it
 * holds a QPointer and tests it after a wait before touching a member. Corner actions and the
 * opening of a free table hold a per-table claim from the first question to the last answer.
 */
#include "routes/cashier/restaurant/RestaurantTablePage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/desk/QueryDeskListParam.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/restaurant/DeskGetOrderNavigationService.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/ListViewBoundCheckService.h"
#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/SearchDeskWithGoodsPage.h"
#include "routes/cashier/restaurant/TableListSource.h"
#include "routes/cashier/restaurant/TableOperationRequests.h"
#include "routes/common/GlobalController.h"
#include "routes/common/UnpaidOrders.h"

#include <QScrollArea>
#include <QTimer>

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

// Sent as statusList under tab 0, where no single status is picked; 6 is not among them.
const char* const kAllStatuses = "1,2,3,4,5,7,8";

// A function-local static exists from its first use, so the opener can be set before a page is
// made. It is empty until then, and jump2TableOperationPage tests for that.
RestaurantTablePage::TableOperationOpener& tableOperationOpener()
{
    static RestaurantTablePage::TableOperationOpener opener;
    return opener;
}

QString deskNameOf(const DeskModel& desk)
{
    return desk.deskName.value_or(QString());
}

} // namespace

void RestaurantTablePage::setTableOperationOpener(TableOperationOpener opener)
{
    tableOperationOpener() = std::move(opener);
}

RestaurantTablePage::RestaurantTablePage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    setObjectName(QStringLiteral("RestaurantTablePage"));
}

RestaurantTablePage::~RestaurantTablePage() = default;

int RestaurantTablePage::currentPage() const
{
    // Before initState there is no source yet, and the answer is page 1.
    return _source ? _source->list().currentPage() : 1;
}

const std::vector<DeskCategoryModel>& RestaurantTablePage::deskCategoryList() const
{
    // Unlike currentPage, this and deskList need the source, so they may be called only after
    // initState.
    return _source->areas();
}

const std::vector<DeskModel>& RestaurantTablePage::deskList() const
{
    return _source->tables();
}

void RestaurantTablePage::initState()
{
    BaseKeepAliveWithNoTitlePage::initState();
    _shopCartController = new DeskShopCartController(this);
    // Registered before the services below are made, so that code asking for the current cart
    // finds this one.
    DeskShopCartController::setCurrent(_shopCartController);
    initPageSourceController();
    // Made here and not with the rest of the screen because the bound check service needs it now;
    // buildTableAreaList later moves it into the area bar.
    _deskCategoryScrollController = new QScrollArea(this);
    _boundCheckService = new ListViewBoundCheckService(_deskCategoryScrollController, this);
    _boundCheckService->init();
    QPointer<RestaurantTablePage> self(this);
    _getOrderNavigationService
        = new DeskGetOrderNavigationService(this, _shopCartController, loadingProxy(), [self](bool showLoading) {
              // The service may call back after the page has gone, so the callback holds a
              // QPointer and not a bare this.
              if (self && !self->isDisposed())
                  self->onRefreshDeskList(showLoading);
          });
    _timer = new QTimer(this);
    _timer->setInterval(kRedrawMs);
    connect(_timer, &QTimer::timeout, this, &RestaurantTablePage::onTimerTick);
    _timer->start();
    // The tiles' times went stale while another tab was shown: redrawn as soon as the map shows.
    if (GlobalController* global = GlobalController::current())
        connect(global, &GlobalController::currentMenuTabIndexChanged, this, [this](int index) {
            if (index != 0 || isDisposed())
                return;
            // Starting a running timer restarts its interval, so the next tick comes a full 60 s
            // after this redraw.
            _timer->start();
            redraw();
        });
    // Scan-to-order pushes need nothing from the map; the listener only keeps its place.
    _scanCodeMakeOrderMessageListener = PushMessageManager::getInstance().addMessageListener([](const auto&) {});
}

void RestaurantTablePage::dispose()
{
    if (_timer)
        _timer->stop();
    // The handle identifies the listener, so it is reset only after it has been used to
    // unregister.
    PushMessageManager::getInstance().unRegisterMessageListener(_scanCodeMakeOrderMessageListener);
    _scanCodeMakeOrderMessageListener.reset();
    // The cart lives with the home shell; it goes only when the shell itself is closed.
    if (DeskShopCartController::current() == _shopCartController)
        DeskShopCartController::setCurrent(nullptr);
    BaseKeepAliveWithNoTitlePage::dispose();
}

void RestaurantTablePage::initPageSourceController()
{
    _source = new TableListSource(
        this,
        [this](QueryDeskListParam& param) {
            // The status is read when the filter is called, not when it is set up, so a tab change
            // needs just a new query. Tab 2 sends status 2; tab 0 sends the whole list instead.
            if (_selectedStatus != 0)
                param.status = _selectedStatus;
            else
                param.statusList = QString::fromLatin1(kAllStatuses);
        },
        this);
    // With no area a pull reads the areas again (a shop may have added one meanwhile).
    _source->rereadAreasWhenNone = true;
    // New tables redraw the grid alone; newly read areas redraw everything. The scroll extent is
    // updated after that redraw because the new tabs decide how far the bar can scroll.
    connect(_source, &TableListSource::changed, this, [this] { redrawGrid(); });
    connect(_source, &TableListSource::areasLoaded, this, [this] {
        redraw();
        _boundCheckService->updateMaxScrollExtent();
    });
}

void RestaurantTablePage::onBuildFinish()
{
    BaseKeepAliveWithNoTitlePage::onBuildFinish();
    // The first read starts once the widgets are built, so its answer has a grid and an area bar
    // to fill.
    queryTableCategoryList();
}

void RestaurantTablePage::onTimerTick()
{
    GlobalController* global = GlobalController::current();
    // The timer goes on running while another tab is shown; its ticks then do nothing, and the tab
    // change handler in initState catches up.
    if (isDisposed() || !global || global->currentMenuTabIndex() != 0)
        return;
    redraw();
}

void RestaurantTablePage::queryTableCategoryList()
{
    _source->queryTableCategoryList();
}

void RestaurantTablePage::onRefreshDeskList(bool showLoading)
{
    _source->onRefreshDeskList(showLoading);
}

void RestaurantTablePage::onLoadMore()
{
    _source->list().loadMore();
}

void RestaurantTablePage::onPullToRefresh()
{
    _source->list().pullToRefresh();
}

std::optional<DeskCategoryModel> RestaurantTablePage::findSelectedCategory() const
{
    return _source->findSelectedCategory();
}

void RestaurantTablePage::doQueryTableList(bool showLoading)
{
    _source->doQueryTableList(showLoading);
}

void RestaurantTablePage::onTableStatusTabChanged(int status)
{
    // A tap on the tab already selected sends no request.
    if (status == _selectedStatus)
        return;
    // The status is set before the refresh, since the query filter reads it. The redraw between
    // them marks the new tab at once, without waiting for the server.
    _selectedStatus = status;
    redraw();
    onRefreshDeskList(false);
}

void RestaurantTablePage::cancelSelectedCategory()
{
    _source->clearAreaSelection();
}

void RestaurantTablePage::onAreaTapped(qint64 areaId)
{
    const std::vector<DeskCategoryModel>& areas = _source->areas();
    // Tabs know their area by id while the source selects by position, so the id is looked up in
    // the current list. An id no longer in it leaves the selection as it was.
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (areas[i].id == areaId) {
            _source->selectArea(i);
            break;
        }
    redraw();
}

// True means the caller now holds the table and must release it on each way out while the page
// lives. Once the page is gone its set is gone too, so those exits skip the release. Tables
// without an id share the key 0.
bool RestaurantTablePage::claim(const DeskModel& desk)
{
    const qint64 id = desk.id.value_or(0);
    if (_busyDesks.contains(id))
        return false;
    _busyDesks.insert(id);
    return true;
}

void RestaurantTablePage::release(const DeskModel& desk)
{
    _busyDesks.remove(desk.id.value_or(0));
}

void RestaurantTablePage::tapDesk(const DeskModel& desk)
{
    // Tested here as well as in claim, because the path through the navigation service makes no
    // claim of its own.
    if (_busyDesks.contains(desk.id.value_or(0)))
        return;
    // Status 1 is a free table. Others, a table with no status included, go to the navigation
    // service.
    if (desk.status.value_or(0) == 1) {
        startDetached(openFreeDesk(desk), this, QStringLiteral("openFreeDesk"));
        return;
    }
    if (_getOrderNavigationService)
        _getOrderNavigationService->setupDeskGetOrder(desk);
}

void RestaurantTablePage::tapCornerButton(const DeskModel& desk)
{
    const qint64 status = desk.status.value_or(0);
    // The same rule that shows the button is tested again, so a table of status 2 in a joint group
    // is not cancelled from here.
    if (!hasCornerButton(desk))
        return;
    if (status == 2)
        startDetached(deleteDeskOrder(desk), this, QStringLiteral("deleteDeskOrder"));
    else if (status == 4)
        startDetached(requestCleanDesk(desk), this, QStringLiteral("requestCleanDesk"));
}

// The table is taken by value: a redraw while the dialog is open deletes the tile that holds the
// caller's copy.
QCoro::Task<> RestaurantTablePage::openFreeDesk(DeskModel desk)
{
    if (!claim(desk))
        co_return;
    QPointer<RestaurantTablePage> self(this);
    const QString title = Messages::text(QStringLiteral("str_kaitaitishi"));
    const QString message = Messages::text(QStringLiteral("str_querenkaitai"), {deskNameOf(desk)});
    const std::optional<int> answer = co_await RestaurantDialog::show(this, title, message);
    if (!self)
        co_return;
    // Answer 1 alone goes on; a dialog closed without an answer counts as a no. The claim is given
    // back so the table can be tapped again.
    if (answer != 1 || isDisposed()) {
        release(desk);
        co_return;
    }
    if (desk.memberId && _shopCartController) {
        // A member left bound from the last guests goes first; the table opens either way.
        showLoading();
        co_await _shopCartController->clearDeskMemberAsync(desk);
        if (!self)
            co_return;
        hideLoading();
    }
    // The result is not needed, as the table is released either way, but the wait keeps the claim
    // until the server has answered.
    co_await updateDeskStatus(desk, 2, true);
    if (self)
        release(desk);
}

// Sets the table's status on the server, then optionally opens its cart, and reads the tables
// again. True means the server accepted and the page is still there.
QCoro::Task<bool> RestaurantTablePage::updateDeskStatus(DeskModel desk, int status, bool openCart)
{
    QPointer<RestaurantTablePage> self(this);
    const Json body{{"id", desk.id.value_or(0)}, {"status", status}, {"dinersNum", 0}};
    const deskrequests::Answer answer
        = co_await deskrequests::put(QStringLiteral("EsShopDesk/editStatus"), Json::object(), body);
    // False here says nothing about the server: the status may have changed though the page was
    // left meanwhile.
    if (!self || isDisposed())
        co_return false;
    hideLoading();
    if (!answer.ok()) {
        ToastMan::showErrorMessage(*answer.error, this);
        co_return false;
    }
    if (openCart && _shopCartController) {
        // Only this copy gets the new status, so the cart opens with it before the list has been
        // read again.
        desk.status = status;
        // A table joined on the map opens with its whole group, as an occupied member does.
        if (desk.isRelation == 1 && _getOrderNavigationService) {
            _getOrderNavigationService->setupDeskGetOrder(desk);
        } else {
            _shopCartController->openTables({desk});
            // Detached, not awaited: showOderFood lasts as long as the cart page is open, and the
            // refresh below and the caller's release should not wait for that.
            startDetached(showOderFood(), this, QStringLiteral("showOderFood"));
        }
    }
    onRefreshDeskList(true);
    co_return true;
}

QCoro::Task<> RestaurantTablePage::showOderFood()
{
    QPointer<RestaurantTablePage> self(this);
    QPointer<Route> route = PaneNavigator::pushIn(this, kNavigatorId, new DeskShopCartPage);
    if (!route)
        co_return;
    // Resumes when the cart page is popped. Result 1 asks for a reload without the loading sign;
    // other results leave the map as it is.
    const QVariant result = co_await Route::result(route);
    if (self && !isDisposed() && result.toInt() == 1)
        onRefreshDeskList(false);
}

// The steps are: read the orders, ask, take a reason if dishes were placed, delete the order,
// print the kitchen ticket, end the table in the kitchen, then free it. A stop or failure skips
// the steps after it.
QCoro::Task<> RestaurantTablePage::deleteDeskOrder(DeskModel desk)
{
    if (!claim(desk))
        co_return;
    QPointer<RestaurantTablePage> self(this);
    // The order is read first: a Place order whose answer was lost may have reached the kitchen
    // though the table shows nothing placed. Its dishes are named, and killed in the kitchen.
    showLoading();
    const tableops::OrdersRead read = co_await tableops::queryDeskOrders(desk, this);
    if (!self)
        co_return;
    hideLoading();
    // Without a good read the dishes are unknown and could be neither named nor put on a ticket,
    // so the action ends before the question.
    if (!read.ok || isDisposed()) {
        release(desk);
        co_return;
    }
    // The ticket is filled from the orders just read, before the delete, so it still holds the
    // dishes when it is printed afterwards.
    DeskModel ticket = tableops::changeTicketDesk(desk, read.orders);
    ticket.handleType = 4;
    // Whether this text is empty decides three things below: which question is asked, whether a
    // reason is needed and whether a ticket is printed.
    const QString dishes = tableops::orderedDishesText(ticket);
    const std::optional<QString> unpaid = co_await askToEndTable(
        desk, "str_chedantishi", dishes.isEmpty() ? "str_quedingchedan" : "str_cancel_order_names_dishes", dishes);
    if (!self)
        co_return;
    std::optional<QString> reason;
    if (unpaid && !dishes.isEmpty() && !isDisposed()) {
        // As for an ordered table: the reason goes on the kitchen's ticket.
        reason = co_await RefundOrderDialog::askReason(this, Messages::text(QStringLiteral("str_cdyy")),
                                                       Messages::text(QStringLiteral("str_chedan")),
                                                       Messages::text(QStringLiteral("str_cdyybcgersgz")));
        if (!self)
            co_return;
    }
    // A yes holds a value even when its text is empty, so the optional is tested and not the
    // string. With dishes, a reason dialog that was cancelled stops the action too.
    const bool asked = unpaid && (dishes.isEmpty() || reason);
    if (asked && !isDisposed()) {
        // Both segments are numbers read from the logged-in values and the server's record.
        const QString path
            = QStringLiteral("OrderPre/delete/%1/%2").arg(Global::getShopId().value_or(0)).arg(desk.id.value_or(0));
        // The order goes before the table is freed; if the server refuses, the error is shown,
        // nothing is printed and the table keeps its status.
        const deskrequests::Answer removed = co_await deskrequests::patch(path);
        if (!self)
            co_return;
        if (!removed.ok()) {
            hideLoading();
            ToastMan::showErrorMessage(*removed.error, this);
        } else {
            if (!dishes.isEmpty())
                MakeOrderPrintService().singleDeskMakeOrderPrint(ticket, reason, false);
            if (desk.id)
                tablekitchen::end(*desk.id);
            const bool freed = co_await updateDeskStatus(desk, 1, false);
            if (!self)
                co_return;
            // Forgotten only after the table is really free, so a refused status change keeps the
            // record of the unpaid sale.
            if (freed)
                unpaidorders::forgetSale(*unpaid);
        }
    }
    // Reached after a no, a refusal and a success alike, so the claim does not stay behind.
    release(desk);
}

// A checked-out table has no order to delete: after a yes its status goes straight back to 1. The
// kitchen entry and the unpaid sale are dropped only if the server agreed.
QCoro::Task<> RestaurantTablePage::requestCleanDesk(DeskModel desk)
{
    if (!claim(desk))
        co_return;
    QPointer<RestaurantTablePage> self(this);
    const std::optional<QString> unpaid = co_await askToEndTable(desk, "str_fantaitishi", "str_quedingfantai");
    if (!self)
        co_return;
    if (unpaid && !isDisposed()) {
        const bool freed = co_await updateDeskStatus(desk, 1, false);
        if (!self)
            co_return;
        if (freed) {
            unpaidorders::forgetSale(*unpaid);
            tablekitchen::end(desk.id.value_or(0));
        }
    }
    release(desk);
}

QCoro::Task<std::optional<QString>> RestaurantTablePage::askToEndTable(DeskModel desk, const char* titleKey,
                                                                       const char* messageKey, QString dishes)
{
    // A card or mobile order saved unpaid for the table stays unpaid on the back office once
    // the table is free: its question names it, in place of the usual one.
    if (const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::ofTable(desk.id.value_or(0))) {
        // This question brings its own text, so the title, message and dishes passed in are not
        // used on this path.
        const bool goOn = co_await unpaidorders::mayEndSale(this, unpaid->saleKey, "str_unpaid_order_ask_clear_table");
        co_return goOn ? std::optional<QString>(unpaid->saleKey) : std::nullopt;
    }
    const QString title = Messages::text(QString::fromLatin1(titleKey));
    // The order of the arguments is that of the message's placeholders: the table's name first,
    // then the dishes, which are added only when there are some.
    QStringList args{deskNameOf(desk)};
    if (!dishes.isEmpty())
        args << dishes;
    const QString message = Messages::text(QString::fromLatin1(messageKey), args);
    const std::optional<int> answer = co_await RestaurantDialog::show(this, title, message);
    // A plain yes gives an empty string and a no gives nullopt; callers must test for a value and
    // not for text.
    co_return answer == 1 ? std::optional<QString>(QString()) : std::nullopt;
}

void RestaurantTablePage::jump2TableOperationPage(int mode)
{
    // Until an opener has been set the table operation buttons do nothing.
    if (tableOperationOpener())
        startDetached(runTableOperation(mode), this, QStringLiteral("jump2TableOperationPage"));
}

QCoro::Task<> RestaurantTablePage::runTableOperation(int mode)
{
    QPointer<RestaurantTablePage> self(this);
    // A copy is held in the coroutine's frame, so the callable and what it captured live until the
    // operation ends, even if another opener is set meanwhile.
    const TableOperationOpener opener = tableOperationOpener();
    const int result = co_await opener(this, mode);
    if (self && !isDisposed() && result == 1)
        onRefreshDeskList(false);
}

void RestaurantTablePage::openFindByGoods()
{
    startDetached(runFindByGoods(), this, QStringLiteral("openFindByGoods"));
}

QCoro::Task<> RestaurantTablePage::runFindByGoods()
{
    QPointer<RestaurantTablePage> self(this);
    QPointer<Route> route = PaneNavigator::pushIn(this, kNavigatorId, new SearchDeskWithGoodsPage);
    if (!route)
        co_return;
    co_await Route::result(route);
    // Tables may have been opened or settled from there: reload whatever it answers.
    if (self && !isDisposed())
        onRefreshDeskList(true);
}

#include "moc_RestaurantTablePage.cpp"
