/*
 * Fetches the shop's salesmen in one request and turns the answer into a list.
 */
#include "routes/cashier/retail/ShoppingGuideRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"

namespace shoppingguide {

QCoro::Task<std::vector<ShopSaleManBean>> querySaleMen()
{
    const Json params{{"shopId", Global::getShopId().value_or(0)}, {"page", 1}, {"size", 9999}};
    const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("EsShopAssistant/list"), params);
    std::vector<ShopSaleManBean> list;
    // An answer without a readable page or without content gives an empty list, not an error, so
    // callers can't tell it from a shop with no salesmen.
    const std::optional<PageModel> page = PageModel::fromJson(data);
    if (page && page->content) {
        for (const auto& item : *page->content)
            if (std::optional<ShopSaleManBean> man = fromJson<ShopSaleManBean>(item))
                list.push_back(std::move(*man));
    }
    co_return list;
}

} // namespace shoppingguide
