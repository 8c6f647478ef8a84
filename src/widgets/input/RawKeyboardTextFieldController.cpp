/*
 * Holds a number as text and applies the key rules that keep typed input within the digit limits.
 * applyCharacter() and applyBackspace() store their result through setText(), so textChanged
 * follows a real change, and return whether the field should run textChangedCallback.
 */
#include "widgets/input/RawKeyboardTextFieldController.h"

#include "utils/StringUtil.h"

// The decimal limit comes first: 2, 5 allows five typed digits before the point and two after it.
RawKeyboardTextFieldController::RawKeyboardTextFieldController(int decimalLength, int integerLength,
                                                               std::optional<QString> tag, QObject* parent)
    : QObject(parent)
    , maxIntegerLength(integerLength)
    , maxDecimalLength(decimalLength)
    , _tag(std::move(tag))
    , _focusNode(new FocusNode(this))
    , _textFocusNode(new FocusNode(this))
{
}

void RawKeyboardTextFieldController::setText(const QString& text)
{
    if (_text == text)
        return;
    _text = text;
    emit textChanged();
}

void RawKeyboardTextFieldController::initFocus()
{
    if (_focusInitialised)
        return;
    // A second connection would run focusChangedCallback twice for one change.
    _focusInitialised = true;
    connect(_focusNode, &FocusNode::focusChanged, this, [this](bool focused) {
        if (_hasFocus != focused) {
            _hasFocus = focused;
            emit hasFocusChanged(focused);
        }
        if (focusChangedCallback)
            focusChangedCallback(focused);
    });
    // Takes over the present state without a signal.
    _hasFocus = _focusNode->hasFocus();
}

bool RawKeyboardTextFieldController::applyCharacter(const QString& c)
{
    if (c.isEmpty())
        return false;
    if (StringUtil::matcherOnlyDigital(c)) {
        if (_text.isEmpty()) {
            setText(c);
            return true;
        }
        // Only the point may follow a lone leading zero.
        if (_text == QLatin1String("0"))
            return false;
        if (!_text.contains(QLatin1Char('.'))) {
            if (_text.size() < maxIntegerLength) {
                setText(_text + c);
                return true;
            }
            return false;
        }
        // With a decimal limit of 2, 12.3 splits into 12 and 3 and takes one more digit; 12.34
        // refuses the next.
        const QStringList parts = _text.split(QLatin1Char('.'));
        if (parts.size() != 2 || parts.at(1).size() < maxDecimalLength) {
            setText(_text + c);
            return true;
        }
        return false;
    }
    if (c == QLatin1String(".")) {
        // A leading point starts a fraction, as on the keypad: ".850" is 0.850, never 850.
        if (maxDecimalLength > 0 && !_text.contains(QLatin1Char('.'))) {
            setText((_text.isEmpty() ? QStringLiteral("0") : _text) + c);
            return true;
        }
    }
    return false;
}

bool RawKeyboardTextFieldController::applyBackspace()
{
    if (_text.isEmpty())
        return false;
    // Removing the point from "0." leaves "0", after which digits are refused again until a point
    // is typed or the zero is removed.
    setText(_text.left(_text.size() - 1));
    return true;
}

#include "moc_RawKeyboardTextFieldController.cpp"
