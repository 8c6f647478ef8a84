/*
 * Posts a default-built refresh event and reloads nothing itself.
 */
#include "routes/takeout/TakeOutEventHandler.h"

#include "eventbus/EventManager.h"
#include "eventbus/Events.h"

void TakeOutEventHandler::refreshOrderList()
{
    EventManager::instance().post(RefreshTakeOutOrderListEvent{});
}
