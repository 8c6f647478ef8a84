/*
 * Holds the text and focus that a field and a keypad share, and decides which keys an amount
 * accepts. Text changes only through setText, which stays silent when the value is the same. The
 * typing methods return whether the key was taken and leave calling onChanged to the caller.
 * hasFocus stays false until initFocus has been called.
 */
#include "routes/cashier/settlement/SettleTextFieldController.h"

#include "utils/MLog.h"
#include "utils/StringUtil.h"

SettleTextFieldController::SettleTextFieldController(Options options, QObject* parent)
    : QObject(parent)
    , _options(std::move(options))
    , _focusNode(new FocusNode(this))
{
}

void SettleTextFieldController::setText(const QString& text)
{
    if (_text == text)
        return;
    _text = text;
    emit textChanged(text);
}

void SettleTextFieldController::initFocus()
{
    // A second connection would run onFocusChanged twice for each change.
    if (_focusListening)
        return;
    _focusListening = true;
    connect(_focusNode, &FocusNode::focusChanged, this, [this](bool focused) {
        // Set before the signal, so a slot that reads hasFocus() sees the new state.
        _hasFocus = focused;
        MLog::d(QStringLiteral("SettleTextFieldController"), QStringLiteral("focus"),
                QStringLiteral("SettleTextFieldController >>> hasFocus = ") + (focused ? "true" : "false"));
        emit hasFocusChanged(focused);
        if (onFocusChanged)
            onFocusChanged(focused);
        if (focused && _options.focusedFirstInputCleanOldData)
            cleanOnNextInput = true;
    });
}

bool SettleTextFieldController::typeAmountCharacter(const QString& label)
{
    // A key that types nothing passes the digit test too: it clears a lone "0".
    if (StringUtil::matcherOnlyDigital(label)) {
        if (_text.isEmpty() || _text == QLatin1String("0")) {
            setText(label);
            return true;
        }
        if (!_text.contains(QLatin1Char('.'))) {
            // The limit counts whole digits only: with 5, "12345" refuses another digit but still
            // takes a point.
            if (_options.maxIntegerPoint && _text.size() >= *_options.maxIntegerPoint)
                return false;
            setText(_text + label);
            return true;
        }
        const QStringList parts = _text.split(QLatin1Char('.'));
        // With two decimals allowed, "1.2" takes a 3 and becomes "1.23", which then refuses
        // further digits.
        if (parts.size() != 2 || parts.at(1).size() < maxDecimalPoint()) {
            setText(_text + label);
            return true;
        }
        return false;
    }
    if (label == QLatin1String(".")) {
        if (maxDecimalPoint() <= 0 || _text.contains(QLatin1Char('.')))
            return false;
        // A leading point starts a fraction, as on the keypad: ". 5" is 0.5, never 5.
        setText((_text.isEmpty() ? QStringLiteral("0") : _text) + label);
        return true;
    }
    return false;
}

bool SettleTextFieldController::typeBackspace()
{
    if (_text.isEmpty())
        return false;
    setText(_text.left(_text.size() - 1));
    return true;
}

#include "moc_SettleTextFieldController.cpp"
