/*
 * Posts one CloseMemberDialogEvent on the shared event bus for listening dialogs.
 */
#include "routes/common/member/MemberEventHandler.h"

#include "eventbus/EventManager.h"

void MemberEventHandler::closeAllMemberPage()
{
    EventManager::instance().post(CloseMemberDialogEvent{});
}
