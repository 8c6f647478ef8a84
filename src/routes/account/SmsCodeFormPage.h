#pragma once
// The base of the account forms proved by an SMS code (register, reset password): the phone,
// code and password fields' controllers, the code button and its count-down, the form's
// texts again on a language change, and the submit that runs under the overlay, then toasts
// and leaves on success.
#include "routes/base/BaseTitlePage.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <functional>

class SmsCodeButton;
class TextEditingController;

class SmsCodeFormPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit SmsCodeFormPage(QWidget* parent = nullptr);

    void startCountTimer();

protected:
    void onRefreshState() override;
    void dispose() override;

    // Sends a code for the typed phone once it reads as a phone number.
    void sendCodeFor(std::function<QCoro::Task<RequestOutcome>(const QString& phone)> send);
    // Runs request under the overlay; on success toasts doneKey and leaves the page.
    void submit(std::function<QCoro::Task<RequestOutcome>()> request, const char* doneKey, const QString& step);

    TextEditingController* _phone;
    TextEditingController* _code;
    TextEditingController* _password;
    TextEditingController* _confirm;
    SmsCodeButton* _codeButton = nullptr;
    QWidget* _form = nullptr;
};
