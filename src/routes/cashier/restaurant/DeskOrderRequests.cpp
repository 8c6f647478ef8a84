/*
 * Sends the table order's requests and hands back each HTTP failure as a value, so callers test
 * ok() instead of catching. The request functions just build an HttpCall; run awaits it and sorts
 * the result into data or error. mergeByState sends nothing and works on orders already read.
 */
#include "routes/cashier/restaurant/DeskOrderRequests.h"

#include <algorithm>

namespace deskrequests {

namespace {

// Only HttpError becomes an answer; other exceptions reach the awaiting caller. On success data is
// set, if only to JSON null, so it may be dereferenced after ok().
QCoro::Task<Answer> run(HttpCall call)
{
    try {
        HttpAnswer read = co_await HttpManager::instance().answer(std::move(call));
        // An answer without data holds nothing: null, never the envelope.
        co_return Answer{read.noData ? Json() : std::move(read.data), std::nullopt};
    } catch (const HttpError& error) {
        co_return Answer{std::nullopt, error};
    }
}

} // namespace

QCoro::Task<Answer> get(QString path, Json query)
{
    return run(HttpCall::get(std::move(path), std::move(query)));
}

QCoro::Task<Answer> post(QString path, QString jsonBody)
{
    return run(HttpCall::post(std::move(path), HttpData(jsonBody)));
}

QCoro::Task<Answer> put(QString path, Json query, std::optional<Json> body)
{
    return run(HttpCall::put(std::move(path), body ? HttpData(*body) : HttpData(), std::move(query)));
}

QCoro::Task<Answer> patch(QString path, Json query)
{
    return run(HttpCall::patch(std::move(path), {}, std::move(query)));
}

QCoro::Task<Answer> postJson(QString path, Json body)
{
    return run(HttpCall::post(std::move(path), HttpData(body)));
}

// States -1, 0, -1 with 2, 1 and 3 details give two orders, with 5 and 1.
std::vector<DeskOrderModel> mergeByState(const std::vector<DeskOrderModel>& orders)
{
    std::vector<DeskOrderModel> merged;
    for (const DeskOrderModel& order : orders) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const DeskOrderModel& m) { return m.isDelete == order.isDelete; });
        if (same == merged.end()) {
            merged.push_back(order);
            continue;
        }
        if (!order.details || order.details->empty())
            continue;
        // The first order of a state may have come without details.
        if (!same->details)
            same->details = std::vector<OrderDetail>{};
        same->details->insert(same->details->end(), order.details->begin(), order.details->end());
    }
    return merged;
}

} // namespace deskrequests
