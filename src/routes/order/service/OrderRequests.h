#pragma once
// The requests of the orders tab: one page of the shop's order list and one order in full.
// Both use the callback style; a failure arrives as the request's HttpError.
#include "http/HttpError.h"
#include "models/order/QueryOfflineOrdersParam.h"
#include "utils/Json.h"

#include <QDate>

#include <functional>
#include <optional>

namespace orderrequests {

using ErrorCallback = std::function<void(const HttpError&)>;
using SuccessCallback = std::function<void(const Json&)>;

constexpr int kPageSize = 20;

// The list's query code of a type filter row: row 0 (all) sends none, row 5 (self-service)
// sends 8, rows 1 to 4 send their own number.
std::optional<qint64> formatOrderType(int selectedType);

// The list query of the logged-in shop. A non-empty keyword searches every order, so it
// carries neither the type nor the days.
QueryOfflineOrdersParam listQuery(int page, int selectedType, const std::optional<QString>& keyword,
                                  const std::optional<QDate>& startDate, const std::optional<QDate>& endDate);

// The query's parameters as sent: absent and empty values left out.
Json queryParams(const QueryOfflineOrdersParam& query);

// GET "OrderOffline/appList".
void queryOrders(const QueryOfflineOrdersParam& query, ErrorCallback onError, SuccessCallback onSuccess);
// GET "OrderOffline/info" with the order's id.
void queryOrderDetail(qint64 id, ErrorCallback onError, SuccessCallback onSuccess);

} // namespace orderrequests
