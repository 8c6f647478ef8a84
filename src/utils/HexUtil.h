#pragma once
// Bytes to lower-case hexadecimal text and back, for the scale protocols.
#include <QByteArray>
#include <QList>
#include <QString>

class HexUtil {
public:
    static QString formatBytesAsHexString(const QByteArray& bytes);
    // Each value is taken as a byte (its low 8 bits).
    static QString formatBytesAsHexStringV2(const QList<int>& bytes);
    // Pairs of hexadecimal digits (either case) to bytes. Throws std::invalid_argument
    // for an odd length or a character that is not a hexadecimal digit.
    static QByteArray createUint8ListFromHexString(const QString& hex);
};
