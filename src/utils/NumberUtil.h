#pragma once
// Texts of reals as shown and printed: fixed decimals, optionally without trailing zeros.
#include <QString>

#include <optional>

class NumberUtil {
public:
    // Fixed-point text of the value's exact binary value with `decimals` decimals,
    // ties away from zero ("12.50"). Without keepTrailingZeros, trailing zeros and a
    // trailing point are cut ("12.5", "12"). Null gives null.
    static std::optional<QString> formatDoubleNumber(std::optional<double> value, int decimals, bool keepTrailingZeros);

    // Money as shown and printed everywhere: two decimals, trailing zeros kept ("12.50"), rounded
    // half away from zero from the value's shortest decimal text, as the charge rounds it
    // (47.485 shows as "47.49"). None shows as "0.00"; moneyOrNone keeps it none (a ticket line
    // that is then left out).
    static QString money(std::optional<double> value);
    static std::optional<QString> moneyOrNone(std::optional<double> value);
    // Money behind its currency symbol, a minus sign before both: "¥12.50", "-¥14.38".
    static QString money(std::optional<double> value, const QString& symbol);
    // formatDoubleNumber with trailing zeros kept, none shown as 0 ("0.000" for 3 decimals).
    static QString fixed(std::optional<double> value, int decimals);

    // The value read back from its two-decimal text. Null gives null.
    static std::optional<double> roundDoubleWithTwoDecimal(std::optional<double> value);
};
