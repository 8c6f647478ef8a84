#pragma once
// Keeps a numeric input to a number of integer and decimal digits while the user types.
// Pure text logic: the input field hands in the old and new text with their selections
// and shows what comes back.
#include <QString>

struct TextEditingValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool operator==(const TextEditingValue&) const = default;
};

class XNumberTextInputFormatter {
public:
    XNumberTextInputFormatter(int maxIntegerLength, int maxDecimalLength, bool allowDecimal);

    // The accepted edit, or the old text when the edit is refused.
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const;

    int maxIntegerLength() const { return _maxIntegerLength; }
    int maxDecimalLength() const { return _maxDecimalLength; }
    bool allowDecimal() const { return _allowDecimal; }

private:
    static bool _isToDoubleError(const QString& text);
    static TextEditingValue _oldTextEditingValue(const TextEditingValue& oldValue);

    int _maxIntegerLength;
    int _maxDecimalLength;
    bool _allowDecimal;
};
