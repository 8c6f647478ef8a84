#pragma once
// Asks for the number of the plate handed to the customer: up to four digits, typed on the
// keyboard, by the scanner or on the on-screen keypad. The keypad's OK closes it with the
// text as it is, empty included; the close icon or a tap outside closes it with nothing.
#include "routes/cashier/common/KeypadAmountDialog.h"

#include <QCoroTask>

#include <optional>

class NumberPlateDialog : public KeypadAmountDialog {
    Q_OBJECT
public:
    explicit NumberPlateDialog(QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QString>> show(QWidget* context);

    void confirm() override;

protected:
    QWidget* buildChildWidget() override;
};
