/*
 * Drives two paging controllers without a server and checks which page they ask for, the header
 * and footer states they set on a RefreshController, and when they call for a redraw. ListPage
 * records the page numbers PageSourceController asks for, and the tests pass in the answers
 * themselves. GoodsPage does the same for GoodsDataController, which keeps page numbers and cached
 * goods per category key. It queues a ticket for each request, so an answer can be given after the
 * user has switched category or refreshed.
 */
#include "routes/base/PageSourceController.h"
#include "routes/common/GoodsDataController.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The items are empty objects because these tests depend on how many there are, not on what they
// hold. Passing std::nullopt makes an answer without a page count.
PageModel page(int items, std::optional<qint64> totalPages)
{
    PageModel m;
    m.totalPages = totalPages;
    m.content = std::vector<Json>(std::size_t(items), Json::object());
    return m;
}

// A list page without a server: records which pages it asked for.
struct ListPage {
    // refresh comes before paging because paging's initializer takes it. The callbacks capture
    // this, so a ListPage has to stay where it was built.
    RefreshControllerPtr refresh = std::make_shared<RefreshController>();
    QList<int> asked;
    int changed = 0;
    PageSourceController paging{refresh, [this] { ++changed; },
                                [this] {
                                    // The reset comes before the record, so a refresh made on a
                                    // later page is noted as page 1.
                                    paging.resetData();
                                    asked << paging.mCurPage;
                                },
                                [this] { asked << paging.mCurPage; }};
};

} // namespace

TEST(PageSourceController, WalksToTheLastPageAndStops)
{
    struct Case {
        const char* name;
        std::optional<qint64> totalPages;
        int pullsUp;
        QList<int> asked; // after the first page
        int lastPage;
    };
    // With three pages and three pulls, the first two ask for 2 and 3 and the third asks for
    // nothing. A count of 0 or no count gives a single page, so the one pull asks for nothing.
    const Case cases[] = {
        {"one page", 1, 2, {}, 1},
        {"three pages", 3, 3, {2, 3}, 3},
        {"count 0 with items is the last page", 0, 1, {}, 1},
        {"items without a count are the only page", std::nullopt, 1, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListPage p;
        p.paging.onLoadSuccess(page(20, c.totalPages));
        EXPECT_EQ(p.refresh->headerState(), RefreshHeaderState::Completed);
        for (int i = 0; i < c.pullsUp; ++i) {
            p.refresh->startLoad();
            // A pull that sent a request makes the list longer. An answer is given just in that
            // case, since on the last page there is nothing to answer.
            const int before = p.asked.size();
            p.paging.onLoadMore();
            if (p.asked.size() > before)
                p.paging.onLoadSuccess(page(20, 99)); // later counts never change the total
        }
        EXPECT_EQ(p.asked, c.asked);
        EXPECT_EQ(p.paging.mCurPage, c.lastPage);
        EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::NoMoreData);
    }
}

TEST(PageSourceController, FirstPageStates)
{
    ListPage p;
    p.paging.onLoadSuccess(page(20, 3));
    EXPECT_EQ(p.paging.mTotalPage, 3);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::Idle);
    EXPECT_EQ(p.changed, 1);

    // An empty first page: header completed, no more data, the count kept.
    p.paging.onRefresh();
    // The first answer was passed in without a request, so the refresh is the first page number
    // recorded.
    EXPECT_EQ(p.asked, QList<int>{1});
    p.paging.onLoadSuccess(page(0, 0));
    EXPECT_EQ(p.paging.mTotalPage, 3);
    EXPECT_EQ(p.refresh->headerState(), RefreshHeaderState::Completed);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::NoMoreData);
    // An empty first page still counts as a change and brings the second redraw, unlike the
    // failure below.
    EXPECT_EQ(p.changed, 2);

    // A failed first page: header failed, footer no more data, no redraw.
    p.paging.onRefresh();
    p.paging.onLoadFailure();
    EXPECT_EQ(p.refresh->headerState(), RefreshHeaderState::Failed);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::NoMoreData);
    EXPECT_EQ(p.changed, 2);
}

TEST(PageSourceController, LaterPageFailureOrEmptyStepsBack)
{
    ListPage p;
    p.paging.onLoadSuccess(page(20, 5));
    p.paging.onLoadMore();
    // The pull had moved to page 2; the failure moves back to 1, so the next pull asks for 2 again
    // instead of skipping to 3.
    p.paging.onLoadFailure();
    EXPECT_EQ(p.paging.mCurPage, 1);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::Failed);
    p.paging.onLoadMore();
    EXPECT_EQ(p.asked, (QList<int>{2, 2})) << "the same page is asked again";

    // An empty page 2 also steps back to 1, but the footer ends at NoMoreData and not Failed,
    // although the count speaks of 5 pages.
    p.paging.onLoadSuccess(page(0, 5));
    EXPECT_EQ(p.paging.mCurPage, 1);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::NoMoreData);
}

TEST(PageSourceController, StaleAnswersAreDropped)
{
    ListPage p;
    p.paging.onLoadSuccess(page(20, 3));
    p.paging.onLoadMore();
    // The generation is noted while page 2 is the open request. onRefresh() changes it, which is
    // how the two answers are told apart later.
    const quint64 page2 = p.paging.generation();
    // The user refreshes while page 2 is on its way.
    p.paging.onRefresh();
    const quint64 fresh = p.paging.generation();
    ASSERT_NE(page2, fresh);
    const int changed = p.changed;

    // Neither a late success nor a late failure may move the page, redraw the list or change the
    // footer, since both carry the old generation.
    p.paging.onLoadSuccess(page(20, 3), page2);
    p.paging.onLoadFailure(page2);
    EXPECT_EQ(p.paging.mCurPage, 1);
    EXPECT_EQ(p.changed, changed);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::Idle);

    // The answer of the current generation is accepted, and its count of 2 replaces the earlier 3.
    p.paging.onLoadSuccess(page(20, 2), fresh);
    EXPECT_EQ(p.paging.mTotalPage, 2);
    EXPECT_EQ(p.changed, changed + 1);
}

TEST(GoodsDataController, CategoryKeys)
{
    struct Case {
        std::optional<qint64> category;
        std::optional<qint64> sub;
        QString key;
    };
    // A missing category or -1 gives "-1" whatever the sub category is. A missing sub category is
    // written as "null", so 12 alone becomes "12_null". Zero is an ordinary id and gives "0_0".
    const Case cases[] = {
        {std::nullopt, std::nullopt, "-1"},
        {-1, 34, "-1"},
        {12, std::nullopt, "12_null"},
        {12, 34, "12_34"},
        {0, 0, "0_0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodsDataController::buildCacheValue(c.category, c.sub), c.key);
}

namespace {

struct GoodsPage {
    RefreshControllerPtr refresh = std::make_shared<RefreshController>();
    QStringList queries; // "key:page"
    int changed = 0;
    QString current;
    // Refresh and load more share query(), which asks the controller for the page number. The
    // callbacks must not run while data is being built, because pending is declared after it and
    // does not exist yet.
    GoodsDataController data{refresh, [this] { query(); }, [this] { query(); }, [this] { ++changed; }};
    QList<GoodsDataController::Ticket> pending;

    void query()
    {
        queries << QStringLiteral("%1:%2").arg(current).arg(data.getCurrentPage(current));
        // The ticket is taken when the request is made, so it still names that request's page
        // after the user has moved on.
        pending << data.ticket(current);
    }
    void show(const QString& key)
    {
        current = key;
        // A false result means the cache can't serve this key, and a request is needed.
        if (!data.switchTo(key))
            query();
    }
    // Answers the oldest open request, so at least one must be pending. Ids come from the page
    // number: page 1 gives 100, 101 and so on, page 2 starts at 200. The result tells whether the
    // controller accepted the answer.
    bool answer(int items, qint64 totalPages)
    {
        const auto ticket = pending.takeFirst();
        QList<GoodsBean> goods;
        for (int i = 0; i < items; ++i) {
            GoodsBean g;
            g.id = ticket.page * 100 + i;
            goods << g;
        }
        return data.onGoodsPageLoaded(ticket, page(items, totalPages), goods);
    }
};

} // namespace

TEST(GoodsDataController, KeysKeepTheirOwnPagesAndCache)
{
    GoodsPage p;
    EXPECT_EQ(p.data.getCurrentPage("12_null"), 1);
    EXPECT_TRUE(p.data.isLastPage("12_null")) << "no page and no count count as equal";

    p.show("12_null");
    ASSERT_TRUE(p.answer(20, 2));
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::Idle);
    p.data.onLoadMore("12_null");
    ASSERT_TRUE(p.answer(5, 2));
    // The 5 goods of page 2 are added to the 20 of page 1 under the same key.
    EXPECT_EQ(p.data.goodsCache["12_null"].size(), 25);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::NoMoreData);

    p.show("15_null");
    ASSERT_TRUE(p.answer(20, 3));
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::Idle);

    // Back to 12: shown from the cache without a request, footer as it was for 12.
    const int asked = p.queries.size();
    p.show("12_null");
    EXPECT_EQ(p.queries.size(), asked);
    EXPECT_EQ(p.data.goodsCache["12_null"].size(), 25);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::NoMoreData);
    EXPECT_EQ(p.queries, (QStringList{"12_null:1", "12_null:2", "15_null:1"}));
}

TEST(GoodsDataController, AnswersForAnotherCategoryOrAnOlderRefreshDoNotReachTheList)
{
    GoodsPage p;
    p.show("12_null");
    // The user moves on to 15 before 12's first page arrives.
    p.show("15_null");
    // Two requests are open now, 12's first and then 15's, and answer() takes them in that order.
    const int changed = p.changed;
    ASSERT_TRUE(p.answer(20, 4)); // 12's answer: cached under 12 only
    EXPECT_EQ(p.data.goodsCache["12_null"].size(), 20);
    EXPECT_EQ(p.changed, changed);
    // 12 is no longer the shown key, so filling its cache must leave the header alone.
    EXPECT_EQ(p.refresh->headerState(), RefreshHeaderState::Idle);
    ASSERT_TRUE(p.answer(3, 1)); // 15's own answer moves the list
    EXPECT_EQ(p.changed, changed + 1);
    EXPECT_EQ(p.refresh->footerState(), RefreshFooterState::NoMoreData);

    // A member logs in while a page is on its way: its old prices are dropped.
    p.data.onRefresh("15_null");
    // The refresh has queued a ticket, and clearAll() makes it out of date. The answer is refused,
    // so the cache stays empty.
    p.data.clearAll();
    EXPECT_FALSE(p.answer(3, 1));
    EXPECT_TRUE(p.data.goodsCache.isEmpty());
}

TEST(GoodsDataController, RefreshEventEmptiesTheRightKeys)
{
    GoodsPage p;
    p.show("12_null");
    p.answer(5, 1);
    p.show("12_34");
    p.answer(5, 1);
    p.show("15_null");
    p.answer(5, 1);

    // An event for category 12 empties "12_null" but leaves "12_34" and the goods of 15. It
    // returns false because 15 is the current category; an event for 15, or one without a
    // category, returns true.
    EXPECT_FALSE(p.data.onRefreshGoodsListEvent(12, 15));
    EXPECT_FALSE(p.data.goodsCache.contains("12_null"));
    EXPECT_TRUE(p.data.goodsCache.contains("12_34"));
    EXPECT_TRUE(p.data.goodsCache.contains("15_null"));
    EXPECT_TRUE(p.data.onRefreshGoodsListEvent(15, 15));
    EXPECT_TRUE(p.data.onRefreshGoodsListEvent(std::nullopt, 15));
    EXPECT_TRUE(p.data.goodsCache.isEmpty());
}
