#include "routes/order/service/OrderRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/RecordKit.h"

#include <nlohmann/json.hpp>

namespace orderrequests {

std::optional<qint64> formatOrderType(int selectedType)
{
    if (selectedType == 0)
        return std::nullopt;
    if (selectedType == 5)
        return 8;
    return selectedType;
}

QueryOfflineOrdersParam listQuery(int page, int selectedType, const std::optional<QString>& keyword,
                                  const std::optional<QDate>& startDate, const std::optional<QDate>& endDate)
{
    QueryOfflineOrdersParam query;
    query.page = page;
    query.size = kPageSize;
    query.shopId = Global::getShopId();
    query.setSearch(formatOrderType(selectedType), keyword, startDate, endDate);
    return query;
}

Json queryParams(const QueryOfflineOrdersParam& query)
{
    Json params = Json::object();
    const Json all = toJson(query);
    for (const auto& [key, value] : all.items()) {
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty()))
            continue;
        params[key] = value;
    }
    return params;
}

void queryOrders(const QueryOfflineOrdersParam& query, ErrorCallback onError, SuccessCallback onSuccess)
{
    HttpManager::instance().get(std::move(onError), std::move(onSuccess), QStringLiteral("OrderOffline/appList"),
                                queryParams(query));
}

void queryOrderDetail(qint64 id, ErrorCallback onError, SuccessCallback onSuccess)
{
    const Json params{{"id", id}};
    HttpManager::instance().get(std::move(onError), std::move(onSuccess), QStringLiteral("OrderOffline/info"), params);
}

} // namespace orderrequests
