#include "routes/setting/es_balance/LabelDataCreator.h"

#include <QFile>

#include <array>

static void korvaneInitScaleFiles()
{
    Q_INIT_RESOURCE(korvane_scale_files);
}

namespace {

constexpr quint8 kHelloCommand = 0x71;
constexpr quint8 kLabelCommand = 0x98;
constexpr quint8 kHelloObject = 0x03;
constexpr quint8 kLayoutObject = 0x1E;
constexpr quint8 kBitmapObject = 0x1F;
constexpr quint8 kTemplateObject = 0x20;
constexpr int kLabelBlockSize = 256;

struct LabelItem {
    quint16 code;
    quint16 x;
    quint16 y;
    std::array<quint8, 6> print;
    quint16 width;
    quint16 height;
    std::array<quint8, 7> further;
};

// Barcode, weight, total price, unit price, date, time, goods name.
const std::array<LabelItem, 7> kSmallLabelItems{{
    {1001, 41, 164, {0x02, 0x00, 0x0A, 0x01, 0x90, 0x00}, 162, 56, {0x00, 0x02, 0, 0, 0, 0, 0}},
    {2001, 13, 121, {0x0E, 0x00, 0x06, 0x01, 0x90, 0x00}, 144, 25, {}},
    {3002, 140, 121, {0x0E, 0x00, 0x06, 0x01, 0x92, 0x00}, 144, 25, {}},
    {3001, 52, 122, {0x0E, 0x00, 0x08, 0x01, 0x91, 0x00}, 204, 25, {}},
    {4006, 174, 24, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x0C, 0x01, 0, 0, 0, 0, 0}},
    {5006, 165, 48, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x02, 0x00, 0, 0, 0, 0, 0}},
    {7001, 14, 23, {0x02, 0x00, 0x0A, 0x01, 0x90, 0x00}, 170, 35, {}},
}};

const std::array<LabelItem, 7> kLargeLabelItems{{
    {1001, 22, 221, {0x02, 0x00, 0x10, 0x02, 0x90, 0x00}, 260, 70, {0x00, 0x02, 0, 0, 0, 0, 0}},
    {2001, 24, 165, {0x02, 0x00, 0x0C, 0x01, 0x90, 0x00}, 193, 35, {}},
    {3002, 221, 164, {0x02, 0x00, 0x0C, 0x01, 0x92, 0x00}, 193, 35, {}},
    {3001, 78, 165, {0x02, 0x00, 0x11, 0x01, 0x91, 0x00}, 273, 35, {}},
    {4006, 295, 222, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x10, 0x00, 0, 0, 0, 0, 0}},
    {5006, 298, 249, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x02, 0x00, 0, 0, 0, 0, 0}},
    {7001, 23, 33, {0x05, 0x00, 0x18, 0x02, 0x90, 0x00}, 395, 55, {}},
}};

void appendLittleEndian(QByteArray& out, quint16 value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

QByteArray scaleAsset(const QString& name)
{
    static const bool ready = (korvaneInitScaleFiles(), true);
    Q_UNUSED(ready);
    QFile file(QStringLiteral(":/files/scale/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SendParam sendParam(const QByteArray& frame)
{
    return SendParam{5002, QString::fromLatin1(frame.toHex())};
}

// One frame per block of 256 bytes, the last one possibly shorter.
void appendBlocks(QList<SendParam>& list, quint8 object, const QByteArray& data)
{
    for (int at = 0, block = 0; at < data.size(); at += kLabelBlockSize, ++block)
        list << sendParam(LabelDataCreator::frame(kLabelCommand, object, quint8(block), data.mid(at, kLabelBlockSize)));
}

QList<SendParam> labelFrames(bool large)
{
    const SendParam hello = sendParam(LabelDataCreator::helloFrame());
    QList<SendParam> list{hello, hello, hello};
    list << sendParam(LabelDataCreator::frame(kLabelCommand, kLayoutObject, 0, LabelDataCreator::layoutData(large)));
    list << hello;
    appendBlocks(list, kBitmapObject,
                 scaleAsset(large ? QStringLiteral("dingjian_captions_56x40.bin")
                                  : QStringLiteral("dingjian_captions_40x30.bin")));
    list << hello;
    if (!large)
        appendBlocks(list, kTemplateObject, scaleAsset(QStringLiteral("dingjian_template_40x30.gz")));
    return list;
}

} // namespace

quint16 LabelDataCreator::crc16Xmodem(const QByteArray& data)
{
    quint16 crc = 0;
    for (const char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray LabelDataCreator::frame(quint8 command, quint8 object, quint8 block, const QByteArray& data)
{
    QByteArray out(13, '\0');
    out[0] = char(0xAA);
    out[5] = char(command);
    out[6] = char(object);
    out[8] = char(block);
    out[10] = char((data.size() >> 8) & 0xFF);
    out[11] = char(data.size() & 0xFF);
    int check = 0;
    for (int i = 0; i < 12; ++i)
        check += quint8(out[i]);
    out[12] = char(check & 0xFF);
    out += data;
    const quint16 crc = crc16Xmodem(data);
    out += char(crc >> 8);
    out += char(crc & 0xFF);
    return out;
}

QByteArray LabelDataCreator::helloFrame()
{
    return frame(kHelloCommand, kHelloObject, 0,
                 QByteArray("\x0F"
                            "ACLAS"));
}

QByteArray LabelDataCreator::layoutData(bool large)
{
    QByteArray data("V1");
    data += QByteArray(17, '\0');
    appendLittleEndian(data, large ? 448 : 320);
    appendLittleEndian(data, large ? 320 : 240);
    data += char(7);
    data += QByteArray(16, '\0');
    for (const LabelItem& item : large ? kLargeLabelItems : kSmallLabelItems) {
        data += char(item.code / 1000);
        data += char(item.code % 1000);
        data += '\0';
        appendLittleEndian(data, item.x);
        appendLittleEndian(data, item.y);
        for (const quint8 b : item.print)
            data += char(b);
        appendLittleEndian(data, item.width);
        appendLittleEndian(data, item.height);
        for (const quint8 b : item.further)
            data += char(b);
    }
    return data;
}

QList<SendParam> LabelDataCreator::create40X30()
{
    return labelFrames(false);
}

QList<SendParam> LabelDataCreator::create56X40()
{
    return labelFrames(true);
}
