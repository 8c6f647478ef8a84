/*
 * Tests spoken announcements, the method channel between host and app, and the push listener list.
 * The speech tests swap in an engine that writes each text to a list, speak through the handler or
 * the channel, and then look at that list. The channel tests push calls in with handleMethodCall
 * and read back the stored flag, the weight or the callbacks; for the other direction they install
 * a host function that records its calls. The managers are singletons that outlive a test, so the
 * fixtures detach engine, host and callbacks before the base teardown.
 */
#include "ConfigFixture.h"

#include "routes/common/NativeMethodChannel.h"
#include "routes/common/PushMessageManager.h"
#include "routes/common/speech/SpeechTTSHandler.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "support/RecordingSpeechEngine.h"

namespace {

using RecordingEngine = RecordingSpeechEngine;

class SpeechTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        // The factory goes in before initTts, so that the manager works with an engine that
        // records into spoken.
        SpeechTtsManager::_getInstance().setEngineFactory(
            [this] { return std::make_unique<RecordingEngine>(&spoken); });
        QCoro::waitFor(SpeechTtsManager::_getInstance().initTts());
    }
    void TearDown() override
    {
        // The engine holds a pointer to spoken and the factory captures this, so both have to go
        // before the fixture is destroyed.
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
        NativeMethodChannel::getInstance().setHost({});
        ConfigTest::TearDown();
    }
    QStringList spoken;
};

TEST_F(SpeechTest, FollowsTheVoiceSwitch)
{
    struct Case {
        std::optional<bool> voiceSwitch;
        QString text;
        bool spoken;
    };
    const Case cases[] = {
        {std::nullopt, "Received 12.50", true}, // absent means on
        {true, "Received 3.00", true},
        {false, "Received 4.00", false},
        {true, "", false},
    };
    for (const Case& c : cases) {
        spoken.clear();
        SpUtil::putBool("speechBroadcastSwitch", c.voiceSwitch);
        SpeechTTSHandler::speech(c.text);
        if (c.spoken) {
            EXPECT_TRUE(testutil::waitUntil([&] { return spoken == QStringList{c.text}; })) << c.text.toStdString();
        } else {
            // Silence cannot be waited for, so the list has to stay empty for a short while.
            // Clearing it at the top of the loop keeps an earlier row's text from counting here.
            EXPECT_TRUE(testutil::holdsFor([&] { return spoken.isEmpty(); }, 10)) << c.text.toStdString();
        }
    }
}

TEST_F(SpeechTest, HostAnnouncementsSkipTheSwitch)
{
    SpUtil::putBool("speechBroadcastSwitch", false);
    // The call is awaited to its end, so the list can be compared at once without polling.
    QCoro::waitFor(NativeMethodChannel::getInstance().startTextToSpeech("Apple"));
    EXPECT_EQ(spoken, QStringList({"Apple"}));
}

TEST_F(SpeechTest, WithoutAnEngineSpeakingIsSilent)
{
    // The factory from SetUp is still in place, so this also shows that speech() does not bring in
    // a new engine by itself.
    SpeechTtsManager::_getInstance().reset();
    SpeechTTSHandler::speech("Nobody hears this");
    EXPECT_TRUE(testutil::holdsFor([&] { return spoken.isEmpty(); }, 10));
}

class ChannelTest : public ConfigTest {
protected:
    void TearDown() override
    {
        // The tests' callbacks capture locals by reference. If they stayed in the shared channel,
        // a later call would write to variables that no longer exist.
        NativeMethodChannel::getInstance().seOnWeightInfoChangedCallback({});
        NativeMethodChannel::getInstance().setOnAiRecognitionCallback({});
        NativeMethodChannel::getInstance().setHost({});
        ConfigTest::TearDown();
    }
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
};

TEST_F(ChannelTest, AiSwitchFlagIsOnOnlyForLowerCaseTrue)
{
    struct Case {
        QVariant argument;
        bool ok;
        bool on;
    };
    const Case cases[] = {
        {QString("true"), true, true},  {QString("false"), true, false}, {QString("1"), true, false},
        {QString("TRUE"), true, false}, {QString("True"), true, false},
    };
    for (const Case& c : cases) {
        const auto result = channel.handleMethodCall("AiSwitchFlag", c.argument);
        EXPECT_EQ(result.ok, c.ok);
        // The fallback is the opposite of the expected value, so a flag that was never stored
        // fails the check: for "true" the fallback is false, and only a stored true passes.
        EXPECT_EQ(SpUtil::getBool("AI_SWITCH_FLAG", !c.on), c.on) << c.argument.toString().toStdString();
        EXPECT_EQ(channel.aiSwitchFlag(), c.on);
    }
    // Not a text: the call fails back to the host and nothing is stored.
    SpUtil::putBool("AI_SWITCH_FLAG", false);
    EXPECT_FALSE(channel.handleMethodCall("AiSwitchFlag", QVariant(true)).ok);
    EXPECT_EQ(SpUtil::getBool("AI_SWITCH_FLAG", true), false);
}

TEST_F(ChannelTest, WeightPushesUpdateTheStateAndTheCallback)
{
    EXPECT_TRUE(channel.handleMethodCall("onWeightInfoChanged", QString("1.25")).ok);
    EXPECT_DOUBLE_EQ(channel.weight(), 1.25); // no callback set yet

    QList<QVariant> received;
    channel.seOnWeightInfoChangedCallback([&](const QVariant& v) { received << v; });
    // A number is accepted as well as a text such as "1.25", and the callback gets the argument as
    // it was sent.
    EXPECT_TRUE(channel.handleMethodCall("onWeightInfoChanged", 0.5).ok);
    EXPECT_DOUBLE_EQ(channel.weight(), 0.5);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first(), QVariant(0.5));

    // A text that is no number fails the call and changes nothing: the weight stays 0.5 and the
    // callback is not run again.
    EXPECT_FALSE(channel.handleMethodCall("onWeightInfoChanged", QString("heavy")).ok);
    EXPECT_DOUBLE_EQ(channel.weight(), 0.5);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(ChannelTest, OnlyTheLastRecognitionCallbackReceives)
{
    int first = 0;
    int second = 0;
    channel.setOnAiRecognitionCallback([&](const QVariant&) { ++first; });
    channel.setOnAiRecognitionCallback([&](const QVariant&) { ++second; });
    channel.handleMethodCall("onAiRecognitionResult", QString("[]"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ChannelTest, PluginStateAndIgnoredCalls)
{
    QList<bool> states;
    QObject::connect(&channel, &NativeMethodChannel::aiRecognitionOnChanged, [&](bool on) { states << on; });
    EXPECT_TRUE(channel.handleMethodCall("sdkPluginNotInstall", {}).ok);
    EXPECT_TRUE(channel.handleMethodCall("pluginMustUpgrade", {}).ok);
    // The signal comes once per call, even the second time, when the state is already false.
    EXPECT_EQ(states, QList<bool>({false, false}));
    EXPECT_FALSE(channel.aiRecognitionOn());
    for (const char* method : {"sendUmengDeviceToken", "sendUmengPushMessage", "somethingElse"})
        EXPECT_TRUE(channel.handleMethodCall(method, QString("x")).ok) << method;
}

TEST_F(ChannelTest, OutgoingCallsReachTheHostOrEndUnimplemented)
{
    // No host: the Windows host has no scale, so nothing comes back.
    EXPECT_EQ(QCoro::waitFor(channel.scaleTare()), std::nullopt);

    QStringList calls;
    channel.setHost([&](const QString& method, const QVariant& argument) {
        calls << method + ":" + argument.toString();
        return NativeMethodChannel::HostAnswer{true, QString("ok")};
    });
    EXPECT_EQ(QCoro::waitFor(channel.scaleClearZero()), QString("ok"));
    EXPECT_EQ(QCoro::waitFor(channel.initAiSdk()), QString("ok"));
    QCoro::waitFor(channel.syncGoodsAndLearn(
        Json{{"goodsCode", "6901"}, {"goodsName", "Apple"}, {"unitPrice", 3.5}, {"imageUrl", ""}}));
    // The argument leaves as compact JSON text with the keys in the order given; 3.5 stays a
    // number and the empty imageUrl is kept.
    EXPECT_EQ(calls.last(),
              R"(syncGoodsAndLearn:{"goodsCode":"6901","goodsName":"Apple","unitPrice":3.5,"imageUrl":""})");
    EXPECT_FALSE(QCoro::waitFor(channel.querySubScreenStatus("getSubScreenStatus")));
}

TEST(PushMessageManager, ListenersMayLeaveWhileCalled)
{
    auto& manager = PushMessageManager::getInstance();
    manager.removeAllListener();
    int calls = 0;
    PushMessageManager::ListenerHandle self;
    self = manager.addMessageListener([&](const PushMessageBean&) {
        ++calls;
        // The listener removes itself while dispatch is still running, and the other one must be
        // called all the same: two calls, one listener left. The handle is captured by reference
        // because it only gets its value once addMessageListener has returned.
        manager.unRegisterMessageListener(self);
    });
    auto other = manager.addMessageListener([&](const PushMessageBean&) { ++calls; });
    manager.dispatch({});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(manager.listenerCount(), 1);

    // Removing one that is not there, or emptying an empty list, changes nothing.
    manager.unRegisterMessageListener(std::make_shared<PushMessageManager::Listener>());
    EXPECT_EQ(manager.listenerCount(), 1);
    manager.removeAllListener();
    manager.removeAllListener();
    EXPECT_EQ(manager.listenerCount(), 0);

    DeviceUnbindPushService unbind;
    unbind.registerPushListener();
    EXPECT_EQ(manager.listenerCount(), 1);
    unbind.dispose();
    EXPECT_EQ(manager.listenerCount(), 0);
}

} // namespace
