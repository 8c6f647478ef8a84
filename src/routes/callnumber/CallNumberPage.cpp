/*
 * Keeps the list of orders for the chosen tabs and keyword, loads it page by page, and sends the
 * calls and pick-ups for single orders. Each request runs as a detached coroutine that checks
 * after its await that the page still exists and is not disposed, and then changes the state and
 * rebuilds. List answers also carry the generation they were asked under, and outdated ones are
 * dropped. The orders are shared pointers: _selected normally points to the same object as its
 * entry in _orders, so a change to one shows in both.
 */
#include "routes/callnumber/CallNumberPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/ToastMan.h"
#include "routes/callnumber/CallNumberOrderCard.h"
#include "routes/callnumber/service/CallNumberHandler.h"
#include "routes/callnumber/service/CallNumberPushService.h"
#include "routes/callnumber/service/CallNumberRequests.h"
#include "routes/callnumber/widget/CallNumberImages.h"
#include "routes/callnumber/widget/CallNumberTopBarWidget.h"
#include "routes/callnumber/widget/FoodPreparedToastDialog.h"
#include "routes/common/GlobalController.h"
#include "routes/common/speech/SpeechTTSHandler.h"
#include "routes/main/HomePage.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <QPointer>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

const QString kCallNumberPagePlace = QStringLiteral("CallNumberPage");

// The order of an "OrderOffline/info" answer; none for an answer without an order.
std::optional<CallNumberOrderInfoBean> reReadOrder(const RequestOutcome& outcome)
{
    std::optional<CallNumberOrderInfoBean> order = outcome.record<CallNumberOrderInfoBean>();
    // Answers are matched to the list and the selection by id, so an order without one counts as
    // no order.
    if (!order || !order->id)
        return std::nullopt;
    return order;
}

// The lines get the flag too, so a line passed on alone, as submitTakeMeal() does, still tells
// which kind of order it belongs to.
void markPreOrder(CallNumberOrderInfoBean& order, bool preOrder)
{
    order.isPreOrder = preOrder;
    if (order.detailList)
        for (CallNumberOrderGoodsInfoBean& line : *order.detailList)
            line.isPreOrder = preOrder;
}

} // namespace

CallNumberPage::CallNumberPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    initCallNumberImages();
    setObjectName(QStringLiteral("CallNumberPage"));
}

CallNumberPage::~CallNumberPage() = default;

void CallNumberPage::install()
{
    // Only registers how to build the page; the page itself is created when the factory is called.
    HomePage::setPageFactory(kHomeIndex, [] { return new CallNumberPage; });
}

void CallNumberPage::initState()
{
    BaseKeepAliveWithNoTitlePage::initState();
    initPageSourceController();
    // Every turn of the menu to this page reloads it; nothing is asked before the first.
    if (GlobalController* global = GlobalController::current())
        connect(global, &GlobalController::currentMenuTabIndexChanged, this, [this](int index) {
            if (index == kHomeIndex && !isDisposed())
                onRefresh(true);
        });
    _pushService = new CallNumberPushService(this);
    _pushService->init();
}

void CallNumberPage::dispose()
{
    // The push service exists only after initState(), hence the check. It is stopped before the
    // base class disposes the page.
    if (_pushService)
        _pushService->dispose();
    BaseKeepAliveWithNoTitlePage::dispose();
}

void CallNumberPage::initPageSourceController()
{
    _refreshController = std::make_shared<RefreshController>();
    // The callbacks differ in one step: onRefresh() resets the paging data before it asks, while
    // queryOrderList() alone asks for whatever page the controller stands at. Neither shows the
    // overlay.
    mPageSourceController = std::make_unique<PageSourceController>(
        _refreshController, [this] { rebuild(); }, [this] { onRefresh(false); }, [this] { queryOrderList(false); });
}

void CallNumberPage::onRefresh(bool showOverlay)
{
    // The reset has to come first, because queryOrderList() reads the page number and the
    // generation from the controller.
    mPageSourceController->resetData();
    queryOrderList(showOverlay);
}

void CallNumberPage::queryOrderList(bool showOverlay)
{
    // The tab is read now and travels with the request, since the user may have switched tabs by
    // the time the answer marks its orders.
    const bool preOrder = _orderTab == callnumberrequests::kPreOrderTab;
    const QueryCallNumberOrdersParam query
        = callnumberrequests::listQuery(_orderTab, _statusTab, _keyword, mPageSourceController->mCurPage);
    if (showOverlay)
        showLoading();
    const quint64 generation = mPageSourceController->generation();
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine and survive the await, while captures would belong to the lambda object, which
    // is gone once this method returns.
    auto run = [](QPointer<CallNumberPage> self, QueryCallNumberOrdersParam sent, bool pre, bool overlay,
                  quint64 stamp) -> QCoro::Task<> {
        const RequestOutcome outcome = co_await callnumberrequests::queryOrders(pre, sent);
        if (!self || self->isDisposed())
            co_return; // the page went away meanwhile
        self->onOrderListAnswer(outcome, pre, overlay, stamp);
    };
    startDetached(run(this, query, preOrder, showOverlay, generation), this, QStringLiteral("queryOrderList"));
}

void CallNumberPage::onOrderListAnswer(const RequestOutcome& outcome, bool preOrder, bool showOverlay,
                                       quint64 generation)
{
    // The overlay is taken down before the generation check; otherwise an outdated answer would
    // return early and leave it standing.
    if (showOverlay)
        hideLoading();
    // A page of an older query would mix two lists.
    if (!mPageSourceController->isCurrent(generation))
        return;
    if (!outcome.ok) {
        showFailure(outcome);
        mPageSourceController->onLoadFailure(generation);
        return;
    }
    const std::optional<PageModel> page = PageModel::fromJson(outcome.data);
    const std::optional<std::vector<CallNumberOrderInfoBean>> items
        = page ? page->items<CallNumberOrderInfoBean>() : std::nullopt;
    if (!items) {
        MLog::d(kCallNumberPagePlace, QStringLiteral("queryOrderList"), QStringLiteral("unreadable page"));
        ToastMan::show(Messages::text(QStringLiteral("str_qingqiushibai")), this);
        mPageSourceController->onLoadFailure(generation);
        return;
    }
    // Only the first page replaces the list, and only once its answer has proved readable, so a
    // failed refresh keeps the old orders. Later pages are appended.
    if (mPageSourceController->isFirstPage())
        _orders.clear();
    // With 3 pages in total, page 3 gives true and page 2 false. A missing total counts as 0 and
    // so as fully loaded. onOrderInfoAnswer() relies on this flag.
    _allPagesLoaded = mPageSourceController->mCurPage >= page->totalPages.value_or(0);
    for (const CallNumberOrderInfoBean& item : *items) {
        auto order = std::make_shared<CallNumberOrderInfoBean>(item);
        markPreOrder(*order, preOrder);
        order->isSelect = false;
        _orders.push_back(std::move(order));
    }
    // The answer brought new objects, so the selection moves to the new one with the same id;
    // otherwise the list and the selection would drift apart. An offline order that is not among
    // the loaded pages is read again on its own, and stays selected meanwhile.
    if (_selected) {
        const auto found = std::find_if(_orders.begin(), _orders.end(),
                                        [this](const OrderPtr& o) { return o->id == _selected->id; });
        if (found != _orders.end()) {
            _selected = *found;
            _selected->isSelect = true;
        } else if (!_selected->isPreOrder.value_or(false) && _selected->id) {
            // A pre-order's id could name an unrelated offline order: it stays as last shown.
            queryOrderInfo(*_selected->id);
        }
    }
    mPageSourceController->onLoadSuccess(*page, generation);
}

void CallNumberPage::queryOrderInfo(qint64 id)
{
    auto run = [](QPointer<CallNumberPage> self, qint64 orderId) -> QCoro::Task<> {
        const RequestOutcome outcome = co_await callnumberrequests::queryOrderInfo(orderId);
        if (!self || self->isDisposed())
            co_return;
        self->onOrderInfoAnswer(outcome);
    };
    startDetached(run(this, id), this, QStringLiteral("queryOrderInfo"));
}

// Puts a re-read order in place of the copies held here. The list is touched only on status tab 1,
// the selection on any tab, provided the id matches.
void CallNumberPage::onOrderInfoAnswer(const RequestOutcome& outcome)
{
    if (!outcome.ok) {
        showFailure(outcome);
        return;
    }
    const std::optional<CallNumberOrderInfoBean> read = reReadOrder(outcome);
    if (!read)
        return; // no order, or one that does not read: nothing changes
    auto order = std::make_shared<CallNumberOrderInfoBean>(*read);
    order->isSelect = false;
    if (_statusTab == 1) {
        const auto found
            = std::find_if(_orders.begin(), _orders.end(), [&order](const OrderPtr& o) { return o->id == order->id; });
        // An order already listed is replaced where it stands. A new one is appended only if it
        // passes the filters and all pages are loaded, because otherwise a later page could bring
        // the same order a second time.
        if (found != _orders.end())
            *found = order;
        else if (_allPagesLoaded
                 && CallNumberHandler::checkOrderMatchFilterConditions(1, *order, _orderTab, _statusTab))
            _orders.push_back(order);
    }
    if (_selected && _selected->id == order->id) {
        _selected = order;
        _selected->isSelect = true;
    }
    rebuild();
}

void CallNumberPage::showFailure(const RequestOutcome& outcome)
{
    if (!outcome.silent)
        ToastMan::showErrorMessage(outcome.error, this);
}

bool CallNumberPage::actionSucceeded(const RequestOutcome& outcome)
{
    // Takes down the overlay that the submit methods put up, on success and failure alike. They
    // call this only after checking that the page is still there, so the order of the conditions
    // in their if matters.
    hideLoading();
    if (!outcome.ok)
        showFailure(outcome);
    return outcome.ok;
}

void CallNumberPage::selectOrder(int index)
{
    // An index outside the list leaves the selection as it is.
    if (index < 0 || index >= int(_orders.size()))
        return;
    for (const OrderPtr& order : _orders)
        order->isSelect = false;
    _selected = _orders[size_t(index)];
    _selected->isSelect = true;
    rebuild();
}

void CallNumberPage::onOrderTabChanged(int index)
{
    _orderTab = index;
    // The first rebuild shows the new tab at once; the list follows when the answer arrives.
    rebuild();
    onRefresh(true);
}

void CallNumberPage::onStatusTabChanged(int status)
{
    _statusTab = status;
    rebuild();
    onRefresh(true);
}

void CallNumberPage::onSearch(const std::optional<QString>& keyword)
{
    _keyword = keyword;
    onRefresh(true);
}

void CallNumberPage::submitCallNumber(const OrderPtr& order)
{
    if (!order || !CallNumberHandler::checkOrderCanCallNumber(*order))
        return;
    showLoading();
    auto run = [](QPointer<CallNumberPage> self, OrderPtr called) -> QCoro::Task<> {
        const RequestOutcome outcome
            = co_await callnumberrequests::callOrder(called->isPreOrder.value_or(false), called->id.value_or(0));
        if (!self || self->isDisposed() || !self->actionSucceeded(outcome))
            co_return;
        // The count is raised here by one instead of reading the order again: a missing count
        // becomes 1, and 2 becomes 3. The shared pointer keeps the order alive even if the list
        // was reloaded during the wait.
        called->callCount = ArithmeticComputor::add(called->callCount.value_or(0.0), 1.0);
        self->rebuild();
        const std::optional<QString> code = CallNumberHandler::getOrderTakeMealCode(*called);
        // Without a meal code there is nothing to announce, but the call still counts.
        if (code)
            SpeechTTSHandler::speech(Messages::text(QStringLiteral("str_call_number_tts_hint"), {*code}));
    };
    startDetached(run(this, order), this, QStringLiteral("submitCallNumber"));
}

void CallNumberPage::submitWholeOrderTakeMeal(const OrderPtr& order)
{
    if (!order)
        return;
    // Completeness is asked first, so a finished order gets its own hint whatever
    // checkOrderCanTake() would say about it.
    if (CallNumberHandler::checkOrderTakeMealComplete(*order)) {
        ToastMan::show(Messages::text(QStringLiteral("str_call_number_take_meal_complete_hint")), this);
        return;
    }
    if (!CallNumberHandler::checkOrderCanTake(*order)) {
        ToastMan::show(Messages::text(QStringLiteral("str_call_number_take_meal_have_not")), this);
        return;
    }
    showLoading();
    auto run = [](QPointer<CallNumberPage> self, OrderPtr taken) -> QCoro::Task<> {
        const bool preOrder = taken->isPreOrder.value_or(false);
        const RequestOutcome outcome = co_await callnumberrequests::takeWholeOrder(preOrder, taken->id.value_or(0));
        if (!self || self->isDisposed() || !self->actionSucceeded(outcome))
            co_return;
        FoodPreparedToastDialog::show(self);
        if (self->_statusTab == 1) {
            // The card goes; an offline order comes back through its re-read while it waits.
            auto& orders = self->_orders;
            // Removes the entry by pointer, so it is this very object that goes and not another
            // one with the same id. The re-read afterwards may add the order again through
            // onOrderInfoAnswer().
            orders.erase(std::remove(orders.begin(), orders.end(), taken), orders.end());
            if (!preOrder && taken->id)
                self->queryOrderInfo(*taken->id);
        }
        self->rebuild();
    };
    startDetached(run(this, order), this, QStringLiteral("submitWholeOrderTakeMeal"));
}

// The line must belong to the detail list of the order passed with it, because holding the order
// is what keeps the pointer valid across the await.
void CallNumberPage::submitTakeMeal(const OrderPtr& order, CallNumberOrderGoodsInfoBean* line)
{
    if (!order || !line)
        return;
    showLoading();
    // The order holds the line, so the line lives as long as this request.
    auto run
        = [](QPointer<CallNumberPage> self, OrderPtr holder, CallNumberOrderGoodsInfoBean* goods) -> QCoro::Task<> {
        // The request gets a copy, so it sends the line as it was at the tap, whatever happens to
        // the original while waiting.
        const CallNumberOrderGoodsInfoBean sent = *goods;
        const RequestOutcome outcome = co_await callnumberrequests::takeOne(sent);
        if (!self || self->isDisposed() || !self->actionSucceeded(outcome))
            co_return;
        FoodPreparedToastDialog::show(self);
        // One piece is taken per request, so the count rises by one, from a missing value to 1,
        // without another read.
        if (holder)
            goods->takeCount = ArithmeticComputor::add(goods->takeCount.value_or(0.0), 1.0);
        self->rebuild();
    };
    startDetached(run(this, order, line), this, QStringLiteral("submitTakeMeal"));
}

#include "moc_CallNumberPage.cpp"
