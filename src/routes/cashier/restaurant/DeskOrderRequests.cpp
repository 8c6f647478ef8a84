#include "routes/cashier/restaurant/DeskOrderRequests.h"

#include "routes/base/AwaitCallback.h"

#include <algorithm>

namespace deskrequests {

namespace {

using Start = std::function<void(HttpManager::ErrorCallback, HttpManager::SuccessCallback)>;

QCoro::Task<Answer> run(Start send)
{
    std::function<void(std::function<void(Answer)>)> start
        = [send = std::move(send)](std::function<void(Answer)> done) {
              send(
                  [done](const HttpError& error) {
                      done(Answer{std::nullopt, error});
                  },
                  [done](const Json& data) {
                      done(Answer{data, std::nullopt});
                  });
          };
    co_return co_await awaitCallback<Answer>(std::move(start));
}

} // namespace

QCoro::Task<Answer> get(QString path, Json query)
{
    Start send = [path, query](HttpManager::ErrorCallback onError, HttpManager::SuccessCallback onSuccess) {
        HttpManager::instance().get(std::move(onError), std::move(onSuccess), path, query);
    };
    co_return co_await run(std::move(send));
}

QCoro::Task<Answer> post(QString path, QString jsonBody)
{
    Start send = [path, jsonBody](HttpManager::ErrorCallback onError, HttpManager::SuccessCallback onSuccess) {
        HttpManager::instance().post(std::move(onError), std::move(onSuccess), path, HttpData(jsonBody));
    };
    co_return co_await run(std::move(send));
}

QCoro::Task<Answer> put(QString path, Json query, std::optional<Json> body)
{
    Start send = [path, query, body](HttpManager::ErrorCallback onError, HttpManager::SuccessCallback onSuccess) {
        HttpManager::instance().put(std::move(onError), std::move(onSuccess), path, body ? HttpData(*body) : HttpData(),
                                    query);
    };
    co_return co_await run(std::move(send));
}

QCoro::Task<Answer> patch(QString path, Json query)
{
    Start send = [path, query](HttpManager::ErrorCallback onError, HttpManager::SuccessCallback onSuccess) {
        HttpManager::instance().patch(std::move(onError), std::move(onSuccess), path, HttpData(), query);
    };
    co_return co_await run(std::move(send));
}

QCoro::Task<Answer> postJson(QString path, Json body)
{
    Start send = [path, body](HttpManager::ErrorCallback onError, HttpManager::SuccessCallback onSuccess) {
        HttpManager::instance().post(std::move(onError), std::move(onSuccess), path, HttpData(body));
    };
    co_return co_await run(std::move(send));
}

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
        if (!same->details)
            same->details = std::vector<OrderDetail>{};
        same->details->insert(same->details->end(), order.details->begin(), order.details->end());
    }
    return merged;
}

} // namespace deskrequests
