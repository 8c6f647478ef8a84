#pragma once
// State of one scanner key field, created and owned by its page: the digits collected so
// far, the focus node the field listens on and the switch that turns the field off.
#include "widgets/input/FocusNode.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class TextFieldController : public QObject {
    Q_OBJECT
public:
    explicit TextFieldController(QObject* parent = nullptr);

    const std::optional<QString>& text() const { return _text; }
    // Pages take the code in the submit callback and set it to absent.
    void setText(const std::optional<QString>& text);

    bool hasFocus() const { return _hasFocus; }
    FocusNode* focusNode() const { return _focusNode; }

    // Mirrors the focus node into hasFocus from now on; without it the field never shows
    // the focused border.
    void initFocus();

    // Called after every key-down the field handled.
    std::function<void()> textChangedCallback;
    // While false the field ignores every key.
    bool enabled = true;

signals:
    void textChanged();
    void hasFocusChanged(bool hasFocus);

private:
    std::optional<QString> _text;
    bool _hasFocus = false;
    bool _focusInitialised = false;
    FocusNode* _focusNode;
};
