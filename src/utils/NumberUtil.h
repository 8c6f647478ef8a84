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

    // The value read back from its two-decimal text. Null gives null.
    static std::optional<double> roundDoubleWithTwoDecimal(std::optional<double> value);
};
