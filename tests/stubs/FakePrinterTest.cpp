/*
 * Checks FakePrinter over local TCP sockets, with a QTcpSocket as the side that prints.
 * connectToHost() only begins a connection, so the tests that write wait for connected() first.
 * The printer's own waits then tell when bytes or closes have reached it, and the kept bytes are
 * compared after them.
 */
#include "support/FakePrinter.h"
#include "support/TestUtil.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A client that connects to the printer, writes and closes, like a printer transport.
std::unique_ptr<QTcpSocket> connectTo(quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(QHostAddress::LocalHost, port);
    return s;
}

bool connected(QTcpSocket& s)
{
    return testutil::waitUntil([&] { return s.state() == QAbstractSocket::ConnectedState; });
}

// A socket that has not begun to connect is in this state too, so the answer means something only
// after connected().
bool remoteClosed(QTcpSocket& s)
{
    return testutil::waitUntil([&] { return s.state() == QAbstractSocket::UnconnectedState; });
}

TEST(FakePrinter, KeepsTheBytesOfEachConnectionInOrder)
{
    FakePrinter printer;
    ASSERT_TRUE(printer.listen());
    ASSERT_NE(printer.port(), 0);

    // The length is given because the payload ends in a zero byte, which a plain C string would
    // lose: 16 bytes and the zero make 17.
    const QByteArray first("\x1b@receipt one\n\x1dV\x00", 17);
    QByteArray second(256 * 1024, 'x'); // more than one read's worth
    second[0] = 'S';
    int n = 0;
    for (const QByteArray& payload : {first, second}) {
        ++n;
        auto client = connectTo(printer.port());
        ASSERT_TRUE(connected(*client));
        client->write(payload);
        // Qt closes the socket only after the pending bytes are written, so closing right after
        // write() cuts nothing off.
        client->disconnectFromHost();
        ASSERT_TRUE(printer.waitForConnections(n));
        // n counts the connections so far, 1 and then 2. Waiting for the close keeps the two
        // payloads from overlapping.
        ASSERT_TRUE(printer.waitForClosed(n));
    }

    EXPECT_EQ(printer.connectionCount(), 2);
    ASSERT_EQ(printer.connections().size(), 2);
    EXPECT_EQ(printer.connections()[0], first);
    EXPECT_EQ(printer.connections()[1], second);
    EXPECT_EQ(printer.allBytes(), first + second);

    printer.clear();
    EXPECT_EQ(printer.connectionCount(), 0);
    EXPECT_TRUE(printer.allBytes().isEmpty());
}

TEST(FakePrinter, WaitsForBytesWhileTheClientStaysConnected)
{
    FakePrinter printer;
    ASSERT_TRUE(printer.listen());
    auto client = connectTo(printer.port());
    ASSERT_TRUE(connected(*client));
    client->write("abc");
    ASSERT_TRUE(printer.waitForBytes(3));
    EXPECT_EQ(printer.connections(), QList<QByteArray>{"abc"});
    EXPECT_FALSE(printer.waitForClosed(1, 200));

    // clear() keeps the open connection, emptied; later bytes land in it.
    printer.clear();
    EXPECT_EQ(printer.connectionCount(), 1);
    client->write("de");
    // Counts from the clear() above: the three bytes of "abc" are gone and "de" makes 2.
    ASSERT_TRUE(printer.waitForBytes(2));
    EXPECT_EQ(printer.allBytes(), "de");

    // close() drops open connections and refuses new ones.
    printer.close();
    EXPECT_TRUE(remoteClosed(*client));
    EXPECT_TRUE(printer.waitForClosed(1));
}

TEST(FakePrinter, DropsConnections)
{
    const struct {
        const char* what;
        FakePrinter::Mode mode;
        int bytes;
        QByteArray kept;
    } cases[] = {
        {"at once", FakePrinter::Mode::DropOnConnect, 0, ""},
        {"after 5 bytes", FakePrinter::Mode::DropAfterBytes, 5, "Hello"},
        {"after 0 bytes", FakePrinter::Mode::DropAfterBytes, 0, ""},
    };
    for (const auto& c : cases) {
        FakePrinter printer;
        // Set before listen(), so the mode already holds for the first connection.
        printer.setMode(c.mode, c.bytes);
        ASSERT_TRUE(printer.listen()) << c.what;
        auto client = connectTo(printer.port());
        ASSERT_TRUE(connected(*client)) << c.what;
        client->write("HelloWorld");
        EXPECT_TRUE(remoteClosed(*client)) << c.what;
        EXPECT_TRUE(printer.waitForClosed(1)) << c.what;
        EXPECT_EQ(printer.connectionCount(), 1) << c.what;
        // Ten bytes are sent: a limit of 5 keeps "Hello" and nothing of "World".
        EXPECT_EQ(printer.allBytes(), c.kept) << c.what;
    }
}

TEST(FakePrinter, RefusesWhenNotListeningAndTakesAChosenPort)
{
    quint16 port = 0;
    {
        FakePrinter probe;
        ASSERT_TRUE(probe.listen());
        port = probe.port();
        // The port number outlives the close: first a connection to it must be refused, then
        // another printer listens on it.
        probe.close();
    }
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(testutil::waitUntil([&] { return client.error() == QAbstractSocket::ConnectionRefusedError; }));

    FakePrinter printer;
    ASSERT_TRUE(printer.listen(port));
    EXPECT_EQ(printer.port(), port);
    auto again = connectTo(port);
    EXPECT_TRUE(printer.waitForConnections(1));
    // The port is taken: a second printer cannot listen on it.
    FakePrinter other;
    EXPECT_FALSE(other.listen(port));
}

} // namespace
