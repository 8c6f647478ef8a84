/*
 * Checks a channel that carries one JSON object per newline-ended line over a real local socket.
 * Bytes written at one end reach the channel when the event loop runs; it cuts them into lines and
 * hands each to the object callback or, with a reason, to the refusal callback. The receiving
 * tests end their input with a good line, so its arrival shows that everything before it has been
 * handled. The last case uses a second channel to send.
 */
#include "common/JsonLineChannel.h"

#include "support/TestUtil.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace {

// Both ends of one real local socket, the reading end behind a JsonLineChannel.
struct LinePair {
    QTemporaryDir dir;
    QLocalServer server;
    // Held by pointer so that a test can destroy the socket while a channel still refers to it.
    std::unique_ptr<QLocalSocket> writer = std::make_unique<QLocalSocket>();
    // Owned by the server, as nextPendingConnection() makes it the server's child. The channel is
    // declared after the server and so is destroyed before this socket.
    QLocalSocket* reader = nullptr;
    std::unique_ptr<JsonLineChannel> channel;
    std::vector<Json> objects;
    QStringList refused;

    LinePair()
    {
        EXPECT_TRUE(server.listen(dir.filePath(QStringLiteral("lines"))));
        writer->connectToServer(server.fullServerName());
        // The connection is accepted in the event loop; asking for it earlier would give a null
        // socket.
        EXPECT_TRUE(testutil::waitUntil([this] { return server.hasPendingConnections(); }));
        reader = server.nextPendingConnection();
        channel = std::make_unique<JsonLineChannel>(reader);
        channel->setOnObject([this](Json o) { objects.push_back(std::move(o)); });
        channel->setOnRefused([this](const QString& why) { refused << why; });
    }

    void write(const QByteArray& bytes)
    {
        writer->write(bytes);
        writer->flush();
    }
    bool waitFor(std::size_t count)
    {
        // Uses >= because one read may bring several objects at once.
        return testutil::waitUntil([this, count] { return objects.size() >= count; });
    }
};

TEST(JsonLineChannelTest, ObjectsArriveInOrderWhateverTheWritesCut)
{
    LinePair p;
    const Json first = {{"method", "dispatchMessage"}, {"argument", "{\"code\":901}\nnext"}};
    // The argument holds a real newline, which encoding must escape.
    const QByteArray a = JsonLineChannel::encodeLine(first);
    // A newline inside a string never ends the line.
    EXPECT_EQ(a.count('\n'), 1);
    p.write(a.left(5));
    EXPECT_TRUE(testutil::holdsFor([&] { return p.objects.empty(); }, 20));
    // Completes the first line, then adds a second object, a blank line and a third. The blank
    // line counts neither as an object nor as a refusal.
    p.write(a.mid(5) + "{\"method\":\"getAccessToken\"}\n\n{\"n\":3}\n");
    ASSERT_TRUE(p.waitFor(3));
    EXPECT_EQ(p.objects[0], first);
    EXPECT_EQ(p.objects[1]["method"], "getAccessToken");
    EXPECT_EQ(p.objects[2]["n"], 3);
    EXPECT_TRUE(p.refused.isEmpty());
}

TEST(JsonLineChannelTest, BadLinesAreDroppedAndTheNextIsRead)
{
    LinePair p;
    // Well-formed brackets, refused only for their depth of 200.
    const QByteArray deep = QByteArray(200, '[') + QByteArray(200, ']');
    p.write("{broken\n" + deep + "\n[1,2]\n\"text\"\n{\"ok\":1}\n");
    ASSERT_TRUE(p.waitFor(1));
    EXPECT_EQ(p.objects[0]["ok"], 1);
    ASSERT_EQ(p.refused.size(), 4);
    EXPECT_TRUE(p.refused[0].contains(QStringLiteral("not JSON")));
    EXPECT_TRUE(p.refused[1].contains(QStringLiteral("nesting deeper")));
    EXPECT_TRUE(p.refused[2].contains(QStringLiteral("not a JSON object")));
}

TEST(JsonLineChannelTest, ALineOverTheCapIsSkippedToItsNewline)
{
    LinePair p;
    p.channel->setMaxLineBytes(1000);
    // The long line arrives in several reads; none of it is kept.
    const QByteArray longLine = "{\"x\":\"" + QByteArray(300 * 1024, 'a') + "\"}\n";
    p.write(longLine + "{\"after\":true}\n");
    ASSERT_TRUE(p.waitFor(1));
    EXPECT_EQ(p.objects.size(), 1u);
    EXPECT_EQ(p.objects[0]["after"], true);
    // One refusal for the whole line of over 300 KB, not one for each read.
    ASSERT_EQ(p.refused.size(), 1);
    EXPECT_TRUE(p.refused[0].contains(QStringLiteral("longer than 1000")));
}

TEST(JsonLineChannelTest, SendingStopsAtTheQueueCapAndOnAClosedDevice)
{
    LinePair p;
    JsonLineChannel out(p.writer.get());
    out.setMaxQueuedBytes(10);
    const Json line = {{"method", "dispatchMessage"}, {"argument", std::string(40, 'x')}};
    // Nothing is taken by the peer before the event loop runs: the second finds the queue full.
    EXPECT_TRUE(out.send(line));
    // A single line is already longer than the cap of 10 bytes, yet the first is accepted because
    // the queue was empty.
    EXPECT_TRUE(out.overQueueCap());
    EXPECT_FALSE(out.send(line));
    ASSERT_TRUE(p.waitFor(1));
    EXPECT_EQ(p.objects[0], line);
    p.writer->abort();
    EXPECT_FALSE(out.send(line));
    // Now the socket itself is gone, and send() must report failure instead of using it.
    p.writer.reset();
    EXPECT_FALSE(out.send(line));
}

} // namespace
