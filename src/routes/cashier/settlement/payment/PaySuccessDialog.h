#pragma once
// The base of the payment success dialogs: the success band, the rows of the kind and a
// close button. Only the button or the 3 s count-down closes it (a tap beside it does not);
// with the shop's manual-close switch on there is no count-down.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class CountDownTimerService;
class QPushButton;
class QVBoxLayout;

class PaySuccessDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    PaySuccessDialog(int designWidth, int designHeight, std::optional<QString> headerText = std::nullopt,
                     QWidget* parent = nullptr);
    ~PaySuccessDialog() override;

    // Opens the dialog over the context's window and completes when it has closed.
    static QCoro::Task<> showAndWait(QWidget* context, PaySuccessDialog* dialog);

    // A word to the cashier over the amounts (a sale booked earlier); set before it shows. The
    // dialog then waits for its button: a count-down could close it unread.
    void setNote(QString note);

    CountDownTimerService* countDownTimer() const { return _countDownTimer; }
    bool isManualClose() const { return _isManualClose; }

protected:
    // Adds the rows of the kind under the band.
    virtual void buildRows(QVBoxLayout* column) = 0;
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;

    // A caption and an amount on one row.
    void addRow(QVBoxLayout* column, const char* captionKey, const QString& value, const char* name);
    // The currency symbol and the amount with two decimals.
    static QString money(std::optional<double> amount);
    // The due, discount and paid rows of a payment's amounts.
    template <class Amounts>
    void addAmountRows(QVBoxLayout* column, const Amounts& a)
    {
        addRow(column, "str_yinshoujine", money(a.totalAmount), "totalAmount");
        addRow(column, "str_youhuijine", money(a.discountAmount), "discountAmount");
        addRow(column, "str_shishoujine", money(a.paidAmount), "paidAmount");
    }

private:
    void onClose();
    void redrawButton();

    int _designWidth;
    int _designHeight;
    std::optional<QString> _headerText;
    QString _note;
    bool _isManualClose = false;
    bool _closed = false;
    CountDownTimerService* _countDownTimer = nullptr;
    QPushButton* _closeButton = nullptr;
};
