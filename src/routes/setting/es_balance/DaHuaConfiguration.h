#pragma once
// The fixed lines of the DaHua 40 x 30 mm label layout, and the one encoder of its text lines.
#include <QString>
#include <QStringList>

enum class LabelSize { LabelTypeA, LabelTypeB };

class DaHuaConfiguration {
public:
    static constexpr int kLabelLineCount = 35;

    // The 35 label lines; entries 0, 1 and 34 are empty until a transfer fills them.
    static const QStringList& LABEL_TEXT_LIST();

    static QString layoutLine(LabelSize size);
    static QString fixedLineR();
    static QString fixedLineO();
    // "!0Z", the number in two digits, "A", the codes, "B" and a line feed. ASCII text goes as
    // three-digit character codes and "000"; any other as GB2312 codes of the full-width forms
    // and "0000".
    static QString textLine(int number, const QString& text);
    // The whole list for one label type.
    static QStringList createLabelData(LabelSize size);
};
