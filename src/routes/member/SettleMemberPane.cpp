/*
 * Swaps the pane between a login face and a member card as logins and refunds require. The
 * constructor completes the host's callbacks, subscribes to login changes and builds the first
 * face; after that each login change runs rebuild, which discards the old face and makes a new
 * one. Both faces are built from the same host, so they work with the same login field callbacks.
 */
#include "routes/member/SettleMemberPane.h"

#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoWidget.h"
#include "routes/member/MemberLoginWidget.h"
#include "languagepack/Messages.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QPointer>

#include <QVBoxLayout>

// The login signal is connected once, here, so the controller must already exist for the pane to
// follow logins.
SettleMemberPane::SettleMemberPane(SettleMemberPaneHost host, QWidget* parent) : QWidget(parent), _host(std::move(host))
{
    setObjectName(QStringLiteral("SettleMemberPane"));
    // buildField decides for all three callbacks: they are replaced together because they must
    // work on the same text controller.
    if (!_host.buildField) {
        _ownField = new TextFieldController(this);
        // The callbacks may be held by a face or a copy of the host, so they keep a QPointer. Once
        // the pane has deleted the controller, fieldText gives an empty string and clearField does
        // nothing.
        QPointer<TextFieldController> field = _ownField;
        _host.buildField = [field](QWidget* where, std::function<void()> onSubmit) -> QWidget* {
            RawKeyboardTextFieldOptions options;
            options.width = 225;
            options.height = 48;
            options.radius = 6;
            options.hintText = Messages::text("str_qsrsjh");
            options.hintStyle = TextStyle(20, QColor(0xFF999999));
            options.textStyle = TextStyle(22, QColor(0xFF333333));
            return new RawKeyboardTextField(field, std::move(onSubmit), options, where);
        };
        _host.fieldText = [field] { return field ? field->text().value_or(QString()) : QString(); };
        _host.clearField = [field] {
            if (field)
                field->setText(std::nullopt);
        };
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (MemberController* controller = MemberController::current())
        connect(controller, &MemberController::isMemberLoginChanged, this, [this] { rebuild(); });
    rebuild();
}

void SettleMemberPane::rebuild()
{
    if (_face) {
        // The tapped logout button may be inside the face going away.
        _face->hide();
        // Deletion waits for the event loop, which is why the face is hidden first; otherwise old
        // and new would show together for a moment.
        _face->deleteLater();
    }
    // A refund shows only the member of the order refunded, never the customer logged in.
    const MemberController* controller = MemberController::current();
    // The login flag alone is not enough: without memberInfo there is nothing to put on a card, so
    // the login face stays. A refund whose member is not found yet also ends at the login face.
    const bool loggedIn = !_host.refund() && controller && controller->isMemberLogin() && controller->memberInfo();
    if (loggedIn || _host.memberOfRefund())
        _face = new MemberInfoWidget(_host, this);
    else
        _face = new MemberLoginWidget(_host, this);
    layout()->addWidget(_face);
}

#include "moc_SettleMemberPane.cpp"
