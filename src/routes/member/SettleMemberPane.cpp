#include "routes/member/SettleMemberPane.h"

#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoWidget.h"
#include "routes/member/MemberLoginWidget.h"
#include "languagepack/Messages.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QPointer>

#include <QVBoxLayout>

SettleMemberPane::SettleMemberPane(SettleMemberPaneHost host, TextFieldController* field, QWidget* parent)
    : QWidget(parent)
    , _host(std::move(host))
    , _field(field ? field : new TextFieldController(this))
{
    setObjectName(QStringLiteral("SettleMemberPane"));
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
        _face->deleteLater();
    }
    const MemberController* controller = MemberController::current();
    if (controller && controller->isMemberLogin() && controller->memberInfo())
        _face = new MemberInfoWidget(_host, this);
    else
        _face = new MemberLoginWidget(_host, this);
    layout()->addWidget(_face);
}
