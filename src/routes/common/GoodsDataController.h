#pragma once
// Paging of the goods lists, kept per goods category: each category key has its own page,
// page count and cached goods, so going back to a category shows what was loaded before
// without asking the server again. One refresh controller (the list's header and footer)
// serves every key; only answers of the key on screen move it.
//
// Every request is stamped with a ticket (key, page and the key's generation). An answer
// whose generation is older (the key was refreshed, reset or emptied since) is dropped; an
// answer for a category that is no longer on screen fills that category's cache but leaves
// the list, its header and footer alone.
#include "models/GoodsModel.h"
#include "models/PageModel.h"
#include "routes/base/RefreshController.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class GoodsDataController {
public:
    struct Ticket {
        QString key;
        int page = 1;
        quint64 generation = 0;
    };

    GoodsDataController(RefreshControllerPtr refreshController, std::function<void()> loadCallback,
                        std::function<void()> refreshCallback, std::function<void()> changedCallback);

    QHash<QString, int> mCurPage;
    QHash<QString, int> mTotalPage;
    std::function<void()> changedCallback;
    std::function<void()> refreshCallback;
    std::function<void()> loadCallback;
    RefreshControllerPtr refreshController;
    QHash<QString, QList<GoodsBean>> goodsCache;

    // "-1" for the whole catalogue (no category or -1), else "<category>_<sub>" with an
    // absent sub-category written as "null".
    static QString buildCacheValue(std::optional<qint64> categoryId, std::optional<qint64> subCategoryId);

    int getCurrentPage(const QString& key) const { return mCurPage.value(key, 1); }
    bool isFirstPage(const QString& key) const { return getCurrentPage(key) == 1; }
    bool isLastPage(const QString& key) const;

    void onRefresh(const QString& key);
    void onLoadMore(const QString& key);
    void onLoadSuccess(const PageModel& model, const QString& key);
    void onLoadFailure(const QString& key);
    void resetData(const QString& key);

    // The category on screen; the list's header and footer follow only its answers.
    QString currentKey() const { return _currentKey; }
    void setCurrentKey(const QString& key) { _currentKey = key; }

    // The stamp of a request for the key's current page, sent now.
    Ticket ticket(const QString& key) const { return Ticket{key, getCurrentPage(key), _generations.value(key)}; }
    bool isCurrent(const Ticket& ticket) const { return ticket.generation == _generations.value(ticket.key); }

    // An answer for a ticket: stores the goods under the ticket's key (cleared first on
    // page 1) and reports the page. False when the answer was stale and dropped.
    bool onGoodsPageLoaded(const Ticket& ticket, const PageModel& model, const QList<GoodsBean>& goods);
    // A failed request for a ticket; false when it was stale.
    bool onGoodsPageFailed(const Ticket& ticket);

    // Switching to a category: true when its cached list is shown at once (the footer set
    // from its page state); false when the list is empty and must be queried (page reset).
    bool switchTo(const QString& key);

    // Empties every key (member prices differ after a member logs in or out).
    void clearAll();
    // Empties one key, as after a refresh event for one category.
    void clearKey(const QString& key);
    // The goods-list refresh event: without a category everything is emptied, with one only
    // the category's own key (no sub-category). True when the list on screen must refresh.
    bool onRefreshGoodsListEvent(std::optional<qint64> categoryId, std::optional<qint64> currentCategoryId);

private:
    void bump(const QString& key) { _generations[key] = _generations.value(key) + 1; }
    bool isShown(const QString& key) const { return _currentKey.isNull() || key == _currentKey; }

    QHash<QString, quint64> _generations;
    QString _currentKey;
};
