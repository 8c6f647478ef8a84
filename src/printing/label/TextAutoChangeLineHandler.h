#pragma once
// Wraps a long label text (remark, add-ons) into lines that fit between the item's left
// edge and the label's right edge. Widths count half-width units: ASCII 1, the rest 2.
#include <QStringList>

#include <optional>

class TextAutoChangeLineHandler {
public:
    // The lines of the text; an empty text gives none, else the last line is always given,
    // even when empty.
    static QStringList changeLine(const QString& text, qint64 fontSize, qint64 labelWidthMm, qint64 startXDots,
                                  std::optional<qint64> printerDpi);

    // Dots per millimetre used for wrapping and line spacing.
    static int wrapDotsPerMm(std::optional<qint64> printerDpi);
    // Width of one full-width character in millimetres for the font size.
    static double charWidthMm(qint64 fontSize);
};
