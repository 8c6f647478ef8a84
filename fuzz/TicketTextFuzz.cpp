// Feeds arbitrary texts to the ticket layout and the GBK encoder. The widths must hold: a
// column, a justified or centred line takes exactly the paper's bytes when its text fits.
#include "printing/label/LabelCommand.h"
#include "printing/label/TextAutoChangeLineHandler.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/PrintStyleHandler.h"

#include <QString>
#include <QStringList>

#include <cstdlib>

namespace {

qsizetype bytes(const QString& text)
{
    return GbkCodec::encode(text).size();
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The line without its ending.
QString body(const QString& line)
{
    return line.endsWith(PrintStyleHandler::lineEnd()) ? line.chopped(PrintStyleHandler::lineEnd().size()) : line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t mode = data[0];
    const int width = data[1] % 64;
    const char* text = reinterpret_cast<const char*>(data + 2);
    const qsizetype n = qsizetype(size - 2);
    // Either UTF-8 or raw UTF-16 (lone surrogates included).
    const QString all = mode & 1 ? QString::fromUtf8(text, n)
                                 : QString(reinterpret_cast<const QChar*>(text), n / qsizetype(sizeof(QChar)));
    QStringList parts = all.split(QChar(u'|'));
    while (parts.size() < 4)
        parts << QString();

    for (const QString& p : parts) {
        const QByteArray gbk = GbkCodec::encode(p);
        check(GbkCodec::byteLength(p) == gbk.size());
        check(gbk.size() <= 2 * p.size());
    }

    // Label texts: a quoted text never ends its command early, and wrapping keeps every
    // character in order.
    const QString quoted = LabelCommand::quoted(all);
    check(quoted.size() >= 2 && quoted.startsWith(QChar(u'"')) && quoted.endsWith(QChar(u'"')));
    const QString inner = quoted.mid(1, quoted.size() - 2);
    check(!inner.contains(QChar(u'\r')) && !inner.contains(QChar(u'\n')));
    check(QString(inner).replace(QStringLiteral("\\[\"]"), QString()).count(QChar(u'"')) == 0);
    const QStringList lines
        = TextAutoChangeLineHandler::changeLine(parts[0], data[1] % 5, width, (mode >> 4) * 16, 200 + (mode & 1) * 100);
    check(lines.join(QString()) == parts[0]);
    check(parts[0].isEmpty() == lines.isEmpty());

    // Layout is checked on texts as they arrive in records: valid UTF-16, one line each.
    if (!(mode & 1) || all.contains(QChar(u'\r')) || all.contains(QChar(u'\n')))
        return 0;

    const PrintStyleHandler style(mode & 2       ? std::optional(TicketPaperWidth::mm80)
                                      : mode & 4 ? std::optional(TicketPaperWidth::mm58)
                                                 : std::nullopt);
    const auto align = mode & 8 ? PrintStyleHandler::Align::right : PrintStyleHandler::Align::left;
    const QString& a = parts[0];
    const QString& b = parts[1];

    check(bytes(style.createTextColumn(a, width, align)) == std::max<qsizetype>(width, bytes(a)));

    const qsizetype used = bytes(a) + bytes(b);
    const QString justified = body(style.createJustifiedTextLine(a, b));
    if (used < style.lineWidth())
        check(bytes(justified) == style.lineWidth());

    const QString centred = body(style.createCenterTextLine(a));
    if (style.lineWidth() - bytes(a) > 1)
        check(bytes(centred) == style.lineWidth());

    const QString goods = style.createGoodsInfoLine(a, b, parts[2], parts[3]);
    if (style.lineWidth() > 0) {
        const QStringList lines = goods.split(PrintStyleHandler::lineEnd(), Qt::SkipEmptyParts);
        bool fits = true;
        const int columns[2][4] = {{10, 7, 7, 8}, {20, 10, 8, 10}}; // 58 mm, 80 mm
        const int* c = columns[mode & 2 ? 1 : 0];
        for (int i = 0; i < 4; ++i)
            fits = fits && bytes(parts[i]) <= c[i == 0 ? 0 : i == 1 ? 2 : i == 2 ? 1 : 3];
        if (fits) {
            check(lines.size() == 1);
            check(bytes(lines.front()) == style.lineWidth());
        }
    }
    (void)style.createGoodsListTitleLine();
    return 0;
}
