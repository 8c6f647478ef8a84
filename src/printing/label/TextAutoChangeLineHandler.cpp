/*
 * Wraps a text in one pass by adding up character widths and breaking where the running total
 * reaches a multiple of the line limit. The total is not reset at a break, so the position of the
 * last break is kept beside it.
 */
#include "printing/label/TextAutoChangeLineHandler.h"

#include <cmath>
#include <cstdlib>

int TextAutoChangeLineHandler::wrapDotsPerMm(std::optional<qint64> printerDpi)
{
    return !printerDpi || *printerDpi == 200 ? 8 : 12;
}

double TextAutoChangeLineHandler::charWidthMm(qint64 fontSize)
{
    switch (fontSize) {
    case 2: return 6.6;
    case 3: return 9.9;
    default: return 3.3;
    }
}

QStringList TextAutoChangeLineHandler::changeLine(const QString& text, qint64 fontSize, qint64 labelWidthMm,
                                                  qint64 startXDots, std::optional<qint64> printerDpi)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const int d = wrapDotsPerMm(printerDpi);
    const double c = charWidthMm(fontSize);
    // Full-width characters that fit: 40 mm at 8 dots, start 0 and size 1 give 320 / 26.4, cut to
    // 12, so g is 23 half-width units.
    const auto n = static_cast<qint64>(std::trunc(static_cast<double>(labelWidthMm * d - startXDots) / (c * d)));
    const qint64 g = 2 * n - 1; // odd, so never 0
    const qint64 modulus = std::llabs(g);
    const auto widthOf = [](QChar ch) { return ch.unicode() >= 1 && ch.unicode() <= 125 ? 1 : 2; };

    qint64 w = 0;
    qint64 b = 0;
    QString line;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        w += widthOf(ch);
        line += ch;
        const qint64 r = w % modulus;
        const qint64 s = g - r;
        // Stays 0 when the next character is the last one, so no early break is made just for it.
        const int lookAhead = i + 2 < size ? widthOf(text.at(i + 1)) : 0;
        // Breaks on the limit, or one unit before it when a wide character follows. With g at 23,
        // a long full-width text first breaks after 11 characters, at 22 units. The check against
        // b prevents another break within 2 units of the last.
        if (((s == 1 && lookAhead == 2) || r == 0) && (b == 0 || w - b > 2)) {
            lines << line;
            line.clear();
            b = w;
        }
    }
    lines << line;
    return lines;
}
