/*
 * Wraps the two server calls for this terminal's notice settings and hands their results to
 * callbacks. Reading turns the listed entries into an array of flags indexed by type; writing
 * turns such an array back into a full list with a status for each type.
 */
#include "routes/setting/ReceiveOrderRequests.h"

#include "common/RequestParams.h"
#include "http/HttpManager.h"
#include "models/RecordKit.h"

namespace receiveorder {

void findPosSetting(std::function<void(const HttpError&)> onError, std::function<void(std::optional<Listed>)> onTypes)
{
    HttpManager::instance().get(
        std::move(onError),
        [onTypes](const Json& data) {
            if (!data.is_array()) {
                onTypes(std::nullopt);
                return;
            }
            // All flags start as false and being listed turns one on: a single entry of type 2
            // gives false, false, true.
            Listed listed;
            listed.empty = data.empty();
            for (const Json& entry : data) {
                const auto config = fromJson<ReceiveOrderConfigModel>(entry);
                if (!config) {
                    onTypes(std::nullopt);
                    return;
                }
                // A missing type becomes -1 and is skipped, as is one of 3 or more. Only an entry
                // that cannot be read rejects the whole answer.
                const qint64 type = config->type.value_or(-1);
                if (type >= 0 && type < qint64(listed.types.size()))
                    listed.types[size_t(type)] = true;
            }
            onTypes(listed);
        },
        QStringLiteral("EsShopMacPush/findPosSetting"), requestparams::device());
}

// Sends the types that are off as well: true, false, false becomes types 0, 1, 2 with status 1, 0,
// 0.
Json addBody(const Types& types)
{
    Json list = Json::array();
    for (size_t i = 0; i < types.size(); ++i)
        list.push_back(Json{{"type", qint64(i)}, {"status", types[i] ? 1 : 0}});
    return Json{{"macNo", requestparams::macNo()}, {"list", list}};
}

void add(const Types& types, std::function<void(const HttpError&)> onError, std::function<void()> onDone)
{
    HttpManager::instance().post(
        std::move(onError), [onDone](const Json&) { onDone(); }, QStringLiteral("EsShopMacPush/add"),
        HttpData(addBody(types)));
}

} // namespace receiveorder
