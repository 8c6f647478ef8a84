// The new-order worker against the stub: what it asks, what it judges new, what it says,
// marks, stores and prints, its pace and its back-off.
#include "TakeOutFixture.h"

#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"
#include "routes/common/database/takeout/service/TakeOutWaitReceiptOrderService.h"

namespace {

// Sets the answers that the tests share: the terminal takes takeout messages (type 0), marking as
// read succeeds and orders are accepted by hand. The poll has no answer yet, so a test gives its
// own before it ticks.
class TakeOutNewOrderPullWorkerTest : public TakeOutTest {
protected:
    void SetUp() override
    {
        TakeOutTest::SetUp();
        addPrinters();
        ok("GET", "EsShopMacPush/findPosSetting",
           Json::array({Json{{"macNo", "m"}, {"shopId", kShopId}, {"type", 0}}}));
        ok("PUT", "OrderOffline/updateOrderReadStatus", nullptr);
        answerSettings(0);
    }

    // Whether a ticket came out: waited for when one is expected, else a short look.
    bool printed(bool expected = true)
    {
        if (expected)
            return receipt.waitForBytes(1, 3000);
        // holdsFor is true while the printer stays silent, hence the negation: true means that
        // bytes came.
        return !testutil::holdsFor([this] { return receipt.allBytes().isEmpty(); }, 50);
    }
};

} // namespace

TEST_F(TakeOutNewOrderPullWorkerTest, FirstTickPollsTodaysUnreadOrders)
{
    // Fifteen seconds before midnight: the first tick runs at 23:59:55, the second at 00:00:05 and
    // the third at 00:00:15 of the next day.
    now = QDateTime(QDate(2026, 12, 15), QTime(23, 59, 45)).toMSecsSinceEpoch();
    answerPoll(Json::array());
    startWorker();
    EXPECT_EQ(tick(), 10000);
    const auto polls = stub.requests(QStringLiteral("OrderOffline/smallList"));
    ASSERT_EQ(polls.size(), 1);
    const QUrlQuery q = polls[0].query;
    EXPECT_EQ(q.queryItemValue("page"), "1");
    EXPECT_EQ(q.queryItemValue("size"), "999");
    EXPECT_EQ(q.queryItemValue("isRead"), "false");
    // The list is decoded in full before comparing, since the comma may arrive percent-encoded.
    EXPECT_EQ(q.queryItemValue("orderSourceList", QUrl::FullyDecoded), "5,6");
    EXPECT_EQ(q.queryItemValue("statusList", QUrl::FullyDecoded), "2,5,10,11");
    EXPECT_EQ(q.queryItemValue("searchStartTime", QUrl::FullyDecoded), "2026-12-15 00:00:00");
    EXPECT_EQ(q.queryItemValue("searchEndTime", QUrl::FullyDecoded), "2026-12-15 23:59:59");
    for (const char* absent : {"status", "orderNo", "shopId", "isPay", "orderTypeList"})
        EXPECT_FALSE(q.hasQueryItem(absent)) << absent;
    // Past midnight the first poll still reaches back to the last answered day.
    EXPECT_EQ(tick(), 10000);
    // An order placed in the last seconds of the old day would be missed if the search began at
    // the new midnight.
    const QUrlQuery next = stub.requests(QStringLiteral("OrderOffline/smallList")).last().query;
    EXPECT_EQ(next.queryItemValue("searchStartTime", QUrl::FullyDecoded), "2026-12-15 00:00:00");
    EXPECT_EQ(next.queryItemValue("searchEndTime", QUrl::FullyDecoded), "2026-12-16 23:59:59");
    // The second poll was answered on the 16th, so the third no longer asks for the 15th.
    tick();
    EXPECT_EQ(stub.requests(QStringLiteral("OrderOffline/smallList"))
                  .last()
                  .query.queryItemValue("searchStartTime", QUrl::FullyDecoded),
              "2026-12-16 00:00:00");
}

// One row a case, through a whole tick. An order accepted by hand is announced and marked but not
// fetched or printed; one accepted automatically is fetched, announced, marked and printed. A
// completed scan-to-order order takes the second path even when the setting is by hand.
TEST_F(TakeOutNewOrderPullWorkerTest, JudgesEachRowByKindAndReceiptMode)
{
    const QString automatic = Messages::text("str_nyzdjlygxdl");
    const QString pleaseAccept = Messages::text("str_nyxdwmddqjsjd");
    struct Case {
        const char* name;
        Json config; // the receive-order configuration answer
        std::optional<qint64> receipt; // none: the settings query fails
        Json row;
        int settingsQueries;
        int polls;
        int fetches;
        int marks;
        QStringList said;
        bool print;
        bool seen; // in the wait-receipt box
        bool listed; // in the new-order box
    };
    const Json on = Json::array({Json{{"type", 0}}});
    // The numbers after each row are the expected settings queries, polls, detail fetches and read
    // marks. The store is kept from case to case, so each row has its own order number.
    const Case cases[] = {
        {"preference off",
         Json::array({Json{{"type", 1}}, Json{{"type", 2}}}),
         0,
         row(1, "A1", 6, 2),
         0,
         0,
         0,
         0,
         {},
         false,
         false,
         false},
        {"manual, status 10 skipped", on, 0, row(2, "A2", 6, 10), 1, 1, 0, 0, {}, false, false, false},
        {"automatic, status 2 skipped", on, 1, row(3, "A3", 6, 2), 1, 1, 0, 0, {}, false, false, false},
        {"manual, waiting", on, 0, row(4, "A4", 6, 2), 1, 1, 0, 1, {pleaseAccept}, false, true, true},
        {"automatic, accepted", on, 1, row(5, "A5", 6, 11), 1, 1, 1, 1, {automatic}, true, true, true},
        {"receipt 7: kept only", on, 7, row(6, "A6", 6, 2), 1, 1, 0, 0, {}, false, true, true},
        {"scan to order, completed", on, 0, row(7, "A7", 5, 5), 1, 1, 1, 1, {automatic}, true, true, true},
        {"scan to order, waiting", on, 0, row(8, "A8", 5, 2), 1, 1, 0, 0, {}, false, false, false},
        {"already read", on, 0, row(9, "A9", 6, 2, true), 1, 1, 0, 0, {}, false, false, false},
        {"read flag absent", on, 0, row(10, "A10", 6, 2, std::nullopt), 1, 1, 0, 0, {}, false, false, false},
        {"other shop", on, 0, row(11, "A11", 6, 2, false, 99), 1, 1, 0, 0, {}, false, true, false},
        {"no order number",
         on,
         0,
         Json{{"id", 12}, {"orderSource", 6}, {"status", 2}, {"isRead", false}},
         1,
         1,
         0,
         0,
         {},
         false,
         false,
         false},
        {"settings failing twice", on, std::nullopt, row(13, "A13", 5, 5), 2, 0, 0, 0, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched off first, so that a case with types 1 and 2 does not inherit the preference
        // from an earlier one; type 0 in the answer turns it on.
        SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, false);
        ok("GET", "EsShopMacPush/findPosSetting", c.config);
        if (c.receipt)
            answerSettings(*c.receipt);
        else
            fail("GET", "wechat/getMiniproparmSetting");
        answerPoll(Json::array({c.row}));
        // The row without an order number has to fall back to an empty text here, or reading the
        // key would throw.
        ok("GET", "OrderOffline/getOrderInfo", detail(c.row.value("orderNo", "").c_str(), c.row["orderSource"], 5));
        // Forgets the requests recorded so far; the answers set just above stay in force.
        stub.clear();
        spoken.clear();
        receipt.clear();
        // Steps still queued belong to the old worker and must not run once it is deleted. In the
        // first round there is no worker, and deleting null does nothing.
        steps.clear();
        delete worker;
        startWorker();
        tick();
        EXPECT_EQ(count("wechat/getMiniproparmSetting"), c.settingsQueries);
        EXPECT_EQ(count("OrderOffline/smallList"), c.polls);
        EXPECT_EQ(count("OrderOffline/getOrderInfo"), c.fetches);
        EXPECT_EQ(count("OrderOffline/updateOrderReadStatus"), c.marks);
        EXPECT_EQ(spoken, c.said);
        EXPECT_EQ(printed(c.print), c.print);
        const QString orderNo = QString::fromStdString(c.row.value("orderNo", ""));
        // The two boxes are checked apart, because an order of another shop is remembered as seen
        // but not listed for this one.
        EXPECT_EQ(TakeOutWaitReceiptOrderService().contain(orderNo), c.seen);
        EXPECT_EQ(TakeOutNewOrderService().queryOrderReadStatus(kShopId, orderNo).has_value(), c.listed);
        if (c.marks > 0) {
            // The server wants the row's id here, not its order number.
            EXPECT_EQ(
                stub.requests(QStringLiteral("OrderOffline/updateOrderReadStatus"))[0].query.queryItemValue("orderId"),
                QString::number(c.row["id"].get<qint64>()));
        }
    }
}

// The stub goes on reporting the order as unread, so it is the record in the store, not the
// server's flag, that keeps it from being handled again.
TEST_F(TakeOutNewOrderPullWorkerTest, AnOrderIsHandledOnceAcrossRestarts)
{
    answerPoll(Json::array({row(1, "S1", 5, 5)}));
    ok("GET", "OrderOffline/getOrderInfo", detail("S1"));
    startWorker();
    tick();
    ASSERT_TRUE(printed());
    EXPECT_EQ(spoken.size(), 1);
    // The same answer on the next tick, and after a restart on the same store file.
    tick();
    // Closing and opening the store on the same folder, with a new worker, stands for a restart:
    // nothing held in memory by the old worker is left.
    DataBaseManager::getInstance().closeStore();
    ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
    delete worker;
    steps.clear();
    receipt.clear();
    startWorker();
    tick();
    // Three polls, one for each tick, but a single fetch, mark and announcement.
    EXPECT_EQ(count("OrderOffline/smallList"), 3);
    EXPECT_EQ(count("OrderOffline/getOrderInfo"), 1);
    EXPECT_EQ(count("OrderOffline/updateOrderReadStatus"), 1);
    EXPECT_EQ(spoken.size(), 1);
    EXPECT_TRUE(testutil::holdsFor([this] { return receipt.allBytes().isEmpty(); }, 200));
}

// The next tick is planned when the answer has come, not when the request goes out, so slow
// answers cannot pile up requests.
TEST_F(TakeOutNewOrderPullWorkerTest, OneRequestAtATime)
{
    stub.on("GET", "OrderOffline/smallList", [](const BackOfficeStub::Request&) {
        Reply r = Reply::envelope(Json{{"content", Json::array()}}, 0);
        r.delayMs = 1500;
        return r;
    });
    startWorker();
    // Run by hand, since tick() would wait until the next step is planned and so miss the time in
    // between.
    auto [delayMs, run] = std::move(steps.front());
    steps.pop_front();
    run();
    ASSERT_TRUE(testutil::waitUntil([this] { return count("OrderOffline/smallList") == 1; }));
    // While the poll is held no further tick is planned.
    testutil::waitUntil([this] { return !steps.empty() || stub.pending() == 0; });
    EXPECT_TRUE(steps.empty()) << "a tick planned while the poll was held";
    EXPECT_EQ(count("OrderOffline/smallList"), 1);
    ASSERT_TRUE(testutil::waitUntil([this] { return !steps.empty(); }));
    EXPECT_EQ(steps.front().first, 10000);
}

TEST_F(TakeOutNewOrderPullWorkerTest, BacksOffWhileTheServerIsDownWithOneToast)
{
    // With the stub stopped the worker cannot fetch this preference, so it is set by hand.
    SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, true);
    stub.stop();
    startWorker();
    std::vector<int> gaps;
    for (int i = 0; i < 5; ++i)
        gaps.push_back(tick());
    // The delay doubles after each failure and stops at a minute: 10, 20 and 40 s, then 60 instead
    // of 80. The first 10 s was planned before anything had failed.
    EXPECT_EQ(gaps, (std::vector<int>{10000, 20000, 40000, 60000, 60000}));
    // Five failed ticks in a row give a single toast.
    EXPECT_EQ(toasts.size(), 1) << toasts.join(" | ").toStdString();
    // An answer brings the usual pace back.
    ASSERT_TRUE(stub.start());
    // The client is given the stub's base URL again after the restart.
    ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
    answerPoll(Json::array());
    // This tick still waits out the long delay; its answer shows in the delay of the step planned
    // after it.
    tick();
    EXPECT_EQ(steps.front().first, 10000);
}

// Each of these answers reports success, so a worker that looked at the code alone would go on
// with an empty record.
TEST_F(TakeOutNewOrderPullWorkerTest, AnAnswerWithoutARecordIsNoRecord)
{
    // Success answers that hold no record, each given to the settings and then to an order.
    const struct {
        const char* name;
        Reply reply;
    } empties[] = {
        {"data null", Reply::envelope(nullptr, 0)},
        {"data absent", Reply::json(Json{{"code", 0}, {"msg", "success"}})},
        {"empty object", Reply::envelope(Json::object(), 0)},
        {"empty list", Reply::envelope(Json::array(), 0)},
        {"text", Reply::envelope("ok", 0)},
        {"number", Reply::envelope(7, 0)},
    };
    SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, true);
    // Status 10 is taken in when orders are accepted automatically, so this row waits for the
    // settings and for nothing else.
    answerPoll(Json::array({row(21, "M21", 6, 10)}));
    ok("GET", "OrderOffline/getOrderInfo", detail("M21", 6, 10));
    startWorker();
    for (const auto& e : empties) {
        SCOPED_TRACE(e.name);
        const Reply reply = e.reply;
        stub.on("GET", "wechat/getMiniproparmSetting", [reply](const BackOfficeStub::Request&) { return reply; });
        stub.clear();
        tick();
        // Asked again, then the tick ends: no poll, the order stays unread and unseen.
        EXPECT_EQ(count("wechat/getMiniproparmSetting"), 2);
        EXPECT_EQ(count("OrderOffline/smallList"), 0);
        EXPECT_FALSE(TakeOutWaitReceiptOrderService().contain(QStringLiteral("M21")));
    }
    // The next tick with settings takes the order in: announced, marked read and printed.
    answerSettings(1);
    tick();
    // A single announcement after six ticks without settings shows that those left no trace of the
    // order.
    EXPECT_EQ(spoken, QStringList{Messages::text("str_nyzdjlygxdl")});
    EXPECT_EQ(count("OrderOffline/updateOrderReadStatus"), 1);
    EXPECT_TRUE(printed());

    // An order whose details come back without a record: neither marked read nor announced.
    int id = 30;
    for (const auto& e : empties) {
        SCOPED_TRACE(e.name);
        // A new order number in each round, M31 to M36, so that no record of an earlier round can
        // decide the outcome.
        const QByteArray orderNo = "M" + QByteArray::number(++id);
        answerPoll(Json::array({row(id, orderNo.constData(), 6, 10)}));
        const Reply reply = e.reply;
        stub.on("GET", "OrderOffline/getOrderInfo", [reply](const BackOfficeStub::Request&) { return reply; });
        stub.clear();
        spoken.clear();
        receipt.clear();
        tick();
        EXPECT_EQ(count("OrderOffline/getOrderInfo"), 1);
        EXPECT_EQ(count("OrderOffline/updateOrderReadStatus"), 0);
        EXPECT_TRUE(spoken.isEmpty());
        // printed(false) takes a short look and gives false when no bytes came.
        EXPECT_FALSE(printed(false));
    }
}

// The start of the search follows the last answered poll but goes back no further than yesterday.
// That poll was on the 15th and the clock now stands on the 18th, so the search starts on the
// 17th.
TEST_F(TakeOutNewOrderPullWorkerTest, AfterAnOutageThePollReachesBackOneDayOnly)
{
    SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, true);
    answerPoll(Json::array());
    startWorker();
    tick();
    // Three days without an answer to the poll.
    fail("GET", "OrderOffline/smallList");
    now += 3 * 86'400'000LL;
    // This poll fails, so the 15th stays the last day answered.
    tick();
    answerPoll(Json::array());
    tick();
    const QUrlQuery q = stub.requests(QStringLiteral("OrderOffline/smallList")).last().query;
    EXPECT_EQ(q.queryItemValue("searchStartTime", QUrl::FullyDecoded), "2026-12-17 00:00:00");
    EXPECT_EQ(q.queryItemValue("searchEndTime", QUrl::FullyDecoded), "2026-12-18 23:59:59");
}
