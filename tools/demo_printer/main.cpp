// Demo receipt printer for trying the cashier program without paper:
//   demo_printer [--address 127.0.0.1] [--address 127.0.0.2 ...] [--port 9100] [--out FILE]
// (--listen is the same as --address).
// Every address given listens on the same port (the till always prints to port 9100). Each
// connection's bytes are written as readable text when the till closes it, to the file
// (appended) or to standard output.
#include "EscPosText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace {

// Runs one TCP server per address, all sharing one table of buffers and one output. Bytes are
// gathered per socket and written as one ticket when that socket disconnects, so connections that
// overlap do not mix their text.
class DemoPrinter : public QObject {
public:
    explicit DemoPrinter(QString outPath) : _outPath(std::move(outPath)) { }

    bool listen(const QHostAddress& address, quint16 port)
    {
        // Owned by this object, so listen can be called once for each address and the servers stay
        // until the printer is destroyed.
        auto* server = new QTcpServer(this);
        if (!server->listen(address, port))
            return false;
        connect(server, &QTcpServer::newConnection, this, [this, server] {
            while (QTcpSocket* socket = server->nextPendingConnection())
                accept(socket);
        });
        return true;
    }

private:
    void accept(QTcpSocket* socket)
    {
        const QString printer
            = socket->localAddress().toString() + QLatin1Char(':') + QString::number(socket->localPort());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _bytes[socket] += socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, printer] {
            // Fetches what was still unread at the close. A connection that sent nothing ends with
            // an empty buffer, which write skips.
            _bytes[socket] += socket->readAll();
            // take also removes the entry, so the table keeps no pointer to a socket about to be
            // deleted.
            write(printer, _bytes.take(socket));
            socket->deleteLater();
        });
    }

    void write(const QString& printer, const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        // The size is that of the raw bytes, not of the readable text. The ticket is added after
        // the arg calls, so a "%1" printed in it is left alone.
        const QString text = QStringLiteral("===== %1  %2  %3 bytes =====\n")
                                 .arg(printer, QDateTime::currentDateTime().toString(Qt::ISODate))
                                 .arg(bytes.size())
            + escpostext::render(bytes) + QStringLiteral("\n===== end =====\n");
        const QByteArray utf8 = text.toUtf8();
        if (_outPath.isEmpty()) {
            // Written by length, because a ticket can contain zero bytes that would end a C string
            // early.
            std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
            std::fflush(stdout);
            return;
        }
        // Opened for each ticket and closed on return, so a finished ticket does not wait in a
        // buffer for the next one.
        QFile file(_outPath);
        if (file.open(QIODevice::Append))
            file.write(utf8);
        else
            std::fprintf(stderr, "demo_printer: cannot write %s\n", qPrintable(_outPath));
    }

    QString _outPath;
    QHash<QTcpSocket*, QByteArray> _bytes;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringList{QStringLiteral("address"), QStringLiteral("listen")},
                      QStringLiteral("Address to listen on (repeatable; loopback only; default 127.0.0.1)."),
                      QStringLiteral("address")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port."), QStringLiteral("port"), QStringLiteral("9100")});
    parser.addOption({QStringLiteral("out"),
                      QStringLiteral("Append the tickets to this file (default: standard output)."),
                      QStringLiteral("file")});
    parser.process(app);

    bool okPort = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&okPort);
    // toUInt also accepts numbers too large for a port, and the later cast would wrap them: 65537
    // would become 1. With port 0 the system would pick a port itself.
    if (!okPort || port == 0 || port > 65535) {
        std::fprintf(stderr, "demo_printer: bad port\n");
        return 1;
    }
    QStringList addresses = parser.values(QStringLiteral("address"));
    if (addresses.isEmpty())
        addresses << QStringLiteral("127.0.0.1");

    DemoPrinter printer(parser.value(QStringLiteral("out")));
    for (const QString& text : addresses) {
        // The text must be a numeric address; a host name such as "localhost" gives a null address
        // and is refused below.
        const QHostAddress address(text);
        // A demo device: it never listens beyond this machine.
        if (address.isNull() || !address.isLoopback()) {
            std::fprintf(stderr, "demo_printer: %s is not a loopback address\n", qPrintable(text));
            return 1;
        }
        // One address that fails ends the program, even if earlier ones are already listening.
        if (!printer.listen(address, quint16(port))) {
            std::fprintf(stderr, "demo_printer: cannot listen on %s:%u\n", qPrintable(text), port);
            return 1;
        }
        std::printf("demo_printer: listening on %s:%u\n", qPrintable(text), port);
    }
    std::fflush(stdout);
    return app.exec();
}
