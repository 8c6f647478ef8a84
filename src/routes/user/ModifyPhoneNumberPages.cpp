/*
 * Changes the account's phone number in two pages shown in the user centre's pane. Step one proves
 * the current number with an SMS code, then pushes step two and waits for its result; step two
 * saves the new number with a second code and pops itself, handing the number back. Step one then
 * announces the change and starts the logout. Leaving step two without saving hands back no
 * number, and the login goes on. The number displayed in step one comes from the account info,
 * while its requests use the one in Global.
 */
#include "routes/user/ModifyPhoneNumberPages.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCodeRequests.h"
#include "routes/account/AccountForm.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/user/HandOverChains.h"
#include "routes/user/UserCenterController.h"
#include "routes/user/UserCenterPage.h"
#include "utils/KeyboardUtil.h"
#include "utils/StringUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/TextEditingController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using accountform::FieldKind;

namespace {

// The column of both steps: the card, then the button.
QWidget* phoneStepColumn(QWidget* cardWidget, QPushButton* button)
{
    auto* form = new QWidget;
    auto* col = new QVBoxLayout(form);
    SizeAdapter::bind(form, [col] {
        col->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(30), SizeAdapter::w(40), SizeAdapter::h(30));
        col->setSpacing(SizeAdapter::h(30));
    });
    col->addWidget(cardWidget);
    col->addWidget(button);
    // The stretch takes the spare height, which keeps the card and button at the top.
    col->addStretch(1);
    return form;
}

// Both steps take their field style from here and differ only in alignment: codes are
// left-aligned, the new number right-aligned.
accountform::FieldLook phoneStepLook(Qt::Alignment align)
{
    accountform::FieldLook look;
    look.framed = false;
    look.height = 70;
    look.align = align;
    return look;
}

} // namespace

ModifyPhoneNumberStepOnePage::ModifyPhoneNumberStepOnePage(UserCenterController* userCenter, QWidget* parent)
    : BaseTitlePage(parent)
    , _userCenter(userCenter)
    , _code(new TextEditingController(QString(), this))
{
}

void ModifyPhoneNumberStepOnePage::initState()
{
    BaseTitlePage::initState();
    // Fills the number the label shows, so it has to run before buildContentWidget; without
    // account info the label starts from an empty string.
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
                                         phoneStepLook(Qt::AlignLeft));
    auto* next = accountform::primaryButton("str_xiayibu", QStringLiteral("modifyPhoneNext"));
    connect(next, &QPushButton::clicked, this, &ModifyPhoneNumberStepOnePage::submitCheckCode);
    _form = phoneStepColumn(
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
    // The label's text is data and not a translated message, so it is set again from _phoneShown.
    // onNewPhone relies on this to show the new number.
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

void ModifyPhoneNumberStepOnePage::startCountTimer()
{
    _codeButton->startCountTimer();
}

// Checks the code for the current number and, when it is accepted, carries the whole second step
// inside the same coroutine.
void ModifyPhoneNumberStepOnePage::submitCheckCode()
{
    const QString code = _code->text();
    if (accountform::refuse(this, {{code.isEmpty(), "str_yzmbnwk"}}))
        return;
    const QString phone = Global::getUserPhone().value_or(QString());
    // Captures nothing, since the coroutine outlives this local lambda; what it needs is passed as
    // parameters and kept in its frame.
    auto run = [](QPointer<ModifyPhoneNumberStepOnePage> self,
                  std::function<QCoro::Task<RequestOutcome>()> request) -> QCoro::Task<> {
        const bool done = co_await runUnderOverlay(self, std::move(request));
        // A refused code leaves the page as it is, with the code still in the field.
        if (!self || !done)
            co_return;
        // The code has done its work, so the countdown ends before step two covers this page.
        self->_codeButton->stopCountTimer();
        PaneNavigator* pane = PaneNavigator::find(self, UserCenterPage::kPaneId);
        if (!pane)
            co_return;
        // Created only after the pane was found, so no page without a parent is left over when
        // there is none.
        auto* stepTwo = new ModifyPhoneNumberStepTwoPage;
        // Suspends until step two is closed, which can take as long as the user likes; that is why
        // the page is tested again afterwards.
        const QVariant result = co_await pane->pushForResult(stepTwo);
        if (!self)
            co_return;
        // A result that holds no value becomes an empty string here, which onNewPhone ignores.
        self->onNewPhone(result.toString());
    };
    std::function<QCoro::Task<RequestOutcome>()> request
        = [phone, code] { return accountcode::checkCaptcha(phone, code); };
    startDetached(run(this, std::move(request)), this, QStringLiteral("submitCheckCode"));
}

void ModifyPhoneNumberStepOnePage::onNewPhone(const QString& phone)
{
    // An empty number means step two was left without a change, so neither the event nor the
    // logout follows.
    if (phone.isEmpty())
        return;
    EventManager::instance().post(UserInfoChangedEvent{});
    _code->clear();
    // Set before the refresh, which copies it into the label. If the account moves from number A
    // to B, step two pops with B, the label changes to B, and then the logout starts.
    _phoneShown = phone;
    onRefreshState();
    // The number is the login name: the login ends here, the terminal stays bound.
    startDetached(CommonLogoutAndUnbindService::run(handOverContextOf(this), false, false), this,
                  QStringLiteral("phoneChangedLogout"));
}

void ModifyPhoneNumberStepOnePage::dispose()
{
    KeyboardUtil::hide();
    // Null if the page is disposed of before its content was built.
    if (_codeButton)
        _codeButton->stopCountTimer();
    BaseTitlePage::dispose();
}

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
                                          phoneStepLook(Qt::AlignRight));
    _codeButton = new SmsCodeButton;
    connect(_codeButton, &SmsCodeButton::requested, this, &ModifyPhoneNumberStepTwoPage::requestCode);
    auto* codeField = accountform::field(_code, "str_qsfyzm", FieldKind::Phone, QStringLiteral("modifyPhoneTwoCode"),
                                         phoneStepLook(Qt::AlignLeft));
    auto* confirm = accountform::primaryButton("str_queding", QStringLiteral("modifyPhoneConfirm"));
    connect(confirm, &QPushButton::clicked, this, &ModifyPhoneNumberStepTwoPage::submit);
    _form = phoneStepColumn(
        accountform::card({accountform::cardRow("str_srxsjh", phoneField),
                           accountform::cardRow("str_yanzhengma", accountform::codeRow(codeField, _codeButton))}),
        confirm);
    return _form;
}

void ModifyPhoneNumberStepTwoPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    if (_form)
        accountform::retranslate(_form);
}

// Pops without a result, which ends the wait in step one with no number to act on.
void ModifyPhoneNumberStepTwoPage::onBack()
{
    PaneNavigator::popIn(this, UserCenterPage::kPaneId);
}

void ModifyPhoneNumberStepTwoPage::requestCode()
{
    // The code goes to the number typed here, not the stored one, as it has to prove that the user
    // holds the new phone. Only an empty number is turned down on this side.
    const QString phone = _phone->text();
    if (accountform::refuse(this, {{phone.isEmpty(), "str_sjhmbnwk"}}))
        return;
    _codeButton->sendCode(this,
                          [phone] { return accountcode::requestCode(phone, accountcode::CodeType::ChangePhone); });
}

void ModifyPhoneNumberStepTwoPage::startCountTimer()
{
    _codeButton->startCountTimer();
}

void ModifyPhoneNumberStepTwoPage::submit()
{
    // Number and code are read once, so the values checked are also the values sent.
    const QString phone = _phone->text();
    const QString code = _code->text();
    if (accountform::refuse(this, {{phone.isEmpty(), "str_sjhbnwk"}, {code.isEmpty(), "str_yzmbnwk"}}))
        return;
    // The number travels as a parameter of its own, so step one receives exactly what was
    // submitted even if the field is edited during the wait.
    auto run = [](QPointer<ModifyPhoneNumberStepTwoPage> self, QString newPhone,
                  std::function<QCoro::Task<RequestOutcome>()> request) -> QCoro::Task<> {
        const bool done = co_await runUnderOverlay(self, std::move(request));
        // On failure the page stays open with both inputs kept, and step one goes on waiting.
        if (!self || !done)
            co_return;
        // Shown on the window, because this page leaves the pane with the next statement. The pop
        // comes last, so nothing touches the page after it.
        ToastMan::show(Messages::text("str_sjhxgcg"), self->window());
        PaneNavigator::popIn(self, UserCenterPage::kPaneId, newPhone);
    };
    std::function<QCoro::Task<RequestOutcome>()> request
        = [phone, code] { return accountcode::updatePhone(phone, code); };
    startDetached(run(this, phone, std::move(request)), this, QStringLiteral("submit"));
}

void ModifyPhoneNumberStepTwoPage::dispose()
{
    KeyboardUtil::hide();
    if (_codeButton)
        _codeButton->stopCountTimer();
    BaseTitlePage::dispose();
}

#include "moc_ModifyPhoneNumberPages.cpp"
