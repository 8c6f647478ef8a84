/*
 * Ties the shared recognition page to retail: its constructor passes on the retail navigator's id,
 * and its overrides send goods to the cart or the inventory dialog.
 */
#include "routes/cashier/goods/AiMainPageAndroid.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/cashier/common/ShopCartSeam.h"

AiMainPageAndroid::AiMainPageAndroid(QWidget* parent) : RecognitionPageBase(ShopCartSeam::kRetailNavigatorId, parent)
{
    setObjectName(QStringLiteral("AiMainPageAndroid"));
}

void AiMainPageAndroid::addToCart(GoodsBean goods)
{
    // Without a retail cart the goods is dropped silently.
    if (ShopCartSeam* cart = ShopCartSeam::retailCart())
        startDetached(cart->add(std::move(goods)), this, QStringLiteral("recognitionAdd"));
}

void AiMainPageAndroid::showInventory(const GoodsBean& goods)
{
    GoodsInventoryQueryDialog::show(this, goods);
}

#include "moc_AiMainPageAndroid.cpp"
