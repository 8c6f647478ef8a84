#pragma once
// The pieces of the account forms (register, password recovery, password and phone change):
// fields, the code row, headings and buttons whose texts follow the language. Texts are
// given as language-pack keys; retranslate() sets them again after a language change.
#include "widgets/input/CommonEditTextWidget.h"

#include <QString>

#include <initializer_list>

class QLabel;
class QPushButton;
class SmsCodeButton;
class TextEditingController;

namespace accountform {

enum class FieldKind { Text, Phone, Password };

struct FieldLook {
    double height = 72;
    double radius = 10;
    bool framed = true; // a bordered box; false: a bare line inside a card row
    Qt::Alignment align = Qt::AlignLeft;
    bool passwordClearIcon = false; // a password field with the clear icon too
};

// A single-line field with a clear icon (none for passwords unless the look asks for it).
CommonEditTextWidget* field(TextEditingController* text, const char* hintKey, FieldKind kind, const QString& objectName,
                            const FieldLook& look = {});
// The code field with the code button at its right end.
QWidget* codeRow(CommonEditTextWidget* codeField, SmsCodeButton* button);
// A label showing a language-pack text.
QLabel* label(const char* key, int px, const QColor& color, const QString& objectName = {}, bool medium = false);
// A button in the primary colour.
QPushButton* primaryButton(const char* key, const QString& objectName);
// A flat text button.
QPushButton* textButton(const char* key, const QColor& color, const QString& objectName);
// A white card row: the title at the left, the widget at the right.
QWidget* cardRow(const char* titleKey, QWidget* right);

// A white card holding rows, one above the other with a thin line between.
QWidget* card(std::initializer_list<QWidget*> rows);

// One check of a form: when failed is true, the text of key is toasted and the form stops.
struct Check {
    bool failed;
    const char* key;
};
// Toasts the first failed check over page; true when one failed (nothing is then sent).
bool refuse(QWidget* page, std::initializer_list<Check> checks);
// The two phone checks before a code or a form is sent: empty, then not a mobile number.
bool refusePhone(QWidget* page, const QString& phone);

// Sets every keyed text and hint under root again.
void retranslate(QWidget* root);

} // namespace accountform
