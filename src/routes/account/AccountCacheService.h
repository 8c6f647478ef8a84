#pragma once
// Makes a shop the current shop: its values and "isLogin" go to the preferences, and the HTTP
// client's "Authorization" and "shop-id" headers are refreshed from them.
#include "models/AccountModel.h"

#include <QString>

#include <optional>

class QWidget;

class AccountCacheService {
public:
    static void saveShopInfo(const std::optional<ShopInfoModel>& shop);
    // The user's role in a shop as the screen's language names it: the shop's boss and the
    // super administrator in the program's own words, any other role as the server names it.
    static QString roleText(const std::optional<QString>& roleName, bool boss);
};

// Opens the named route "/main" in place of every other route of context's root navigator.
void openMainRouteAlone(QWidget* context);
