// The display's end of the socket against a hand-made cashier: answers in order, the cashier's
// own calls answered at once, and the end when the cashier goes or falls silent.
#include "common/JsonLineChannel.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/service/SubScreenSocketClient.h"
#include "support/TestUtil.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

struct FakeCashier {
    QTemporaryDir dir;
    QLocalServer server;
    QLocalSocket* peer = nullptr;
    std::unique_ptr<JsonLineChannel> lines;
    std::vector<Json> received;

    FakeCashier()
    {
        EXPECT_TRUE(server.listen(dir.filePath(QStringLiteral("display"))));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            lines = std::make_unique<JsonLineChannel>(peer);
            lines->setOnObject([this](Json o) { received.push_back(std::move(o)); });
        });
    }
};

class SubScreenSocketClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
        channel.reset();
        channel.setTransport(client.transport());
        channel.init();
    }
    void TearDown() override { NativeMethodChannelFroSubScreen::getInstance().reset(); }

    FakeCashier cashier;
    SubScreenSocketClient client;
};

TEST_F(SubScreenSocketClientTest, AnswersComeInOrderAndTheCashiersCallsAreAnswered)
{
    QSignalSpy gone(&client, &SubScreenSocketClient::hostGone);
    // Calls made before the connection is up go out once it is.
    std::vector<QString> answers;
    auto ask = [&](const char* method) {
        client.call(QString::fromLatin1(method), nullptr, [&answers](std::optional<Json> result) {
            answers.push_back(result && result->is_string() ? QString::fromStdString(result->get<std::string>())
                                                            : QStringLiteral("<none>"));
        });
    };
    ask("getAccessToken");
    ask("getCurrentShopId");
    client.connectToHost(cashier.server.fullServerName());
    ASSERT_TRUE(testutil::waitUntil([&] { return cashier.received.size() == 2; }));
    EXPECT_EQ(cashier.received[0]["method"], "getAccessToken");
    EXPECT_EQ(cashier.received[1]["method"], "getCurrentShopId");
    cashier.lines->send(Json{{"method", "getAccessToken"}, {"result", "tok"}});
    cashier.lines->send(Json{{"method", "getCurrentShopId"}, {"result", nullptr}});
    // The cashier's own call: a cart of the wrong kind gets an error reply.
    cashier.lines->send(Json{{"method", "dispatchMessage"}, {"argument", R"({"code":"901"})"}});
    ASSERT_TRUE(testutil::waitUntil([&] { return cashier.received.size() >= 3; }));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "tok");
    EXPECT_EQ(answers[1], "<none>");
    EXPECT_EQ(cashier.received[2]["method"], "dispatchMessage");
    EXPECT_TRUE(cashier.received[2].contains("error"));
    // The display logs the refusal through the cashier too.
    ASSERT_TRUE(testutil::waitUntil([&] { return cashier.received.size() >= 4; }));
    EXPECT_EQ(cashier.received[3]["method"], "printLoggerMessage");
    EXPECT_TRUE(gone.isEmpty());

    // The cashier closes: the display ends normally.
    cashier.peer->abort();
    ASSERT_TRUE(testutil::waitUntil([&] { return gone.size() == 1; }));
    EXPECT_EQ(gone.first().first().toInt(), SubScreenSocketClient::kHostClosed);
}

TEST_F(SubScreenSocketClientTest, ACashierThatNeverAnswersEndsTheDisplayAfterFiveSeconds)
{
    QSignalSpy gone(&client, &SubScreenSocketClient::hostGone);
    client.connectToHost(cashier.server.fullServerName());
    ASSERT_TRUE(testutil::waitUntil([&] { return client.isConnected(); }));
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    client.call(QStringLiteral("subScreenUiDirection"), nullptr, [&](std::optional<Json>) { answered = true; });
    ASSERT_TRUE(testutil::waitUntil([&] { return gone.size() == 1; }, 8000));
    EXPECT_GE(clock.elapsed(), SubScreenSocketClient::kAnswerTimeoutMs - 100);
    EXPECT_EQ(gone.first().first().toInt(), SubScreenSocketClient::kHostSilent);
    EXPECT_TRUE(answered); // a waiting call ends without an answer
}

TEST_F(SubScreenSocketClientTest, ADisplayHeldUpPastTheWaitStillTakesItsAnswer)
{
    QSignalSpy gone(&client, &SubScreenSocketClient::hostGone);
    client.connectToHost(cashier.server.fullServerName());
    ASSERT_TRUE(testutil::waitUntil([&] { return client.isConnected() && cashier.lines; }));
    std::optional<Json> answer;
    client.call(QStringLiteral("subScreenUiDirection"), nullptr, [&](std::optional<Json> result) { answer = result; });
    // The display's own thread is held up longer than the wait (as when its media backend
    // loads) before the call has even left: the cashier is not to blame for that.
    QThread::msleep(SubScreenSocketClient::kAnswerTimeoutMs + 500);
    ASSERT_TRUE(testutil::waitUntil([&] { return cashier.received.size() == 1; }));
    cashier.lines->send(Json{{"method", "subScreenUiDirection"}, {"result", 1}});
    ASSERT_TRUE(testutil::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, Json(1));
    EXPECT_TRUE(gone.isEmpty());
}

TEST(SubScreenSocketClient, NoCashierEndsTheDisplayAtOnce)
{
    QTemporaryDir dir;
    SubScreenSocketClient client;
    QSignalSpy gone(&client, &SubScreenSocketClient::hostGone);
    client.connectToHost(dir.filePath(QStringLiteral("nobody")));
    ASSERT_TRUE(testutil::waitUntil([&] { return gone.size() == 1; }));
}

} // namespace
