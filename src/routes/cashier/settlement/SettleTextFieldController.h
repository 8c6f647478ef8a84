#pragma once
// The state of one key-driven settlement input: its text, focus and digit limits. The field
// on screen takes hardware keys into it and the amount page's keypads write the same state.
#include "widgets/input/FocusNode.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct SettleTextFieldOptions {
    std::optional<QString> tag; // "reduce", "discount"
    std::optional<int> maxIntegerPoint; // none: no limit
    std::optional<int> maxDecimalPoint; // 0 or none: no point
    bool focusedFirstInputCleanOldData = false;
};

class SettleTextFieldController : public QObject {
    Q_OBJECT
public:
    using Options = SettleTextFieldOptions;

    explicit SettleTextFieldController(Options options = {}, QObject* parent = nullptr);

    const std::optional<QString>& tag() const { return _options.tag; }
    std::optional<int> maxIntegerPoint() const { return _options.maxIntegerPoint; }
    int maxDecimalPoint() const { return _options.maxDecimalPoint.value_or(0); }
    bool focusedFirstInputCleanOldData() const { return _options.focusedFirstInputCleanOldData; }

    QString text() const { return _text; }
    void setText(const QString& text);
    bool hasFocus() const { return _hasFocus; }
    FocusNode* focusNode() const { return _focusNode; }

    // Mirrors the focus node into hasFocus from now on; runs onFocusChanged on every change.
    void initFocus();

    // The amount field's key rules; each returns whether onChanged is due.
    bool typeAmountCharacter(const QString& label);
    bool typeBackspace();

    std::function<void()> onChanged;
    std::function<void(bool)> onFocusChanged;
    // The screen keypad beside the field, given a key's value (a digit, the point, the delete
    // key): set by a page with a keypad, so that a key typed on the keyboard goes as the
    // keypad's would.
    std::function<void(const QString& key)> typeOnKeypad;
    // Set when the field gains the focus with focusedFirstInputCleanOldData on; the first
    // keypad key then starts a new number.
    bool cleanOnNextInput = false;

signals:
    void textChanged(const QString& text);
    void hasFocusChanged(bool hasFocus);

private:
    Options _options;
    QString _text;
    bool _hasFocus = false;
    bool _focusListening = false;
    FocusNode* _focusNode;
};
