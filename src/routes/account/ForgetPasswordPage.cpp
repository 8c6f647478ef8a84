/*
 * Lets a user set a new password with a code sent to their phone. The base form supplies the four
 * text controllers, the sending of the code and the running of the request; this page lays out the
 * fields and adds its own checks and the two requests. A code is asked for first, then typed in
 * together with the new password, entered twice.
 */
#include "routes/account/ForgetPasswordPage.h"

#include "languagepack/Messages.h"
#include "routes/account/AccountCodeRequests.h"
#include "routes/account/AccountForm.h"
#include "routes/account/SmsCodeButton.h"
#include "utils/KeyboardUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/TextEditingController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using accountform::FieldKind;

ForgetPasswordPage::ForgetPasswordPage(QWidget* parent) : SmsCodeFormPage(parent) { }

QString ForgetPasswordPage::buildTitleString()
{
    return Messages::text("str_wangjimima");
}

QWidget* ForgetPasswordPage::buildContentWidget()
{
    _form = new QWidget;
    auto* outer = new QVBoxLayout(_form);
    auto* column = new QWidget;
    // The width is set in a bound function so that it follows later changes of scale.
    SizeAdapter::bind(column, [column] { column->setFixedWidth(SizeAdapter::w(620)); });
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(SizeAdapter::h(22));

    auto* heading
        = accountform::label("str_zhaohuimima", 36, QColor(0xFF303133), QStringLiteral("forgetHeading"), true);
    heading->setAlignment(Qt::AlignCenter);
    col->addWidget(heading);
    col->addWidget(accountform::field(_phone, "str_qsrsjh", FieldKind::Phone, QStringLiteral("forgetPhone")));
    _codeButton = new SmsCodeButton;
    connect(_codeButton, &SmsCodeButton::requested, this, &ForgetPasswordPage::requestCode);
    col->addWidget(accountform::codeRow(
        accountform::field(_code, "str_qsudxyzm", FieldKind::Phone, QStringLiteral("forgetCode")), _codeButton));
    col->addWidget(accountform::field(_password, "str_qsrxmm", FieldKind::Password, QStringLiteral("forgetPassword")));
    col->addWidget(
        accountform::field(_confirm, "str_qqeurenmima", FieldKind::Password, QStringLiteral("forgetConfirm")));
    auto* confirm = accountform::primaryButton("str_queding", QStringLiteral("forgetConfirmButton"));
    connect(confirm, &QPushButton::clicked, this, [this] {
        KeyboardUtil::hide();
        submitResetPassword();
    });
    col->addWidget(confirm);

    // One part of the spare height goes above the column and two below, so it sits a little high:
    // 300 spare pixels split into 100 and 200.
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    return _form;
}

// Passes the request in as a function, so that the shared form supplies the phone number; only the
// kind of code is decided here.
void ForgetPasswordPage::requestCode()
{
    sendCodeFor([](const QString& phone) { return accountcode::requestRecoveryCode(phone); });
}

void ForgetPasswordPage::submitResetPassword()
{
    const QString phone = _phone->text();
    const QString code = _code->text();
    const QString password = _password->text();
    const QString confirm = _confirm->text();
    // The || stops at the first refusal, so a bad phone number is reported alone. Two empty
    // passwords are equal and would pass the comparison, which is why emptiness has its own
    // entries.
    if (accountform::refusePhone(this, phone)
        || accountform::refuse(this,
                               {{code.isEmpty(), "str_yzmbnwk"},
                                {password.isEmpty(), "str_xmmbnwk"},
                                {confirm.isEmpty(), "str_qrmmbnwk"},
                                {password != confirm, "str_lcmmbyz"}}))
        return;
    // The texts are captured by value, so later typing cannot change the request. The repeated
    // password has served its purpose and is not sent.
    submit([phone, password, code] { return accountcode::resetPassword(phone, password, code); }, "str_mmszcg",
           QStringLiteral("submitResetPassword"));
}

#include "moc_ForgetPasswordPage.cpp"
