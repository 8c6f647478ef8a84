/*
 * Builds the column and the field style shared by the two steps of the phone number change, so
 * both keep the same margins and frameless inputs.
 */
#include "routes/user/ModifyPhoneNumberForm.h"

#include "widgets/SizeAdapter.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace phonestepform {

QWidget* column(QWidget* cardWidget, QPushButton* button)
{
    auto* form = new QWidget;
    auto* col = new QVBoxLayout(form);
    SizeAdapter::bind(form, [col] {
        col->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(30), SizeAdapter::w(40), SizeAdapter::h(30));
        col->setSpacing(SizeAdapter::h(30));
    });
    col->addWidget(cardWidget);
    col->addWidget(button);
    // Takes up the spare height, so the card and button stay at the top.
    col->addStretch(1);
    return form;
}

accountform::FieldLook look(Qt::Alignment align)
{
    accountform::FieldLook out;
    out.framed = false;
    out.height = 70;
    out.align = align;
    return out;
}

} // namespace phonestepform
