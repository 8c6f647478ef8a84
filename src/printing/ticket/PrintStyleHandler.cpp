#include "printing/ticket/PrintStyleHandler.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/GbkCodec.h"

#include <algorithm>
#include <vector>

namespace {

// The command bytes are all below 128, so each byte is the character of that code.
QString commandText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

// True when joining the texts would read as one number: a digit meets a digit, or a
// sign or decimal point that starts a number.
bool figuresMeet(const QString& left, const QString& right)
{
    if (left.isEmpty() || right.isEmpty() || !left.back().isDigit())
        return false;
    const QChar first = right.front();
    if (first.isDigit())
        return true;
    return (first == u'-' || first == u'+' || first == u'.') && right.size() > 1 && right.at(1).isDigit();
}

} // namespace

PrintStyleHandler::PrintStyleHandler(std::optional<TicketPaperWidth> paperWidth) : _paperWidth(paperWidth) { }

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
    if (used < width)
        return l + space(int(width - used)) + r + lineEnd();
    // Out of room the two texts are joined, spaced as the language writes a caption and its
    // figure; a caption ending in a figure (a tax name such as "VAT 6") never runs into the
    // amount after it.
    const QString joined = figuresMeet(l, r) ? l + space(1) + r : punctuation::captioned(l, r);
    if (width <= 0 || getByteLen(joined) <= width || l.isEmpty() || r.isEmpty())
        return joined + lineEnd();
    // Too long even so: the figure goes to the right of the next line rather than being
    // broken by the paper's edge.
    return l + lineEnd() + space(int(width - getByteLen(r))) + r + lineEnd();
}

QString PrintStyleHandler::createCenterTextLine(const std::optional<QString>& text) const
{
    const QString t = text.value_or(QString());
    const qsizetype spare = lineWidth() - getByteLen(t);
    if (spare > 1) {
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
    return createFigureRow(Messages::text(QStringLiteral("str_order_print_goods_name")),
                           Messages::text(QStringLiteral("str_order_print_goods_price")),
                           Messages::text(QStringLiteral("str_shuliang")),
                           Messages::text(QStringLiteral("str_xiaojitwo")), *c)
        + lineEnd();
}

QString PrintStyleHandler::createGoodsInfoLine(const QString& name, const QString& quantity, const QString& price,
                                               const QString& subtotal) const
{
    const auto c = columns();
    if (!c)
        return lineEnd();
    if (getByteLen(name) <= c->name) {
        // A short name beside figures that fill their columns leaves no room for the spaces
        // that keep them apart; a row past the paper would wrap on the printer, so then the
        // name takes a line of its own as a long one does.
        const QString row = createFigureRow(name, price, quantity, subtotal, *c);
        if (name.isEmpty() || getByteLen(row) <= lineWidth())
            return row + lineEnd();
    }
    return name + lineEnd() + createFigureRow(QString(), price, quantity, subtotal, *c) + lineEnd();
}

QString PrintStyleHandler::createFigureRow(const QString& lead, const QString& price, const QString& quantity,
                                           const QString& subtotal, const Columns& c) const
{
    // Padded columns side by side let a figure that fills its column touch its neighbour
    // ("210000.00" for 2 x 10000.00), so figures are placed by position: right-aligned at
    // their column edge, a wide figure first takes the padding on its left (pushing the
    // figures there leftwards), and only what still collides moves right, past the line.
    struct Placed {
        const QString* text;
        int len;
        int end;
    };
    const int edges[] = {c.name + c.price, c.name + c.price + c.quantity, c.name + c.price + c.quantity + c.subtotal};
    const QString* texts[] = {&price, &quantity, &subtotal};
    std::vector<Placed> figures;
    for (int i = 0; i < 3; ++i) {
        if (!texts[i]->isEmpty())
            figures.push_back({texts[i], int(getByteLen(*texts[i])), edges[i]});
    }
    for (int i = int(figures.size()) - 2; i >= 0; --i) {
        const Placed& next = figures[size_t(i) + 1];
        figures[size_t(i)].end = std::min(figures[size_t(i)].end, next.end - next.len - 1);
    }
    const int leadLen = int(getByteLen(lead));
    // An empty name column is all padding; a name keeps one space after it.
    int from = leadLen > 0 ? leadLen + 1 : 0;
    for (Placed& f : figures) {
        f.end = std::max(f.end, from + f.len);
        from = f.end + 1;
    }

    QString row = lead;
    int at = leadLen;
    for (const Placed& f : figures) {
        row += space(f.end - f.len - at) + *f.text;
        at = f.end;
    }
    return row + space(edges[2] - at);
}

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
