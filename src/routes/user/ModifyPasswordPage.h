#pragma once
// A new password for the logged-in user, proved by an SMS code sent to the user's own
// phone; the user stays logged in. Shown in the user centre's right pane.
#include "routes/base/BaseNoTitlePage.h"

class QLabel;
class SmsCodeButton;
class TextEditingController;

class ModifyPasswordPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit ModifyPasswordPage(QWidget* parent = nullptr);

    void requestCode();
    void startCountTimer();
    void submitResetPassword();

protected:
    QWidget* buildContentWidget() override;
    void onRefreshState() override;
    void onPause() override;
    void dispose() override;

private:
    TextEditingController* _code;
    TextEditingController* _password;
    TextEditingController* _again;
    SmsCodeButton* _codeButton = nullptr;
    QLabel* _phone = nullptr;
    QWidget* _form = nullptr;
};
