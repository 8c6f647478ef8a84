/*
 * Sets a new password for the logged-in user, whose phone number is taken from Global and never
 * typed in. requestCode has a code sent to that number, and submitResetPassword checks the three
 * inputs, then sends the number, the new password and the code together in one request. The
 * request runs as a detached coroutine under an overlay, and the inputs are emptied only when it
 * succeeds. The widgets the other methods use exist only after buildContentWidget has run.
 */
#include "routes/user/ModifyPasswordPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCodeRequests.h"
#include "routes/account/AccountForm.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/base/ToastMan.h"
#include "utils/KeyboardUtil.h"
#include "utils/StringUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/TextEditingController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using accountform::FieldKind;

// The three controllers are children of the page, not of the form, so their text can be read and
// cleared for as long as the page lives.
ModifyPasswordPage::ModifyPasswordPage(QWidget* parent)
    : BaseNoTitlePage(parent)
    , _code(new TextEditingController(QString(), this))
    , _password(new TextEditingController(QString(), this))
    , _again(new TextEditingController(QString(), this))
{
}

QWidget* ModifyPasswordPage::buildContentWidget()
{
    _form = new QWidget;
    auto* col = new QVBoxLayout(_form);
    SizeAdapter::bind(_form, [col] {
        col->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(30), SizeAdapter::w(40), SizeAdapter::h(30));
        col->setSpacing(SizeAdapter::h(24));
    });
    auto* heading
        = accountform::label("str_xiugaimima", 30, QColor(0xFF303133), QStringLiteral("modifyPasswordHeading"), true);
    heading->setAlignment(Qt::AlignCenter);
    col->addWidget(heading);

    _phone = new QLabel(StringUtil::formatPhoneNumber(Global::getUserPhone().value_or(QString())));
    _phone->setObjectName(QStringLiteral("modifyPasswordPhone"));
    _phone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SizeAdapter::bind(_phone, [label = _phone] {
        label->setStyleSheet(QStringLiteral("color: #303133; font-size: %1px;").arg(SizeAdapter::w(24)));
    });
    accountform::FieldLook bare;
    bare.framed = false;
    bare.height = 70;
    _codeButton = new SmsCodeButton;
    connect(_codeButton, &SmsCodeButton::requested, this, &ModifyPasswordPage::requestCode);
    auto* codeField
        = accountform::field(_code, "str_qsfyzm", FieldKind::Phone, QStringLiteral("modifyPasswordCode"), bare);
    col->addWidget(
        accountform::card({accountform::cardRow("str_shoujihaoma", _phone),
                           accountform::cardRow("str_yanzhengma", accountform::codeRow(codeField, _codeButton))}));
    // Changed only after the code field was built, so that field gets the default alignment and
    // just the two password fields are right-aligned.
    bare.align = Qt::AlignRight;
    col->addWidget(
        accountform::card({accountform::cardRow("str_srxmm",
                                                accountform::field(_password, "str_qsrxmm", FieldKind::Password,
                                                                   QStringLiteral("modifyPasswordNew"), bare)),
                           accountform::cardRow("str_zaicishuru",
                                                accountform::field(_again, "str_qzcsrxmm", FieldKind::Password,
                                                                   QStringLiteral("modifyPasswordAgain"), bare))}));
    auto* confirm = accountform::primaryButton("str_queding", QStringLiteral("modifyPasswordConfirm"));
    connect(confirm, &QPushButton::clicked, this, &ModifyPasswordPage::submitResetPassword);
    col->addWidget(confirm);
    col->addStretch(1);
    return _form;
}

void ModifyPasswordPage::onRefreshState()
{
    // The guard below covers a refresh that arrives before the form has been built.
    BaseNoTitlePage::onRefreshState();
    if (_form)
        accountform::retranslate(_form);
}

void ModifyPasswordPage::requestCode()
{
    // The number is read at each click and copied into the lambda, so the request does not depend
    // on this function's locals. When refusePhone turns the number down, no code is requested.
    const QString phone = Global::getUserPhone().value_or(QString());
    if (accountform::refusePhone(this, phone))
        return;
    _codeButton->sendCode(this,
                          [phone] { return accountcode::requestCode(phone, accountcode::CodeType::ChangePassword); });
}

// Needs the built content, as _codeButton is null until then.
void ModifyPasswordPage::startCountTimer()
{
    _codeButton->startCountTimer();
}

void ModifyPasswordPage::submitResetPassword()
{
    const QString code = _code->text();
    const QString password = _password->text();
    const QString again = _again->text();
    const QString phone = Global::getUserPhone().value_or(QString());
    // The rows pair a condition with a message key, and a true condition stops the submit before
    // anything is sent. The empty checks are needed besides the comparison: two empty passwords
    // are equal and would pass it. With everything filled in, "abc1" and "abc2" make only the
    // fourth condition true.
    if (accountform::refuse(this,
                            {{code.isEmpty(), "str_yzmbnwk"},
                             {password.isEmpty(), "str_xmmbnwk"},
                             {again.isEmpty(), "str_qrmmbnwk"},
                             {password != again, "str_lcmmbyz"},
                             {phone.isEmpty(), "str_sjhmbnwk"}}))
        return;
    // Page and request are parameters rather than captures, so they live in the coroutine frame
    // after this function and its local lambda are gone.
    auto run
        = [](QPointer<ModifyPasswordPage> self, std::function<QCoro::Task<RequestOutcome>()> request) -> QCoro::Task<> {
        const bool done = co_await runUnderOverlay(self, std::move(request));
        // The page is tested first, as it may have been destroyed during the wait. After a failed
        // request the typed values stay, so the user can correct them and try again.
        if (!self || !done)
            co_return;
        ToastMan::show(Messages::text("str_mmxgcg"), self);
        self->_code->clear();
        self->_password->clear();
        self->_again->clear();
        self->_codeButton->stopCountTimer();
        KeyboardUtil::hide();
    };
    // Holds copies of the values that were checked, so typing during the wait does not change what
    // is sent.
    std::function<QCoro::Task<RequestOutcome>()> request
        = [phone, password, code] { return accountcode::resetPassword(phone, password, code); };
    startDetached(run(this, std::move(request)), this, QStringLiteral("submitResetPassword"));
}

void ModifyPasswordPage::onPause()
{
    BaseNoTitlePage::onPause();
    KeyboardUtil::hide();
}

void ModifyPasswordPage::dispose()
{
    // The countdown is stopped before the base class disposes of the page; the button is null if
    // the content was never built.
    KeyboardUtil::hide();
    if (_codeButton)
        _codeButton->stopCountTimer();
    BaseNoTitlePage::dispose();
}

#include "moc_ModifyPasswordPage.cpp"
