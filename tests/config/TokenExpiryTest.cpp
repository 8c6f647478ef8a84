/*
 * Drives the forced sign-off that follows an invalid token, against stubbed server answers. An
 * UnauthorizedEvent reaches the handler through the fixture's subscription; the handler sends a
 * sign-off and a logout request, resets the stored session and runs the logged-out callback. The
 * tests check that this happens once per handler, whatever the server answers, and that parked
 * orders survive it.
 */
#include "ConfigFixture.h"

#include "routes/common/TokenExpiredHandler.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"

namespace {

class TokenExpiryTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        // The cashier parked two orders on purpose: a real store file holds them.
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        for (const char* name : {"Tea", "Cake"}) {
            HangOrderCart cart;
            GoodsBean line;
            line.id = 1;
            line.name = QString::fromLatin1(name);
            line.number = 1.0;
            line.sellPrice = 2.5;
            line.addMaterialId = QString::fromLatin1(name);
            cart.lines.push_back(line);
            ASSERT_TRUE(HangOrderService().hangOrder(cart));
        }
        SpUtil::putBool("pettyCashSubmitStatus", true);
        handler = std::make_unique<TokenExpiredHandler>(CommonLoadingProxy([this] { ++shown; }, [this] { ++hidden; }),
                                                        [this] { ++loggedOut; });
        // The lambda looks up handler when an event arrives, so events reach the current one even
        // after a test has replaced it.
        subscription
            = EventManager::instance().on<UnauthorizedEvent>([this](const UnauthorizedEvent&) { handler->logout(); });
    }
    void TearDown() override
    {
        // Cancelled first, because the subscription calls into this fixture; the store is closed
        // before the base teardown.
        subscription.cancel();
        DataBaseManager::getInstance().closeStore();
        ConfigTest::TearDown();
    }

    // Runs the sequence and checks that the terminal ends logged out in every case.
    void expectLoggedOut()
    {
        // The callback count tells that the sequence has finished, so the stored values are read
        // only after it. The hold that follows catches a second run that comes late.
        ASSERT_TRUE(testutil::waitUntil([this] { return loggedOut > 0; }, 10000));
        EXPECT_TRUE(testutil::holdsFor([this] { return loggedOut == 1; }, 50)) << loggedOut;
        // With true as the fallback, a missing value fails the check; false has to be stored.
        EXPECT_EQ(SpUtil::getBool("pettyCashSubmitStatus", true), false);
        EXPECT_FALSE(SpUtil::getInt("userId"));
        EXPECT_FALSE(SpUtil::getString("accessToken").value_or("").size());
        EXPECT_EQ(SpUtil::getBool("isLogin", true), false);
        // Nobody chose to leave: the parked orders wait for the next login.
        EXPECT_EQ(HangOrderService().queryOrdersByUserId(kUserId, kShopId).size(), 2u);
        // These are totals over all runs of the test so far. An extra hide is accepted, but a show
        // without its hide is not.
        EXPECT_GE(hidden, shown);
    }

    std::unique_ptr<TokenExpiredHandler> handler;
    EventSubscription subscription;
    int shown = 0;
    int hidden = 0;
    int loggedOut = 0;
};

TEST_F(TokenExpiryTest, TwoEventsGiveOneSignOff)
{
    ok("PUT", "EsHandover/updateBySignOutTime", nullptr);
    ok("POST", "logout", nullptr);
    EventManager::instance().post(UnauthorizedEvent{});
    // This arrives before the test has waited for the first sequence, and it must not lead to a
    // second pair of requests.
    EventManager::instance().post(UnauthorizedEvent{});
    expectLoggedOut();
    const auto signOff = stub.requests("EsHandover/updateBySignOutTime");
    ASSERT_EQ(signOff.size(), 1);
    EXPECT_EQ(signOff.first().query.queryItemValue("shopId"), "7");
    EXPECT_EQ(signOff.first().query.queryItemValue("userId"), "5");
    EXPECT_EQ(signOff.first().query.queryItemValue("macNo"), QString::fromLatin1(QByteArray("dev-1").toBase64()));
    EXPECT_EQ(count("logout"), 1);

    handler->logout(); // later calls change nothing
    EXPECT_TRUE(testutil::holdsFor([&] { return count("EsHandover/updateBySignOutTime") == 1; }, 50));
}

TEST_F(TokenExpiryTest, FailedAnswersStillEndLoggedOut)
{
    struct Case {
        int signOffCode;
        int logoutCode;
    };
    // -1 posts another token-invalid event, which the done flag ignores.
    const Case cases[] = {{500, 0}, {401, 500}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signOffCode);
        // A finished run leaves the session cleared, and a handler runs its sequence only once.
        // Each case therefore needs empty request counts, a newly stored session and a new
        // handler.
        stub.clear();
        SpUtil::putInt("userId", kUserId);
        SpUtil::putString("accessToken", QStringLiteral("tok"));
        SpUtil::putBool("isLogin", true);
        SpUtil::putBool("pettyCashSubmitStatus", true);
        loggedOut = 0;
        handler = std::make_unique<TokenExpiredHandler>(CommonLoadingProxy([this] { ++shown; }, [this] { ++hidden; }),
                                                        [this] { ++loggedOut; });
        fail("PUT", "EsHandover/updateBySignOutTime", c.signOffCode);
        if (c.logoutCode == 0)
            ok("POST", "logout", nullptr);
        else
            fail("POST", "logout", c.logoutCode);
        handler->logout();
        expectLoggedOut();
        EXPECT_EQ(count("EsHandover/updateBySignOutTime"), 1);
        // A refused sign-off does not stop the logout request, and neither is repeated: {500, 0}
        // gives one of each.
        EXPECT_EQ(count("logout"), 1);
    }
}

} // namespace
