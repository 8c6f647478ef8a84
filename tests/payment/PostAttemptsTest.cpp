// The till's held posts: one rule sorts every answer, and an attempt belongs to the till and
// its shop, outliving a restart and a change of cashier.
#include "common/RequestParams.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/RequestOutcome.h"
#include "support/DemoOnStub.h"
#include "support/LoggedInFixture.h"

#include <QCoroTask>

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

} // namespace
