#pragma once
// Text to GBK bytes through iconv. A character GBK cannot hold becomes '?', so one
// odd character never drops a whole ticket.
#include <QByteArray>
#include <QString>

class GbkCodec {
public:
    static QByteArray encode(const QString& text);
    // Number of GBK bytes of the text, without building them for plain ASCII.
    static qsizetype byteLength(const QString& text);
};
