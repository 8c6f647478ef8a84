#pragma once
// A new password for the account of a phone number, proved by an SMS code. Opened from the
// login page, where nobody is logged in.
#include "routes/account/SmsCodeFormPage.h"

class ForgetPasswordPage : public SmsCodeFormPage {
    Q_OBJECT
public:
    explicit ForgetPasswordPage(QWidget* parent = nullptr);

    void requestCode();
    void submitResetPassword();

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
};
