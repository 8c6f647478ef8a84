/*
 * Builds a label job as one growing byte buffer, with each method appending a finished command
 * line in the order of the calls. Numbers are written as given, without range checks, and nothing
 * is sent to a printer here.
 */
#include "printing/label/LabelCommand.h"

#include "printing/ticket/GbkCodec.h"

namespace {
QString num(qint64 n)
{
    return QString::number(n);
}
} // namespace

QString LabelCommand::quoted(const QString& content)
{
    QString out;
    out.reserve(content.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : content) {
        // Commands end at a line break, so one inside the content would cut the command in two.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        // In the printer's language a quote inside a string is written as \["], so the content 5"
        // comes out as "5\["]".
        if (c == QLatin1Char('"'))
            out += QStringLiteral("\\[\"]");
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

void LabelCommand::add(const QString& command)
{
    _bytes += GbkCodec::encode(command);
    _bytes += "\r\n";
}

void LabelCommand::addSize(qint64 width, qint64 height)
{
    add(QStringLiteral("SIZE ") + num(width) + QStringLiteral(" mm,") + num(height) + QStringLiteral(" mm"));
}

void LabelCommand::addGap(qint64 gap)
{
    add(QStringLiteral("GAP ") + num(gap) + QStringLiteral(" mm,0 mm"));
}

void LabelCommand::addBLine(qint64 gap)
{
    add(QStringLiteral("BLINE ") + num(gap) + QStringLiteral(" mm,0 mm"));
}

void LabelCommand::addDirection(qint64 n)
{
    add(QStringLiteral("DIRECTION ") + num(n));
}

void LabelCommand::addReference()
{
    add(QStringLiteral("REFERENCE 0,0"));
}

void LabelCommand::addTear()
{
    add(QStringLiteral("SET TEAR 1"));
}

void LabelCommand::addCls()
{
    add(QStringLiteral("CLS"));
}

// Position 10,20 with font F, multipliers 1 and 2 and content Tea gives TEXT
// 10,20,"F",0,1,2,"Tea"; the fixed 0 is the rotation.
void LabelCommand::addText(qint64 x, qint64 y, const QString& font, qint64 xMultiplier, qint64 yMultiplier,
                           const QString& content)
{
    add(QStringLiteral("TEXT ") + num(x) + QLatin1Char(',') + num(y) + QLatin1Char(',') + quoted(font)
        + QStringLiteral(",0,") + num(xMultiplier) + QLatin1Char(',') + num(yMultiplier) + QLatin1Char(',')
        + quoted(content));
}

void LabelCommand::add1DBarcode(qint64 x, qint64 y, qint64 height, const QString& content)
{
    add(QStringLiteral("BARCODE ") + num(x) + QLatin1Char(',') + num(y) + QStringLiteral(",\"128\",") + num(height)
        + QStringLiteral(",1,0,2,2,") + quoted(content));
}

void LabelCommand::addPrint()
{
    add(QStringLiteral("PRINT 1,1"));
}

// Bypasses add, so the text must bring its own CR LF if another command is to follow.
void LabelCommand::addStrToCommand(const QString& text)
{
    if (!text.isEmpty())
        _bytes += GbkCodec::encode(text);
}
