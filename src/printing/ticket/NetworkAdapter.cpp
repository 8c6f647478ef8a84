/*
 * Sends print data to a network printer over a single shared TCP socket. A job calls connect, then
 * write as often as needed, then disconnect, which lets buffered bytes go out before closing;
 * abortNow discards them instead. The waits are coroutines, so other code can run and change
 * _socket in between.
 */
#include "printing/ticket/NetworkAdapter.h"

#include "utils/MLog.h"

#include <QCoroAbstractSocket>

namespace {
NetworkAdapter::PortResolver& testPorts()
{
    static NetworkAdapter::PortResolver resolver;
    return resolver;
}
const QString kNetworkAdapterPlace = QStringLiteral("NetworkAdapter");
constexpr int kCloseTimeoutMs = 5000;
} // namespace

NetworkAdapter& NetworkAdapter::instance()
{
    static NetworkAdapter adapter;
    return adapter;
}

void NetworkAdapter::setPortForTesting(PortResolver resolver)
{
    testPorts() = std::move(resolver);
}

quint16 NetworkAdapter::portFor(const TicketPrinterConfiguration& configuration)
{
    const quint16 p = testPorts() ? testPorts()(configuration) : 0;
    return p != 0 ? p : kPrinterPort;
}

void NetworkAdapter::dropSocket()
{
    if (_socket) {
        // Abort closes at once and throws away unsent bytes. Deletion is left to the event loop,
        // since the socket may still be in the middle of delivering a signal.
        _socket->abort();
        _socket->deleteLater();
    }
    _socket.clear();
}

QCoro::Task<bool> NetworkAdapter::connect(TicketPrinterConfiguration configuration)
{
    const QString address = configuration.ipAddress.value_or(QString());
    MLog::d(kNetworkAdapterPlace, QStringLiteral("connect"), address);
    // A new job never writes into a connection left over from an older one.
    dropSocket();
    if (address.isEmpty()) {
        MLog::d(kNetworkAdapterPlace, QStringLiteral("connect failed"), QStringLiteral("no address"));
        co_return false;
    }
    auto* socket = new QTcpSocket();
    _socket = socket;
    socket->connectToHost(address, portFor(configuration));
    const bool ok = co_await qCoro(socket).waitForConnected(kConnectTimeoutMs);
    if (!ok || !socket || socket->state() != QAbstractSocket::ConnectedState) {
        MLog::d(kNetworkAdapterPlace, QStringLiteral("connect failed"),
                address + QStringLiteral(" ") + (socket ? socket->errorString() : QString()));
        // The member may have been replaced or cleared during the wait, and a newer connection
        // must not be dropped here.
        if (_socket == socket)
            dropSocket();
        co_return false;
    }
    co_return true;
}

QCoro::Task<> NetworkAdapter::write(QByteArray bytes)
{
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) {
        MLog::d(kNetworkAdapterPlace, QStringLiteral("write skipped"), QStringLiteral("not connected"));
        co_return;
    }
    // Checks only that Qt took all the bytes into its buffer. They are sent later by the event
    // loop, so returning from here does not mean the printer has them.
    if (_socket->write(bytes) != bytes.size())
        MLog::d(kNetworkAdapterPlace, QStringLiteral("write failed"), _socket->errorString());
    co_return;
}

QCoro::Task<> NetworkAdapter::disconnect()
{
    QPointer<QTcpSocket> socket = _socket;
    // The socket is taken out of the member before waiting, so a connect that starts meanwhile
    // cannot abort it. The local QPointer turns null if the socket is destroyed during the wait.
    _socket.clear();
    if (!socket)
        co_return;
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Send what is buffered, then close and wait for the close.
        socket->disconnectFromHost();
        if (socket && socket->state() != QAbstractSocket::UnconnectedState) {
            const bool closed = co_await qCoro(socket.data()).waitForDisconnected(kCloseTimeoutMs);
            if (!closed)
                MLog::d(kNetworkAdapterPlace, QStringLiteral("disconnect"), QStringLiteral("close timed out"));
        }
    }
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

void NetworkAdapter::abortNow()
{
    dropSocket();
}
