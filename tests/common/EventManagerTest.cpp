/*
 * Drives the event bus from outside. Listeners subscribe with on<T>(), post() queues an event, and
 * a later turn of the event loop runs the listeners, so a case that posts must turn the loop
 * before it looks at its counters. The handle returned by on() carries the subscription:
 * cancelling or destroying it ends delivery. The last case uses the shared instance(), the others
 * a bus of their own.
 */
#include "eventbus/EventManager.h"

#include "support/TestUtil.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(EventManagerTest, DeliveredLaterInPostingAndSubscriptionOrder)
{
    EventManager bus;
    QStringList seen;
    // The handle must be kept in a variable, because destroying it ends the subscription.
    auto a = bus.on<UnauthorizedEvent>([&](const UnauthorizedEvent&) { seen << "a:unauth"; });
    auto b = bus.on<UnauthorizedEvent>([&](const UnauthorizedEvent&) { seen << "b:unauth"; });
    auto c = bus.on<RetailModeRefreshGoodsListEvent>([&](const RetailModeRefreshGoodsListEvent& e) {
        seen << (e.categoryId ? QString("a:goods %1").arg(*e.categoryId) : QString("a:goods none"));
    });

    bus.post(RetailModeRefreshGoodsListEvent{7});
    bus.post(UnauthorizedEvent{});
    bus.post(RetailModeRefreshGoodsListEvent{});
    EXPECT_TRUE(seen.isEmpty()) << "a listener must never run inside post()";

    // Three posts give four entries, because UnauthorizedEvent has two listeners.
    ASSERT_TRUE(testutil::waitUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (QStringList{"a:goods 7", "a:unauth", "b:unauth", "a:goods none"}));
}

TEST(EventManagerTest, NoHistoryAndCancelledListenersHearNothing)
{
    EventManager bus;
    int early = 0, late = 0, dropped = 0, cancelled = 0;
    bus.post(ClosePageEvent{}); // nobody listens: lost
    auto e = bus.on<ClosePageEvent>([&](const ClosePageEvent&) { ++early; });
    {
        // The handle dies at the closing brace, so this listener is already gone when the event is
        // posted.
        auto d = bus.on<ClosePageEvent>([&](const ClosePageEvent&) { ++dropped; });
    }
    auto c = bus.on<ClosePageEvent>([&](const ClosePageEvent&) { ++cancelled; });
    bus.post(ClosePageEvent{});
    // Subscribed after the post: must not receive it.
    auto l = bus.on<ClosePageEvent>([&](const ClosePageEvent&) { ++late; });
    // Cancelled after the post but before the loop runs: an event already queued must still skip
    // this listener.
    c.cancel();
    EXPECT_FALSE(c.isActive());
    ASSERT_TRUE(testutil::waitUntil([&] { return early == 1; }));
    testutil::spin(); // one post reaches every listener in the same turn
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(cancelled, 0);
    // Four listeners subscribed; only e and l still hold active handles.
    EXPECT_EQ(bus.listenerCount<ClosePageEvent>(), 2);
}

TEST(EventManagerTest, FailingListenerDoesNotStopOthersAndBusesAreSeparate)
{
    EventManager bus, other;
    int after = 0, otherCount = 0;
    // Subscribed first, so its exception is thrown before the good listener gets its turn.
    auto bad = bus.on<MemberRechargeSuccessEvent>(
        [](const MemberRechargeSuccessEvent&) { throw std::runtime_error("boom"); });
    auto good = bus.on<MemberRechargeSuccessEvent>([&](const MemberRechargeSuccessEvent&) { ++after; });
    auto o = other.on<MemberRechargeSuccessEvent>([&](const MemberRechargeSuccessEvent&) { ++otherCount; });
    bus.post(MemberRechargeSuccessEvent{});
    ASSERT_TRUE(testutil::waitUntil([&] { return after == 1; }));
    EXPECT_TRUE(testutil::holdsFor([&] { return otherCount == 0; }, 10));
}

TEST(EventManagerTest, ListenerMayCancelAnotherDuringDelivery)
{
    EventManager bus;
    int first = 0, second = 0;
    // Declared ahead of s1 so that the first listener can capture it; it is filled in below,
    // before the post.
    EventSubscription s2;
    auto s1 = bus.on<CloseMemberDialogEvent>([&](const CloseMemberDialogEvent&) {
        ++first;
        s2.cancel();
    });
    s2 = bus.on<CloseMemberDialogEvent>([&](const CloseMemberDialogEvent&) { ++second; });
    bus.post(CloseMemberDialogEvent{});
    ASSERT_TRUE(testutil::waitUntil([&] { return first == 1; }));
    testutil::spin();
    EXPECT_EQ(second, 0);
}

TEST(EventManagerTest, SubscriptionOutlivingTheBusIsHarmless)
{
    EventSubscription keep;
    {
        EventManager bus;
        keep = bus.on<UserInfoChangedEvent>([](const UserInfoChangedEvent&) {});
        EXPECT_TRUE(keep.isActive());
    }
    EXPECT_FALSE(keep.isActive());
    keep.cancel();
}

TEST(EventManagerTest, MessagesTravelUnchanged)
{
    auto& bus = EventManager::instance();
    // Starts as null, which the wait below reads as "not delivered yet".
    nlohmann::ordered_json got;
    auto s = bus.on<ShopCartOrderChangedEvent>([&](const ShopCartOrderChangedEvent& e) { got = e.message; });
    const auto msg = nlohmann::ordered_json::parse(R"({"totalAmount":12.50,"commodities":[]})");
    bus.post(ShopCartOrderChangedEvent{msg});
    ASSERT_TRUE(testutil::waitUntil([&] { return !got.is_null(); }));
    // Comparing the dumps also compares key order, which ordered_json keeps; 12.50 prints as 12.5
    // on both sides.
    EXPECT_EQ(got.dump(), msg.dump());
}

} // namespace
