/*
 * Holds one string and emits textChanged when setText brings a different value, so setting the
 * same text again stays silent.
 */
#include "widgets/input/TextEditingController.h"

TextEditingController::TextEditingController(const QString& text, QObject* parent) : QObject(parent), _text(text) { }

void TextEditingController::setText(const QString& text)
{
    if (_text == text)
        return;
    _text = text;
    emit textChanged(_text);
}

#include "moc_TextEditingController.cpp"
