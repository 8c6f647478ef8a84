/*
 * Builds and sends the reads behind the order list and a single order. For the list, the filter
 * row and search fields become a query, which is stripped of blanks and sent as GET parameters.
 * For one order, the record is read first and its customer phone then drives a second, optional
 * member lookup; both results travel in one answer.
 */
#include "routes/order/service/OrderRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/RecordKit.h"
#include "routes/common/member/MemberRequests.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace orderrequests {

namespace {

const QString kOrderRequestsPlace = QStringLiteral("OrderRequests");

} // namespace

std::optional<qint64> formatOrderType(int selectedType)
{
    if (selectedType == 0)
        return std::nullopt;
    if (selectedType == 5)
        return 8;
    // Any other number passes through unchecked, so a new filter row whose code differs from its
    // number needs its own case above.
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
        // Only null and "" are dropped; a 0 or false is still sent.
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty()))
            continue;
        params[key] = value;
    }
    return params;
}

QCoro::Task<Json> queryOrders(const QueryOfflineOrdersParam& query)
{
    // No coroutine itself: the parameters are copied out before it returns, so the query need not
    // outlive the call.
    return HttpManager::instance().request(HttpCall::get(QStringLiteral("OrderOffline/appList"), queryParams(query)));
}

QCoro::Task<RecordAnswer<OrderDetailBean>> readOrderDetail(qint64 id)
{
    HttpCall call;
    call.path = QStringLiteral("OrderOffline/info");
    call.params = Json{{"id", id}};
    // An order of hundreds of lines: read from the answer's bytes, without a tree of them.
    return requestRecord<OrderDetailBean>(std::move(call));
}

QCoro::Task<OrderDetailAnswer> loadOrderDetail(qint64 id)
{
    OrderDetailAnswer out;
    QCoro::Task<RecordAnswer<OrderDetailBean>> asking = readOrderDetail(id);
    RecordAnswer<OrderDetailBean> read = co_await std::move(asking);
    // Stored before the early returns below, so the caller gets the outcome even without a detail.
    out.order = std::move(read.outcome);
    out.detail = std::move(read.record);
    if (read.unreadable) {
        out.unreadable = true;
        MLog::d(kOrderRequestsPlace, QStringLiteral("unreadable order"), QString::fromStdString(read.error.key));
        co_return out;
    }
    if (!out.detail)
        co_return out;
    const QString phone = out.detail->customerPhone.value_or(QString());
    if (phone.isEmpty())
        co_return out;
    // Set before the lookup starts, so one that fails still counts as asked.
    out.memberAsked = true;
    try {
        QCoro::Task<MemberInfoBean> lookup = memberrequests::findByPhone(phone);
        out.member = co_await std::move(lookup);
    } catch (...) {
        // Kept instead of thrown, so a failed member lookup does not cost the caller the order
        // already read.
        out.memberFailure = std::current_exception();
    }
    co_return out;
}

} // namespace orderrequests
