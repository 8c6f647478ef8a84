/*
 * Stacks a picture band, the host's number field, a login button and a hint, and sends both ways
 * of submitting through one guarded call. Enter in the field and the button end in login(), which
 * asks the host callbacks about the sale at that moment and either toasts one refusal or passes
 * the text to the current MemberController. The typed text stays with the host: the pane reads it
 * through fieldText and empties it through clearField.
 */
#include "routes/member/MemberLoginWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberWidgets.h"
#include "widgets/SizeAdapter.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MemberLoginWidget::MemberLoginWidget(SettleMemberPaneHost host, QWidget* parent)
    : QWidget(parent)
    , _host(std::move(host))
{
    setObjectName(QStringLiteral("MemberLoginWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SizeAdapter::w(24));

    QWidget* header = memberwidgets::pictureBand(QStringLiteral("images/img_member_01_bg.jpg"), 274, this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->addStretch(1);
    QLabel* title = memberwidgets::text(QStringLiteral("memberPaneTitle"), 32, Qt::white, header,
                                        Messages::text("str_huiyuandenglu"));
    title->setAlignment(Qt::AlignCenter);
    headerColumn->addWidget(title);
    headerColumn->addStretch(1);
    column->addWidget(header);

    if (_host.buildField) {
        QWidget* input = _host.buildField(this, [this] { login(true); });
        input->setObjectName(QStringLiteral("memberPaneField"));
        column->addWidget(input, 0, Qt::AlignHCenter);
    }
    QPushButton* button = memberwidgets::button(
        QStringLiteral("memberPaneLogin"), Messages::text("str_huiyuandenglu"), true, 225, 48, [this] { login(); },
        this);
    column->addWidget(button, 0, Qt::AlignHCenter);
    QLabel* hint = memberwidgets::text(QStringLiteral("memberPaneHint"), 18, QColor(0xFF999999), this,
                                       Messages::text("str_zcsmsksudfs"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addStretch(1);
}

void MemberLoginWidget::login(std::optional<bool> isNfcCardNo)
{
    // The first rule that applies wins; the field keeps its text.
    const char* refusal = nullptr;
    // The order decides the message: a refund with an empty field reports the refund, not the
    // missing number. These three callbacks are called without a check, so the host must set them;
    // fieldText may be unset and then counts as empty.
    if (_host.refund())
        refusal = "str_thddbndlhy";
    else if (_host.memberRecharge())
        refusal = "str_hyczbndlhy";
    else if (!_host.memberOperationEnabled())
        refusal = "str_dqztjzhycz";
    else if (!_host.fieldText || _host.fieldText().isEmpty())
        refusal = "str_qsrsjh";
    if (refusal) {
        ToastMan::show(Messages::text(QString::fromLatin1(refusal)), this);
        return;
    }
    MemberController* controller = MemberController::current();
    if (!controller)
        return;
    // The callback holds its own copy of clearField instead of this pane, so running it does not
    // need the pane to exist.
    controller->login(_host.fieldText(), isNfcCardNo, true, [clear = _host.clearField] {
        if (clear)
            clear();
    });
}

#include "moc_MemberLoginWidget.cpp"
