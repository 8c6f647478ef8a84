/*
 * Builds the search result tiles and gives each its own tap and long-press action. The actions
 * outlive the call that makes them, so they carry a copy of the goods and a guarded pointer to the
 * page.
 */
#include "routes/cashier/goods/GoodsSearchPage.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/cashier/goods/GoodsListCommonHandler.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsItemBuilder.h"

GoodsSearchPage::GoodsSearchPage(int navigatorId, QWidget* parent) : GoodsSearchPageBase(navigatorId, parent)
{
    setObjectName(QStringLiteral("GoodsSearchPage"));
}

QWidget* GoodsSearchPage::createGoodsItem(int index)
{
    if (index < 0 || index >= goodsList().size())
        return nullptr;
    // A copy, not a reference: the result list may be replaced while the tile still stands.
    const GoodsBean goods = goodsList().at(index);
    QPointer<GoodsSearchPage> self(this);
    auto tap = [self, goods] {
        if (self)
            startDetached(GoodsListCommonHandler::onGoodsItemClickService(goods, self->navigatorId(), self), self,
                          QStringLiteral("onGoodsItemClickService"));
    };
    auto longPress = [self, goods] {
        // Chain-wide stock follows the shop's switch here as on the goods list.
        CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
        // The page is tested first, because it may be gone when the press arrives.
        if (self && config && config->inventoryQuerySwitch)
            GoodsInventoryQueryDialog::show(self, goods);
    };
    return new GoodsItemBuilder(goods, tap, longPress);
}

#include "moc_GoodsSearchPage.cpp"
