/*
 * Drives one TCP connection through connecting, writing a line and waiting for its
 * acknowledgement. A transfer calls takeOver first, since that clears the callbacks, then installs
 * its own and awaits connect. It should send the next line only after ackCallback, because
 * writeLine resets the reply buffer and flags that all lines share. closeConnect raises _session,
 * and the delayed steps of a write compare the number they were given with it, so they do nothing
 * once their link is closed.
 */
#include "routes/setting/es_balance/DaHuaEsBalanceConnectController.h"

#include "languagepack/Messages.h"
#include "routes/base/AwaitCallback.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"
#include "utils/HexUtil.h"
#include "utils/MLog.h"

#include <QCoroTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>

namespace {

const QString kDaHuaLinkPlace = QStringLiteral("DaHuaEsBalanceConnectController");

enum class DaHuaConnectOutcome { connected, refused, timedOut };

} // namespace

DaHuaEsBalanceConnectController& DaHuaEsBalanceConnectController::instance()
{
    // Created on first use and never deleted, so it is not torn down during static destruction at
    // exit.
    static auto* link = new DaHuaEsBalanceConnectController;
    return *link;
}

DaHuaEsBalanceConnectController::DaHuaEsBalanceConnectController(QObject* parent) : QObject(parent)
{
    _ackTimer = new QTimer(this);
    _ackTimer->setSingleShot(true);
    QObject::connect(_ackTimer, &QTimer::timeout, this, [this] {
        MLog::d(kDaHuaLinkPlace, QStringLiteral("ack timeout"));
        fail(QStringLiteral("str_ljcsqjcdzcipsfzq"));
    });
}

void DaHuaEsBalanceConnectController::takeOver(const QObject* owner)
{
    // Only a change of owner closes the link. The same owner calling again keeps an open
    // connection but loses its callbacks and must install them again.
    if (_owner != owner)
        closeConnect();
    _owner = owner;
    ackCallback = nullptr;
    errorCallback = nullptr;
    doneCallback = nullptr;
}

void DaHuaEsBalanceConnectController::release(const QObject* owner)
{
    if (_owner != owner)
        return;
    closeConnect();
    _owner = nullptr;
    ackCallback = nullptr;
    errorCallback = nullptr;
    doneCallback = nullptr;
}

bool DaHuaEsBalanceConnectController::isOpen() const
{
    return _socket && _socket->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<bool> DaHuaEsBalanceConnectController::connect(QString ipAddress)
{
    if (ipAddress.trimmed().isEmpty()) {
        // fail also closes a link that is still open, so an empty address ends the earlier
        // connection too.
        fail(QStringLiteral("str_dzcljspipdzwk"));
        co_return false;
    }
    closeConnect();
    // closeConnect has already raised the counter once, so from 4 it goes to 5 and then to 6, and
    // this connection is number 6.
    const quint64 session = ++_session;
    const EsBalanceLinkSettings& settings = EsBalanceLinkSettings::current();
    auto* socket = new QTcpSocket(this);
    _socket = socket;
    MLog::d(kDaHuaLinkPlace, QStringLiteral("connect"), ipAddress);

    std::function<void(std::function<void(DaHuaConnectOutcome)>)> start =
        [this, socket, ipAddress, &settings](std::function<void(DaHuaConnectOutcome)> done) {
            // A link closed while connecting ends the wait.
            QObject::connect(socket, &QObject::destroyed, this, [done] { done(DaHuaConnectOutcome::refused); });
            QObject::connect(socket, &QTcpSocket::connected, socket, [done] { done(DaHuaConnectOutcome::connected); });
            QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                             [done] { done(DaHuaConnectOutcome::refused); });
            QTimer::singleShot(settings.connectTimeoutMs, socket, [done] { done(DaHuaConnectOutcome::timedOut); });
            socket->connectToHost(ipAddress.trimmed(), settings.daHuaPort);
        };
    const DaHuaConnectOutcome outcome = co_await awaitCallback<DaHuaConnectOutcome>(start);
    if (session != _session)
        co_return false; // closed or replaced meanwhile
    if (outcome == DaHuaConnectOutcome::connected) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(settings.daHuaListenPauseMs));
        if (session != _session || !isOpen())
            co_return false;
        // Drops the connected and errorOccurred handlers of the connecting phase, whose context is
        // the socket, so a later error reaches only the handlers installed below.
        QObject::disconnect(socket, nullptr, socket, nullptr);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket == _socket)
                _onReceivedMsg(socket->readAll());
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket == _socket)
                _onDone();
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
            if (socket == _socket)
                _onError();
        });
        // Bytes that came during the pause.
        if (socket->bytesAvailable() > 0)
            _onReceivedMsg(socket->readAll());
        co_return true;
    }
    // Logged before fail, which aborts the socket and lets go of it.
    MLog::d(kDaHuaLinkPlace, QStringLiteral("connect failed"), socket->errorString());
    fail(outcome == DaHuaConnectOutcome::timedOut ? QStringLiteral("str_ljcsqjcdzcipsfzq")
                                                  : QStringLiteral("str_dzcljsb"));
    co_return false;
}

void DaHuaEsBalanceConnectController::sendData(const QString& line)
{
    // Taken before the pause, so a line queued for one link is not written to a link opened in the
    // meantime.
    const quint64 session = _session;
    const QByteArray bytes = line.toUtf8();
    QTimer::singleShot(EsBalanceLinkSettings::current().daHuaWritePauseMs, this,
                       [this, bytes, session] { writeLine(bytes, session); });
}

void DaHuaEsBalanceConnectController::writeLine(const QByteArray& bytes, quint64 session)
{
    if (session != _session)
        return;
    if (!isOpen()) {
        fail(QStringLiteral("str_dzcfssjsb"));
        return;
    }
    MLog::d(kDaHuaLinkPlace, QStringLiteral("send"), QString::fromLatin1(bytes).trimmed());
    // Only replies to this line count.
    _received.clear();
    _awaitingAck = false;
    // Set before the write because _onDone and _onError read it to tell whether a line was cut
    // off.
    _writing = true;
    // A full count only means that the socket has taken the bytes into its buffer; when they have
    // gone out is learned from bytesWritten below.
    if (_socket->write(bytes) != bytes.size()) {
        fail(QStringLiteral("str_dzcfssjsb"));
        return;
    }
    QPointer<QTcpSocket> socket = _socket;
    // The handler has to disconnect itself, but its connection exists only after connect returns,
    // so both share this holder, which is filled by then.
    auto written = std::make_shared<QMetaObject::Connection>();
    *written = QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, session, written] {
        // bytesWritten can come for a part of the line: with 100 of 300 bytes still queued this
        // returns and waits for the next signal.
        if (!socket || socket->bytesToWrite() > 0)
            return;
        // Left connected, this handler would run again for the following line.
        QObject::disconnect(*written);
        onLineWritten(session);
    });
}

void DaHuaEsBalanceConnectController::onLineWritten(quint64 session)
{
    if (session != _session)
        return;
    _writing = false;
    // Started when the bytes are out, so slow writing does not use up the reply time. The pause
    // below does count towards it, so the time-out has to be the longer of the two.
    _ackTimer->start(EsBalanceLinkSettings::current().replyTimeoutMs);
    QTimer::singleShot(EsBalanceLinkSettings::current().daHuaWritePauseMs, this, [this, session] {
        if (session != _session)
            return;
        _awaitingAck = true;
        // A reply that came during the pause is already in _received and may bring no further
        // signal, so it is checked at once.
        checkAcknowledgement();
    });
}

void DaHuaEsBalanceConnectController::_onReceivedMsg(const QByteArray& chunk)
{
    MLog::d(kDaHuaLinkPlace, QStringLiteral("received"), HexUtil::formatBytesAsHexString(chunk));
    _received += chunk;
    checkAcknowledgement();
}

void DaHuaEsBalanceConnectController::checkAcknowledgement()
{
    // Only the end of the joined bytes is compared; whatever the scale sends before it is not
    // examined.
    static const QByteArray ending("\r\n\x03", 3);
    if (!_awaitingAck || !_received.endsWith(ending))
        return;
    // All waiting state is reset before the callback runs, so the callback can queue the next line
    // straight away.
    _awaitingAck = false;
    _received.clear();
    _ackTimer->stop();
    // A copy: the callback may end the transfer, which drops the installed ones.
    if (const std::function<void()> callback = ackCallback)
        callback();
}

void DaHuaEsBalanceConnectController::_onDone()
{
    MLog::d(kDaHuaLinkPlace, QStringLiteral("stream ended"));
    // A stream that ends with a line not fully written is a failure; otherwise the transfer hears
    // of it through doneCallback.
    const bool pending = _writing || (_socket && _socket->bytesToWrite() > 0);
    if (pending) {
        fail(QStringLiteral("str_dzcfssjsb"));
        return;
    }
    // This also stops the reply timer, so when an acknowledgement was still due, doneCallback is
    // the only notice the transfer gets.
    closeConnect();
    if (const std::function<void()> callback = doneCallback)
        callback();
}

void DaHuaEsBalanceConnectController::_onError()
{
    if (!_socket)
        return;
    const QAbstractSocket::SocketError error = _socket->error();
    MLog::d(kDaHuaLinkPlace, QStringLiteral("socket error"), _socket->errorString());
    // The scale closing the stream is told by disconnected.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    // Read before fail, since closing resets _writing and drops the socket.
    const bool pending = _writing || _socket->bytesToWrite() > 0;
    fail(pending ? QStringLiteral("str_dzcfssjsb") : QStringLiteral("str_dzcczfsyc"));
}

void DaHuaEsBalanceConnectController::fail(const QString& key)
{
    // Closing first lets the callback open a new connection without having it closed afterwards.
    // The callback is then copied because it may release the link, which clears the installed one.
    closeConnect();
    if (const std::function<void(const QString&)> callback = errorCallback)
        callback(Messages::text(key));
}

void DaHuaEsBalanceConnectController::closeConnect()
{
    // Makes the session numbers held by pending timers stale, so they return without touching a
    // later link.
    ++_session;
    _ackTimer->stop();
    _received.clear();
    _writing = false;
    _awaitingAck = false;
    if (QTcpSocket* socket = _socket) {
        // Cleared and disconnected before abort, whose disconnected signal would otherwise lead
        // back into _onDone during the closing.
        _socket = nullptr;
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        // Deletion waits for the event loop because this can run inside one of the socket's own
        // signals, for example from _onError.
        socket->deleteLater();
    }
}

#include "moc_DaHuaEsBalanceConnectController.cpp"
