/*
 * Keeps the page counters, the goods cache and the one shared refresh controller in step while
 * lists are refreshed, extended, switched and emptied. onRefresh and onLoadMore set the page first
 * and then run their callback, so a ticket taken inside it carries the new page. The answer
 * returns through onGoodsPageLoaded or onGoodsPageFailed, which compare generations before they
 * touch the cache or the counters. Refreshing, resetting and emptying raise the generation,
 * loading more does not.
 */
#include "routes/common/GoodsDataController.h"

GoodsDataController::GoodsDataController(RefreshControllerPtr controller, std::function<void()> loadMore,
                                         std::function<void()> refreshed, std::function<void()> changed)
    : changedCallback(std::move(changed))
    , refreshCallback(std::move(refreshed))
    , loadCallback(std::move(loadMore))
    , refreshController(std::move(controller))
{
}

// Category 12 with sub-category 5 gives "12_5", without one "12_null"; for the whole catalogue a
// sub-category is ignored.
QString GoodsDataController::buildCacheValue(std::optional<qint64> categoryId, std::optional<qint64> subCategoryId)
{
    if (!categoryId || *categoryId == -1)
        return QStringLiteral("-1");
    return QString::number(*categoryId) + QLatin1Char('_')
        + (subCategoryId ? QString::number(*subCategoryId) : QStringLiteral("null"));
}

bool GoodsDataController::isLastPage(const QString& key) const
{
    // No page and no count for a key count as equal, so an untouched key is the last page.
    const std::optional<int> cur = mCurPage.contains(key) ? std::optional<int>(mCurPage.value(key)) : std::nullopt;
    const std::optional<int> total
        = mTotalPage.contains(key) ? std::optional<int>(mTotalPage.value(key)) : std::nullopt;
    // Page 2 of 3 is not the last, page 3 of 3 is, and a count of 0 closes any page. A page
    // without a known count is not the last, as right after resetData on a fresh key.
    return cur == total || total == 0;
}

void GoodsDataController::onRefresh(const QString& key)
{
    _currentKey = key;
    bump(key);
    mCurPage[key] = 1;
    // The footer stays closed until the first page's answer reopens it with resetNoData.
    if (refreshController)
        refreshController->loadNoData();
    if (refreshCallback)
        refreshCallback();
}

void GoodsDataController::onLoadMore(const QString& key)
{
    _currentKey = key;
    if (isLastPage(key)) {
        if (refreshController)
            refreshController->loadNoData();
        return;
    }
    // The page moves on before the request is sent; a failure or an empty answer takes it back by
    // one.
    mCurPage[key] = getCurrentPage(key) + 1;
    if (loadCallback)
        loadCallback();
}

void GoodsDataController::onLoadSuccess(const PageModel& model, const QString& key)
{
    const bool shown = isShown(key);
    RefreshController* rc = shown ? refreshController.get() : nullptr;
    const bool hasItems = model.hasItems();
    // The count is stored before isLastPage is asked, since the footer depends on it. An answer
    // with goods but no totalPages stores 0 and so closes the footer.
    if (isFirstPage(key)) {
        if (hasItems)
            mTotalPage[key] = int(model.totalPages.value_or(0));
        if (rc) {
            rc->refreshCompleted();
            if (hasItems && !isLastPage(key))
                rc->resetNoData();
            else
                rc->loadNoData();
        }
    } else if (!hasItems) {
        // Nothing came for this page, so the counter returns to the last page that had goods: page
        // 4 empty leaves 3.
        mCurPage[key] = getCurrentPage(key) - 1;
        if (rc)
            rc->loadNoData();
    } else if (rc) {
        if (isLastPage(key))
            rc->loadNoData();
        else
            rc->loadComplete();
    }
    if (shown && changedCallback)
        changedCallback();
}

void GoodsDataController::onLoadFailure(const QString& key)
{
    RefreshController* rc = isShown(key) ? refreshController.get() : nullptr;
    if (isFirstPage(key)) {
        if (rc) {
            rc->refreshFailed();
            rc->loadNoData();
        }
    } else {
        // Stepping back lets the next onLoadMore ask for the same page again: 2 became 3, the
        // failure makes it 2. Page 1 has nothing to go back to and stays.
        mCurPage[key] = getCurrentPage(key) - 1;
        if (rc)
            rc->loadFailed();
    }
}

void GoodsDataController::resetData(const QString& key)
{
    _currentKey = key;
    bump(key);
    mCurPage[key] = 1;
    if (refreshController)
        refreshController->resetNoData();
}

bool GoodsDataController::onGoodsPageLoaded(const Ticket& ticket, const PageModel& model, const QList<GoodsBean>& goods)
{
    if (!isCurrent(ticket))
        return false;
    QList<GoodsBean>& list = goodsCache[ticket.key];
    if (isFirstPage(ticket.key))
        list.clear();
    list.append(goods);
    // Comes after the goods are stored, because it may run changedCallback and the list must then
    // find them in the cache.
    onLoadSuccess(model, ticket.key);
    return true;
}

bool GoodsDataController::onGoodsPageFailed(const Ticket& ticket)
{
    if (!isCurrent(ticket))
        return false;
    onLoadFailure(ticket.key);
    return true;
}

bool GoodsDataController::switchTo(const QString& key)
{
    _currentKey = key;
    const auto it = goodsCache.constFind(key);
    // A cached but empty list counts as not loaded, so such a category is queried again on each
    // switch.
    if (it == goodsCache.constEnd() || it->isEmpty()) {
        resetData(key);
        return false;
    }
    if (refreshController) {
        if (isLastPage(key))
            refreshController->loadNoData();
        else
            refreshController->loadComplete();
    }
    return true;
}

void GoodsDataController::clearAll()
{
    // Both maps are walked because a key whose first answer is still out may have a page but no
    // goods yet. _generations itself is not cleared: counting again from 0 could make an old
    // ticket look current.
    for (auto it = goodsCache.constBegin(); it != goodsCache.constEnd(); ++it)
        bump(it.key());
    for (auto it = mCurPage.constBegin(); it != mCurPage.constEnd(); ++it)
        bump(it.key());
    goodsCache.clear();
    mCurPage.clear();
    mTotalPage.clear();
}

void GoodsDataController::clearKey(const QString& key)
{
    // The generation goes up although the key's data is removed, so an answer still on its way
    // cannot fill the emptied key.
    bump(key);
    goodsCache.remove(key);
    mCurPage.remove(key);
    mTotalPage.remove(key);
}

bool GoodsDataController::onRefreshGoodsListEvent(std::optional<qint64> categoryId,
                                                  std::optional<qint64> currentCategoryId)
{
    if (!categoryId) {
        clearAll();
        return true;
    }
    // An event for category 12 empties "12_null" and leaves "12_5" as it was.
    clearKey(QString::number(*categoryId) + QStringLiteral("_null"));
    return categoryId == currentCategoryId;
}
