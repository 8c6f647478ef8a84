/*
 * Turns the outcome of page requests into moves of the page number and of the list's header and
 * footer. A refresh or load-more first sets the page number and then runs a callback that can send
 * the request; the outcome comes back through the success or failure methods. A later page that is
 * empty or fails moves the number back.
 */
#include "routes/base/PageSourceController.h"

PageSourceController::PageSourceController(RefreshControllerPtr controller, std::function<void()> changed,
                                           std::function<void()> refreshed, std::function<void()> loadMore)
    : changedCallback(std::move(changed))
    , refreshCallback(std::move(refreshed))
    , loadCallback(std::move(loadMore))
    , refreshController(std::move(controller))
{
}

void PageSourceController::onRefresh()
{
    // Raised before the callback runs, so a request stamped there gets the new generation and
    // answers still under way no longer match.
    ++_generation;
    mCurPage = 1;
    if (refreshController)
        refreshController->loadNoData();
    if (refreshCallback)
        refreshCallback();
}

void PageSourceController::onLoadMore()
{
    // A page count of 0 counts as the last page too, so nothing is loaded before a first page has
    // set the count.
    if (isLastPage()) {
        if (refreshController)
            refreshController->loadNoData();
        return;
    }
    ++mCurPage;
    if (loadCallback)
        loadCallback();
}

void PageSourceController::onLoadSuccess(const PageModel& model, std::optional<quint64> generation)
{
    onPageLoaded(model.hasItems(), model.totalPages, generation);
}

void PageSourceController::onPageLoaded(bool hasItems, std::optional<qint64> totalPages,
                                        std::optional<quint64> generation)
{
    if (!isCurrent(generation))
        return;
    if (isFirstPage()) {
        // A first page with items but no page count is taken as the only page.
        if (hasItems)
            mTotalPage = int(totalPages.value_or(0));
        if (refreshController) {
            refreshController->refreshCompleted();
            if (hasItems && !isLastPage())
                refreshController->resetNoData();
            else
                refreshController->loadNoData();
        }
    } else {
        if (!hasItems) {
            // Undoes the step of onLoadMore: when page 3 comes back empty, the number returns to
            // 2.
            --mCurPage;
            if (refreshController)
                refreshController->loadNoData();
        } else if (refreshController) {
            if (isLastPage())
                refreshController->loadNoData();
            else
                refreshController->loadComplete();
        }
    }
    if (changedCallback)
        changedCallback();
}

void PageSourceController::onLoadFailure(std::optional<quint64> generation)
{
    if (!isCurrent(generation))
        return;
    if (isFirstPage()) {
        if (refreshController) {
            refreshController->refreshFailed();
            refreshController->loadNoData();
        }
    } else {
        // The next load-more asks for the same page again: a failed page 3 goes back to 2, and
        // onLoadMore steps to 3 once more.
        --mCurPage;
        if (refreshController)
            refreshController->loadFailed();
    }
}

void PageSourceController::resetData()
{
    ++_generation;
    mCurPage = 1;
    if (refreshController)
        refreshController->resetNoData();
}
