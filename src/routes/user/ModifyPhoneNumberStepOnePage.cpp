/*
 * Runs the first step of the phone number change and finishes the whole of it once the second step
 * returns. An SMS code proves the current number, the second page is pushed into the user centre's
 * pane, and the same coroutine waits there for the new number. When one comes back, the page
 * announces the change, shows the number and starts the logout. Each wait is followed by a test of
 * the QPointer, as the page may be gone by then.
 */
#include "routes/user/ModifyPhoneNumberStepOnePage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCodeRequests.h"
#include "routes/account/AccountForm.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/base/PaneNavigator.h"
#include "routes/user/HandOverChains.h"
#include "routes/user/ModifyPhoneNumberForm.h"
#include "routes/user/ModifyPhoneNumberStepTwoPage.h"
#include "routes/user/UserCenterController.h"
#include "routes/user/UserCenterPage.h"
#include "utils/KeyboardUtil.h"
#include "utils/StringUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/TextEditingController.h"

#include <QLabel>
#include <QPushButton>

using accountform::FieldKind;

ModifyPhoneNumberStepOnePage::ModifyPhoneNumberStepOnePage(UserCenterController* userCenter, QWidget* parent)
    : BaseTitlePage(parent)
    , _userCenter(userCenter)
    , _code(new TextEditingController(QString(), this))
{
}

void ModifyPhoneNumberStepOnePage::initState()
{
    BaseTitlePage::initState();
    // _phoneShown is for display only: the code requests below read the number from Global
    // instead.
    if (_userCenter && _userCenter->accountInfo())
        _phoneShown = _userCenter->accountInfo()->username.value_or(QString());
}

QString ModifyPhoneNumberStepOnePage::buildTitleString()
{
    return Messages::text("str_shoujihao");
}

QWidget* ModifyPhoneNumberStepOnePage::buildContentWidget()
{
    _phone = new QLabel(StringUtil::formatPhoneNumber(_phoneShown));
    _phone->setObjectName(QStringLiteral("modifyPhoneCurrent"));
    _phone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SizeAdapter::bind(_phone, [label = _phone] {
        label->setStyleSheet(QStringLiteral("color: #303133; font-size: %1px;").arg(SizeAdapter::w(24)));
    });
    _codeButton = new SmsCodeButton;
    connect(_codeButton, &SmsCodeButton::requested, this, &ModifyPhoneNumberStepOnePage::requestCode);
    auto* codeField = accountform::field(_code, "str_qsfyzm", FieldKind::Phone, QStringLiteral("modifyPhoneOneCode"),
                                         phonestepform::look(Qt::AlignLeft));
    auto* next = accountform::primaryButton("str_xiayibu", QStringLiteral("modifyPhoneNext"));
    connect(next, &QPushButton::clicked, this, &ModifyPhoneNumberStepOnePage::submitCheckCode);
    _form = phonestepform::column(
        accountform::card({accountform::cardRow("str_dqbdsjh", _phone),
                           accountform::cardRow("str_yanzhengma", accountform::codeRow(codeField, _codeButton))}),
        next);
    return _form;
}

void ModifyPhoneNumberStepOnePage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    if (_form)
        accountform::retranslate(_form);
    // Retranslating deals with the form's messages; the number is put back from _phoneShown, which
    // onNewPhone may have changed just before.
    if (_phone)
        _phone->setText(StringUtil::formatPhoneNumber(_phoneShown));
}

void ModifyPhoneNumberStepOnePage::requestCode()
{
    // The stored number is the account's own: the server judges it.
    const QString phone = Global::getUserPhone().value_or(QString());
    _codeButton->sendCode(this,
                          [phone] { return accountcode::requestCode(phone, accountcode::CodeType::ChangePhone); });
}

// To be called only after the content is built, since _codeButton is null before.
void ModifyPhoneNumberStepOnePage::startCountTimer()
{
    _codeButton->startCountTimer();
}

void ModifyPhoneNumberStepOnePage::submitCheckCode()
{
    const QString code = _code->text();
    // An empty code is turned down here, before any request is sent.
    if (accountform::refuse(this, {{code.isEmpty(), "str_yzmbnwk"}}))
        return;
    const QString phone = Global::getUserPhone().value_or(QString());
    // Page and request are passed as parameters because captures would die with this local lambda
    // while the coroutine is still waiting.
    auto run = [](QPointer<ModifyPhoneNumberStepOnePage> self,
                  std::function<QCoro::Task<RequestOutcome>()> request) -> QCoro::Task<> {
        const bool done = co_await runUnderOverlay(self, std::move(request));
        if (!self || !done)
            co_return;
        self->_codeButton->stopCountTimer();
        PaneNavigator* pane = PaneNavigator::find(self, UserCenterPage::kPaneId);
        // Without the pane there is nowhere to show step two, so the change ends here and the
        // number stays as it was.
        if (!pane)
            co_return;
        auto* stepTwo = new ModifyPhoneNumberStepTwoPage;
        // The answer arrives when step two closes: the new number after a successful save,
        // otherwise a value that turns into an empty string.
        const QVariant result = co_await pane->pushForResult(stepTwo);
        if (!self)
            co_return;
        self->onNewPhone(result.toString());
    };
    std::function<QCoro::Task<RequestOutcome>()> request
        = [phone, code] { return accountcode::checkCaptcha(phone, code); };
    startDetached(run(this, std::move(request)), this, QStringLiteral("submitCheckCode"));
}

void ModifyPhoneNumberStepOnePage::onNewPhone(const QString& phone)
{
    if (phone.isEmpty())
        return;
    // Everything that updates this page comes before the logout is started, and the stored number
    // is set before the refresh that displays it.
    EventManager::instance().post(UserInfoChangedEvent{});
    _code->clear();
    _phoneShown = phone;
    onRefreshState();
    // The number is the login name: the login ends here, the terminal stays bound.
    startDetached(CommonLogoutAndUnbindService::run(handOverContextOf(this), false, false), this,
                  QStringLiteral("phoneChangedLogout"));
}

void ModifyPhoneNumberStepOnePage::onPause()
{
    BaseTitlePage::onPause();
    KeyboardUtil::hide();
}

// Qt can hide the widget without a call from this class, for example together with its parent, and
// the on-screen keyboard should not stay behind.
void ModifyPhoneNumberStepOnePage::hideEvent(QHideEvent* event)
{
    BaseTitlePage::hideEvent(event);
    KeyboardUtil::hide();
}

void ModifyPhoneNumberStepOnePage::dispose()
{
    // Keyboard and countdown are stopped while the page is still whole, before the base class
    // disposes of it.
    KeyboardUtil::hide();
    if (_codeButton)
        _codeButton->stopCountTimer();
    BaseTitlePage::dispose();
}

#include "moc_ModifyPhoneNumberStepOnePage.cpp"
