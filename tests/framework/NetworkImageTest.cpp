// Network images over a loopback HTTP server: only http and https are fetched, and every
// failure ends on the placeholder.
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "support/TestUtil.h"

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Answers GET /ok.png with a small PNG and anything else with 404; counts connections.
class ImageServer : public QTcpServer {
public:
    // Encodes the PNG once into `_png`, then answers from that buffer, so the image needs no file
    // on disk.
    ImageServer()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QBuffer buffer(&_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // One newConnection signal may stand for several waiting sockets, so the loop drains the
        // queue until nextPendingConnection() returns null.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                // The socket is the context object of this connection, so the handler goes away
                // with it.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // The trailing space closes the path in the request line: a longer path such
                    // as /ok.png2 gets the 404.
                    const bool ok = request.startsWith("GET /ok.png ");
                    const QByteArray body = ok ? _png : QByteArray("missing");
                    socket->write((ok ? "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                                      : "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n")
                                  + QByteArray("Content-Length: ") + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    // Qt first writes what is still buffered and then closes, so the body arrives
                    // whole.
                    socket->disconnectFromHost();
                });
            }
        });
        // Port 0 lets the system pick a free port. A constructor cannot assert, so the tests check
        // isListening() before they build addresses from serverPort().
        listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
    }
    int connections = 0;

private:
    QByteArray _png;
};

} // namespace

TEST(NetworkImage, EmptyOrForeignAddressesShowThePlaceholderWithoutARequest)
{
    ImageServer server;
    ASSERT_TRUE(server.isListening());
    // The ftp address carries the port of this very server, so an attempt to fetch it would show
    // up in the connection count.
    const QString addresses[]
        = {QString(), QStringLiteral("   "), QStringLiteral("ftp://127.0.0.1:%1/ok.png").arg(server.serverPort()),
           QStringLiteral("file:///etc/passwd")};
    for (const QString& address : addresses) {
        NetworkImageWidget image(80, 80, 40, address);
        EXPECT_EQ(image.state(), NetworkImageWidget::State::Placeholder) << address.toStdString();
    }
    // Connections are reported through the event loop, so a single check right here could pass too
    // early; the zero has to hold for a while.
    EXPECT_TRUE(testutil::holdsFor([&] { return server.connections == 0; }, 50));
}

TEST(NetworkImage, LoadsOrFallsBackToThePlaceholder)
{
    ImageServer server;
    ASSERT_TRUE(server.isListening());
    QTcpServer closed; // a port nobody answers on
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // The port must be read before close(), because a server that is not listening reports port 0.
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/x.png").arg(closed.serverPort());
    closed.close();

    struct Case {
        QString url;
        NetworkImageWidget::State expected;
    };
    const Case cases[] = {
        {server.url(QStringLiteral("ok.png")), NetworkImageWidget::State::Loaded},
        {server.url(QStringLiteral("missing.png")), NetworkImageWidget::State::Placeholder},
        {unreachable, NetworkImageWidget::State::Placeholder},
    };
    for (const Case& c : cases) {
        NetworkImageWidget image(80, 80, 8, c.url);
        // No event has run since construction, so even the address that cannot be reached has to
        // start as Loading; its failure comes later.
        EXPECT_EQ(image.state(), NetworkImageWidget::State::Loading) << c.url.toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return image.state() != NetworkImageWidget::State::Loading; }))
            << c.url.toStdString();
        EXPECT_EQ(image.state(), c.expected) << c.url.toStdString();
    }
    // A lower bound: this shows that the server was really asked, without fixing how many
    // connections the client opens.
    EXPECT_GE(server.connections, 1);
}
