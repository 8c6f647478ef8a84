#pragma once
// One paged server list of a page or dialog, written once: the paging state, the owner's
// loading overlay over a load that asks for it, the stale-answer check, the failure toast,
// load more and pull to refresh. The owner says how to ask for a page and how to take one in,
// and redraws on changed.
//
// Every answer ends its load once: the overlay comes down (even for a stale answer); an answer
// of an older generation is then dropped; a failure toasts the request's message (a token-
// invalid answer, code -1, only ends the load: the sign-out follows) and steps the paging back.
#include "models/PageModel.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/RefreshController.h"
#include "utils/Json.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class BaseWidget;
class SmartRefreshListWidget;
class QWidget;

class PagedList : public QObject {
    Q_OBJECT
public:
    // Asks for one page; the client's HttpError (or any other exception) is the failure.
    using Fetch = std::function<QCoro::Task<Json>(int page)>;
    // Takes an arrived page into the owner's list (the first page replaces it) and answers the
    // page read; none when the answer cannot be read, which fails the load.
    using Take = std::function<std::optional<PageModel>(const Json& data, bool firstPage)>;

    // owner: where the overlay and the toasts go; it also owns this list.
    PagedList(BaseWidget* owner, Fetch fetch, Take take, std::function<void()> changed);

    PageSourceController& paging() { return *_paging; }
    RefreshControllerPtr refreshController() const { return _refresh; }
    int currentPage() const { return _paging->mCurPage; }

    // From the first page again (a new generation).
    void reload(bool showOverlay);
    // Asks for the paging's current page.
    void query(bool showOverlay);
    // The list's end was reached: the next page, or the footer's no-more state.
    void loadMore();
    // The list was pulled down: the refresh action (by default the first page again).
    void pullToRefresh();
    void setRefreshAction(std::function<void()> action) { _refreshAction = std::move(action); }
    // What a load-more runs once the paging has stepped on (by default query(false)).
    void setLoadAction(std::function<void()> action) { _loadAction = std::move(action); }
    // Ends a pull or load-more that asked for nothing (no spinner is left turning).
    void endWithoutQuery();
    // A load that could not be read or failed outside the request: the generic toast and the
    // paging steps back.
    void failLoad(std::optional<quint64> generation = std::nullopt);

    // The pull-to-refresh list around listView, wired to this list.
    SmartRefreshListWidget* buildListWidget(QWidget* listView, QWidget* parent);

    // Shows the toast of a failed page load over the owner.
    static void toastFailure(std::exception_ptr failure, QWidget* owner);

signals:
    void changed();

private:
    QCoro::Task<> load(bool showOverlay);

    QPointer<BaseWidget> _owner;
    Fetch _fetch;
    Take _take;
    std::function<void()> _refreshAction;
    std::function<void()> _loadAction;
    RefreshControllerPtr _refresh;
    std::unique_ptr<PageSourceController> _paging;
};
