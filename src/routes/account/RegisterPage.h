#pragma once
// A new back-office account for a mobile phone number, proved by an SMS code. Opened from
// the login page; a registered account logs in there and owns no shop yet.
#include "routes/base/BaseTitlePage.h"

class CommonEditTextWidget;
class SmsCodeButton;
class TextEditingController;

class RegisterPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit RegisterPage(QWidget* parent = nullptr);

    void requestCode();
    void startCountTimer();
    void submitRegister();

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void onRefreshState() override;
    void dispose() override;

private:
    QWidget* buildAgreementLink();

    TextEditingController* _phone;
    TextEditingController* _code;
    TextEditingController* _name;
    TextEditingController* _password;
    TextEditingController* _confirm;
    SmsCodeButton* _codeButton = nullptr;
    QWidget* _form = nullptr;
};
