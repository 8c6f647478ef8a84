// FakeScale's DaHua hot-key and label lines and its DingJian label frames.
#include "support/FakeScale.h"

#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QUdpSocket>

#include <zlib.h>

namespace {

// The scale's own copies of its fixed label lines.
const QByteArray kFakeLayoutA = "!0T00A40300302060000000000000000003103180000000000000000000000000000000000003115183127"
                                "183125053130090000000000000000000000000000000000000000000000000307290700000007\n";
const QByteArray kFakeLayoutB = "!0T00A40300302060000000000000000000000000000000000000000000000003103183115180000003127"
                                "183125053130090000000000000000000000000000000000000000000000000307290700000007\n";
const QByteArray kFakeLineR = "!0R00A000000030213031313033013000000000000000000000000000000000000000000000000000000000"
                              "0000000000319130000000000000000000308130000000322130000000000000000000000000000000000"
                              "00000000000000000000000000\n";
const QByteArray kFakeLineO = "!0O010503010502000100000100010001000000000000000001\n";
// The count runs from the layout line to the !0O line, both included; another count only adds a
// note to the log.
constexpr int kFakeLabelLines = 35;

// Works high bit first from 0 with no final inversion: the single byte 0x01 shifts up to 0x8000,
// and the eighth step leaves 0x1021. Empty data gives 0.
quint16 fakeCrcXmodem(const QByteArray& data)
{
    quint16 crc = 0;
    for (const char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Adding 16 to the window bits makes zlib take a gzip wrapper only. A damaged or still incomplete
// stream gives an empty result, which takeFrame reads as a template waiting for more blocks.
QByteArray fakeGunzip(const QByteArray& packed)
{
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray out;
    QByteArray chunk(4096, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    zs.avail_in = uInt(packed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = uInt(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        out += chunk.left(chunk.size() - int(zs.avail_out));
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// Bytes 0xC0 0x01 give 448. The caller makes sure that at + 1 lies inside d.
int fakeLittleEndian(const QByteArray& d, int at)
{
    return quint8(d[at]) | (quint8(d[at + 1]) << 8);
}

} // namespace

bool FakeScale::onDaHuaHotKeyLine(const QByteArray& line)
{
    static const QRegularExpression re(QStringLiteral("^!0L0(\\d)A((?:\\d{4})+)B\\n$"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(line));
    if (!m.hasMatch())
        return false;
    const int page = m.captured(1).toInt();
    const QString codes = m.captured(2);
    // Page 0 must bring 144 digits and page 1 must bring 140; slots stay text so that leading
    // zeros survive.
    const int expected = page == 0 ? 36 : 35;
    if (page > 1 || codes.size() != expected * 4)
        return false;
    QStringList keySlots;
    for (int i = 0; i < codes.size(); i += 4)
        keySlots << codes.mid(i, 4);
    _hotKeyLines << keySlots;
    emit logLine(QStringLiteral("DaHua hot keys line %1: %2").arg(page + 1).arg(keySlots.join(QLatin1Char(' '))));
    return true;
}

// The GB2312 reading is tried first, and the ASCII one takes over when it yields no text. For
// example, 100100100000 fits both lengths, but its second group 0010 has area 0, so it is read as
// 100, 100, 100 and gives "ddd".
std::optional<QString> FakeScale::decodeLabelText(const QString& codes)
{
    // GB2312: area and position, two digits each, then 0000.
    if (codes.size() >= 8 && codes.size() % 4 == 0 && codes.endsWith(QLatin1String("0000"))) {
        QByteArray gb;
        bool valid = true;
        for (qsizetype i = 0; i + 4 < codes.size() && valid; i += 4) {
            const int area = codes.mid(i, 2).toInt();
            const int position = codes.mid(i + 2, 2).toInt();
            valid = area >= 1 && area <= 94 && position >= 1 && position <= 94;
            // Area 16, position 1 becomes the bytes 0xB0 0xA1.
            gb += char(area + 0xA0);
            gb += char(position + 0xA0);
        }
        const QString text = valid ? decodeCharset(gb, "GB2312") : QString();
        if (!text.isEmpty())
            return text;
    }
    // ASCII: three-digit codes, then 000.
    if (codes.size() >= 6 && codes.size() % 3 == 0 && codes.endsWith(QLatin1String("000"))) {
        QString text;
        for (qsizetype i = 0; i + 3 < codes.size(); i += 3) {
            const int c = codes.mid(i, 3).toInt();
            if (c < 32 || c > 126)
                return std::nullopt;
            text += QChar(c);
        }
        return text;
    }
    return std::nullopt;
}

// A layout line opens a set and the !0O line closes it, but lines are also accepted outside a set,
// where an !0O line logs nothing. A text line replaces an earlier text of the same number; one
// that does not decode is refused before anything is stored.
bool FakeScale::onDaHuaLabelLine(const QByteArray& line)
{
    static const QRegularExpression re(QStringLiteral("^!0Z(\\d{2})A(\\d+)B\\n$"));
    if (line == kFakeLayoutA || line == kFakeLayoutB) {
        _labelSetStart = int(_labelLines.size());
    } else if (line.startsWith("!0Z")) {
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(line));
        const std::optional<QString> text = m.hasMatch() ? decodeLabelText(m.captured(2)) : std::nullopt;
        if (!text)
            return false;
        _labelTexts.insert(m.captured(1).toInt(), *text);
    } else if (line != kFakeLineR && line != kFakeLineO) {
        return false;
    }
    _labelLines << line;
    if (line == kFakeLineO && _labelSetStart >= 0) {
        const int count = int(_labelLines.size()) - _labelSetStart;
        const QByteArray& layout = _labelLines[_labelSetStart];
        emit logLine(QStringLiteral("DaHua label type %1: %2 lines%3")
                         .arg(layout == kFakeLayoutA ? QStringLiteral("1") : QStringLiteral("2"))
                         .arg(count)
                         .arg(count == kFakeLabelLines ? QString() : QStringLiteral(" (expected 35)")));
        _labelSetStart = -1;
    }
    return true;
}

// Data starts at byte 13, after twelve header bytes and their sum modulo 256; the two CRC bytes,
// high one first, cover the data alone. A hello frame with block 0 has 6 data bytes, so it is 21
// long and its check is 0xAA + 0x71 + 0x03 + 0x06 = 0x124, kept as 0x24. The output frame is
// written only after every check has passed.
bool FakeScale::decodeFrame(const QByteArray& d, Frame* frame)
{
    if (d.size() < 15 || quint8(d[0]) != 0xAA || d.mid(1, 4) != QByteArray(4, '\0') || d[7] != '\0' || d[9] != '\0')
        return false;
    const int length = (quint8(d[10]) << 8) | quint8(d[11]);
    if (d.size() != 15 + length)
        return false;
    int check = 0;
    for (int i = 0; i < 12; ++i)
        check += quint8(d[i]);
    if (quint8(d[12]) != (check & 0xFF))
        return false;
    const QByteArray data = d.mid(13, length);
    const quint16 crc = fakeCrcXmodem(data);
    if (quint8(d[13 + length]) != (crc >> 8) || quint8(d[14 + length]) != (crc & 0xFF))
        return false;
    frame->command = quint8(d[5]);
    frame->object = quint8(d[6]);
    frame->block = quint8(d[8]);
    frame->data = data;
    return true;
}

// Joins a good frame into the label being built; false for a frame the label cannot take.
bool FakeScale::takeFrame(const Frame& f)
{
    // Counted before the checks below, so a refused frame adds to the total too.
    ++_label.frames;
    // The literal is split because \x would otherwise take the A and C as further hex digits.
    const bool hello = f.command == 0x71 && f.object == 0x03
        && f.data
            == QByteArray("\x0F"
                          "ACLAS");
    // The bitmap needed here is 12544 bytes, 49 blocks of 256. At another point a hello frame is
    // accepted and changes only the frame count.
    if (hello) {
        // 56 x 40 ends with a hello frame after the whole bitmap.
        if (_label.width == 448 && _label.bitmap.size() == 56 * 224) {
            _labels << _label;
            emit logLine(QStringLiteral("DingJian label 56 x 40: %1 frames, CRCs right").arg(_label.frames));
        }
        return true;
    }
    if (f.command != 0x98)
        return false;
    if (f.object == 0x1E) {
        if (f.data.size() != 208 || !f.data.startsWith("V1") || f.data[23] != 7)
            return false;
        // A layout object starts the label's data afresh.
        _label.bitmap.clear();
        _template.clear();
        _label.layout = f.data;
        _label.width = fakeLittleEndian(f.data, 19);
        _label.height = fakeLittleEndian(f.data, 21);
        // Seven items of 24 bytes start at byte 40, so the last ends exactly at 208. An item's
        // code is its first byte times 1000 plus its second: 3 and 7 give 3007.
        _label.itemCodes.clear();
        for (int i = 0; i < 7; ++i)
            _label.itemCodes << quint8(f.data[40 + 24 * i]) * 1000 + quint8(f.data[41 + 24 * i]);
        return true;
    }
    // Blocks must come in order: block 3 fits only when exactly 768 bytes are joined. A skipped
    // block or a repeated full one is refused, and after a short block nothing more fits until a
    // new layout clears the data.
    const QByteArray& joined = f.object == 0x1F ? _label.bitmap : _template;
    if ((f.object != 0x1F && f.object != 0x20) || f.block != joined.size() / 256 || joined.size() % 256 != 0)
        return false;
    if (f.object == 0x1F) {
        _label.bitmap += f.data;
        return true;
    }
    _template += f.data;
    // The whole template is unpacked again after each block, because the end of the gzip stream,
    // not a block number, shows that the label is complete.
    const QByteArray text = fakeGunzip(_template);
    if (!text.isEmpty()) {
        _label.templateText = text;
        _labels << _label;
        emit logLine(QStringLiteral("DingJian label 40 x 30: %1 frames, CRCs right, template %2 bytes")
                         .arg(_label.frames)
                         .arg(text.size()));
    }
    return true;
}

void FakeScale::onLabelDatagrams()
{
    // Drains the queue, since Qt does not signal again while datagrams are left unread.
    while (_labelUdp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = _labelUdp->receiveDatagram();
        const QByteArray data = datagram.data();
        _datagrams << data;
        Frame frame;
        // takeFrame runs only on a frame that decoded. A refused frame gets its zero byte without
        // asking replyFor, so the Silent fault does not hold it back, and it skips the counters
        // below.
        if (!decodeFrame(data, &frame) || !takeFrame(frame)) {
            reject(data);
            _labelUdp->writeDatagram(QByteArray(1, '\0'), datagram.senderAddress(), quint16(datagram.senderPort()));
            continue;
        }
        ++_count;
        ++_labelFrames;
        const std::optional<char> reply = replyFor(char(0xAA), '\0');
        if (!reply)
            continue;
        ++_replies;
        _labelUdp->writeDatagram(QByteArray(1, *reply), datagram.senderAddress(), quint16(datagram.senderPort()));
        if (_fault == Fault::DuplicateAck)
            _labelUdp->writeDatagram(QByteArray(1, *reply), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}
