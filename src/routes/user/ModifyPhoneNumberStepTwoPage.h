#pragma once
// The phone number change, step two: the new number and its SMS code. It answers its
// opener with the new number once the back office has taken it.
#include "routes/base/BaseTitlePage.h"

class SmsCodeButton;
class TextEditingController;

class ModifyPhoneNumberStepTwoPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit ModifyPhoneNumberStepTwoPage(QWidget* parent = nullptr);

    void requestCode();
    void startCountTimer();
    void submit();
    void onBack() override;

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void onRefreshState() override;
    // Covered by another page, or its pane hidden: the keyboard goes with it.
    void onPause() override;
    void hideEvent(QHideEvent* event) override;
    void dispose() override;

private:
    TextEditingController* _phone;
    TextEditingController* _code;
    SmsCodeButton* _codeButton = nullptr;
    QWidget* _form = nullptr;
};
