#pragma once
// The phone number change in the user centre's right pane, step one: proves the current
// number by an SMS code, then opens step two for the new number. Once the number has
// changed, the login ends (the terminal stays bound, no hand-over ticket).
#include "routes/base/BaseTitlePage.h"

class QLabel;
class SmsCodeButton;
class TextEditingController;
class UserCenterController;

class ModifyPhoneNumberStepOnePage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit ModifyPhoneNumberStepOnePage(UserCenterController* userCenter, QWidget* parent = nullptr);

    void requestCode();
    void startCountTimer();
    void submitCheckCode();

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    bool hideBackWidget() const override { return true; }
    void initState() override;
    void onRefreshState() override;
    // Covered by another page, or its pane hidden: the keyboard goes with it.
    void onPause() override;
    void hideEvent(QHideEvent* event) override;
    void dispose() override;

private:
    // Step two's answer: the new number, or nothing when it was left by its back control.
    void onNewPhone(const QString& phone);

    QPointer<UserCenterController> _userCenter;
    QString _phoneShown;
    TextEditingController* _code;
    SmsCodeButton* _codeButton = nullptr;
    QLabel* _phone = nullptr;
    QWidget* _form = nullptr;
};
