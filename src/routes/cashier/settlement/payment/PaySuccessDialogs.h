/*
 * Pairs each kind of payment result with the param struct that holds its amounts and the buildRows
 * override that shows them. A dialog takes its param by value and keeps it privately, so the
 * amounts are settled before it opens and the caller's copy may go away.
 */
#pragma once
// The five success dialogs: cash, mobile (also card), stored value, sign-bill and refund.
// Each only lays out its amounts; the count-down and closing are PaySuccessDialog's.
#include "models/PaySuccessDialogParams.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"

class CashPaySuccessDialog : public PaySuccessDialog {
    Q_OBJECT
public:
    explicit CashPaySuccessDialog(CashPaySuccessDialogParam param, QWidget* parent = nullptr);

protected:
    void buildRows(QVBoxLayout* column) override;

private:
    CashPaySuccessDialogParam _param;
};

class MobilePaySuccessDialog : public PaySuccessDialog {
    Q_OBJECT
public:
    explicit MobilePaySuccessDialog(MobilePaySuccessDialogParam param, QWidget* parent = nullptr);

protected:
    void buildRows(QVBoxLayout* column) override;

private:
    MobilePaySuccessDialogParam _param;
};

class StoredValuePaySuccessDialog : public PaySuccessDialog {
    Q_OBJECT
public:
    explicit StoredValuePaySuccessDialog(StoredValuePaySuccessDialogParam param, QWidget* parent = nullptr);

protected:
    void buildRows(QVBoxLayout* column) override;

private:
    // Needs a balance besides the total, discount and paid amounts that addAmountRows reads.
    StoredValuePaySuccessDialogParam _param;
};

class SignBillPaySuccessDialog : public PaySuccessDialog {
    Q_OBJECT
public:
    explicit SignBillPaySuccessDialog(SignBillPaySuccessDialogParam param, QWidget* parent = nullptr);

protected:
    void buildRows(QVBoxLayout* column) override;

private:
    SignBillPaySuccessDialogParam _param;
};

// Takes its amounts as positive numbers; buildRows turns them negative, so a caller that negates
// them first would show them as positive.
class RefundSuccessDialog : public PaySuccessDialog {
    Q_OBJECT
public:
    explicit RefundSuccessDialog(RefundSuccessDialogParam param, QWidget* parent = nullptr);

protected:
    void buildRows(QVBoxLayout* column) override;

private:
    RefundSuccessDialogParam _param;
};
