#include "utils/NumberUtil.h"

#include "utils/ExactDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The double's exact binary value rounded to `decimals`, ties away from zero, written with
// exactly that many decimals: ExactDecimal::toFixed without GMP for the values a till meets.
// Empty when the value or scale is out of the 128-bit range; the caller then takes the exact path.
std::optional<QString> fixedFast(double v, int decimals)
{
    if (decimals < 0 || decimals > 18)
        return std::nullopt;
    int exp = 0;
    const double mant = std::frexp(std::fabs(v), &exp);
    // |v| = m * 2^shift with m a 53-bit integer.
    const auto m = static_cast<std::uint64_t>(std::ldexp(mant, 53));
    const int shift = exp - 53;
    if (shift > 10)
        return std::nullopt;
    unsigned __int128 scaled = m;
    for (int i = 0; i < decimals; ++i)
        scaled *= 10;
    unsigned __int128 q;
    if (shift >= 0) {
        q = scaled << shift;
    } else if (-shift > 120) {
        q = 0; // scaled < 2^113, below half a unit
    } else {
        const int k = -shift;
        q = scaled >> k;
        const unsigned __int128 rest = scaled - (q << k);
        if (rest >= (static_cast<unsigned __int128>(1) << (k - 1)))
            ++q;
    }
    char digits[48];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(q % 10));
        q /= 10;
    } while (q != 0);
    while (n <= decimals)
        digits[n++] = '0';
    const bool zero = n == decimals + 1 && std::all_of(digits, digits + n, [](char c) { return c == '0'; });
    QString text;
    text.reserve(n + 2);
    if (v < 0 && !zero)
        text += QLatin1Char('-');
    for (int i = n - 1; i >= 0; --i) {
        text += QLatin1Char(digits[i]);
        if (i == decimals && decimals > 0)
            text += QLatin1Char('.');
    }
    return text;
}

// Money in cents from the value's shortest decimal text, the number the arithmetic took and
// charged: 47.485 is a half cent and shows as 47.49, as it was charged, although its binary
// value lies just below. Ties go away from zero; a zero shows without a sign.
QString centsText(double v)
{
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    if (ec != std::errc())
        return QString::fromStdString(
            ExactDecimal::toFixed(ExactDecimal::roundHalfAwayFromZero(ExactDecimal::fromDouble(v), 2), 2));
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t point = text.find('.');
    std::string digits(text.substr(0, point)); // whole units, then exactly two decimals
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    for (std::size_t i = 0; i < 2; ++i)
        digits += i < fraction.size() ? fraction[i] : '0';
    if (fraction.size() > 2 && fraction[2] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const bool zero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    QString out;
    out.reserve(static_cast<qsizetype>(digits.size()) + 2);
    if (v < 0 && !zero)
        out += QLatin1Char('-');
    out += QLatin1String(digits.data(), static_cast<qsizetype>(digits.size() - 2));
    out += QLatin1Char('.');
    out += QLatin1String(digits.data() + digits.size() - 2, 2);
    return out;
}

} // namespace

std::optional<QString> NumberUtil::formatDoubleNumber(std::optional<double> value, int decimals, bool keepTrailingZeros)
{
    if (!value)
        return std::nullopt;
    const double v = *value;
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");

    std::optional<QString> fast = fixedFast(v, decimals);
    QString text = fast ? std::move(*fast)
                        : QString::fromStdString(ExactDecimal::toFixed(ExactDecimal::fromDoubleBinary(v), decimals));
    if (keepTrailingZeros || !text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString NumberUtil::money(std::optional<double> value)
{
    const double v = value.value_or(0.0);
    if (!std::isfinite(v))
        return *formatDoubleNumber(v, 2, true);
    return centsText(v);
}

QString NumberUtil::fixed(std::optional<double> value, int decimals)
{
    return *formatDoubleNumber(value.value_or(0.0), decimals, true);
}

QString NumberUtil::money(std::optional<double> value, const QString& symbol)
{
    QString text = money(value);
    if (text.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + symbol + text.mid(1);
    return symbol + text;
}

std::optional<QString> NumberUtil::moneyOrNone(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return money(value);
}

std::optional<double> NumberUtil::roundDoubleWithTwoDecimal(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    if (!std::isfinite(*value))
        return value;
    return ExactDecimal::toDouble(ExactDecimal::roundHalfAwayFromZero(ExactDecimal::fromDoubleBinary(*value), 2));
}
