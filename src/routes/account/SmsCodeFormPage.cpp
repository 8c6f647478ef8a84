/*
 * Lets a derived form send a code and submit without handling the waits itself. The form has to
 * set the code button and the field container, which start as null, and passes its requests in as
 * functions. Both paths go through runUnderOverlay, and a submit that fails leaves the page open.
 */
#include "routes/account/SmsCodeFormPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountForm.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/base/ToastMan.h"
#include "utils/KeyboardUtil.h"
#include "widgets/input/TextEditingController.h"

#include <QPointer>

SmsCodeFormPage::SmsCodeFormPage(QWidget* parent)
    : BaseTitlePage(parent)
    , _phone(new TextEditingController(QString(), this))
    , _code(new TextEditingController(QString(), this))
    , _password(new TextEditingController(QString(), this))
    , _confirm(new TextEditingController(QString(), this))
{
}

void SmsCodeFormPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    if (_form)
        accountform::retranslate(_form);
}

void SmsCodeFormPage::startCountTimer()
{
    // The code button must be set before this is called.
    _codeButton->startCountTimer();
}

void SmsCodeFormPage::sendCodeFor(std::function<QCoro::Task<RequestOutcome>(const QString& phone)> send)
{
    // The number is copied once, so the code goes to the number that was checked even if the field
    // is edited meanwhile.
    const QString phone = _phone->text();
    if (accountform::refusePhone(this, phone))
        return;
    _codeButton->sendCode(this, [phone, send = std::move(send)] { return send(phone); });
}

void SmsCodeFormPage::submit(std::function<QCoro::Task<RequestOutcome>()> request, const char* doneKey,
                             const QString& step)
{
    auto run = [](QPointer<SmsCodeFormPage> self, std::function<QCoro::Task<RequestOutcome>()> call,
                  QString done) -> QCoro::Task<> {
        const bool ok = co_await runUnderOverlay(self, std::move(call));
        if (!self || !ok)
            co_return;
        // The key is turned into text only now, so the toast uses the language of this moment.
        ToastMan::show(Messages::text(done), self->window());
        self->popOwnNavigator();
    };
    startDetached(run(this, std::move(request), QString::fromLatin1(doneKey)), this, step);
}

void SmsCodeFormPage::dispose()
{
    KeyboardUtil::hide();
    // The page may be disposed before its code button was set.
    if (_codeButton)
        _codeButton->stopCountTimer();
    BaseTitlePage::dispose();
}

#include "moc_SmsCodeFormPage.cpp"
