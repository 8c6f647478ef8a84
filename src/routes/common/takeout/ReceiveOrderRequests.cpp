/*
 * Reads and writes the terminal's notice types, where the position in Types is the type number in
 * both directions. An unreadable answer gives none, which callers can tell apart from an empty
 * list.
 */
#include "routes/common/takeout/ReceiveOrderRequests.h"

#include "common/RequestParams.h"
#include "models/RecordKit.h"

namespace receiveorder {

QCoro::Task<RequestOutcome> findPosSetting()
{
    return requestOutcome(HttpCall::get(QStringLiteral("EsShopMacPush/findPosSetting"), requestparams::device()));
}

std::optional<Listed> readListed(const Json& data)
{
    if (!data.is_array())
        return std::nullopt;
    Listed listed;
    listed.empty = data.empty();
    for (const Json& entry : data) {
        const auto config = fromJson<ReceiveOrderConfigModel>(entry);
        if (!config)
            return std::nullopt;
        // A missing type becomes -1 and, like any number past the array, is skipped without
        // rejecting the answer.
        const qint64 type = config->type.value_or(-1);
        if (type >= 0 && type < qint64(listed.types.size()))
            listed.types[size_t(type)] = true;
    }
    return listed;
}

Json addBody(const Types& types)
{
    Json list = Json::array();
    // Types that are off are sent too: {true, false, true} gives status 1, 0, 1 for types 0, 1, 2.
    for (size_t i = 0; i < types.size(); ++i)
        list.push_back(Json{{"type", qint64(i)}, {"status", types[i] ? 1 : 0}});
    return Json{{"macNo", requestparams::macNo()}, {"list", list}};
}

QCoro::Task<RequestOutcome> add(const Types& types)
{
    return requestOutcome(HttpCall::post(QStringLiteral("EsShopMacPush/add"), addBody(types)));
}

} // namespace receiveorder
