/*
 * Cuts a byte stream at its newlines, decodes each line and gathers label details until PRINT
 * turns them into one summary line. An incomplete line waits in the reader for the next feed, so a
 * command split between two reads is still parsed whole. finish handles what is left as a last
 * line, tells of bytes that no PRINT followed, and resets the reader.
 */
#include "TsplJobReader.h"

#include <iconv.h>

#include <vector>

namespace {

// The till encodes label texts in GBK.
QString tsplFromGbk(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    // Two GBK bytes become at most three in UTF-8 and an unreadable byte becomes one "?", so this
    // is always enough room.
    std::vector<char> out(size_t(bytes.size()) * 2 + 4);
    QByteArray in = bytes;
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = out.size();
    // iconv moves src and dst past what it converted before it stopped, so each round resumes at
    // the byte that failed.
    while (srcLeft > 0 && iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
        if (dstLeft < 4)
            break;
        // An unreadable byte shows as "?" and the rest is still read.
        *dst++ = '?';
        --dstLeft;
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), qsizetype(out.size() - dstLeft));
}

// The last quoted argument of a command line, with the printer's quote escape \["] undone.
QString tsplLastQuoted(const QString& line)
{
    const QString escape = QStringLiteral("\\[\"]");
    QString last;
    QString current;
    bool inside = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // This test must come before the plain quote test, or the quote inside the escape would
        // end the argument. "5\["] tape" gives 5" tape.
        if (inside && line.mid(i, escape.size()) == escape) {
            current += QLatin1Char('"');
            i += escape.size() - 1;
        } else if (line[i] == QLatin1Char('"')) {
            if (inside)
                last = current;
            inside = !inside;
            current.clear();
        } else if (inside) {
            current += line[i];
        }
    }
    return last;
}

} // namespace

QStringList TsplJobReader::feed(const QByteArray& bytes)
{
    QStringList out;
    _pending += bytes;
    qsizetype newline = 0;
    // No GBK character has a newline as its second byte, so lines can be cut before they are
    // decoded.
    while ((newline = _pending.indexOf('\n')) >= 0) {
        // Counted before takeLine, because PRINT resets the count; the other way round, the 8
        // bytes of "PRINT 1\n" would be carried into the next job.
        _bytesSinceJob += newline + 1;
        takeLine(_pending.left(newline), out);
        _pending.remove(0, newline + 1);
    }
    return out;
}

QStringList TsplJobReader::finish()
{
    QStringList out;
    if (!_pending.isEmpty()) {
        _bytesSinceJob += _pending.size();
        takeLine(_pending, out);
        _pending.clear();
    }
    if (_bytesSinceJob > 0 && _sawCommand)
        out << QStringLiteral("%1 bytes without a PRINT command (not a label job)").arg(_bytesSinceJob);
    _bytesSinceJob = 0;
    _sawCommand = false;
    _size.clear();
    _contents.clear();
    return out;
}

void TsplJobReader::takeLine(const QByteArray& raw, QStringList& out)
{
    const QString line = tsplFromGbk(raw).trimmed();
    if (line.isEmpty())
        return;
    // Blank lines do not get this far, so stray newlines after the last PRINT bring no notice from
    // finish.
    _sawCommand = true;
    const QString command = line.section(QLatin1Char(' '), 0, 0).toUpper();
    const QString args = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("SIZE")) {
        _size = args.section(QLatin1Char(','), 0, 0).trimmed() + QStringLiteral(" x ")
            + args.section(QLatin1Char(','), 1, 1).trimmed();
    } else if (command == QLatin1String("TEXT")) {
        _contents << tsplLastQuoted(line);
    } else if (command == QLatin1String("BARCODE")) {
        _contents << QStringLiteral("barcode ") + tsplLastQuoted(line);
    } else if (command == QLatin1String("PRINT")) {
        out << jobLine(args);
        // _size is kept, so a further PRINT without its own SIZE reports the earlier size.
        _contents.clear();
        _bytesSinceJob = 0;
        _sawCommand = false;
    }
}

QString TsplJobReader::jobLine(const QString& print) const
{
    // PRINT m[,n]: m sets of n copies each.
    bool okSets = false;
    bool okCopies = true;
    const qint64 sets = print.section(QLatin1Char(','), 0, 0).trimmed().toLongLong(&okSets);
    const QString copiesText = print.section(QLatin1Char(','), 1, 1).trimmed();
    const qint64 copies = copiesText.isEmpty() ? 1 : copiesText.toLongLong(&okCopies);
    // "PRINT 2,3" gives 6 and "PRINT 2" gives 2; a number that cannot be read gives 0.
    const qint64 labels = okSets && okCopies ? sets * copies : 0;
    QString text = QStringLiteral("label %1, %2 %3")
                       .arg(_size.isEmpty() ? QStringLiteral("of unknown size") : _size)
                       .arg(labels)
                       .arg(labels == 1 ? QStringLiteral("copy") : QStringLiteral("copies"));
    if (!_contents.isEmpty())
        text += QStringLiteral(": ") + _contents.join(QStringLiteral(" | "));
    return text;
}
