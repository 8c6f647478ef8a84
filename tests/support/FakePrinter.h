#pragma once
// Stand-in for a network receipt printer in tests: a TCP server on 127.0.0.1 that keeps
// the bytes of each connection in order. It can also refuse (not listening) or drop
// connections (at once, or after a number of bytes).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <vector>

class QTcpSocket;

class FakePrinter : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Accept, // keep every byte until the client closes
        DropOnConnect, // accept, then close at once without reading
        DropAfterBytes, // keep the first N bytes of a connection, then close it
    };

    explicit FakePrinter(QObject* parent = nullptr);
    ~FakePrinter() override;

    // Listens on 127.0.0.1; 0 picks a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // Stops listening (new connections are refused) and closes open connections.
    void close();

    // Applies to connections accepted from now on.
    void setMode(Mode mode, int bytes = 0);

    // Connections accepted so far, and their bytes in order of acceptance.
    int connectionCount() const;
    QList<QByteArray> connections() const;
    QByteArray allBytes() const;

    // Run the event loop until the condition holds or the time runs out.
    bool waitForBytes(qsizetype n, int timeoutMs = 5000);
    bool waitForConnections(int n, int timeoutMs = 5000);
    // Connections closed by either side.
    bool waitForClosed(int n, int timeoutMs = 5000);

    // Forgets closed connections and the bytes kept so far; open ones stay listed, empty.
    void clear();

private:
    struct Connection {
        QTcpSocket* socket = nullptr;
        QByteArray bytes;
        Mode mode = Mode::Accept;
        int limit = 0;
        bool closed = false;
    };

    void onNewConnection();
    void readFrom(QTcpSocket* socket);
    void markClosed(QTcpSocket* socket);
    Connection* find(QTcpSocket* socket);
    int closedCount() const;

    QTcpServer _server;
    Mode _mode = Mode::Accept;
    int _bytes = 0;
    std::vector<Connection> _connections;
};
