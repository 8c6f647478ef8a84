// The till's held posts: one rule sorts every answer, and an attempt belongs to the till and
// its shop, outliving a restart and a change of cashier.
#include "common/RequestParams.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/RequestOutcome.h"
#include "routes/takeout/TakeOutOrderRefundService.h"
#include "routes/takeout/TakeOutOrderRefundState.h"
#include "support/DemoOnStub.h"
#include "support/LoggedInFixture.h"
#include "utils/Clock.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class PostAttemptsTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        postattempts::forgetAll();
    }

    // What the rule makes of the answer reply to a post.
    RequestOutcome::Fate fateOfReply(const Reply& reply)
    {
        stub.on("POST", "OrderOffline/save", [reply](const BackOfficeStub::Request&) { return reply; });
        HttpCall call = HttpCall::post(QStringLiteral("OrderOffline/save"), Json{{"createTime", "x"}});
        call.timeOutMs = 300 * testutil::patience();
        return QCoro::waitFor(requestOutcome(std::move(call))).fate();
    }

    static postattempts::Attempt attempt(const char* createTime, const QString& sale)
    {
        postattempts::Attempt a;
        a.id = postattempts::idOf(postattempts::Kind::sale, QString::fromLatin1(createTime));
        a.path = QStringLiteral("OrderOffline/save");
        a.body = Json{{"createTime", createTime}, {"paidAmount", 41.32}};
        a.saleKey = sale;
        a.amountCents = 4132;
        return a;
    }
};

TEST_F(PostAttemptsTest, OneRuleSortsEveryAnswer)
{
    using Fate = RequestOutcome::Fate;
    Reply dropped;
    dropped.dropConnection = true;
    Reply late = Reply::envelope(Json::object(), 0);
    late.delayMs = 3000 * testutil::patience();
    const auto status = [](int code) { return Reply::json(Json{{"msg", "failed"}}, code); };
    const struct {
        const char* name;
        Reply reply;
        Fate fate;
    } cases[] = {
        {"no answer", dropped, Fate::unknown},
        {"time-out", late, Fate::unknown},
        {"408", status(408), Fate::unknown},
        {"429", status(429), Fate::unknown},
        {"500", status(500), Fate::unknown},
        {"502", status(502), Fate::unknown},
        {"520", status(520), Fate::unknown},
        {"524", status(524), Fate::unknown},
        {"401", status(401), Fate::notProcessed},
        {"401 with its envelope", Reply::json(Json{{"code", 401}, {"message", "expired"}}, 401), Fate::notProcessed},
        {"code -1", Reply::envelope(nullptr, -1, QStringLiteral("expired")), Fate::notProcessed},
        {"400", status(400), Fate::refused},
        {"404", status(404), Fate::refused},
        {"envelope refusal", Reply::envelope(nullptr, 500, QStringLiteral("out of stock")), Fate::refused},
        {"booked", Reply::envelope(Json{{"id", 1}}, 0), Fate::done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fateOfReply(c.reply), c.fate);
    }
}

TEST_F(PostAttemptsTest, AnAttemptBelongsToTheTillAndItsShop)
{
    const QString sale = postattempts::cartSale(postattempts::newSaleId());
    postattempts::Attempt first = attempt("2026-12-16 11:00:00", sale);
    postattempts::hold(first);
    EXPECT_TRUE(postattempts::unknownHere().empty()); // on its way, not yet unknown
    postattempts::markUnknown(first.id);

    // Another cashier on this till sees it; a restart keeps it.
    SpUtil::putInt("userId", kUserId + 1);
    SpUtil::resetForTests();
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    ASSERT_TRUE(SpUtil::init());
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_EQ(postattempts::ofSale(sale)->body, first.body);
    EXPECT_EQ(postattempts::unknownHere()[0].shopId, kShopId);

    // Another shop on this till does not; its own sale of the same goods is a sale of its own.
    SpUtil::putInt("shopId", kShopId + 1);
    EXPECT_TRUE(postattempts::unknownHere().empty());
    EXPECT_FALSE(postattempts::ofSale(sale));
    EXPECT_FALSE(postattempts::ofSale(postattempts::cartSale(postattempts::newSaleId())));
    SpUtil::putInt("shopId", kShopId);
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);

    // A second sale's attempt is apart; ending one leaves the other.
    const QString next = postattempts::cartSale(postattempts::newSaleId());
    postattempts::hold(attempt("2026-12-16 11:05:00", next));
    EXPECT_EQ(postattempts::ofSale(next)->time, QStringLiteral("2026-12-16 11:05:00"));
    postattempts::end(first.id);
    EXPECT_FALSE(postattempts::ofSale(sale));
    EXPECT_TRUE(postattempts::ofSale(next));
}

TEST_F(PostAttemptsTest, DepositsPickUpsAndStockInsAreLookedUpByTheirOwnLists)
{
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    const std::string macNo = requestparams::macNo();
    const auto record = [&](const char* time, int type) {
        return Json{{"memberId", 5001}, {"commodityId", 3001}, {"inventoryCount", 1},
                    {"type", type},     {"macNo", macNo},      {"createTime", time}};
    };
    const auto stockIn = [&](const char* time) {
        return Json{{"shopId", 101},
                    {"status", 1},
                    {"macNo", macNo},
                    {"createTime", time},
                    {"list", Json::array({Json{{"commodityId", 3001}, {"qty", 2}, {"totalPrice", 7.0}}})}};
    };
    const struct {
        const char* name;
        postattempts::Kind kind;
        QString path;
        Json booked; // posted to the demo
        Json asked; // the attempt looked up
        postattempts::Found found;
    } cases[] = {
        {"deposit booked", postattempts::Kind::deposit, "CommSpDeposit/save",
         Json::array({record("2031-03-01 10:00:00", 1)}), Json::array({record("2031-03-01 10:00:00", 1)}),
         postattempts::Found::booked},
        {"deposit absent", postattempts::Kind::deposit, "CommSpDeposit/save",
         Json::array({record("2031-03-01 10:01:00", 1)}), Json::array({record("2031-03-01 10:01:01", 1)}),
         postattempts::Found::notBooked},
        {"pick-up booked", postattempts::Kind::pickup, "CommSpDeposit/save",
         Json::array({record("2031-03-01 10:02:00", 2)}), Json::array({record("2031-03-01 10:02:00", 2)}),
         postattempts::Found::booked},
        {"stock-in booked", postattempts::Kind::stockIn, "CommInventoryRecord/save", stockIn("2031-03-01 10:03:00"),
         stockIn("2031-03-01 10:03:00"), postattempts::Found::booked},
        {"stock-in absent", postattempts::Kind::stockIn, "CommInventoryRecord/save", stockIn("2031-03-01 10:04:00"),
         stockIn("2031-03-01 10:04:01"), postattempts::Found::notBooked},
        // The back office writes the second another way: still that second.
        {"deposit booked, written with a T", postattempts::Kind::deposit, "CommSpDeposit/save",
         Json::array({record("2031-03-01T10:05:00", 1)}), Json::array({record("2031-03-01 10:05:00", 1)}),
         postattempts::Found::booked},
        {"stock-in booked, written at .0", postattempts::Kind::stockIn, "CommInventoryRecord/save",
         stockIn("2031-03-01 10:06:00.0"), stockIn("2031-03-01 10:06:00"), postattempts::Found::booked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(demo->answer("POST", c.path, {}, c.booked, token).body["code"], 0);
        postattempts::Attempt a;
        a.kind = c.kind;
        a.body = c.asked;
        a.id = postattempts::idOf(c.kind, QStringLiteral("asked"));
        postattempts::hold(a);
        const postattempts::LookUp found = QCoro::waitFor(postattempts::lookUp(a));
        EXPECT_EQ(found.found, c.found);
        // Known either way: it is held no more.
        EXPECT_FALSE(postattempts::find(a.id));
    }
}

// The back office's word on a sale of 41.32 in cash at 10:00:00: absent only when a list that
// reads covers its second whole and no record of it is this till's; anything that says
// nothing keeps it held.
TEST_F(PostAttemptsTest, ASaleIsAbsentOnlyOnTheBackOfficesPlainWord)
{
    const std::string macNo = requestparams::macNo();
    ASSERT_FALSE(macNo.empty());
    const char* time = "2031-03-01 10:00:00";
    const auto record = [&](qint64 id, const std::string& mac, double paid) {
        return Json{{"id", id},       {"macNo", mac}, {"createTime", time}, {"isOrder", true},
                    {"orderType", 1}, {"payWay", 1},  {"paidAmount", paid}};
    };
    const auto row = [&](qint64 id, double paid) {
        return Json{{"id", id}, {"createTime", time}, {"paidAmount", paid}};
    };
    const auto page = [](Json rows, qint64 total) { return Json{{"totalSizes", total}, {"content", std::move(rows)}}; };
    // The same, its time written another way.
    const auto at = [](Json written, const QString& when) {
        written["createTime"] = when.toStdString();
        return written;
    };
    const QDateTime second(QDate(2031, 3, 1), QTime(10, 0, 0));
    const auto ourAt = [&](const QString& when) { return at(record(7, macNo, 41.32), when); };
    Json crowd = Json::array(); // 100 other sales at that second
    for (qint64 id = 1; id <= 100; ++id)
        crowd.push_back(row(id, 9.0));
    Json refund = record(7, macNo, 41.32);
    refund["isOrder"] = false;
    Json noMac = record(7, macNo, 41.32);
    noMac.erase("macNo");
    const Json ours = Json::array({row(7, 41.32)});
    const std::vector<Reply> listed{Reply::envelope(page(ours, 1), 0)};
    const struct {
        const char* name;
        std::vector<Reply> pages; // the list's answers, page by page
        Json info; // the record of id 7
        postattempts::Found found;
    } cases[] = {
        {"booked", {Reply::envelope(page(ours, 1), 0)}, record(7, macNo, 41.32), postattempts::Found::booked},
        {"an empty list", {Reply::envelope(page(Json::array(), 0), 0)}, nullptr, postattempts::Found::notBooked},
        {"another till's order at that second and amount",
         {Reply::envelope(page(ours, 1), 0)},
         record(7, "b3RoZXItdGlsbA==", 41.32),
         postattempts::Found::notBooked},
        {"a return of that amount", {Reply::envelope(page(ours, 1), 0)}, refund, postattempts::Found::notBooked},
        {"booked on page 2",
         {Reply::envelope(page(crowd, 101), 0), Reply::envelope(page(ours, 101), 0)},
         record(7, macNo, 41.32),
         postattempts::Found::booked},
        {"page 2 failed",
         {Reply::envelope(page(crowd, 101), 0), Reply::json(Json{{"msg", "down"}}, 502)},
         nullptr,
         postattempts::Found::unknown},
        {"data null", {Reply::envelope(nullptr, 0)}, nullptr, postattempts::Found::unknown},
        {"data {}", {Reply::envelope(Json::object(), 0)}, nullptr, postattempts::Found::unknown},
        {"data a list", {Reply::envelope(ours, 0)}, nullptr, postattempts::Found::unknown},
        {"a row without id",
         {Reply::envelope(page(Json::array({Json{{"createTime", time}}}), 1), 0)},
         nullptr,
         postattempts::Found::unknown},
        {"its record null", {Reply::envelope(page(ours, 1), 0)}, nullptr, postattempts::Found::unknown},
        {"its record without macNo", {Reply::envelope(page(ours, 1), 0)}, noMac, postattempts::Found::unknown},
        // Its second written another way is its second; a time that does not read says nothing.
        {"its record at .0", listed, ourAt("2031-03-01 10:00:00.0"), postattempts::Found::booked},
        {"its record with a T", listed, ourAt("2031-03-01T10:00:00"), postattempts::Found::booked},
        {"its record in UTC", listed, ourAt(second.toUTC().toString(Qt::ISODate)), postattempts::Found::booked},
        {"its row and record with a T, a fraction and an offset",
         {Reply::envelope(page(Json::array({at(row(7, 41.32), "2031-03-01T10:00:00.000")}), 1), 0)},
         ourAt(second.toOffsetFromUtc(8 * 3600).toString(Qt::ISODateWithMs)),
         postattempts::Found::booked},
        {"its row's time unreadable",
         {Reply::envelope(page(Json::array({at(row(7, 41.32), "soon")}), 1), 0)},
         record(7, macNo, 41.32),
         postattempts::Found::booked},
        {"its record a second later", listed, ourAt("2031-03-01T10:00:01"), postattempts::Found::notBooked},
        {"its record's time unreadable", listed, ourAt("01/03/2031 10:00:00"), postattempts::Found::unknown},
        {"its record's time to the minute", listed, ourAt("2031-03-01 10:00"), postattempts::Found::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        stub.onSequence("GET", "OrderOffline/appList", QList<Reply>(c.pages.begin(), c.pages.end()));
        ok("GET", "OrderOffline/info", c.info);
        postattempts::Attempt a;
        a.kind = postattempts::Kind::sale;
        a.body = Json{{"createTime", time}, {"paidAmount", 41.32}, {"payWay", 1}, {"macNo", macNo}};
        a.id = postattempts::idOf(a.kind, QString::fromLatin1(time));
        postattempts::hold(a);
        const postattempts::LookUp found = QCoro::waitFor(postattempts::lookUp(a));
        EXPECT_EQ(found.found, c.found);
        EXPECT_EQ(postattempts::find(a.id).has_value(), c.found == postattempts::Found::unknown);
        // Every page of the second was read, and only the rows of its amount in full.
        EXPECT_EQ(stub.requests(QStringLiteral("OrderOffline/appList")).size(), c.pages.size());
        EXPECT_LE(stub.requests(QStringLiteral("OrderOffline/info")).size(), 1u);
        postattempts::forgetAll();
    }
}

// A sale's second as the back office writes it back, in its list and its record: whichever
// way it is written, the look-up at the till's own second finds it.
TEST_F(PostAttemptsTest, ASalesSecondIsReadAsATimeHoweverItIsWritten)
{
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    const std::string macNo = requestparams::macNo();
    const auto sold = [&](const QString& time) {
        return Json{{"macNo", macNo},     {"createTime", time.toStdString()},
                    {"orderType", 1},     {"totalPrice", 12.5},
                    {"paidAmount", 12.5}, {"payWay", 1}};
    };
    const auto local = [](int minute) { return QDateTime(QDate(2031, 3, 1), QTime(11, minute, 0)); };
    const struct {
        const char* name;
        QString written; // as the back office keeps it
        QDateTime asked; // the attempt's second
        postattempts::Found found;
    } cases[] = {
        {"as sent", "2031-03-01 11:00:00", local(0), postattempts::Found::booked},
        {".0", "2031-03-01 11:01:00.0", local(1), postattempts::Found::booked},
        {"a T", "2031-03-01T11:02:00", local(2), postattempts::Found::booked},
        {"UTC", local(3).toUTC().toString(Qt::ISODate), local(3), postattempts::Found::booked},
        {"an offset", local(4).toOffsetFromUtc(-5 * 3600).toString(Qt::ISODateWithMs), local(4),
         postattempts::Found::booked},
        {"a T, a second earlier", "2031-03-01T11:04:59", local(5), postattempts::Found::notBooked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(demo->answer("POST", "OrderOffline/save", {}, sold(c.written), token).body["code"], 0);
        postattempts::Attempt a;
        a.body = sold(AttemptTime::text(c.asked));
        a.id = postattempts::idOf(a.kind, AttemptTime::text(c.asked));
        postattempts::hold(a);
        EXPECT_EQ(QCoro::waitFor(postattempts::lookUp(a)).found, c.found);
    }
}

// A return of an online order is booked on that order, not in the till's history: it is looked
// up on the order's own record, which lists its returns.
TEST_F(PostAttemptsTest, AnOnlineOrdersReturnIsLookedUpOnThatOrder)
{
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    // The till works in shop 101, as after its choice of shop.
    demo->answer("PUT", QStringLiteral("updateShopId"), {{QStringLiteral("shopId"), QStringLiteral("101")}}, nullptr,
                 token);
    const DemoBackOffice::Query completed{{QStringLiteral("shopId"), QStringLiteral("101")},
                                          {QStringLiteral("statusList"), QStringLiteral("5")},
                                          {QStringLiteral("size"), QStringLiteral("50")}};
    const Json rows = demo->answer("GET", QStringLiteral("OrderOffline/smallList"), completed, nullptr, token)
                          .body["data"]["content"];
    ASSERT_FALSE(rows.empty());
    const std::string orderNo = rows[0]["orderNo"].get<std::string>();
    const DemoBackOffice::Query byNo{{QStringLiteral("shopId"), QStringLiteral("101")},
                                     {QStringLiteral("orderNo"), QString::fromStdString(orderNo)}};
    const Json record
        = demo->answer("GET", QStringLiteral("OrderOffline/getOrderInfo"), byNo, nullptr, token).body["data"];
    const std::optional<TakeOutOrderDetailModel> order = fromJson<TakeOutOrderDetailModel>(record);
    ASSERT_TRUE(order);
    // Refunded whole by this till; its answer was lost.
    TakeOutOrderRefundState state;
    state.initState(*order, false);
    state.selectAll(true);
    RefundSettleMakeOrderParam refund = TakeOutOrderRefundService::createParams(
        state.orderDetailBean, state.computeTotalAmount(), state.getSelectedRefundGoodsList());
    refund.createTime = QStringLiteral("2031-03-01 10:00:00");
    const Json sent = toJson(refund);
    ASSERT_EQ(demo->answer("POST", QStringLiteral("OrderOffline/refund"), {}, sent, token).body["code"], 0);

    const struct {
        const char* time;
        postattempts::Found found;
    } cases[] = {{"2031-03-01 10:00:00", postattempts::Found::booked},
                 {"2031-03-01 10:00:01", postattempts::Found::notBooked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        postattempts::Attempt a;
        a.kind = postattempts::Kind::refund;
        a.path = QStringLiteral("OrderOffline/refund");
        a.body = sent;
        a.body["createTime"] = c.time;
        a.extra = Json{{"onlineOrderNo", orderNo}};
        a.id = postattempts::idOf(a.kind, QString::fromLatin1(c.time));
        postattempts::hold(a);
        const postattempts::LookUp found = QCoro::waitFor(postattempts::lookUp(a));
        EXPECT_EQ(found.found, c.found);
        if (c.found == postattempts::Found::booked) {
            EXPECT_EQ(found.order.value("originalOrderNo", Json()), orderNo);
        }
    }
    // The till's order history, which lists no online return, was never asked.
    EXPECT_TRUE(stub.requests(QStringLiteral("OrderOffline/appList")).isEmpty());
}

// A createTime names one post of this till: never one given before, though the clock is set
// back or the till restarts.
TEST_F(PostAttemptsTest, ACreateTimeIsNeverGivenTwice)
{
    qint64 now = QDateTime(QDate(2031, 3, 1), QTime(10, 0, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    QStringList given{postattempts::newTime(), postattempts::newTime()};
    now -= 2 * 60000; // the clock set back two minutes
    given << postattempts::newTime();
    // A restart: the preferences read again.
    SpUtil::resetForTests();
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    ASSERT_TRUE(SpUtil::init());
    given << postattempts::newTime();
    now += 10 * 60000; // the clock past them all again
    given << postattempts::newTime();
    Clock::set({});
    EXPECT_EQ(given,
              (QStringList{"2031-03-01 10:00:00", "2031-03-01 10:00:01", "2031-03-01 10:00:02", "2031-03-01 10:00:03",
                           "2031-03-01 10:08:00"}));
}

// A clock a year ahead, then set right: the till follows it again, yet never gives a second it
// gave before or one of an attempt still held, so no look-up takes one post for another.
TEST_F(PostAttemptsTest, AClockSetRightIsFollowedAndNoSecondIsGivenTwice)
{
    QDateTime clock;
    Clock::set([&clock] { return clock.toMSecsSinceEpoch(); });
    const auto at = [](int year, QTime time) { return QDateTime(QDate(year, 3, 1), time); };
    const auto restart = [this] {
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        return SpUtil::init();
    };
    const auto holdAt = [](const QString& time) {
        postattempts::Attempt held;
        held.body = Json{{"createTime", time.toStdString()}};
        held.id = postattempts::idOf(held.kind, time);
        postattempts::hold(held);
    };
    QStringList given;
    // A year ahead: one post held, its answer lost, and one within the same second.
    clock = at(2032, QTime(11, 0, 0));
    given << postattempts::newTime();
    holdAt(given.back());
    given << postattempts::newTime();
    // Put back by the bound: taken for a small correction, still after the last.
    clock = at(2032, QTime(11, 0, 1)).addSecs(-AttemptTime::kSetRightSeconds);
    given << postattempts::newTime();
    // A second further behind than that: followed.
    clock = at(2032, QTime(11, 0, 2)).addSecs(-AttemptTime::kSetRightSeconds - 1);
    given << postattempts::newTime();
    // Set right: the clock again, twice in one second, and across a restart.
    clock = at(2031, QTime(11, 0, 0));
    given << postattempts::newTime() << postattempts::newTime();
    ASSERT_TRUE(restart());
    given << postattempts::newTime();
    // An attempt held by an older till at a second of its own.
    holdAt(QStringLiteral("2031-03-01 12:00:00"));
    clock = at(2031, QTime(12, 0, 0));
    given << postattempts::newTime();
    // A year on: the seconds given ahead and the one held are not given again.
    clock = at(2032, QTime(11, 0, 0));
    given << postattempts::newTime();
    Clock::set({});
    EXPECT_EQ(given,
              (QStringList{"2032-03-01 11:00:00", "2032-03-01 11:00:01", "2032-03-01 11:00:02", "2032-03-01 10:55:01",
                           "2031-03-01 11:00:00", "2031-03-01 11:00:01", "2031-03-01 11:00:02", "2031-03-01 12:00:01",
                           "2032-03-01 11:00:03"}));
}

// The seconds an older till kept in its preferences are still never given again: they move
// out of the preferences at the next post. A till started on a copy of the folder reads every
// second given back from the disk.
TEST_F(PostAttemptsTest, TheSecondsGivenOutliveTheProcessAndAnOlderTillsAreKept)
{
    QDateTime clock(QDate(2031, 3, 1), QTime(11, 0, 0));
    Clock::set([&clock] { return clock.toMSecsSinceEpoch(); });
    SpUtil::putString(PrefKeys::givenAttemptTimes, QStringLiteral("20310301110000 20310301110001 20320301110000"));
    SpUtil::putString(PrefKeys::lastAttemptTime, QStringLiteral("2031-03-01 11:00:01"));
    QStringList given;
    given << postattempts::newTime();
    EXPECT_FALSE(SpUtil::get(PrefKeys::givenAttemptTimes).isValid());
    EXPECT_FALSE(SpUtil::get(PrefKeys::lastAttemptTime).isValid());

    QTemporaryDir copy;
    for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), copy.filePath(file.fileName())));
    SpUtil::resetForTests();
    SpUtil::setFilePathOverride(copy.filePath("prefs.ini"));
    ASSERT_TRUE(SpUtil::init());
    given << postattempts::newTime();
    clock = QDateTime(QDate(2032, 3, 1), QTime(11, 0, 0));
    given << postattempts::newTime();
    Clock::set({});
    SpUtil::resetForTests();
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    ASSERT_TRUE(SpUtil::init());
    EXPECT_EQ(given, (QStringList{"2031-03-01 11:00:02", "2031-03-01 11:00:03", "2032-03-01 11:00:01"}));
}

// A last line cut short (a full disk) is ended before the next second is written: that second
// outlives a restart and is never given again; the cut line names none.
TEST_F(PostAttemptsTest, ALineCutShortDoesNotSwallowTheNextSecond)
{
    QDateTime clock(QDate(2031, 3, 1), QTime(10, 0, 0));
    Clock::set([&clock] { return clock.toMSecsSinceEpoch(); });
    QStringList given;
    given << postattempts::newTime();
    const QString path = QFileInfo(SpUtil::filePath()).dir().filePath(QStringLiteral("given-seconds"));
    for (const QByteArray& cut : {QByteArrayLiteral("2031030110"), QByteArrayLiteral("203103011000")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_EQ(file.write(cut), cut.size());
        file.close();
        given << postattempts::newTime();
    }
    // A restart with the clock where it was.
    SpUtil::resetForTests();
    SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
    ASSERT_TRUE(SpUtil::init());
    given << postattempts::newTime();
    Clock::set({});
    EXPECT_EQ(
        given,
        (QStringList{"2031-03-01 10:00:00", "2031-03-01 10:00:01", "2031-03-01 10:00:02", "2031-03-01 10:00:03"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArrayLiteral("20310301100000\n2031030110\n20310301100001\n203103011000\n"
                                "20310301100002\n20310301100003\n"));
}

} // namespace
