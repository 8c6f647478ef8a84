#pragma once
// The layout both steps of the phone number change share.
#include "routes/account/AccountForm.h"

class QPushButton;
class QWidget;

namespace phonestepform {

// The column of a step: the card, then the button.
QWidget* column(QWidget* cardWidget, QPushButton* button);
// An unframed field of a step's card.
accountform::FieldLook look(Qt::Alignment align);

} // namespace phonestepform
