/*
 * Checks the state that the native host's pushes write to: how it starts from the stored switch
 * flag, how it is registered as the current one, and how pushes change it. The pushes are made by
 * calling handleMethodCall directly, so no host or socket is needed. The channel and the current
 * pointer are shared between tests, so the fixture resets the pointer after each one.
 */
#include "ConfigFixture.h"

#include "routes/common/NativeMethodChannel.h"
#include "routes/common/NativeStateController.h"

#include <QSignalSpy>

namespace {

class NativeStateTest : public ConfigTest {
protected:
    void TearDown() override
    {
        // The registered state can be a local of the test body, already destroyed here, so the
        // pointer must not outlive the test.
        NativeStateController::setCurrent(nullptr);
        ConfigTest::TearDown();
    }
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
};

TEST_F(NativeStateTest, SwitchFlagStartsFromThePreference)
{
    struct Case {
        const char* name;
        std::optional<bool> stored;
        bool expected;
    };
    const Case cases[] = {{"absent", std::nullopt, true}, {"stored off", false, false}, {"stored on", true, true}};
    for (const Case& c : cases) {
        // Stored before onInit(), which has to pick it up; with nothing stored the flag counts as
        // on.
        SpUtil::putBool("AI_SWITCH_FLAG", c.stored);
        NativeStateController state;
        state.onInit();
        EXPECT_EQ(state.aiSwitchFlag(), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(state.weight(), 0.0);
        EXPECT_FALSE(state.aiRecognitionOn());
        EXPECT_FALSE(state.retailAiPageActive());
        EXPECT_FALSE(state.stockAiPageActive());
        EXPECT_FALSE(state.retailAiPageEntered);
        EXPECT_FALSE(state.stockAiPageEntered);
    }
}

TEST_F(NativeStateTest, RegisteredBeforeTheStoreOpensStillReadsTheStoredFlag)
{
    SpUtil::putBool("AI_SWITCH_FLAG", false);
    // The false written above must survive this reset. An absent flag would read as true, so the
    // false expected below can come only from the store.
    SpUtil::resetForTests(); // as at start-up: the splash has not opened the store yet
    NativeStateController* state = NativeStateController::registerPermanent();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(NativeStateController::current(), state);
    EXPECT_FALSE(state->aiSwitchFlag());
    // A second registration (the splash shown again) keeps the same instance.
    EXPECT_EQ(NativeStateController::registerPermanent(), state);
}

TEST_F(NativeStateTest, HostPushesChangeTheRegisteredState)
{
    NativeStateController state;
    state.onInit();
    NativeStateController::setCurrent(&state);
    QSignalSpy weights(&state, &NativeStateController::weightChanged);
    QSignalSpy switches(&state, &NativeStateController::aiSwitchFlagChanged);
    QSignalSpy recognition(&state, &NativeStateController::aiRecognitionOnChanged);

    EXPECT_TRUE(channel.handleMethodCall("onWeightInfoChanged", QString("2.375")).ok);
    EXPECT_DOUBLE_EQ(state.weight(), 2.375);
    EXPECT_TRUE(channel.handleMethodCall("onWeightInfoChanged", 0.5).ok);
    EXPECT_DOUBLE_EQ(state.weight(), 0.5);
    // Qt's own number parsing accepts nan and -inf, so parsing alone would not refuse them; a
    // refused push leaves the weight at 0.5 and emits nothing.
    for (const char* text : {"n/a", "nan", "-inf"})
        EXPECT_FALSE(channel.handleMethodCall("onWeightInfoChanged", QString::fromLatin1(text)).ok) << text;
    EXPECT_DOUBLE_EQ(state.weight(), 0.5);
    EXPECT_EQ(weights.count(), 2);

    EXPECT_TRUE(channel.handleMethodCall("AiSwitchFlag", QString("false")).ok);
    EXPECT_FALSE(state.aiSwitchFlag());
    // The default passed is true, so false proves that the push was also stored.
    EXPECT_EQ(SpUtil::getBool("AI_SWITCH_FLAG", true), false);
    EXPECT_TRUE(channel.handleMethodCall("AiSwitchFlag", QString("true")).ok);
    EXPECT_TRUE(state.aiSwitchFlag());
    EXPECT_EQ(switches.count(), 2);

    for (const char* method : {"sdkPluginNotInstall", "pluginMustUpgrade"}) {
        state.setAiRecognitionOn(true); // the recognition switch's doing
        EXPECT_TRUE(channel.handleMethodCall(method, {}).ok);
        EXPECT_FALSE(state.aiRecognitionOn()) << method;
    }
    // Two methods, each with one change to on and one back to off.
    EXPECT_EQ(recognition.count(), 4);
}

} // namespace
