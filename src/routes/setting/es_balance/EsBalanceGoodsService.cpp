/*
 * Fetches goods and hot keys for the current shop and turns the JSON answers into models. The ids
 * are read from Global during each call, and a failed parse becomes an exception carrying the key
 * and reason from ReadError.
 */
#include "routes/setting/es_balance/EsBalanceGoodsService.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

QCoro::Task<std::vector<GoodsInfo>> EsBalanceGoodsService::queryWeighedGoods()
{
    Json params = Json::object();
    // One request has to bring the whole list: page 1 with up to 9999 entries, and no further page
    // is asked for.
    params["page"] = 1;
    params["size"] = 9999;
    // A missing id is sent as null rather than left out.
    params["hqId"] = Global::getHqId() ? Json(*Global::getHqId()) : Json();
    params["isHq"] = false;
    params["shopId"] = Global::getShopId() ? Json(*Global::getShopId()) : Json();
    params["type"] = 2;
    params["systemType"] = 1;
    params["goodsStatusList"] = Json::array({1, 3});
    const QString path = QStringLiteral("CommSpCommodity/appList");
    const Json data = co_await HttpManager::instance().getAsync(path, std::move(params));
    // Shared by both parse steps, so the message below fits whichever failed, the page or its
    // items.
    ReadError err;
    const std::optional<PageModel> page = PageModel::fromJson(data, &err);
    std::optional<std::vector<GoodsInfo>> goods;
    if (page)
        goods = page->items<GoodsInfo>(&err);
    if (!goods)
        throw std::runtime_error("bad weighed goods page at " + err.key + ": " + err.reason);
    co_return std::move(*goods);
}

QCoro::Task<std::vector<WeightGoodsHotkeyModel>> EsBalanceGoodsService::queryHotKeys()
{
    const QString path = QStringLiteral("CommShopPlucode/list/") + QString::number(Global::getShopId().value_or(0));
    Json params = Json::object();
    params["size"] = 71;
    const Json data = co_await HttpManager::instance().getAsync(path, std::move(params));
    if (!data.is_array())
        co_return std::vector<WeightGoodsHotkeyModel>{};
    ReadError err;
    std::optional<std::vector<WeightGoodsHotkeyModel>> keys = listFromJson<WeightGoodsHotkeyModel>(data, &err);
    if (!keys)
        throw std::runtime_error("bad hot key list at " + err.key + ": " + err.reason);
    co_return std::move(*keys);
}
