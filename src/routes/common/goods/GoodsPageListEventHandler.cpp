/*
 * Posts the goods-list refresh event, which GoodsListPageBase handles in onRefreshEvent.
 */
#include "routes/common/goods/GoodsPageListEventHandler.h"

#include "eventbus/EventManager.h"

void GoodsPageListEventHandler::onRefreshGoodsListEvent(std::optional<qint64> categoryId)
{
    EventManager::instance().post(RetailModeRefreshGoodsListEvent{categoryId});
}
