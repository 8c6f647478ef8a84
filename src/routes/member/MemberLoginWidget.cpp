#include "routes/member/MemberLoginWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberWidgets.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MemberLoginWidget::MemberLoginWidget(TextFieldController* field, SettleMemberPaneHost host, QWidget* parent)
    : QWidget(parent)
    , _field(field)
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

    if (_field) {
        RawKeyboardTextFieldOptions options;
        options.width = 225;
        options.height = 48;
        options.radius = 6;
        options.hintText = Messages::text("str_qsrsjh");
        options.hintStyle = TextStyle(20, QColor(0xFF999999));
        options.textStyle = TextStyle(22, QColor(0xFF333333));
        auto* input = new RawKeyboardTextField(
            _field, [this] { login(true); }, options, this);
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
    if (_host.refund())
        refusal = "str_thddbndlhy";
    else if (_host.memberRecharge())
        refusal = "str_hyczbndlhy";
    else if (!_host.memberOperationEnabled())
        refusal = "str_dqztjzhycz";
    else if (!_field || _field->text().value_or(QString()).isEmpty())
        refusal = "str_qsrsjh";
    if (refusal) {
        ToastMan::show(Messages::text(QString::fromLatin1(refusal)), this);
        return;
    }
    MemberController* controller = MemberController::current();
    if (!controller)
        return;
    QPointer<TextFieldController> field = _field;
    controller->login(*_field->text(), isNfcCardNo, true, [field] {
        if (field)
            field->setText(std::nullopt);
    });
}
