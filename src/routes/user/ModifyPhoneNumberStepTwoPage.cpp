/*
 * Takes a new phone number and its SMS code, has the code sent to that number, then submits the
 * two together. requestCode and submit read the text controllers at the moment of the tap, and an
 * empty field stops them before anything is sent. A successful submit pops the page from the user
 * centre's pane with the new number as its result, while onBack pops it without one; that
 * difference tells the opener what happened. The keyboard is hidden on pause, hide and dispose,
 * and dispose also stops the countdown.
 */
#include "routes/user/ModifyPhoneNumberStepTwoPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCodeRequests.h"
#include "routes/account/AccountForm.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/user/ModifyPhoneNumberForm.h"
#include "routes/user/UserCenterPage.h"
#include "utils/KeyboardUtil.h"
#include "widgets/input/TextEditingController.h"

#include <QPushButton>

using accountform::FieldKind;

ModifyPhoneNumberStepTwoPage::ModifyPhoneNumberStepTwoPage(QWidget* parent)
    : BaseTitlePage(parent)
    , _phone(new TextEditingController(QString(), this))
    , _code(new TextEditingController(QString(), this))
{
}

QString ModifyPhoneNumberStepTwoPage::buildTitleString()
{
    return Messages::text("str_ghsjh");
}

QWidget* ModifyPhoneNumberStepTwoPage::buildContentWidget()
{
    auto* phoneField = accountform::field(_phone, "str_qsrxsjh", FieldKind::Phone, QStringLiteral("modifyPhoneNew"),
                                          phonestepform::look(Qt::AlignRight));
    _codeButton = new SmsCodeButton;
    connect(_codeButton, &SmsCodeButton::requested, this, &ModifyPhoneNumberStepTwoPage::requestCode);
    auto* codeField = accountform::field(_code, "str_qsfyzm", FieldKind::Phone, QStringLiteral("modifyPhoneTwoCode"),
                                         phonestepform::look(Qt::AlignLeft));
    auto* confirm = accountform::primaryButton("str_queding", QStringLiteral("modifyPhoneConfirm"));
    connect(confirm, &QPushButton::clicked, this, &ModifyPhoneNumberStepTwoPage::submit);
    _form = phonestepform::column(
        accountform::card({accountform::cardRow("str_srxsjh", phoneField),
                           accountform::cardRow("str_yanzhengma", accountform::codeRow(codeField, _codeButton))}),
        confirm);
    return _form;
}

void ModifyPhoneNumberStepTwoPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    // Null until buildContentWidget has run, so a refresh before that has nothing to retranslate.
    if (_form)
        accountform::retranslate(_form);
}

void ModifyPhoneNumberStepTwoPage::onBack()
{
    // Popped without a result, which the opener takes as no change of number.
    PaneNavigator::popIn(this, UserCenterPage::kPaneId);
}

void ModifyPhoneNumberStepTwoPage::requestCode()
{
    const QString phone = _phone->text();
    if (accountform::refuse(this, {{phone.isEmpty(), "str_sjhmbnwk"}}))
        return;
    // The number is captured by value, so the request uses the one just checked even if the field
    // is edited meanwhile.
    _codeButton->sendCode(this,
                          [phone] { return accountcode::requestCode(phone, accountcode::CodeType::ChangePhone); });
}

void ModifyPhoneNumberStepTwoPage::startCountTimer()
{
    _codeButton->startCountTimer();
}

void ModifyPhoneNumberStepTwoPage::submit()
{
    const QString phone = _phone->text();
    const QString code = _code->text();
    if (accountform::refuse(this, {{phone.isEmpty(), "str_sjhbnwk"}, {code.isEmpty(), "str_yzmbnwk"}}))
        return;
    // The lambda captures nothing on purpose of lifetime: its closure ends with submit, while the
    // parameters are copied into the coroutine's frame and outlast every wait.
    auto run = [](QPointer<ModifyPhoneNumberStepTwoPage> self, QString newPhone,
                  std::function<QCoro::Task<RequestOutcome>()> request) -> QCoro::Task<> {
        const bool done = co_await runUnderOverlay(self, std::move(request));
        // The page can be destroyed during the request, so self is tested before use. A failed
        // request leaves the page open with its input for another try.
        if (!self || !done)
            co_return;
        // The window is looked up before the pop, while the page is still in the pane.
        ToastMan::show(Messages::text("str_sjhxgcg"), self->window());
        PaneNavigator::popIn(self, UserCenterPage::kPaneId, newPhone);
    };
    std::function<QCoro::Task<RequestOutcome>()> request
        = [phone, code] { return accountcode::updatePhone(phone, code); };
    startDetached(run(this, phone, std::move(request)), this, QStringLiteral("submit"));
}

void ModifyPhoneNumberStepTwoPage::onPause()
{
    BaseTitlePage::onPause();
    KeyboardUtil::hide();
}

void ModifyPhoneNumberStepTwoPage::hideEvent(QHideEvent* event)
{
    BaseTitlePage::hideEvent(event);
    KeyboardUtil::hide();
}

void ModifyPhoneNumberStepTwoPage::dispose()
{
    KeyboardUtil::hide();
    // The button is made in buildContentWidget, so it is still null if the page is disposed of
    // before being built.
    if (_codeButton)
        _codeButton->stopCountTimer();
    BaseTitlePage::dispose();
}

#include "moc_ModifyPhoneNumberStepTwoPage.cpp"
