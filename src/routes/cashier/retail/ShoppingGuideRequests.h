#pragma once
// The shopping-guide dialog's request: the shop's salesmen.
#include "models/AccountModel.h"

#include <QCoroTask>

#include <vector>

namespace shoppingguide {

// GET "EsShopAssistant/list" {"shopId", "page": 1, "size": 9999}: the salesmen as the server
// lists them (unreadable entries left out); throws the request's HttpError.
QCoro::Task<std::vector<ShopSaleManBean>> querySaleMen();

} // namespace shoppingguide
