/*
 * Plays a label scale over two protocols: newline-ended text lines on TCP, and fixed-size
 * datagrams on UDP with a second UDP socket for labels. Goods from either are checked strictly,
 * turned into the same Record and announced by signal, while input that does not fit is kept apart
 * as malformed. Both paths raise the shared _count before asking replyFor() what to answer, so the
 * fault set by setFault() and its number n apply to accepted messages.
 */
#include "support/FakeScale.h"

#include <QHash>
#include <QNetworkDatagram>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <iconv.h>
#include <optional>

// Converts through iconv to UTF-8 and returns an empty string for an unknown charset or for bytes
// that are invalid or cut short. Empty input gives the same result, so callers that must tell
// failure apart also check that the input was not empty.
QString FakeScale::decodeCharset(const QByteArray& bytes, const char* charset)
{
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == iconv_t(-1))
        return {};
    QByteArray in = bytes;
    QByteArray out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return {};
    // iconv lowers dstLeft by what it writes, so the difference is the length of the converted
    // text.
    return QString::fromUtf8(out.constData(), out.size() - qsizetype(dstLeft));
}

namespace {

// Full-width letters, digits and signs back to ASCII.
QString fakeScaleNarrow(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The ideographic space lies outside the shifted range and needs its own case. The others
        // sit 0xFEE0 above ASCII: U+FF21 becomes 0x41, the letter A.
        if (u == 0x3000)
            out += QLatin1Char(' ');
        else if (u >= 0xFF01 && u <= 0xFF5E)
            out += QChar(char16_t(u - 0xFEE0));
        else
            out += c;
    }
    return out;
}

QString fakeScalePrice(qint64 cents)
{
    // The cents are padded to two digits: 1205 gives 12.05 and 5 gives 0.05.
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Packed BCD to its digits; none when a nibble is not a digit.
std::optional<QString> fakeScaleBcd(const QByteArray& bytes)
{
    // Each byte gives two digits and leading zeros stay: 0x01 0x25 gives 0125, while 0x1A gives
    // none.
    QString digits;
    for (const char b : bytes) {
        const int hi = (quint8(b) >> 4) & 0xF;
        const int lo = quint8(b) & 0xF;
        if (hi > 9 || lo > 9)
            return std::nullopt;
        digits += QChar(u'0' + hi);
        digits += QChar(u'0' + lo);
    }
    return digits;
}

bool fakeScaleAllZero(const QByteArray& bytes)
{
    return bytes.count('\0') == bytes.size();
}

// The lengths are given explicitly because both messages end in a zero byte that a plain C string
// would lose.
const QByteArray kFakeScaleProbe("ACLAS\0", 6);
const QByteArray kFakeScaleConnect("\x03\x05\x01\x04\x0C\x04\x03\x04\x01\x04\x00", 11);

} // namespace

FakeScale::FakeScale(QObject* parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &FakeScale::onDaHuaConnection);
}

FakeScale::~FakeScale()
{
    for (QTcpSocket* filler : _fillers)
        filler->abort();
}

bool FakeScale::listen(const QHostAddress& address, quint16 daHuaPort, quint16 dingJianGoodsPort,
                       quint16 dingJianLabelPort)
{
    _address = address;
    if (!_server.listen(address, daHuaPort)) {
        _error = _server.errorString();
        return false;
    }
    // Kept in a member because serverPort() returns 0 once the server is closed.
    _daHuaPort = _server.serverPort();
    _udp = new QUdpSocket(this);
    if (!_udp->bind(address, dingJianGoodsPort)) {
        _error = _udp->errorString();
        return false;
    }
    connect(_udp, &QUdpSocket::readyRead, this, &FakeScale::onDingJianDatagrams);
    _labelUdp = new QUdpSocket(this);
    if (!_labelUdp->bind(address, dingJianLabelPort)) {
        _error = _labelUdp->errorString();
        return false;
    }
    connect(_labelUdp, &QUdpSocket::readyRead, this, &FakeScale::onLabelDatagrams);
    return true;
}

quint16 FakeScale::dingJianGoodsPort() const
{
    return _udp ? _udp->localPort() : 0;
}

quint16 FakeScale::dingJianLabelPort() const
{
    return _labelUdp ? _labelUdp->localPort() : 0;
}

int FakeScale::openConnections() const
{
    int open = 0;
    // Accepted sockets are children of the server, while the backlog fillers belong to this object
    // and so are not counted.
    for (const QTcpSocket* socket : _server.findChildren<QTcpSocket*>())
        open += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

void FakeScale::setFault(Fault fault, int n)
{
    _fault = fault;
    _n = n;
    // Closing only stops new connections; those already accepted stay open.
    if (fault == Fault::Refuse)
        _server.close();
    if (fault == Fault::NoHandshake)
        fillBacklog();
}

void FakeScale::fillBacklog()
{
    // The kernel completes handshakes only while the accept queue has room: with accepting
    // paused and the queue full, a new connection's first packet is dropped.
    const QHostAddress address = _server.serverAddress();
    // Address and port are read before close(), which resets them, and the new backlog size takes
    // effect only at the next listen().
    const quint16 port = _server.serverPort();
    _server.close();
    _server.setListenBacklogSize(0);
    _server.listen(address, port);
    _server.pauseAccepting();
    for (int i = 0; i < 3; ++i) {
        auto* filler = new QTcpSocket(this);
        filler->connectToHost(address, port);
        _fillers.push_back(filler);
    }
    // A filler that finds the queue full gets no answer, so each wait is capped; the three
    // together take at most about 600 ms.
    for (QTcpSocket* filler : _fillers)
        filler->waitForConnected(200);
}

void FakeScale::keep(const Record& record)
{
    _records << record;
    emit recordReceived(record);
    emit logLine(
        QStringLiteral("%1 goods PLU %2 price %3 name %4").arg(record.kind, record.plu, record.price, record.name));
}

// Expects _count to include the current message already. Silent with n = 2 answers messages 1 and
// 2 and nothing from the third on, and with n = 0 answers none; WrongReplyAt with n = 3 spoils
// only the third.
std::optional<char> FakeScale::replyFor(char good, char wrong)
{
    if (_fault == Fault::Silent && (_n == 0 || _count > _n))
        return std::nullopt;
    if (_fault == Fault::WrongReplyAt && _count == _n)
        return wrong;
    return good;
}

void FakeScale::reject(const QByteArray& bytes)
{
    _malformed << bytes;
    emit malformedReceived(bytes);
}

void FakeScale::onDaHuaConnection()
{
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        ++_connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onDaHuaBytes(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeScale::onDaHuaBytes(QTcpSocket* socket)
{
    const QByteArray chunk = socket->readAll();
    _daHuaBytes += chunk;
    QByteArray& pending = _pending[socket];
    pending += chunk;
    qsizetype end = 0;
    // TCP may split or join lines, so bytes wait per socket until a newline arrives. The newline
    // stays on the line because the goods pattern requires it.
    while ((end = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(end + 1);
        pending.remove(0, end + 1);
        onDaHuaLine(socket, line);
        // Handling the line may have closed the connection, and the disconnected handler then
        // removes the entry that pending refers to, so the loop must not touch it again.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

bool FakeScale::decodeDaHuaGoods(const QByteArray& line, Record* record)
{
    // The groups are the PLU, its repeat, a six-digit price in cents, a run of zeros and the name
    // as four-digit codes. The two PLU fields must agree, and a price of 001250 becomes 12.50.
    static const QRegularExpression re(
        QStringLiteral("^!0V(\\d{4})A000(\\d{4})(\\d{6})000000001022(0{48})B((?:\\d{4})*)CDE\\n$"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(line));
    if (!m.hasMatch() || m.captured(1) != m.captured(2))
        return false;
    const QString codes = m.captured(5);
    QByteArray gb;
    // Each code is a GB2312 area and position, both from 1 to 94, and adding 0xA0 to each gives
    // the two encoded bytes: 1601 becomes 0xB0 0xA1.
    for (qsizetype i = 0; i < codes.size(); i += 4) {
        const int area = codes.mid(i, 2).toInt();
        const int position = codes.mid(i + 2, 2).toInt();
        if (area < 1 || area > 94 || position < 1 || position > 94)
            return false;
        gb += char(area + 0xA0);
        gb += char(position + 0xA0);
    }
    const QString name = decodeCharset(gb, "GB2312");
    if (!gb.isEmpty() && name.isEmpty())
        return false;
    record->kind = QStringLiteral("DaHua");
    record->plu = m.captured(1);
    record->price = fakeScalePrice(m.captured(3).toLongLong());
    record->name = fakeScaleNarrow(name);
    record->raw = line;
    return true;
}

void FakeScale::onDaHuaLine(QTcpSocket* socket, const QByteArray& line)
{
    bool wellFormed = false;
    if (line.startsWith("!0V")) {
        Record record;
        wellFormed = decodeDaHuaGoods(line, &record);
        if (wellFormed)
            keep(record);
    } else if (line.startsWith("!0L")) {
        wellFormed = onDaHuaHotKeyLine(line);
    } else {
        wellFormed = onDaHuaLabelLine(line);
    }
    // A malformed line gets no answer and does not raise _count, so the n of a fault refers to
    // well-formed lines.
    if (!wellFormed) {
        reject(line);
        return;
    }
    ++_count;
    const std::optional<char> reply = replyFor('\x03', '\0');
    if (!reply)
        return;
    ackDaHua(socket, *reply != '\x03');
    // The acknowledgement is written first; disconnectFromHost() sends buffered data before it
    // closes.
    if (_fault == Fault::CloseAfter && _count >= _n)
        socket->disconnectFromHost();
}

// A full acknowledgement is OK, CR, LF and then 0x03; the wrong one lacks the last byte. _replies
// rises by one per call, even when the answer is split or doubled.
void FakeScale::ackDaHua(QTcpSocket* socket, bool wrong)
{
    ++_replies;
    if (wrong) {
        socket->write("OK\r\n");
        return;
    }
    if (_fault == Fault::SplitAck) {
        socket->write("OK\r\n");
        socket->flush();
        // The socket may be deleted within the 30 ms, so the timer holds a guarded pointer.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(30, this, [guard] {
            if (guard)
                guard->write("\x03");
        });
        return;
    }
    socket->write("OK\r\n\x03");
    if (_fault == Fault::DuplicateAck) {
        socket->flush();
        socket->write("OK\r\n\x03");
    }
}

bool FakeScale::decodeDingJianGoods(const QByteArray& d, Record* record)
{
    // The 128 bytes are the 0xCF start, PLU (4), name (41), price (4), a fixed mark (4), zeros
    // (9), the PLU again (4), zeros (60) and the 0x3B end. PLU and price are packed BCD, so price
    // bytes 00 00 12 50 read as 12.50.
    if (d.size() != 128 || quint8(d[0]) != 0xCF || quint8(d[127]) != 0x3B)
        return false;
    if (d.mid(50, 4) != QByteArray("\x04\x07\x01\x22", 4) || !fakeScaleAllZero(d.mid(54, 9))
        || !fakeScaleAllZero(d.mid(67, 60)))
        return false;
    const std::optional<QString> plu = fakeScaleBcd(d.mid(1, 4));
    const std::optional<QString> copy = fakeScaleBcd(d.mid(63, 4));
    const std::optional<QString> price = fakeScaleBcd(d.mid(46, 4));
    if (!plu || !copy || !price || *plu != *copy)
        return false;
    QByteArray name = d.mid(5, 41);
    // A shorter name is padded with zeros, and anything else after the first zero makes the
    // datagram malformed. A name that fills all 41 bytes has no terminator.
    const qsizetype end = name.indexOf('\0');
    if (end >= 0) {
        if (!fakeScaleAllZero(name.mid(end)))
            return false;
        name.truncate(end);
    }
    const QString text = decodeCharset(name, "GBK");
    if (!name.isEmpty() && text.isEmpty())
        return false;
    record->kind = QStringLiteral("DingJian");
    record->plu = *plu;
    record->price = fakeScalePrice(price->toLongLong());
    record->name = text;
    record->raw = d;
    return true;
}

void FakeScale::onDingJianDatagrams()
{
    while (_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = _udp->receiveDatagram();
        const QByteArray data = datagram.data();
        const QHostAddress from = datagram.senderAddress();
        const quint16 port = quint16(datagram.senderPort());
        _datagrams << data;
        const bool silentFromStart = _fault == Fault::Silent && _n == 0;
        // Probe and connect are answered without raising _count, so they do not shift the message
        // that a numbered fault hits. Of the faults, only Silent with n = 0 and DuplicateAck
        // affect them.
        if (data == kFakeScaleProbe || data == kFakeScaleConnect) {
            if (data == kFakeScaleProbe) {
                // A new transfer: a label starts afresh.
                _label = DingJianLabel{};
                _template.clear();
            }
            if (!silentFromStart)
                replyDingJian(from, port, data == kFakeScaleProbe ? 0x41 : 0x03);
            if (!silentFromStart && _fault == Fault::DuplicateAck)
                replyDingJian(from, port, data == kFakeScaleProbe ? 0x41 : 0x03);
            continue;
        }
        Record record;
        if (!decodeDingJianGoods(data, &record)) {
            reject(data);
            // Sent whatever the fault is, even Silent, since replyFor() is not asked.
            replyDingJian(from, port, 0x00);
            continue;
        }
        ++_count;
        keep(record);
        // The good answer repeats the first byte of the goods datagram.
        const std::optional<char> reply = replyFor(char(0xCF), 0x41);
        if (!reply)
            continue;
        replyDingJian(from, port, *reply, _fault == Fault::StrangerReply);
        if (_fault == Fault::DuplicateAck)
            replyDingJian(from, port, *reply);
    }
}

void FakeScale::replyDingJian(const QHostAddress& to, quint16 port, char byte, bool fromStranger)
{
    ++_replies;
    if (!fromStranger) {
        _udp->writeDatagram(QByteArray(1, byte), to, port);
        return;
    }
    // Created on first use and then reused. It answers from another loopback address and a port
    // the system picks, so the sender sees a reply from a host it did not address.
    if (!_stranger) {
        _stranger = new QUdpSocket(this);
        _stranger->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
    }
    _stranger->writeDatagram(QByteArray(1, byte), to, port);
}

#include "moc_FakeScale.cpp"
