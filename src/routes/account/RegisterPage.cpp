/*
 * Builds the sign-up form and turns its inputs into two requests: one for an SMS code, one that
 * creates the account. The name controller belongs to this class; the phone, code, password and
 * confirmation controllers, the form widget and the code button come from the base class, as do
 * sendCodeFor and submit, which are handed a callback making the actual call. The content must be
 * built before a code can be requested by button, since the button is created and connected there.
 * Submitting reads the controllers, checks the texts and then sends them.
 */
#include "routes/account/RegisterPage.h"

#include "languagepack/Messages.h"
#include "routes/account/AccountCodeRequests.h"
#include "routes/account/AccountForm.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/account/UserAgreementPage.h"
#include "routes/base/Navigator.h"
#include "utils/KeyboardUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/TextEditingController.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using accountform::FieldKind;

// The page is the controller's parent, so the controller is freed with the page.
RegisterPage::RegisterPage(QWidget* parent) : SmsCodeFormPage(parent), _name(new TextEditingController(QString(), this))
{
}

QString RegisterPage::buildTitleString()
{
    return Messages::text("str_korvaneshouyin");
}

QWidget* RegisterPage::buildContentWidget()
{
    _form = new QWidget;
    auto* outer = new QVBoxLayout(_form);
    auto* column = new QWidget;
    // Wide enough for the code hint beside the code button in a small window.
    SizeAdapter::bind(column, [column] { column->setFixedWidth(SizeAdapter::w(880)); });
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(SizeAdapter::h(22));

    auto* heading
        = accountform::label("str_rigistNum", 36, QColor(0xFF303133), QStringLiteral("registerHeading"), true);
    heading->setAlignment(Qt::AlignCenter);
    col->addWidget(heading);
    // Out of the way while the on-screen keyboard takes the lower part of the screen.
    if (QInputMethod* keyboard = QGuiApplication::inputMethod()) {
        // The signal reports changes only, so the heading takes its first state here; a page
        // opened with the keyboard already up starts without it.
        heading->setHidden(keyboard->isVisible());
        // The heading is the connection's context object, so the connection ends when the heading
        // is destroyed and the captured pointer is not used afterwards.
        connect(keyboard, &QInputMethod::visibleChanged, heading,
                [heading, keyboard] { heading->setHidden(keyboard->isVisible()); });
    }
    col->addWidget(accountform::field(_phone, "str_qsrsjh", FieldKind::Phone, QStringLiteral("registerPhone")));
    _codeButton = new SmsCodeButton;
    connect(_codeButton, &SmsCodeButton::requested, this, &RegisterPage::requestCode);
    // The code input uses the same field kind as the phone number above it.
    col->addWidget(accountform::codeRow(
        accountform::field(_code, "str_qsudxyzm", FieldKind::Phone, QStringLiteral("registerCode")), _codeButton));
    col->addWidget(accountform::field(_name, "str_lzsxm", FieldKind::Text, QStringLiteral("registerName")));
    accountform::FieldLook withClearIcon;
    withClearIcon.passwordClearIcon = true;
    col->addWidget(accountform::field(_password, "str_qsrmm", FieldKind::Password, QStringLiteral("registerPassword"),
                                      withClearIcon));
    col->addWidget(accountform::field(_confirm, "str_qqeurenmima", FieldKind::Password,
                                      QStringLiteral("registerConfirm"), withClearIcon));

    auto* confirm = accountform::primaryButton("str_queding", QStringLiteral("registerConfirmButton"));
    connect(confirm, &QPushButton::clicked, this, [this] {
        KeyboardUtil::hide();
        submitRegister();
    });
    col->addWidget(confirm);
    auto* back = accountform::textButton("str_syyyzhdl", QColor(Theme::primary), QStringLiteral("registerToLogin"));
    connect(back, &QPushButton::clicked, this, [this] {
        // Focus moves to the page itself, out of whichever field held it, before the page is
        // popped.
        setFocus();
        popOwnNavigator();
    });
    col->addWidget(back, 0, Qt::AlignCenter);

    // Equal stretches above and below centre the column in the height left over by the agreement
    // link, which stays at the bottom.
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    outer->addWidget(buildAgreementLink(), 0, Qt::AlignHCenter);
    return _form;
}

QWidget* RegisterPage::buildAgreementLink()
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, SizeAdapter::h(20));
    auto* line = accountform::label("str_zcdbnyty", 20, QColor(0xFF909399));
    line->setAlignment(Qt::AlignCenter);
    v->addWidget(line);
    auto* link
        = accountform::textButton("str_korvaneyhzcxy", QColor(Theme::primary), QStringLiteral("registerAgreement"));
    connect(link, &QPushButton::clicked, this, [this] {
        setFocus();
        UserAgreementPage::showUserAgreement(this);
    });
    v->addWidget(link, 0, Qt::AlignCenter);
    return box;
}

void RegisterPage::requestCode()
{
    // The phone number comes in as the callback's argument, so this method does not read the field
    // itself.
    sendCodeFor([](const QString& phone) { return accountcode::requestCode(phone, accountcode::CodeType::Register); });
}

void RegisterPage::submitRegister()
{
    const QString phone = _phone->text();
    const QString code = _code->text();
    const QString name = _name->text();
    const QString password = _password->text();
    const QString confirm = _confirm->text();
    // The phone check runs first, and a refusal there skips the remaining ones. The empty checks
    // stand ahead of the comparison because both can hold at once: password "abc123" with an empty
    // confirmation satisfies the fourth row and the fifth.
    if (accountform::refusePhone(this, phone)
        || accountform::refuse(this,
                               {{code.isEmpty(), "str_yzmbnwk"},
                                {name.isEmpty(), "str_zsxmbnwk"},
                                {password.isEmpty(), "str_mmbnwk"},
                                {confirm.isEmpty(), "str_qrmmbnwk"},
                                {password != confirm, "str_lcmmbyz"}}))
        return;
    // The texts are captured by value, so the request uses what was checked even if a field is
    // edited meanwhile. The confirmation has done its work by now and is not sent.
    submit([phone, password, code, name] { return accountcode::registerAccount(phone, password, code, name); },
           "str_register_success", QStringLiteral("submitRegister"));
}

#include "moc_RegisterPage.cpp"
