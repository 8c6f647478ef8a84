/*
 * Stores the chosen shop in the preferences, words the user's role and swaps the open pages for
 * the main one. saveShopInfo writes its values before it calls onRefreshCookies, because the HTTP
 * headers are rebuilt from those preferences.
 */
#include "routes/account/AccountCacheService.h"

#include "common/CommonLogPrinter.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "utils/SpUtil.h"

void AccountCacheService::saveShopInfo(const std::optional<ShopInfoModel>& shop)
{
    // Without a shop the previous shop and login state stay as they are.
    if (!shop)
        return;
    SpUtil::putInt(PrefKeys::hqId, shop->hqId);
    SpUtil::putInt(PrefKeys::shopId, shop->effectiveShopId());
    SpUtil::putString(PrefKeys::shopName, shop->name);
    SpUtil::putString(PrefKeys::shopShortName, shop->shortName);
    SpUtil::putString(PrefKeys::shopLogoUrl, shop->logoUrl);
    SpUtil::putBool(PrefKeys::isChain, shop->isChain);
    SpUtil::putBool(PrefKeys::isAdmin, shop->isAdmin());
    SpUtil::putString(PrefKeys::userRoleName, shop->roleName);
    SpUtil::putBool(PrefKeys::isLogin, true);
    SpUtil::putString(PrefKeys::shopInfo, QString::fromStdString(toJson(*shop).dump()));
    CommonLogPrinter::printCurrentCacheBindShopInfo();
    HttpManager::instance().onRefreshCookies();
}

QString AccountCacheService::roleText(const std::optional<QString>& roleName, bool boss)
{
    const QString role = roleName.value_or(QString());
    // This is the server's own role name, so the literal must not be translated. It is tested
    // before boss, so a boss with this role is shown as super administrator.
    if (role == QStringLiteral("超级管理员"))
        return Messages::text("str_super_administrator");
    return boss ? Messages::text("str_role_boss") : role;
}

void openMainRouteAlone(QWidget* context)
{
    Navigator* nav = Navigator::rootOf(context);
    if (!nav)
        return;
    // Pushed before the others are removed, so the navigator is not emptied on the way and a
    // failed push keeps the current pages.
    Route* main = nav->pushNamed(QStringLiteral("/main"));
    if (!main)
        return;
    for (Route* other : nav->routes())
        if (other != main)
            nav->removeRoute(other);
}
