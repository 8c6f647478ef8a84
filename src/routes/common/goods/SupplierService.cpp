/*
 * Loads the suppliers in one request and copies them into a static cache as a side effect, so the
 * cache is empty until the first query succeeds.
 */
#include "routes/common/goods/SupplierService.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"

#include <stdexcept>

QHash<qint64, SupplierBean> SupplierService::supplierCache;

QCoro::Task<std::vector<SupplierBean>> SupplierService::querySupplierList()
{
    // The parameters go through the client's encoding (the sort value holds a space).
    Json params = Json::object();
    // Without a current shop the request goes out with no shop field.
    if (const std::optional<qint64> shopId = Global::getShopId())
        params["shopId"] = *shopId;
    params["page"] = 1;
    params["size"] = 9999;
    params["sort"] = "id desc";
    const QString path = QStringLiteral("CommShopSupplier/list");
    const QString tag = QStringLiteral("tag");
    const Json data = co_await HttpManager::instance().getAsync(path, params, tag);
    ReadError err;
    const std::optional<PageModel> page = PageModel::fromJson(data, &err);
    std::optional<std::vector<SupplierBean>> suppliers;
    if (page)
        suppliers = page->items<SupplierBean>(&err);
    // An unreadable page and unreadable items end up here alike. Throwing before the loop leaves
    // the cache as it was.
    if (!suppliers)
        throw std::runtime_error("bad supplier page at " + err.key + ": " + err.reason);
    for (const SupplierBean& supplier : *suppliers)
        supplierCache.insert(supplier.id.value_or(0), supplier);
    co_return *suppliers;
}
