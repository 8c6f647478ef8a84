/*
 * Keeps a field's optional text and a copy of its node's focus, signalling when either really
 * changes.
 */
#include "widgets/input/TextFieldController.h"

TextFieldController::TextFieldController(QObject* parent) : QObject(parent), _focusNode(new FocusNode(this)) { }

void TextFieldController::setText(const std::optional<QString>& text)
{
    if (_text == text)
        return;
    _text = text;
    emit textChanged();
}

void TextFieldController::initFocus()
{
    if (_focusInitialised)
        return;
    _focusInitialised = true;
    connect(_focusNode, &FocusNode::focusChanged, this, [this](bool focused) {
        if (_hasFocus == focused)
            return;
        _hasFocus = focused;
        emit hasFocusChanged(focused);
    });
    // The connection reports later changes only, so the present state is copied here, without
    // emitting hasFocusChanged.
    _hasFocus = _focusNode->hasFocus();
}

#include "moc_TextFieldController.cpp"
