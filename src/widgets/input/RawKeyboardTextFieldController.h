#pragma once
// State of one numeric raw key field, created and owned by its page or dialog: the number
// typed so far and the digit limits before and after the decimal point.
#include "widgets/input/FocusNode.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class RawKeyboardTextFieldController : public QObject {
    Q_OBJECT
public:
    RawKeyboardTextFieldController(int maxDecimalLength, int maxIntegerLength,
                                   std::optional<QString> tag = std::nullopt, QObject* parent = nullptr);

    const std::optional<QString>& tag() const { return _tag; }

    QString text() const { return _text; }
    // Shown at once by the field (an on-screen keypad or a preset value sets it from outside).
    void setText(const QString& text);

    bool hasFocus() const { return _hasFocus; }
    FocusNode* focusNode() const { return _focusNode; }
    FocusNode* textFocusNode() const { return _textFocusNode; }

    // Mirrors the focus node into hasFocus, then tells focusChangedCallback.
    void initFocus();

    int maxIntegerLength = 0;
    int maxDecimalLength = 0;
    std::function<void()> textChangedCallback;
    std::function<void(bool)> focusChangedCallback;

    // The key rules of the field: the text after a key that produces character c.
    // Returns whether the field notifies (calls textChangedCallback).
    bool applyCharacter(const QString& c);
    bool applyBackspace();

signals:
    void textChanged();
    void hasFocusChanged(bool hasFocus);

private:
    std::optional<QString> _tag;
    QString _text;
    bool _hasFocus = false;
    bool _focusInitialised = false;
    FocusNode* _focusNode;
    FocusNode* _textFocusNode;
};
