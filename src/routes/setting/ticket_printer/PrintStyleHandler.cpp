/*
 * Lays out the text of a ticket for a fixed number of characters per line, chosen by paper width,
 * and turns printer commands into text that can be joined with it. Widths are measured in encoded
 * bytes through getByteLen, not in QString characters. The line and column methods only pad: text
 * that is too long is kept whole and may run past its place. Without a paper width the line width
 * is 0 and the goods lines come out blank.
 */
#include "routes/setting/ticket_printer/PrintStyleHandler.h"

#include "languagepack/Messages.h"
#include "routes/setting/ticket_printer/EscPosCmd.h"
#include "routes/setting/ticket_printer/GbkCodec.h"

namespace {

// The command bytes are all below 128, so each byte is the character of that code.
QString commandText(const QByteArray& bytes)
{
    // The size is passed along because a command may hold a zero byte, which would otherwise end
    // the text early.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

} // namespace

PrintStyleHandler::PrintStyleHandler(std::optional<TicketPaperWidth> paperWidth) : _paperWidth(paperWidth) { }

// A Chinese character takes two bytes in GBK and prints twice as wide as a Latin letter, so bytes
// match the printed columns where QString::size() would not.
qsizetype PrintStyleHandler::getByteLen(const QString& text)
{
    return GbkCodec::byteLength(text);
}

int PrintStyleHandler::lineWidth() const
{
    if (!_paperWidth)
        return 0;
    return *_paperWidth == TicketPaperWidth::mm80 ? 48 : 32;
}

// The four widths must add up to lineWidth(): 20 + 10 + 8 + 10 = 48 on 80 mm paper and 10 + 7 + 7
// + 8 = 32 on 58 mm. Change them together, or goods lines no longer end at the right edge.
std::optional<PrintStyleHandler::Columns> PrintStyleHandler::columns() const
{
    if (!_paperWidth)
        return std::nullopt;
    if (*_paperWidth == TicketPaperWidth::mm80)
        return Columns{20, 10, 8, 10};
    return Columns{10, 7, 7, 8};
}

const QString& PrintStyleHandler::lineEnd()
{
    static const QString crlf = QStringLiteral("\r\n");
    return crlf;
}

QString PrintStyleHandler::space(int count) const
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString PrintStyleHandler::newLine(int count) const
{
    return count > 0 ? lineEnd().repeated(count) : QString();
}

// Two Chinese characters in a column of 10 are 4 bytes and get 6 spaces. Text that fills the
// column or exceeds it is returned unpadded, so it touches the next column.
QString PrintStyleHandler::createTextColumn(const QString& text, int width, Align align) const
{
    const qsizetype len = getByteLen(text);
    if (len >= width)
        return text;
    const QString pad = space(int(width - len));
    return align == Align::left ? text + pad : pad + text;
}

QString PrintStyleHandler::createTextLine(const QString& text) const
{
    return text + lineEnd();
}

QString PrintStyleHandler::createJustifiedTextLine(const std::optional<QString>& left,
                                                   const std::optional<QString>& right) const
{
    const QString l = left.value_or(QString());
    const QString r = right.value_or(QString());
    const qsizetype used = getByteLen(l) + getByteLen(r);
    const int width = lineWidth();
    // On 58 mm paper a left part of 8 bytes and a right part of 6 get 18 spaces between them. From
    // 32 bytes on, the parts are joined without a space.
    if (used < width)
        return l + space(int(width - used)) + r + lineEnd();
    return l + r + lineEnd();
}

QString PrintStyleHandler::createCenterTextLine(const std::optional<QString>& text) const
{
    const QString t = text.value_or(QString());
    const qsizetype spare = lineWidth() - getByteLen(t);
    if (spare > 1) {
        // An odd rest puts the extra space after the text: 5 spare columns become 2 before and 3
        // after.
        const int before = int(spare / 2);
        return space(before) + t + space(int(spare) - before) + lineEnd();
    }
    return t + lineEnd();
}

QString PrintStyleHandler::createDividerDoubleDashedLine() const
{
    return QString(lineWidth(), QLatin1Char('=')) + lineEnd();
}

QString PrintStyleHandler::createDividerSingleDashedLine() const
{
    return QString(lineWidth(), QLatin1Char('-')) + lineEnd();
}

QString PrintStyleHandler::createGoodsListTitleLine() const
{
    const auto c = columns();
    if (!c)
        return lineEnd();
    QString line;
    line += createTextColumn(Messages::text(QStringLiteral("str_order_print_goods_name")), c->name);
    line += createTextColumn(Messages::text(QStringLiteral("str_order_print_goods_price")), c->price, Align::right);
    line += createTextColumn(Messages::text(QStringLiteral("str_shuliang")), c->quantity, Align::right);
    line += createTextColumn(Messages::text(QStringLiteral("str_xiaojitwo")), c->subtotal, Align::right);
    return line + lineEnd();
}

QString PrintStyleHandler::createGoodsInfoLine(const QString& name, const QString& quantity, const QString& price,
                                               const QString& subtotal) const
{
    const auto c = columns();
    if (!c)
        return lineEnd();
    QString line = createTextColumn(name, c->name);
    // A name wider than its column gets a line of its own, and an empty name column on the next
    // line keeps the numbers aligned. With 58 mm paper that starts at 11 bytes; a name of exactly
    // 10 stays on the line.
    if (getByteLen(name) > c->name)
        line += lineEnd() + createTextColumn(QStringLiteral(" "), c->name);
    line += createTextColumn(price, c->price, Align::right);
    line += createTextColumn(quantity, c->quantity, Align::right);
    line += createTextColumn(subtotal, c->subtotal, Align::right);
    return line + lineEnd();
}

// The command characters count in getByteLen like printed ones, so add them outside the padded
// text.
QString PrintStyleHandler::textFontNormal() const
{
    return commandText(EscPosCmd::CMD_FONT_SIZE_NORMAL());
}
QString PrintStyleHandler::textFontMedium() const
{
    return commandText(EscPosCmd::CMD_FONT_SIZE_MEDIUM());
}
QString PrintStyleHandler::textFontBig() const
{
    return commandText(EscPosCmd::CMD_FONT_SIZE_BIG());
}
QString PrintStyleHandler::alignLeft() const
{
    return commandText(EscPosCmd::CMD_ALIGNMENT_LEFT());
}
QString PrintStyleHandler::alignCenter() const
{
    return commandText(EscPosCmd::CMD_ALIGNMENT_CENTER());
}
