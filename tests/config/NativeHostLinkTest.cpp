// The native host over its local socket, against a fake host: calls go out as lines,
// pushes come in, a deep or broken line is dropped, and a host that goes away is removed.
#include "ConfigFixture.h"

#include "common/JsonLineChannel.h"
#include "routes/common/NativeHostLink.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/NativeStateController.h"

#include "common/DetachedTask.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

class NativeHostLinkTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("host"));
        ASSERT_TRUE(server.listen(path));
        NativeStateController::setCurrent(&state);
    }
    void TearDown() override
    {
        NativeStateController::setCurrent(nullptr);
        NativeMethodChannel::getInstance().setHost(nullptr);
        ConfigTest::TearDown();
    }

    // The fake host's end, once the link has connected; it records what it reads.
    QLocalSocket* accept()
    {
        EXPECT_TRUE(testutil::waitUntil([&] { return server.hasPendingConnections(); }));
        QLocalSocket* socket = server.nextPendingConnection();
        if (socket) {
            lines = std::make_unique<JsonLineChannel>(socket);
            lines->setOnObject([this](Json object) { received.push_back(object); });
        }
        return socket;
    }

    QTemporaryDir folder;
    QString path;
    QLocalServer server;
    NativeStateController state;
    std::unique_ptr<JsonLineChannel> lines;
    std::vector<Json> received;
};

TEST_F(NativeHostLinkTest, CallsGoOutPushesComeInAndALostHostIsRemoved)
{
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
    state.setAiRecognitionOn(true);
    NativeHostLink link;
    QSignalSpy removed(&link, &NativeHostLink::hostRemoved);
    link.start(path);
    QLocalSocket* host = accept();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return link.installed() && channel.hasHost(); }));

    // Calls: one line each, the argument as sent.
    startDetached(channel.initAiSdk(), nullptr, QStringLiteral("test"));
    startDetached(channel.startTextToSpeech(QStringLiteral("Fuji apples")), nullptr, QStringLiteral("test"));
    ASSERT_TRUE(testutil::waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], (Json{{"method", "initAiSdk"}, {"argument", nullptr}}));
    EXPECT_EQ(received[1], (Json{{"method", "startTextToSpeech"}, {"argument", {{"message", "Fuji apples"}}}}));

    // Pushes: a deep line and a broken one are dropped, the lines after them still read.
    QByteArray deep = QByteArray(100, '[') + QByteArray(100, ']');
    host->write("{\"method\":\"onWeightInfoChanged\",\"argument\":" + deep + "}\n");
    host->write("{\"method\":\"onWeightInfoChanged\",\"argument\":\"9\n");
    host->write(JsonLineChannel::encodeLine(Json{{"method", "initAiSdk"}, {"result", "ok"}}));
    host->write(JsonLineChannel::encodeLine(Json{{"method", "onWeightInfoChanged"}, {"argument", "1.25"}}));
    ASSERT_TRUE(testutil::waitUntil([&] { return state.weight() > 0; }));
    EXPECT_DOUBLE_EQ(state.weight(), 1.25);
    EXPECT_DOUBLE_EQ(channel.weight(), 1.25);

    // The host goes away: removed, and recognition is off as with a missing plug-in.
    host->disconnectFromServer();
    ASSERT_TRUE(testutil::waitUntil([&] { return removed.count() == 1; }));
    EXPECT_FALSE(channel.hasHost());
    EXPECT_FALSE(state.aiRecognitionOn());
}

TEST_F(NativeHostLinkTest, WithoutAHostNothingIsInstalled)
{
    NativeHostLink link;
    link.start(folder.filePath(QStringLiteral("nobody")));
    auto* socket = link.findChild<QLocalSocket*>();
    ASSERT_NE(socket, nullptr);
    ASSERT_TRUE(testutil::waitUntil([socket] {
        return socket->state() == QLocalSocket::UnconnectedState && socket->error() != QLocalSocket::UnknownSocketError;
    }));
    EXPECT_FALSE(link.installed());
    EXPECT_FALSE(NativeMethodChannel::getInstance().hasHost());
}

} // namespace
