/*
 * Shows the goods found by a search and adds a tapped one to the shared stock-in cart. The search
 * itself is done by GoodsSearchPageBase, which gets its tiles from createGoodsItem().
 */
#include "routes/setting/management/StockGoodsSearchPage.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockManagementPage.h"

StockGoodsSearchPage::StockGoodsSearchPage(QWidget* parent)
    : GoodsSearchPageBase(StockManagementPage::kGoodsNavigatorId, parent)
{
    setObjectName(QStringLiteral("StockGoodsSearchPage"));
}

QWidget* StockGoodsSearchPage::createGoodsItem(int index)
{
    // An index outside the current results gives no tile.
    if (index < 0 || index >= goodsList().size())
        return nullptr;
    // Copied into both handlers, so a tile keeps its own goods even if the result list changes
    // under it. The guarded pointer makes a late tap do nothing once the page is gone.
    const GoodsBean goods = goodsList().at(index);
    QPointer<StockGoodsSearchPage> self(this);
    auto tap = [self, goods] {
        if (self)
            startDetached(StockCartForRetailController::instance()->add(goods), self, QStringLiteral("stockAdd"));
    };
    auto longPress = [self, goods] {
        if (self)
            GoodsInventoryQueryDialog::show(self, goods);
    };
    return new GoodsItemBuilder(goods, tap, longPress, true);
}

#include "moc_StockGoodsSearchPage.cpp"
