#pragma once
// Numbers from texts of the server, the preferences and input fields; never fails.
#include <QString>

#include <optional>

class SafeUtil {
public:
    // null, empty or unreadable -> 0.
    static double stringToDouble(const std::optional<QString>& text);
    // null -> 0; empty or unreadable -> null.
    static std::optional<double> stringToDoubleMaybeNull(const std::optional<QString>& text);
    // null, empty or unreadable -> 0.
    static qint64 stringToInt(const std::optional<QString>& text);
    // null, empty or unreadable -> null.
    static std::optional<qint64> stringToIntMaybeNull(const std::optional<QString>& text);
    // The value's text; for null, defaultString (or "").
    static QString intToString(std::optional<qint64> value, const std::optional<QString>& defaultString = std::nullopt);
    static QString toSafeString(const std::optional<QString>& text);

    // Strict readers behind the above: a real has the decimal syntax (sign, digits,
    // point, decimals, exponent; blanks around allowed); an integer is a sign and digits.
    static std::optional<double> parseDouble(const QString& text);
    static std::optional<qint64> parseInt(const QString& text);
};
