#pragma once
// Asks to stop a failed refund to the paying channel and hand the amount out in cash.
// Confirm closes with true; cancel, the close icon or a tap beside the card with nothing.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

class TakeOutRefundConvertCashDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit TakeOutRefundConvertCashDialog(double amount, QWidget* parent = nullptr);

    // Opens the dialog on the root navigator of context: true once confirmed.
    static QCoro::Task<bool> show(QWidget* context, double amount);

protected:
    QWidget* buildChildWidget() override;

private:
    double _amount;
};
