/*
 * Asks the server for goods and categories and turns the JSON answers into beans, keeping no state
 * between calls. The queries differ in how they take a bad answer: the goods list, goods page and
 * category tree queries throw with the place and reason of the parse error, while the barcode and
 * id lookups drop what they cannot read and return the rest. queryCategoryPage leaves the judging
 * to its caller. Nothing is caught here, so an exception from a request reaches whoever awaits the
 * query.
 */
#include "routes/common/goods/GoodsService.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"
#include "routes/common/member/MemberController.h"

#include <stdexcept>

namespace {

constexpr qint64 kAllCategories = -1;
constexpr qint64 kWholeShopPageSize = 9999;

} // namespace

// No category and -1 both leave parentId unset, so the query is not narrowed by category; 12 sets
// it to 12. The goods are asked for as one page of up to 9999.
Json GoodsService::buildQueryParams(std::optional<qint64> catId, const std::optional<QString>& key)
{
    GoodsQueryParam param;
    param.page = 1;
    param.size = kWholeShopPageSize;
    param.shopId = Global::getShopId();
    if (catId && *catId != kAllCategories)
        param.parentId = catId;
    param.keyword = key;
    if (MemberController* member = MemberController::current(); member && member->memberInfo())
        param.memberId = member->memberInfo()->id;
    param.systemType = 1;
    param.goodsStatusList = std::vector<qint64>{1, 3};
    return toJson(param);
}

// Returns the list it was given with the new goods added at the end, so an empty list gives just
// the answer.
QCoro::Task<std::vector<GoodsBean>>
GoodsService::queryGoodsList(std::optional<qint64> catId, std::optional<QString> key, std::vector<GoodsBean> list)
{
    const Json params = buildQueryParams(catId, key);
    const QString path = QStringLiteral("CommSpCommodity/appList");
    const QString tag = QStringLiteral("tag");
    const Json data = co_await HttpManager::instance().getAsync(path, params, tag);
    ReadError err;
    const std::optional<PageModel> page = PageModel::fromJson(data, &err);
    std::optional<std::vector<GoodsBean>> goods;
    if (page)
        goods = page->items<GoodsBean>(&err);
    // Empty when either the page or its items could not be read, so one test covers both steps.
    if (!goods)
        throw std::runtime_error("bad goods page at " + err.key + ": " + err.reason);
    list.insert(list.end(), std::make_move_iterator(goods->begin()), std::make_move_iterator(goods->end()));
    co_return list;
}

QCoro::Task<GoodsService::GoodsPage> GoodsService::queryGoodsPage(Json params)
{
    const QString path = QStringLiteral("CommSpCommodity/appList");
    const Json data = co_await HttpManager::instance().getAsync(path, std::move(params));
    ReadError err;
    std::optional<PageModel> page = PageModel::fromJson(data, &err);
    std::optional<std::vector<GoodsBean>> goods;
    if (page)
        goods = page->items<GoodsBean>(&err);
    if (!goods)
        throw std::runtime_error("bad goods page at " + err.key + ": " + err.reason);
    // The goods were read out of the page above, so only now may the page be moved from.
    co_return GoodsPage{std::move(*page), std::move(*goods)};
}

// The result can be shorter than the barcodes, since unreadable records are left out; a caller
// must not pair the two by position.
QCoro::Task<std::vector<GoodsBean>> GoodsService::queryGoodsByBarcodes(QStringList barcodes)
{
    Json codes = Json::array();
    for (const QString& code : barcodes)
        codes.push_back(code.toStdString());
    Json params = Json::object();
    params["barcodes"] = codes;
    if (const std::optional<qint64> shop = Global::getShopId())
        params["shopId"] = *shop;
    const QString path = QStringLiteral("CommSpCommodity/findListByBarcodeList");
    const Json data = co_await HttpManager::instance().getAsync(path, std::move(params));
    std::vector<GoodsBean> goods;
    if (!data.is_array())
        co_return goods; // no list: nothing recognised
    for (const Json& item : data) {
        if (std::optional<GoodsBean> g = fromJson<GoodsBean>(item))
            goods.push_back(std::move(*g));
    }
    co_return goods;
}

// Null when there is no member controller as well as when it reports no logged-in id.
std::optional<qint64> GoodsService::pricedMemberId()
{
    const MemberController* member = MemberController::current();
    return member ? member->loggedInId() : std::nullopt;
}

QCoro::Task<std::vector<GoodsBean>> GoodsService::queryGoodsByIds(std::vector<qint64> ids, bool onSaleOnly)
{
    GoodsQueryParam param;
    param.page = 1;
    // Read before ids is moved into the parameters below. A page as large as the id list has room
    // for one record per id: 3 ids ask for size 3.
    param.size = qint64(ids.size());
    param.shopId = Global::getShopId();
    param.memberId = pricedMemberId();
    param.systemType = 1;
    if (onSaleOnly)
        param.goodsStatus = 1;
    param.ids = std::move(ids);
    const Json data
        = co_await HttpManager::instance().getAsync(QStringLiteral("CommSpCommodity/appList"), toJson(param));
    std::vector<GoodsBean> goods;
    // Parsed without an error record: an unreadable page ends as an empty list, not as an
    // exception.
    const std::optional<PageModel> page = PageModel::fromJson(data);
    if (page && page->content)
        for (const Json& item : *page->content)
            if (std::optional<GoodsBean> record = fromJson<GoodsBean>(item))
                goods.push_back(std::move(*record));
    co_return goods;
}

// Not a coroutine itself: it fills the call and passes on the task of requestOutcome, so the
// caller gets the outcome unparsed.
QCoro::Task<RequestOutcome> GoodsService::queryCategoryPage()
{
    HttpCall call;
    call.path = QStringLiteral("CommCategory/list");
    call.params = Json::object();
    call.params["page"] = 1;
    call.params["size"] = 9999;
    if (const std::optional<qint64> shopId = Global::getShopId())
        call.params["shopId"] = *shopId;
    call.params["systemType"] = 1;
    return requestOutcome(std::move(call));
}

QCoro::Task<std::vector<GoodsCategoryBean>> GoodsService::queryCategoryTree()
{
    const QString path = QStringLiteral("CommCategory/selectTree");
    const Json data = co_await HttpManager::instance().getAsync(path);
    // A null answer counts as an empty tree; other data that cannot be read as a list throws
    // below.
    if (data.is_null())
        co_return std::vector<GoodsCategoryBean>{};
    ReadError err;
    std::optional<std::vector<GoodsCategoryBean>> tree = listFromJson<GoodsCategoryBean>(data, &err);
    if (!tree)
        throw std::runtime_error("bad category tree at " + err.key + ": " + err.reason);
    co_return std::move(*tree);
}
