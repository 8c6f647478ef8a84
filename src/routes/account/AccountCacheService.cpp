#include "routes/account/AccountCacheService.h"

#include "common/CommonLogPrinter.h"
#include "http/HttpManager.h"
#include "routes/base/Navigator.h"
#include "utils/SpUtil.h"

void AccountCacheService::saveShopInfo(const std::optional<ShopInfoModel>& shop)
{
    if (!shop)
        return;
    SpUtil::putInt(QStringLiteral("hqId"), shop->hqId);
    SpUtil::putInt(QStringLiteral("shopId"), shop->effectiveShopId());
    SpUtil::putString(QStringLiteral("shopName"), shop->name);
    SpUtil::putString(QStringLiteral("shopShortName"), shop->shortName);
    SpUtil::putString(QStringLiteral("shopLogoUrl"), shop->logoUrl);
    SpUtil::putBool(QStringLiteral("isChain"), shop->isChain);
    SpUtil::putBool(QStringLiteral("isAdmin"), shop->isAdmin());
    SpUtil::putString(QStringLiteral("userRoleName"), shop->roleName);
    SpUtil::putBool(QStringLiteral("isLogin"), true);
    SpUtil::putString(QStringLiteral("shopInfo"), QString::fromStdString(toJson(*shop).dump()));
    CommonLogPrinter::printCurrentCacheBindShopInfo();
    HttpManager::instance().onRefreshCookies();
}

void openMainRouteAlone(QWidget* context)
{
    Navigator* nav = Navigator::rootOf(context);
    if (!nav)
        return;
    Route* main = nav->pushNamed(QStringLiteral("/main"));
    if (!main)
        return;
    for (Route* other : nav->routes())
        if (other != main)
            nav->removeRoute(other);
}
