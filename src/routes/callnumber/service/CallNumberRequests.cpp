/*
 * Turns tab numbers, order ids and goods lines into requests for the call-number screens. The list
 * builders start from shopQuery(), add paging and let applyKind() translate the tab into filter
 * fields; queryParams() then makes the query parameters from the result. Each sending function
 * picks its path and returns the task made by requestOutcome(), holding no state between calls.
 * The order tab alone doesn't choose the path: the caller passes preOrder, or the goods line
 * carries its own mark.
 */
#include "routes/callnumber/service/CallNumberRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"

#include <nlohmann/json.hpp>

namespace callnumberrequests {

namespace {

QString familyPath(bool preOrder, const char* action)
{
    return (preOrder ? QStringLiteral("OrderPre/") : QStringLiteral("OrderOffline/")) + QString::fromLatin1(action);
}

QueryCallNumberOrdersParam shopQuery()
{
    QueryCallNumberOrdersParam query;
    query.hqId = Global::getHqId();
    query.shopId = Global::getShopId();
    return query;
}

// The kind fields shared by the order tabs of both screens (tab 6 lists pre-orders by path).
void applyKind(QueryCallNumberOrdersParam& query, int tab)
{
    // Tabs 1 to 3 share order source 6 and differ in one more field: tabs 1 and 2 by send type 0
    // or 1, tab 3 by dinner type 0. Tabs 0, 6 and 7 fall to the default and get no kind field.
    switch (tab) {
    case 1:
        query.orderSource = 6;
        query.sendType = 0;
        break;
    case 2:
        query.orderSource = 6;
        query.sendType = 1;
        break;
    case 3:
        query.orderSource = 6;
        query.dinnerType = 0;
        break;
    case 4: query.orderSource = 5; break;
    case 5:
        query.orderSource = 3;
        query.isTable = false;
        break;
    default: break;
    }
}

QCoro::Task<RequestOutcome> postBody(QString path, Json body)
{
    return requestOutcome(HttpCall::post(std::move(path), std::move(body)));
}

} // namespace

QueryCallNumberOrdersParam listQuery(int orderTab, int statusTab, const std::optional<QString>& keyword, int page)
{
    QueryCallNumberOrdersParam query = shopQuery();
    query.size = kPageSize;
    query.page = page;
    // An empty keyword is treated like none, so clearing the search lists everything the tabs
    // allow.
    if (keyword && !keyword->isEmpty())
        query.keyword = keyword;
    applyKind(query, orderTab);
    // For example, order tab 1 with status tab 2 gives order source 6, send type 0 and isPick
    // true.
    query.isPick = statusTab == 2;
    return query;
}

QueryCallNumberOrdersParam kitchenQuery(int tabIndex, int page)
{
    QueryCallNumberOrdersParam query = shopQuery();
    query.size = kPageSize;
    query.page = page;
    applyKind(query, tabIndex);
    query.isHave = tabIndex == 7;
    return query;
}

QueryCallNumberOrdersParam takeListQuery()
{
    return shopQuery();
}

Json queryParams(const QueryCallNumberOrdersParam& query)
{
    Json all = toJson(query);
    Json sent = Json::object();
    // Only nulls and empty strings are dropped. A 0 or a false is a real filter and stays, such as
    // send type 0 of tab 1 or isPick false of status tab 1.
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!it.value().is_null() && !(it.value().is_string() && it.value().get<std::string>().empty()))
            sent[it.key()] = it.value();
    return sent;
}

Json unitBody(const CallNumberOrderGoodsInfoBean& line)
{
    const auto text
        = [](const std::optional<QString>& value) { return value ? Json(value->toStdString()) : Json(nullptr); };
    // Unlike queryParams(), absent values stay in the body as null, so all six keys are present.
    // The count is 1 whatever the line's own count is; taking three units needs three requests.
    Json body = Json::object();
    body["orderId"] = line.orderId ? Json(*line.orderId) : Json(nullptr);
    body["commodityId"] = line.commodityId ? Json(*line.commodityId) : Json(nullptr);
    body["count"] = 1;
    body["wayValueId"] = text(line.wayValueId);
    body["sunId"] = text(line.sunId);
    body["addMaterialId"] = text(line.addMaterialId);
    return body;
}

QCoro::Task<RequestOutcome> queryOrders(bool preOrder, QueryCallNumberOrdersParam query)
{
    const QString path = familyPath(preOrder, "getCallNumberList");
    return requestOutcome(HttpCall::get(path, queryParams(query)));
}

QCoro::Task<RequestOutcome> queryOrderInfo(qint64 id)
{
    return requestOutcome(HttpCall::get(QStringLiteral("OrderOffline/info"), Json{{"id", id}}));
}

QCoro::Task<RequestOutcome> callOrder(bool preOrder, qint64 orderId)
{
    const QString path = familyPath(preOrder, "call");
    return requestOutcome(HttpCall::put(path, {}, Json{{"orderId", orderId}}));
}

QCoro::Task<RequestOutcome> takeWholeOrder(bool preOrder, qint64 orderId)
{
    return postBody(familyPath(preOrder, "take"), Json{{"orderId", orderId}});
}

QCoro::Task<RequestOutcome> takeOne(CallNumberOrderGoodsInfoBean line)
{
    // A line without a pre-order mark goes to the offline path.
    return postBody(familyPath(line.isPreOrder.value_or(false), "take"), unitBody(line));
}

QCoro::Task<RequestOutcome> prepareOne(CallNumberOrderGoodsInfoBean line)
{
    return postBody(familyPath(line.isPreOrder.value_or(false), "have"), unitBody(line));
}

QCoro::Task<RequestOutcome> queryTakeList()
{
    return requestOutcome(HttpCall::get(QStringLiteral("OrderOffline/getTakeList"), queryParams(takeListQuery())));
}

} // namespace callnumberrequests
