#pragma once
// Paging state of one server list: the page asked for last, the page count and when a next
// page exists, and the header and footer moves when a page arrives or fails.
//
// Each refresh or reset starts a new generation. A page stamps its request with
// generation() and hands it back with the answer; an answer of an older generation is
// dropped, so a late page 2 never lands on top of a fresh page 1.
#include "models/PageModel.h"
#include "routes/base/RefreshController.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class PageSourceController {
public:
    PageSourceController(RefreshControllerPtr refreshController, std::function<void()> changedCallback,
                         std::function<void()> refreshCallback, std::function<void()> loadCallback);

    int mCurPage = 1;
    int mTotalPage = 0;
    std::function<void()> changedCallback;
    std::function<void()> refreshCallback;
    std::function<void()> loadCallback;
    RefreshControllerPtr refreshController;

    bool isFirstPage() const { return mCurPage == 1; }
    bool isLastPage() const { return mCurPage == mTotalPage || mTotalPage == 0; }

    // The list's refresh action: start over from page 1.
    void onRefresh();
    // The list's load action: ask for the next page, or show that there is none.
    void onLoadMore();
    // A page arrived. An answer stamped with an older generation is ignored.
    void onLoadSuccess(const PageModel& model, std::optional<quint64> generation = std::nullopt);
    // The same from the two values it reads (items present, page count).
    void onPageLoaded(bool hasItems, std::optional<qint64> totalPages,
                      std::optional<quint64> generation = std::nullopt);
    void onLoadFailure(std::optional<quint64> generation = std::nullopt);
    // Back to page 1 with the footer idle, for a page that starts its own first query.
    void resetData();

    // The stamp of a request sent now.
    quint64 generation() const { return _generation; }
    bool isCurrent(std::optional<quint64> generation) const { return !generation || *generation == _generation; }

private:
    quint64 _generation = 0;
};
