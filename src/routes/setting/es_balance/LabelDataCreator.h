#pragma once
// The fixed frame lists of the two DingJian label layouts (40 x 30 and 56 x 40 mm): hello
// frames, the layout object, the caption bitmap in blocks of 256 bytes and, for 40 x 30,
// the packed template file. Each frame: start byte 0xAA, command, object, block, length, a
// header check, the data and its CRC-16/XMODEM.
#include <QByteArray>
#include <QList>
#include <QString>

struct SendParam {
    // Always the scale's label port.
    int port = 5002;
    // Two lower-case hexadecimal digits a byte.
    QString frame;
};

class LabelDataCreator {
public:
    static QList<SendParam> create40X30();
    static QList<SendParam> create56X40();

    // One frame of the scale's format, as bytes.
    static QByteArray frame(quint8 command, quint8 object, quint8 block, const QByteArray& data);
    static quint16 crc16Xmodem(const QByteArray& data);
    static QByteArray helloFrame();
    // The 208 data bytes of a layout object.
    static QByteArray layoutData(bool large);
};
