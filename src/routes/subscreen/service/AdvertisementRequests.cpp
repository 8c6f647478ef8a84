/*
 * Sends one GET and turns its outcome into an AdvertisementAnswer in three steps: request, page,
 * items. Each step that fails returns early with a reason in error, and ok becomes true only at
 * the very end.
 */
#include "routes/subscreen/service/AdvertisementRequests.h"

#include "models/PageModel.h"
#include "routes/common/RequestOutcome.h"
#include "utils/JsonText.h"

#include <nlohmann/json.hpp>

namespace advertisementrequests {

// The id is taken by value: the coroutine keeps its own copy while it is suspended.
QCoro::Task<AdvertisementAnswer> queryMediaResource(QString shopId)
{
    Json params = Json::object();
    params["shopId"] = shopId.toStdString();
    params["page"] = 1;
    params["size"] = 100;
    params["status"] = 4;
    const RequestOutcome outcome = co_await requestOutcome(HttpCall::get(QStringLiteral("EsAdvert/list"), params));
    AdvertisementAnswer answer;
    if (!outcome.ok) {
        answer.error = outcome.error.toString();
        co_return answer;
    }
    // Set before the parsing, so an unreadable answer still carries its text.
    answer.data = rk::dumpQ(outcome.data);
    const std::optional<PageModel> page = PageModel::fromJson(outcome.data);
    if (!page) {
        answer.error = QStringLiteral("unreadable answer");
        co_return answer;
    }
    if (page->hasItems()) {
        std::optional<std::vector<MediaResource>> items = page->items<MediaResource>();
        if (!items) {
            answer.error = QStringLiteral("unreadable advertisement");
            co_return answer;
        }
        answer.list = std::move(*items);
    }
    answer.ok = true;
    co_return answer;
}

} // namespace advertisementrequests
