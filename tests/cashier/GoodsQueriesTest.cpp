/*
 * Runs the goods and supplier queries, the goods refresh event and the cart registry against a
 * stubbed back office. A query test sets the stub's answer, blocks on the coroutine until it ends,
 * then reads back the request that the stub recorded. The supplier cache and the cart registry are
 * static and outlast a test, so the supplier test clears the cache at both ends and the carts live
 * in a scope of their own.
 */
#include "CashierFixture.h"
#include "support/JsonBuilders.h"

#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/common/goods/GoodsPageListEventHandler.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/goods/SupplierService.h"
#include "support/RecordingCart.h"

namespace {

using testutil::page;

class GoodsQueriesTest : public CashierTest { };

// How an awaited query ended: "http", "shape" or "none".
template <class Start>
QString failureOf(Start start)
{
    // The callable is a by-value parameter, so it is kept in the coroutine frame and stays valid
    // across the suspension. An exception of another kind is not caught here and leaves through
    // waitFor.
    auto run = [](Start begin) -> QCoro::Task<QString> {
        try {
            co_await begin();
        } catch (const HttpError&) {
            co_return QStringLiteral("http");
        } catch (const std::runtime_error&) {
            co_return QStringLiteral("shape");
        }
        co_return QStringLiteral("none");
    };
    return QCoro::waitFor(run(start));
}

TEST_F(GoodsQueriesTest, WholeShopQuerySendsItsFixedParameters)
{
    ok("GET", "CommSpCommodity/appList", page(Json::array({{{"id", 3}, {"name", "C"}}, {{"id", 4}, {"name", "D"}}})));
    struct Case {
        const char* name;
        std::optional<qint64> catId;
        std::optional<QString> key;
        std::optional<qint64> memberId;
        const char* parentId; // null: absent
    };
    const Case cases[] = {
        {"all categories", -1, std::nullopt, std::nullopt, nullptr},
        {"no category", std::nullopt, QStringLiteral("lat"), std::nullopt, nullptr},
        {"one category, a member", 7, std::nullopt, 5001, "7"},
    };
    for (const Case& c : cases) {
        // Forgets the requests of the previous case, so that exactly one is expected below. The
        // answer set before the loop has to survive this, as it is set once for the three cases.
        stub.clear();
        // The member stays set for the rest of the test, so the case with a member comes last; a
        // case after it would send 5001 too.
        if (c.memberId) {
            MemberInfoBean m;
            m.id = c.memberId;
            member->updateMemberInfo(m);
        }
        GoodsBean old;
        old.id = 1;
        const std::vector<GoodsBean> list = QCoro::waitFor(GoodsService::queryGoodsList(c.catId, c.key, {old}));
        // The goods passed in stay in front and the fetched ones are appended: 1, then 3 and 4.
        ASSERT_EQ(list.size(), 3u) << c.name;
        EXPECT_EQ(list[0].id, 1) << c.name;
        EXPECT_EQ(list[1].id, 3);
        EXPECT_EQ(list[2].id, 4);
        const auto sent = stub.requests("CommSpCommodity/appList");
        ASSERT_EQ(sent.size(), 1);
        const QUrlQuery& q = sent[0].query;
        EXPECT_EQ(q.queryItemValue("page"), "1");
        EXPECT_EQ(q.queryItemValue("size"), "9999");
        EXPECT_EQ(q.queryItemValue("shopId"), "7");
        EXPECT_EQ(q.queryItemValue("systemType"), "1");
        EXPECT_EQ(q.allQueryItemValues("goodsStatusList"), (QStringList{"1", "3"})) << sent[0].rawQuery.toStdString();
        // Both -1 and no category leave parentId out, while 7 is sent as "7".
        EXPECT_EQ(q.hasQueryItem("parentId"), c.parentId != nullptr) << c.name;
        if (c.parentId) {
            EXPECT_EQ(q.queryItemValue("parentId"), c.parentId);
        }
        // queryItemValue gives an empty string for an absent key too, so this does not tell an
        // empty keyword from a missing one.
        EXPECT_EQ(q.queryItemValue("keyword"), c.key.value_or(QString()));
        EXPECT_EQ(q.hasQueryItem("memberId"), c.memberId.has_value()) << c.name;
        for (const char* absent : {"type", "childId", "goodsStatus", "ids", "isNotCategory"})
            EXPECT_FALSE(q.hasQueryItem(absent)) << absent;
    }
}

TEST_F(GoodsQueriesTest, WholeShopQueryFailuresReachTheCaller)
{
    fail("GET", "CommSpCommodity/appList", 500, "busy");
    EXPECT_EQ(failureOf([] { return GoodsService::queryGoodsList(); }), "http");
    // The id is text where a number is expected, so the request succeeds and the failure comes
    // from reading the answer.
    ok("GET", "CommSpCommodity/appList", page(Json::array({{{"id", "three"}}})));
    EXPECT_EQ(failureOf([] { return GoodsService::queryGoodsList(); }), "shape");
    // The service throws without a toast of its own; telling the user is left to the caller.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(GoodsQueriesTest, SuppliersFillTheCacheByIdAndTheLaterRecordWins)
{
    SupplierService::supplierCache.clear();
    ok("GET", "CommShopSupplier/list",
       page(Json::array({{{"id", 1}, {"supplierName", "Fresh Farm"}}, {{"supplierName", "No id"}}})));
    auto first = QCoro::waitFor(SupplierService::querySupplierList());
    EXPECT_EQ(first.size(), 2u);
    ok("GET", "CommShopSupplier/list", page(Json::array({{{"id", 1}, {"supplierName", "Fresh Farm Ltd"}}})));
    QCoro::waitFor(SupplierService::querySupplierList());
    // Three records came in over two answers, but id 1 was overwritten. The one without an id is
    // kept under 0, even though the second answer no longer lists it.
    EXPECT_EQ(SupplierService::supplierCache.size(), 2);
    EXPECT_EQ(SupplierService::supplierCache.value(1).supplierName, QString("Fresh Farm Ltd"));
    EXPECT_EQ(SupplierService::supplierCache.value(0).supplierName, QString("No id"));

    const auto sent = stub.requests("CommShopSupplier/list");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].query.queryItemValue("shopId"), "7");
    EXPECT_EQ(sent[0].query.queryItemValue("page"), "1");
    EXPECT_EQ(sent[0].query.queryItemValue("size"), "9999");
    EXPECT_EQ(sent[0].query.queryItemValue("sort"), "id desc");
    // The sort value "id desc" holds a space, which has to be encoded before it goes into the URL.
    EXPECT_FALSE(sent[0].rawQuery.contains(' ')) << sent[0].rawQuery.toStdString();

    fail("GET", "CommShopSupplier/list");
    EXPECT_EQ(failureOf([] { return SupplierService::querySupplierList(); }), "http");
    EXPECT_EQ(SupplierService::supplierCache.size(), 2); // never emptied
    SupplierService::supplierCache.clear();
}

TEST_F(GoodsQueriesTest, RefreshEventCarriesTheCategoryOrNone)
{
    std::vector<std::optional<qint64>> seen;
    EventSubscription sub = EventManager::instance().on<RetailModeRefreshGoodsListEvent>(
        [&](const RetailModeRefreshGoodsListEvent& e) { seen.push_back(e.categoryId); });
    GoodsPageListEventHandler::onRefreshGoodsListEvent(12);
    GoodsPageListEventHandler::onRefreshGoodsListEvent();
    // Has to be an assertion that stops the test, since seen[0] and seen[1] are read next.
    ASSERT_TRUE(testutil::waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[0], 12);
    EXPECT_EQ(seen[1], std::nullopt);
}

TEST_F(GoodsQueriesTest, CartsAreFoundByTheirNavigatorWhileTheyLive)
{
    EXPECT_EQ(ShopCartSeam::retailCart(), nullptr);
    {
        // Constructing a cart registers it, by default under 4001, the retail navigator.
        RecordingCart retail;
        RecordingCart table(ShopCartSeam::kTableNavigatorId);
        EXPECT_EQ(ShopCartSeam::find(4001), &retail);
        EXPECT_EQ(ShopCartSeam::find(7005), &table);
        EXPECT_EQ(ShopCartSeam::find(7007), nullptr);
        RecordingCart second;
        EXPECT_EQ(ShopCartSeam::retailCart(), &second); // the later registration wins
        ShopCartSeam::registerCart(4001, nullptr);
        EXPECT_EQ(ShopCartSeam::retailCart(), nullptr);
        // Puts the first cart back by hand while the second still lives. The block then destroys
        // them in reverse order, and both lookups below must find nothing.
        ShopCartSeam::registerCart(4001, &retail);
    }
    EXPECT_EQ(ShopCartSeam::retailCart(), nullptr);
    EXPECT_EQ(ShopCartSeam::tableCart(), nullptr);
}

} // namespace
