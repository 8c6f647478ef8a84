/*
 * Runs page requests as detached coroutines and feeds their outcome to the paging controller. By
 * default a reload, a pull and a load-more all end in query, which starts load; load notes the
 * generation and page number, awaits the fetch, then passes the answer through the take function
 * to the paging. The refresh controller is shared by the paging and the list widget, so header and
 * footer moves made here reach the list.
 */
#include "routes/base/PagedList.h"

#include "common/DetachedTask.h"
#include "http/HttpError.h"
#include "http/SortedFailure.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

PagedList::PagedList(BaseWidget* owner, Fetch fetch, Take take, std::function<void()> onChanged)
    : QObject(owner)
    , _owner(owner)
    , _fetch(std::move(fetch))
    , _take(std::move(take))
    , _refresh(std::make_shared<RefreshController>())
{
    if (onChanged)
        connect(this, &PagedList::changed, this, std::move(onChanged));
    _paging = std::make_unique<PageSourceController>(
        _refresh, [this] { emit changed(); },
        [this] {
            // Looked up at each refresh, so an action set after construction is used. The default
            // reload raises the generation a second time and sets the footer back to idle; load
            // reads the generation only after that.
            if (_refreshAction)
                _refreshAction();
            else
                reload(false);
        },
        [this] {
            if (_loadAction)
                _loadAction();
            else
                query(false);
        });
}

void PagedList::reload(bool showOverlay)
{
    // The reset must come before the query, because load takes its page number and generation from
    // the paging.
    _paging->resetData();
    query(showOverlay);
}

void PagedList::query(bool showOverlay)
{
    startDetached(load(showOverlay), this, QStringLiteral("query"));
}

void PagedList::loadMore()
{
    _paging->onLoadMore();
}

void PagedList::pullToRefresh()
{
    _paging->onRefresh();
}

void PagedList::endWithoutQuery()
{
    // Header and footer are each ended only while running, so an idle footer does not turn into
    // the no-more state.
    if (_refresh->headerState() == RefreshHeaderState::Refreshing)
        _refresh->refreshCompleted();
    if (_refresh->footerState() == RefreshFooterState::Loading)
        _refresh->loadNoData();
}

void PagedList::failLoad(std::optional<quint64> generation)
{
    // Without a generation this check passes, and the failure counts for the current load.
    if (!_paging->isCurrent(generation))
        return;
    ToastMan::showRequestFailed(_owner.data());
    _paging->onLoadFailure(generation);
    emit changed();
}

SmartRefreshListWidget* PagedList::buildListWidget(QWidget* listView, QWidget* parent)
{
    return new SmartRefreshListWidget(
        _refresh, [this] { loadMore(); }, [this] { pullToRefresh(); }, listView, {}, parent);
}

void PagedList::toastFailure(std::exception_ptr failure, QWidget* owner)
{
    const SortedFailure sorted = sortFailure(failure);
    // A token-invalid answer only ends the load: the sign-out takes the user to the login.
    if (sorted.request && sorted.request->code() == QStringLiteral("-1"))
        return;
    if (sorted.request)
        ToastMan::showErrorMessage(*sorted.request, owner);
    else
        ToastMan::showRequestFailed(owner);
}

QCoro::Task<> PagedList::load(bool showOverlay)
{
    // Taken before the first suspension: this list may be destroyed while the request runs, and
    // members may be read afterwards only if self is still set.
    QPointer<PagedList> self(this);
    const quint64 generation = _paging->generation();
    const int page = _paging->mCurPage;
    if (showOverlay && _owner)
        _owner->showLoading();
    Json data;
    std::exception_ptr failure;
    try {
        QCoro::Task<Json> request = _fetch(page);
        data = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !_owner || _owner->isDisposed())
        co_return;
    if (showOverlay)
        _owner->hideLoading();
    // Logged before the stale check, so the failure of a superseded request still leaves a trace.
    if (failure)
        MLog::d(detachedtask::placeOf(_owner), QStringLiteral("page load failed"), sortFailure(failure).text);
    // An answer to an older search or refresh would mix two lists.
    if (!_paging->isCurrent(generation))
        co_return;
    if (failure) {
        toastFailure(failure, _owner);
        _paging->onLoadFailure(generation);
        // The paging's onLoadFailure does not run the changed callback, so the signal is sent
        // here; on success onLoadSuccess runs it.
        emit changed();
        co_return;
    }
    const std::optional<PageModel> read = _take(data, _paging->isFirstPage());
    if (!read) {
        failLoad(generation);
        co_return;
    }
    _paging->onLoadSuccess(*read, generation);
}

#include "moc_PagedList.cpp"
