/*
 * Decides on each edit of a numeric input whether the new text stands, is completed with a leading
 * zero or gives way to the old one. The only state is the limits set at construction, so the
 * outcome depends on these and the two values passed in. Either way the selection comes back
 * collapsed to a cursor inside the returned text.
 */
#include "utils/XNumberTextInputFormatter.h"

#include "utils/SafeUtil.h"

#include <algorithm>

XNumberTextInputFormatter::XNumberTextInputFormatter(int maxIntegerLength, int maxDecimalLength, bool allowDecimal)
    : _maxIntegerLength(maxIntegerLength)
    , _maxDecimalLength(maxDecimalLength)
    , _allowDecimal(allowDecimal)
{
}

bool XNumberTextInputFormatter::_isToDoubleError(const QString& text)
{
    return !SafeUtil::parseDouble(text).has_value();
}

TextEditingValue XNumberTextInputFormatter::_oldTextEditingValue(const TextEditingValue& oldValue)
{
    const int cursor = std::clamp(oldValue.selectionEnd, 0, static_cast<int>(oldValue.text.size()));
    return {oldValue.text, cursor, cursor};
}

TextEditingValue XNumberTextInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                             const TextEditingValue& newValue) const
{
    QString text = newValue.text.trimmed();
    int cursor = newValue.selectionEnd;
    const auto refused = [&] { return _oldTextEditingValue(oldValue); };

    if (_allowDecimal) {
        // Handled ahead of the number check, so that typing a lone point can start a fraction; the
        // cursor moves on by the added zero.
        if (text == QLatin1String(".")) {
            text = QStringLiteral("0.");
            ++cursor;
        } else if (!text.isEmpty() && _isToDoubleError(text)) {
            return refused();
        }
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point >= 0) {
            const QString integerPart = text.left(point);
            const QString decimalPart = text.mid(point + 1);
            // ".5" becomes "0.5", with the cursor still behind the same character.
            if (integerPart.isEmpty()) {
                text = QStringLiteral("0.") + decimalPart;
                ++cursor;
            } else if (integerPart.size() > _maxIntegerLength) {
                return refused();
            }
            // With a limit of 2, "1.23" passes and "1.234" brings back the old text.
            if (decimalPart.size() > _maxDecimalLength)
                return refused();
        } else if (text.size() > _maxIntegerLength) {
            return refused();
        }
    } else {
        // Without decimals the point itself is refused, so "5." fails even before a digit follows.
        if (text.contains(QLatin1Char('.')))
            return refused();
        if (!text.isEmpty() && _isToDoubleError(text))
            return refused();
        if (text.size() > _maxIntegerLength)
            return refused();
    }

    // The cursor was counted in the untrimmed text: " 12" with the cursor at 3 is now two
    // characters long, so it becomes 2.
    cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    return {text, cursor, cursor};
}
