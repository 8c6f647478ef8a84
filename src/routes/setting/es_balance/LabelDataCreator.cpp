/*
 * Builds the hexadecimal frame lists that put a label layout on the scale. The two create methods
 * pass through dingJianLabelFrames, which takes binary frames from frame(), with layoutData or a
 * resource file as their data, and turns each into a SendParam. The order in the list is part of
 * the result: hello frames open it and separate the layout, bitmap and template objects. Nothing
 * is kept between calls except the one-time registration of the resources.
 */
#include "routes/setting/es_balance/LabelDataCreator.h"

#include <QFile>

#include <array>

// Q_INIT_RESOURCE declares an external function, so it has to be expanded outside any namespace;
// that is why this helper stands before the unnamed one.
static void korvaneInitScaleFiles()
{
    Q_INIT_RESOURCE(korvane_scale_files);
}

namespace {

constexpr quint8 kDingJianHelloCommand = 0x71;
constexpr quint8 kDingJianLabelCommand = 0x98;
constexpr quint8 kDingJianHelloObject = 0x03;
constexpr quint8 kDingJianLayoutObject = 0x1E;
constexpr quint8 kDingJianBitmapObject = 0x1F;
constexpr quint8 kDingJianTemplateObject = 0x20;
constexpr int kDingJianBlockSize = 256;

// One element of the label, written by layoutData as 24 bytes. The code packs two bytes into one
// decimal number: 4006 goes out as 4 and 6, so the part below 1000 must stay under 256.
struct DingJianLabelItem {
    quint16 code;
    quint16 x;
    quint16 y;
    std::array<quint8, 6> print;
    quint16 width;
    quint16 height;
    std::array<quint8, 7> further;
};

// Barcode, weight, total price, unit price, date, time, goods name.
const std::array<DingJianLabelItem, 7> kDingJianSmallItems{{
    {1001, 41, 164, {0x02, 0x00, 0x0A, 0x01, 0x90, 0x00}, 162, 56, {0x00, 0x02, 0, 0, 0, 0, 0}},
    {2001, 13, 121, {0x0E, 0x00, 0x06, 0x01, 0x90, 0x00}, 144, 25, {}},
    {3002, 140, 121, {0x0E, 0x00, 0x06, 0x01, 0x92, 0x00}, 144, 25, {}},
    {3001, 52, 122, {0x0E, 0x00, 0x08, 0x01, 0x91, 0x00}, 204, 25, {}},
    {4006, 174, 24, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x0C, 0x01, 0, 0, 0, 0, 0}},
    {5006, 165, 48, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x02, 0x00, 0, 0, 0, 0, 0}},
    {7001, 14, 23, {0x02, 0x00, 0x0A, 0x01, 0x90, 0x00}, 170, 35, {}},
}};

// Same elements in the same order as the small table, placed on the 448 x 320 area instead of 320
// x 240. layoutData writes the count 7 as a fixed byte, so a table of another length needs that
// byte changed too.
const std::array<DingJianLabelItem, 7> kDingJianLargeItems{{
    {1001, 22, 221, {0x02, 0x00, 0x10, 0x02, 0x90, 0x00}, 260, 70, {0x00, 0x02, 0, 0, 0, 0, 0}},
    {2001, 24, 165, {0x02, 0x00, 0x0C, 0x01, 0x90, 0x00}, 193, 35, {}},
    {3002, 221, 164, {0x02, 0x00, 0x0C, 0x01, 0x92, 0x00}, 193, 35, {}},
    {3001, 78, 165, {0x02, 0x00, 0x11, 0x01, 0x91, 0x00}, 273, 35, {}},
    {4006, 295, 222, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x10, 0x00, 0, 0, 0, 0, 0}},
    {5006, 298, 249, {0x0E, 0x00, 0x05, 0x01, 0x92, 0x00}, 120, 25, {0x02, 0x00, 0, 0, 0, 0, 0}},
    {7001, 23, 33, {0x05, 0x00, 0x18, 0x02, 0x90, 0x00}, 395, 55, {}},
}};

// Low byte first, for the numbers inside the layout data: 448 (0x01C0) becomes C0 01. The length
// and CRC in frame() go the other way, high byte first.
void dingJianLittleEndian(QByteArray& out, quint16 value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

// The static initialiser registers the resources once, before the first file is opened. A file
// that cannot be opened gives an empty array, for which dingJianBlocks adds no frame.
QByteArray dingJianAsset(const QString& name)
{
    static const bool ready = (korvaneInitScaleFiles(), true);
    Q_UNUSED(ready);
    QFile file(QStringLiteral(":/files/scale/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SendParam dingJianSendParam(const QByteArray& frame)
{
    return SendParam{5002, QString::fromLatin1(frame.toHex())};
}

// One frame per block of 256 bytes, the last one possibly shorter.
void dingJianBlocks(QList<SendParam>& list, quint8 object, const QByteArray& data)
{
    // 600 bytes give blocks 0, 1 and 2 with 256, 256 and 88 bytes. The block number is one byte,
    // so data over 65536 bytes would start again at 0.
    for (int at = 0, block = 0; at < data.size(); at += kDingJianBlockSize, ++block)
        list << dingJianSendParam(
            LabelDataCreator::frame(kDingJianLabelCommand, object, quint8(block), data.mid(at, kDingJianBlockSize)));
}

QList<SendParam> dingJianLabelFrames(bool large)
{
    const SendParam hello = dingJianSendParam(LabelDataCreator::helloFrame());
    QList<SendParam> list{hello, hello, hello};
    list << dingJianSendParam(
        LabelDataCreator::frame(kDingJianLabelCommand, kDingJianLayoutObject, 0, LabelDataCreator::layoutData(large)));
    list << hello;
    dingJianBlocks(list, kDingJianBitmapObject,
                   dingJianAsset(large ? QStringLiteral("dingjian_captions_56x40.bin")
                                       : QStringLiteral("dingjian_captions_40x30.bin")));
    list << hello;
    if (!large)
        dingJianBlocks(list, kDingJianTemplateObject, dingJianAsset(QStringLiteral("dingjian_template_40x30.gz")));
    return list;
}

} // namespace

// Bits are taken from the top, starting from 0 with polynomial 0x1021 and no final inversion;
// empty data therefore gives 0.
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

// Bytes not set here stay 0. For the hello frame the header sum is 0xAA + 0x71 + 0x03 + 6 = 0x124,
// so byte 12 is 0x24. The sum must be taken after the length is in place, and the CRC covers the
// data alone, not the header.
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

// The literal is split because A and C are hexadecimal digits too: written in one piece, they
// would be read as part of the \x escape.
QByteArray LabelDataCreator::helloFrame()
{
    return frame(kDingJianHelloCommand, kDingJianHelloObject, 0,
                 QByteArray("\x0F"
                            "ACLAS"));
}

// The size is 40 bytes of head (2 + 17 + 2 + 2 + 1 + 16) plus 7 items of 24 bytes, 208 in all.
// Width and height are in dots at 8 per millimetre: 56 x 40 gives 448 x 320, 40 x 30 gives 320 x
// 240.
QByteArray LabelDataCreator::layoutData(bool large)
{
    QByteArray data("V1");
    data += QByteArray(17, '\0');
    dingJianLittleEndian(data, large ? 448 : 320);
    dingJianLittleEndian(data, large ? 320 : 240);
    data += char(7);
    data += QByteArray(16, '\0');
    for (const DingJianLabelItem& item : large ? kDingJianLargeItems : kDingJianSmallItems) {
        data += char(item.code / 1000);
        data += char(item.code % 1000);
        data += '\0';
        dingJianLittleEndian(data, item.x);
        dingJianLittleEndian(data, item.y);
        for (const quint8 b : item.print)
            data += char(b);
        dingJianLittleEndian(data, item.width);
        dingJianLittleEndian(data, item.height);
        for (const quint8 b : item.further)
            data += char(b);
    }
    return data;
}

QList<SendParam> LabelDataCreator::create40X30()
{
    return dingJianLabelFrames(false);
}

QList<SendParam> LabelDataCreator::create56X40()
{
    return dingJianLabelFrames(true);
}
