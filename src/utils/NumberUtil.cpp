#include "utils/NumberUtil.h"

#include "utils/ExactDecimal.h"

#include <cmath>

std::optional<QString> NumberUtil::formatDoubleNumber(std::optional<double> value, int decimals, bool keepTrailingZeros)
{
    if (!value)
        return std::nullopt;
    const double v = *value;
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");

    QString text = QString::fromStdString(ExactDecimal::toFixed(ExactDecimal::fromDoubleBinary(v), decimals));
    if (keepTrailingZeros || !text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

std::optional<double> NumberUtil::roundDoubleWithTwoDecimal(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    if (!std::isfinite(*value))
        return value;
    return ExactDecimal::toDouble(ExactDecimal::roundHalfAwayFromZero(ExactDecimal::fromDoubleBinary(*value), 2));
}
