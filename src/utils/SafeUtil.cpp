/*
 * Turns optional texts into numbers without throwing. The stringTo functions settle the absent
 * cases first, then hand the text to parseDouble or parseInt, and on failure log the text's length
 * and return their fallback. Both parsers check the syntax with a regular expression before
 * std::from_chars converts, so the result does not depend on the locale.
 */
#include "utils/SafeUtil.h"

#include "utils/MLog.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

void logFailure(const char* step, const QString& text)
{
    // The text itself may be a phone number or a payment code: only its length is logged.
    MLog::d(QStringLiteral("SafeUtil"), QString::fromLatin1(step),
            QStringLiteral("unreadable text of %1 characters").arg(text.size()));
}

} // namespace

std::optional<double> SafeUtil::parseDouble(const QString& text)
{
    // Accepts "12.", ".5" and "1e3". It also keeps out "inf" and "nan", which from_chars would
    // read.
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!re.match(trimmed).hasMatch())
        return std::nullopt;
    QByteArray bytes = trimmed.toLatin1();
    // std::from_chars does not accept a leading plus sign.
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    double value = 0;
    const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    // Beyond the range of a real: no usable amount.
    if (res.ec != std::errc() || res.ptr != bytes.constData() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> SafeUtil::parseInt(const QString& text)
{
    // No trimming here, unlike parseDouble: " 12" is unreadable.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    QByteArray bytes = text.toLatin1();
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    qint64 value = 0;
    const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    // Refuses numbers beyond 64 bits. The end check also catches a trailing newline, which "$" in
    // the pattern lets through.
    if (res.ec != std::errc() || res.ptr != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

double SafeUtil::stringToDouble(const std::optional<QString>& text)
{
    // Null gives 0 silently; an empty text goes on to the parser, fails and is logged.
    if (!text)
        return 0;
    if (const auto v = parseDouble(*text))
        return *v;
    logFailure("stringToDouble", *text);
    return 0;
}

std::optional<double> SafeUtil::stringToDoubleMaybeNull(const std::optional<QString>& text)
{
    // Only a missing text counts as zero; null from this function means the text was there but
    // unreadable.
    if (!text)
        return 0.0;
    if (const auto v = parseDouble(*text))
        return v;
    logFailure("stringToDoubleMaybeNull", *text);
    return std::nullopt;
}

qint64 SafeUtil::stringToInt(const std::optional<QString>& text)
{
    // For integers an empty text counts as absent, so it is not logged.
    if (!text || text->isEmpty())
        return 0;
    if (const auto v = parseInt(*text))
        return *v;
    logFailure("stringToInt", *text);
    return 0;
}

std::optional<qint64> SafeUtil::stringToIntMaybeNull(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    if (const auto v = parseInt(*text))
        return v;
    logFailure("stringToIntMaybeNull", *text);
    return std::nullopt;
}

QString SafeUtil::intToString(std::optional<qint64> value, const std::optional<QString>& defaultString)
{
    // A value of 0 gives "0"; the default is for null only.
    if (value)
        return QString::number(*value);
    return defaultString.value_or(QStringLiteral(""));
}

QString SafeUtil::toSafeString(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral(""));
}
