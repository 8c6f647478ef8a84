#pragma once
// Makes a shop the current shop: its values and "isLogin" go to the preferences, and the HTTP
// client's "Authorization" and "shop-id" headers are refreshed from them.
#include "models/AccountModel.h"

#include <optional>

class QWidget;

class AccountCacheService {
public:
    static void saveShopInfo(const std::optional<ShopInfoModel>& shop);
};

// Opens the named route "/main" in place of every other route of context's root navigator.
void openMainRouteAlone(QWidget* context);
