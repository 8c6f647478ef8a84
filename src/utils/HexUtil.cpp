/*
 * Turns bytes into hexadecimal text and back; the integer list is first packed into bytes, and
 * reading decodes digit pairs through hexValue.
 */
#include "utils/HexUtil.h"

#include <stdexcept>

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString HexUtil::formatBytesAsHexString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString HexUtil::formatBytesAsHexStringV2(const QList<int>& bytes)
{
    QByteArray raw;
    raw.reserve(bytes.size());
    // The mask wraps values into a byte: -1 and 255 both give "ff", 256 gives "00".
    for (int b : bytes)
        raw.append(static_cast<char>(b & 0xFF));
    return formatBytesAsHexString(raw);
}

QByteArray HexUtil::createUint8ListFromHexString(const QString& hex)
{
    // An even length also guarantees that hex[i + 1] exists in the loop; an empty text gives an
    // empty array.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("hexadecimal text of odd length");
    QByteArray out;
    out.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        // Tested before combining, so the -1 marker never enters a byte; one bad digit discards
        // the whole result.
        if (hi < 0 || lo < 0)
            throw std::invalid_argument("not a hexadecimal digit");
        out.append(static_cast<char>(hi * 16 + lo));
    }
    return out;
}
