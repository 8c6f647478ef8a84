#include "routes/cashier/goods/AiMainPageAndroid.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/common/NativeStateController.h"

#include <nlohmann/json.hpp>

AiMainPageAndroid::AiMainPageAndroid(QWidget* parent) : RecognitionPageBase(ShopCartSeam::kRetailNavigatorId, parent)
{
    setObjectName(QStringLiteral("AiMainPageAndroid"));
}

Json AiMainPageAndroid::buildListParams() const
{
    Json params = RecognitionPageBase::buildListParams();
    params.erase("goodsStatusList");
    params["goodsStatus"] = 1;
    return params;
}

void AiMainPageAndroid::announceOpen()
{
    NativeStateController* native = NativeStateController::current();
    if (!native)
        return;
    native->setRetailAiPageActive(true);
    native->setStockAiPageActive(false);
    connect(native, &NativeStateController::stockAiPageActiveChanged, this, [this](bool active) {
        if (active && !isDisposed())
            popOwnNavigator();
    });
}

void AiMainPageAndroid::addToCart(GoodsBean goods)
{
    if (ShopCartSeam* cart = ShopCartSeam::retailCart())
        startDetached(cart->add(std::move(goods)), this, QStringLiteral("recognitionAdd"));
}

#include "moc_AiMainPageAndroid.cpp"
