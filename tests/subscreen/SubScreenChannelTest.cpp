/*
 * Checks which host calls the display's channel accepts and which bus events they become.
 * handleHostCall() gives its result at once, but the events are posted, so a test must call
 * deliverPosted() before it reads its counters. The channel is one object for the whole process,
 * so tests reset it around their use, and "dispatchMessage" is handled only after init(). The
 * placement test stands apart and checks plain functions of the screen count.
 */
#include "eventbus/EventManager.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/common/SubScreenPlacement.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Acceptance and events are separate expectations: code 905 is accepted (ok is true) yet posts
// nothing.
struct ChannelCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // characters that GoogleTest allows there.
    const char* name;
    Json argument; // what the host passes to "dispatchMessage"
    bool ok;
    int carts, settles, shops;
};

class SubScreenChannelTest : public ::testing::TestWithParam<ChannelCase> {
protected:
    void SetUp() override
    {
        // Reset before init() drops whatever an earlier test in the same process left in the
        // shared channel.
        NativeMethodChannelFroSubScreen::getInstance().reset();
        NativeMethodChannelFroSubScreen::getInstance().init();
    }
    void TearDown() override { NativeMethodChannelFroSubScreen::getInstance().reset(); }
};

TEST_P(SubScreenChannelTest, DispatchMessagePostsOnlyWellFormedEnvelopes)
{
    const ChannelCase& c = GetParam();
    int carts = 0, settles = 0, shops = 0;
    EventManager& bus = EventManager::instance();
    auto a = bus.on<ShopCartOrderChangedEvent>([&](const ShopCartOrderChangedEvent&) { ++carts; });
    auto b = bus.on<SettleInfoChangedEvent>([&](const SettleInfoChangedEvent&) { ++settles; });
    auto d = bus.on<ShopIdChangedEvent>([&](const ShopIdChangedEvent&) { ++shops; });
    const auto result
        = NativeMethodChannelFroSubScreen::getInstance().handleHostCall(QStringLiteral("dispatchMessage"), c.argument);
    ASSERT_TRUE(testutil::deliverPosted());
    EXPECT_EQ(result.ok, c.ok) << result.error.toStdString();
    // An error text has to come with a refusal and must be absent otherwise.
    EXPECT_EQ(result.error.isEmpty(), c.ok);
    EXPECT_EQ(carts, c.carts);
    EXPECT_EQ(settles, c.settles);
    EXPECT_EQ(shops, c.shops);
}

// The argument is JSON text inside a JSON string, so "notText", which passes the object itself, is
// refused. A missing code is accepted and ignored, but a code of the wrong kind, "901" as text, is
// an error.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, SubScreenChannelTest,
    ::testing::Values(ChannelCase{"cart", Json(R"({"code":901,"message":{"totalAmount":3}})"), true, 1, 0, 0},
                      ChannelCase{"settle", Json(R"({"code":902,"message":{"payType":1}})"), true, 0, 1, 0},
                      ChannelCase{"shopWithMessage", Json(R"({"code":903,"message":{"x":1}})"), true, 0, 0, 1},
                      ChannelCase{"cartWithNull", Json(R"({"code":901,"message":null})"), true, 0, 0, 0},
                      ChannelCase{"settleWithout", Json(R"({"code":902})"), true, 0, 0, 0},
                      ChannelCase{"unknownCode", Json(R"({"code":905,"message":{}})"), true, 0, 0, 0},
                      ChannelCase{"noCode", Json(R"({"message":{}})"), true, 0, 0, 0},
                      ChannelCase{"codeAsText", Json(R"({"code":"901","message":{}})"), false, 0, 0, 0},
                      ChannelCase{"wrongFieldKind", Json(R"({"code":901,"message":{"commodities":"x"}})"), false, 0, 0,
                                  0},
                      ChannelCase{"notText", Json{{"code", 901}}, false, 0, 0, 0},
                      ChannelCase{"notJson", Json("{code"), false, 0, 0, 0},
                      ChannelCase{"notObject", Json("[901]"), false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ChannelCase>& p) { return std::string(p.param.name); });

TEST(SubScreenChannel, CallsBeforeInitFindNoHandlerAndOtherMethodsAnswerNull)
{
    NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
    channel.reset();
    int shops = 0;
    auto s = EventManager::instance().on<ShopIdChangedEvent>([&](const ShopIdChangedEvent&) { ++shops; });
    EXPECT_FALSE(channel.handleHostCall(QStringLiteral("dispatchMessage"), Json(R"({"code":903})")).ok);
    channel.init();
    // An unknown method counts as handled, in contrast to the call before init(), which finds no
    // handler at all.
    EXPECT_TRUE(channel.handleHostCall(QStringLiteral("somethingElse"), Json(1)).ok);
    ASSERT_TRUE(testutil::deliverPosted());
    // Read after init() and a delivery, so it also shows that the early 903 was dropped and not
    // kept for the handler.
    EXPECT_EQ(shops, 0);
    channel.reset();
}

// The first argument is the number of screens. The second of wanted() asks for the display even
// with one screen; the second of of() is the index of the primary.
TEST(SubScreenChannel, PlacementFollowsTheScreenList)
{
    EXPECT_FALSE(SubScreenPlacement::wanted(1, false));
    EXPECT_TRUE(SubScreenPlacement::wanted(1, true));
    EXPECT_TRUE(SubScreenPlacement::wanted(2, false));
    // One screen: a plain window.
    EXPECT_FALSE(SubScreenPlacement::of(1, 0).fullScreen);
    // Two: full screen on the one that is not primary, whichever is.
    EXPECT_TRUE(SubScreenPlacement::of(2, 0).fullScreen);
    EXPECT_EQ(SubScreenPlacement::of(2, 0).screenIndex, 1);
    // With three screens and the primary at 1, both 0 and 2 would do; the lowest one is taken.
    EXPECT_EQ(SubScreenPlacement::of(3, 1).screenIndex, 0);
}

} // namespace
