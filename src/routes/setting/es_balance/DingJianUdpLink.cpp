/*
 * Runs the UDP exchange that the goods and label transfers share. start() opens the socket and
 * schedules the probe; each sent message marks itself outstanding and starts the reply timer.
 * readPending() filters incoming datagrams, clears that mark and hands the reply to the subclass's
 * onReply(), which schedules the next message or finishes. The first finish wins: _finished is
 * never reset, so an object carries one transfer, and delayed work still waiting is dropped.
 */
#include "routes/setting/es_balance/DingJianUdpLink.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"
#include "utils/HexUtil.h"
#include "utils/MLog.h"

#include <QNetworkInterface>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {

// Covers the limited broadcast address and the directed broadcast address of each local network
// interface.
bool dingJianIsBroadcast(const QHostAddress& address)
{
    if (address == QHostAddress(QHostAddress::Broadcast))
        return true;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            if (!entry.broadcast().isNull() && entry.broadcast() == address)
                return true;
    return false;
}

// Compares the numeric form, so an IPv4 address and its IPv6-mapped form are equal. The ok flags
// keep two addresses that aren't IPv4 from matching, as both would convert to 0.
bool dingJianSameIPv4(const QHostAddress& a, const QHostAddress& b)
{
    bool okA = false;
    bool okB = false;
    const quint32 x = a.toIPv4Address(&okA);
    const quint32 y = b.toIPv4Address(&okB);
    return okA && okB && x == y;
}

} // namespace

DingJianUdpLink::DingJianUdpLink(QString ipAddress, QString place, QString failureKey, QObject* parent)
    : QObject(parent)
    , _ipAddress(std::move(ipAddress))
    , _place(std::move(place))
    , _failureKey(std::move(failureKey))
{
    _replyTimer = new QTimer(this);
    _replyTimer->setSingleShot(true);
    connect(_replyTimer, &QTimer::timeout, this, [this] {
        MLog::d(_place, QStringLiteral("reply timeout"));
        finishWithError(Messages::text(QStringLiteral("str_ljcsqjcdzcipsfzq")));
    });
}

DingJianUdpLink::~DingJianUdpLink() = default;

const QByteArray& DingJianUdpLink::probe()
{
    // The explicit length keeps the closing zero byte in the message.
    static const QByteArray bytes("ACLAS\0", 6);
    return bytes;
}

bool DingJianUdpLink::start(quint16 targetPort)
{
    if (_ipAddress.trimmed().isEmpty()) {
        finishWithError(Messages::text(QStringLiteral("str_dzcljspipdzwk")));
        return false;
    }
    _target = QHostAddress(_ipAddress.trimmed());
    _targetPort = targetPort;
    bool isV4 = false;
    _target.toIPv4Address(&isV4);
    auto* socket = new QUdpSocket(this);
    // Stored before the checks below, so that a failed open is also closed by closeLater().
    _socket = socket;
    // Address reuse: a new transfer may start while the last socket waits to close.
    const bool bound = socket->bind(QHostAddress::AnyIPv4, EsBalanceLinkSettings::current().dingJianLocalPort,
                                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    if (!isV4 || !bound) {
        MLog::d(_place, QStringLiteral("open failed"), _ipAddress + QLatin1Char(' ') + socket->errorString());
        finishWithError(Messages::text(_failureKey));
        return false;
    }
    // Has to be known before the probe goes out, since it decides whose answer isFromScale()
    // accepts.
    _broadcast = dingJianIsBroadcast(_target);
    connect(socket, &QUdpSocket::readyRead, this, &DingJianUdpLink::readPending);
    sendAfter(probe(), EsBalanceLinkSettings::current().dingJianStepPauseMs,
              EsBalanceLinkSettings::current().dingJianGoodsPort);
    return true;
}

void DingJianUdpLink::after(int delayMs, std::function<void()> fn)
{
    // With this as context object, Qt drops the call if the link is destroyed first. _finished is
    // read when the timer fires, not when the call is scheduled.
    QTimer::singleShot(delayMs, this, [this, fn = std::move(fn)] {
        if (!_finished)
            fn();
    });
}

void DingJianUdpLink::sendAfter(const QByteArray& bytes, int delayMs, std::optional<quint16> port)
{
    after(delayMs, [this, bytes, port] {
        if (!_socket)
            return;
        MLog::d(_place, QStringLiteral("send"), HexUtil::formatBytesAsHexString(bytes));
        // A send error gives -1, so comparing with the full size catches it along with a short
        // write.
        if (_socket->writeDatagram(bytes, _target, port.value_or(_targetPort)) != bytes.size()) {
            MLog::d(_place, QStringLiteral("send failed"), _socket->errorString());
            finishWithError(Messages::text(_failureKey));
            return;
        }
        _outstanding = true;
        // The time-out starts at the actual send, so the pause before it doesn't use up reply
        // time.
        _replyTimer->start(EsBalanceLinkSettings::current().replyTimeoutMs);
    });
}

// More than a test: on a broadcast, the first call stores the sender as the target, so later
// messages go to that one scale.
bool DingJianUdpLink::isFromScale(const QHostAddress& sender)
{
    if (_locked || !_broadcast)
        return dingJianSameIPv4(sender, _target);
    // A broadcast reaches every scale: the first that answers is the one.
    _target = sender;
    _locked = true;
    return true;
}

void DingJianUdpLink::readPending()
{
    // Ignored datagrams are read too, because QUdpSocket doesn't signal readyRead again while one
    // is left unread. The conditions are checked anew on each pass, since onReply() may end the
    // transfer.
    while (_socket && _socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = _socket->receiveDatagram();
        const QByteArray data = datagram.data();
        const QString hex = HexUtil::formatBytesAsHexString(data);
        if (_finished || !isFromScale(datagram.senderAddress())) {
            MLog::d(_place, QStringLiteral("ignored from ") + datagram.senderAddress().toString(), hex);
            continue;
        }
        if (!_outstanding) {
            MLog::d(_place, QStringLiteral("ignored, nothing outstanding"), hex);
            continue;
        }
        MLog::d(_place, QStringLiteral("received"), hex);
        // Cleared before onReply(), so a duplicate acknowledgement waiting in the same batch is
        // ignored instead of releasing another message.
        _outstanding = false;
        _replyTimer->stop();
        onReply(data);
    }
}

void DingJianUdpLink::finishWithSuccess(const QString& text)
{
    if (_finished)
        return;
    // Set before the callback, so a finish call made from inside it does nothing.
    _finished = true;
    _replyTimer->stop();
    closeLater();
    // Calling a copy keeps the function alive even if the callback replaces the member or deletes
    // the link; no member is touched afterwards.
    if (const auto callback = successCallback)
        callback(text);
}

void DingJianUdpLink::finishWithError(const QString& text)
{
    if (_finished)
        return;
    _finished = true;
    _replyTimer->stop();
    closeLater();
    if (const auto callback = errorCallback)
        callback(text);
}

void DingJianUdpLink::closeLater()
{
    QPointer<QUdpSocket> socket = _socket;
    if (!socket)
        return;
    // The socket is the context object, so the timer is dropped if the link, its parent, is
    // deleted during the pause.
    QTimer::singleShot(EsBalanceLinkSettings::current().dingJianClosePauseMs, socket, [socket] {
        socket->close();
        socket->deleteLater();
    });
}

#include "moc_DingJianUdpLink.cpp"
