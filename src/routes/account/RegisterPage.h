#pragma once
// A new back-office account for a mobile phone number, proved by an SMS code. Opened from
// the login page; a registered account logs in there and owns no shop yet.
#include "routes/account/SmsCodeFormPage.h"

class CommonEditTextWidget;

class RegisterPage : public SmsCodeFormPage {
    Q_OBJECT
public:
    explicit RegisterPage(QWidget* parent = nullptr);

    void requestCode();
    void submitRegister();

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;

private:
    QWidget* buildAgreementLink();

    TextEditingController* _name;
};
