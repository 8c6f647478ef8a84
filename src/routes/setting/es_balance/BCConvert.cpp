/*
 * Widens ASCII text one character at a time: "A" (0x41) plus 65248 gives U+FF21, while control
 * characters pass unchanged.
 */
#include "routes/setting/es_balance/BCConvert.h"

QString BCConvert::bj2qj(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x20)
            out += QChar(0x3000);
        else if (u >= 0x21 && u <= 0x7E)
            out += QChar(char16_t(u + 65248));
        else
            out += c;
    }
    return out;
}
