/*
 * Ties a member dialog to the close event: the subscription made in initState closes it without a
 * result, and dispose cancels it, so overrides of either have to call this base.
 */
#include "routes/member/MemberCenterDialog.h"

#include "eventbus/Events.h"
#include "utils/MLog.h"

#include <QPointer>

namespace {

const QString kMemberCenterDialogPlace = QStringLiteral("MemberCenterDialog");

} // namespace

void MemberCenterDialog::initState()
{
    BaseCenterDialog::initState();
    // Held weakly, so an event that arrives after the dialog is destroyed does nothing.
    QPointer<MemberCenterDialog> self(this);
    _closeSubscription = EventManager::instance().on<CloseMemberDialogEvent>([self](const CloseMemberDialogEvent&) {
        if (!self)
            return;
        MLog::d(kMemberCenterDialogPlace, self->identity() + QStringLiteral(" : 事件总线 ：关闭会员相关页面..."));
        self->closeWith();
    });
}

void MemberCenterDialog::dispose()
{
    _closeSubscription.cancel();
    BaseCenterDialog::dispose();
}

#include "moc_MemberCenterDialog.cpp"
