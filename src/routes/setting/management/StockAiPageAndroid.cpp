/*
 * Feeds goods found by recognition into the stock-in cart. Navigation and the search itself come
 * from RecognitionPageBase; the overrides here adjust the query and hand a picked goods to the
 * shared StockCartForRetailController, or its stock to a dialog.
 */
#include "routes/setting/management/StockAiPageAndroid.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockManagementPage.h"

#include <nlohmann/json.hpp>

StockAiPageAndroid::StockAiPageAndroid(QWidget* parent)
    : RecognitionPageBase(StockManagementPage::kGoodsNavigatorId, parent)
{
    setObjectName(QStringLiteral("StockAiPageAndroid"));
}

Json StockAiPageAndroid::buildSearchParams(const QString& text) const
{
    Json params = RecognitionPageBase::buildSearchParams(text);
    // The single status of the base query gives way to a list. Erasing a key that is absent does
    // nothing, so this also holds if the base sets no status.
    params.erase("goodsStatus");
    params["goodsStatusList"] = Json::array({1, 3});
    return params;
}

void StockAiPageAndroid::addToCart(GoodsBean goods)
{
    // The goods moves into the task, which may wait on the quantity question after this call has
    // returned.
    if (StockCartForRetailController* cart = StockCartForRetailController::instance())
        startDetached(cart->add(std::move(goods)), this, QStringLiteral("stockRecognitionAdd"));
}

void StockAiPageAndroid::showInventory(const GoodsBean& goods)
{
    GoodsInventoryQueryDialog::show(this, goods);
}

#include "moc_StockAiPageAndroid.cpp"
