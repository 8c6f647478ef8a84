/*
 * Records what clients send to a loopback TCP server, one list entry per accepted connection. Each
 * entry copies the mode and byte limit in force when it was accepted, and every read goes through
 * readFrom(), which applies them. An entry loses its socket once closed but keeps its bytes, so
 * the counters and the wait functions, which poll those entries, still see finished connections.
 */
#include "FakePrinter.h"

#include "TestUtil.h"

#include <QHostAddress>
#include <QTcpSocket>

FakePrinter::FakePrinter(QObject* parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &FakePrinter::onNewConnection);
}

FakePrinter::~FakePrinter()
{
    close();
}

bool FakePrinter::listen(quint16 port)
{
    return _server.listen(QHostAddress::LocalHost, port);
}

quint16 FakePrinter::port() const
{
    return _server.serverPort();
}

void FakePrinter::close()
{
    _server.close();
    for (auto& c : _connections) {
        if (c.socket && !c.closed)
            readFrom(c.socket); // may itself drop the connection
        // Checked again because readFrom() may have reached the byte limit and cleared the socket.
        // The signals are cut before abort(), which would otherwise call markClosed() in the
        // middle of this loop.
        if (c.socket && !c.closed) {
            c.closed = true;
            c.socket->disconnect(this);
            c.socket->abort();
            c.socket->deleteLater();
            c.socket = nullptr;
        }
    }
}

void FakePrinter::setMode(Mode mode, int bytes)
{
    _mode = mode;
    _bytes = bytes;
}

void FakePrinter::onNewConnection()
{
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        if (_mode == Mode::DropOnConnect) {
            // Listed without a socket and already closed, so it counts as both accepted and
            // closed.
            _connections.push_back({nullptr, {}, _mode, _bytes, true});
            socket->abort();
            socket->deleteLater();
            continue;
        }
        _connections.push_back({socket, {}, _mode, _bytes, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { markClosed(socket); });
        // Bytes may have arrived with the connection itself.
        readFrom(socket);
    }
}

// The pointer is into the vector, so it holds only until an entry is added or the list is
// replaced.
FakePrinter::Connection* FakePrinter::find(QTcpSocket* socket)
{
    if (!socket)
        return nullptr;
    for (auto& c : _connections) {
        if (c.socket == socket)
            return &c;
    }
    return nullptr;
}

void FakePrinter::readFrom(QTcpSocket* socket)
{
    Connection* c = find(socket);
    if (!c || c->closed)
        return;
    const QByteArray data = socket->readAll();
    if (c->mode != Mode::DropAfterBytes) {
        c->bytes += data;
        return;
    }
    // With a limit of 10 and 7 bytes kept, a chunk of 5 adds 3 and loses 2, then the connection is
    // dropped. A limit of 0 drops it on the first read, even without data.
    const qsizetype room = qMax<qsizetype>(0, c->limit - c->bytes.size());
    c->bytes += data.left(room);
    if (c->bytes.size() >= c->limit) {
        c->closed = true;
        c->socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FakePrinter::markClosed(QTcpSocket* socket)
{
    // Takes the bytes still buffered before the entry is closed, as readFrom() ignores closed
    // entries.
    readFrom(socket);
    if (Connection* c = find(socket)) {
        c->closed = true;
        c->socket = nullptr;
    }
    // Closed entries forget their socket, so a new socket at the same address is never
    // mistaken for an old connection.
    socket->disconnect(this);
    socket->deleteLater();
}

int FakePrinter::connectionCount() const
{
    return static_cast<int>(_connections.size());
}

QList<QByteArray> FakePrinter::connections() const
{
    QList<QByteArray> out;
    for (const auto& c : _connections)
        out << c.bytes;
    return out;
}

QByteArray FakePrinter::allBytes() const
{
    QByteArray out;
    for (const auto& c : _connections)
        out += c.bytes;
    return out;
}

int FakePrinter::closedCount() const
{
    int n = 0;
    for (const auto& c : _connections)
        n += c.closed ? 1 : 0;
    return n;
}

bool FakePrinter::waitForBytes(qsizetype n, int timeoutMs)
{
    return testutil::waitUntil([&] { return allBytes().size() >= n; }, timeoutMs);
}

bool FakePrinter::waitForConnections(int n, int timeoutMs)
{
    return testutil::waitUntil([&] { return connectionCount() >= n; }, timeoutMs);
}

bool FakePrinter::waitForClosed(int n, int timeoutMs)
{
    return testutil::waitUntil([&] { return closedCount() >= n; }, timeoutMs);
}

void FakePrinter::clear()
{
    std::vector<Connection> open;
    for (auto& c : _connections) {
        if (!c.closed) {
            // Also restarts the count towards the byte limit of a connection that is still open.
            c.bytes.clear();
            open.push_back(c);
        }
    }
    _connections = std::move(open);
}

#include "moc_FakePrinter.cpp"
