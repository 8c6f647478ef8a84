#pragma once
// A new password for the account of a phone number, proved by an SMS code. Opened from the
// login page, where nobody is logged in.
#include "routes/base/BaseTitlePage.h"

class SmsCodeButton;
class TextEditingController;

class ForgetPasswordPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit ForgetPasswordPage(QWidget* parent = nullptr);

    void requestCode();
    void startCountTimer();
    void submitResetPassword();

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void onRefreshState() override;
    void dispose() override;

private:
    TextEditingController* _phone;
    TextEditingController* _code;
    TextEditingController* _password;
    TextEditingController* _confirm;
    SmsCodeButton* _codeButton = nullptr;
    QWidget* _form = nullptr;
};
