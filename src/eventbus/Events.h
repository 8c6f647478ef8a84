#pragma once
// The events of the application bus. A class is its meaning; listeners subscribe by class.
#include "utils/Json.h"

#include <QtGlobal>

#include <optional>

#include <nlohmann/json.hpp>

// The server no longer accepts the access token.
struct UnauthorizedEvent { };
// Every page pops one route on it.
struct ClosePageEvent { };
// The shop's cashier switches were loaded.
struct CashierConfigurationUpdateEvent { };
// Customer display: the cart message (code 901), carried as the JSON the channel received.
struct ShopCartOrderChangedEvent {
    Json message;
};
// Customer display: the settlement message (code 902), carried as received.
struct SettleInfoChangedEvent {
    Json message;
};
// Customer display: the shop changed (code 903).
struct ShopIdChangedEvent { };
struct UserInfoChangedEvent { };
struct UserInfoRefreshEvent { };
struct ShowGoodsImageStatusChangedEvent { };
// None: every cached page is stale; a category: that category's pages are.
struct RetailModeRefreshGoodsListEvent {
    std::optional<qint64> categoryId;
};
struct RefreshTakeOutOrderListEvent { };
struct MemberRechargeSuccessEvent { };
struct CloseMemberDialogEvent { };
