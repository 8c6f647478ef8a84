/*
 * Reads the goods in a single request and appends them to the list the caller passed. Errors from
 * the request pass through uncaught, and an answer that cannot be read is turned into an HttpError
 * too, so the caller has one kind of failure to handle.
 */
#include "routes/common/GoodsService.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"
#include "routes/common/member/MemberController.h"
#include "utils/MLog.h"

QCoro::Task<QList<GoodsBean>> GoodsService::queryGoodsList(std::optional<qint64> catId, std::optional<QString> key,
                                                           QList<GoodsBean> list)
{
    GoodsQueryParam param;
    param.page = 1;
    param.size = 9999;
    param.shopId = Global::getShopId();
    if (catId && *catId != -1)
        param.parentId = catId;
    param.keyword = key;
    // Without a logged-in member memberId stays unset.
    if (MemberController* member = MemberController::current(); member && member->memberInfo())
        param.memberId = member->memberInfo()->id;
    param.systemType = 1;
    param.goodsStatusList = std::vector<qint64>{1, 3};
    const HttpManager::Json params = toJson(param);
    const QString path = QStringLiteral("CommSpCommodity/appList");
    const std::optional<QString> tag = QStringLiteral("tag");
    const HttpManager::Json data = co_await HttpManager::instance().getAsync(path, params, tag);
    ReadError err;
    std::optional<PageModel> page = PageModel::fromJson(data, &err);
    // An unreadable page and unreadable items both end as no goods, and err names the key that
    // failed.
    std::optional<std::vector<GoodsBean>> goods = page ? page->items<GoodsBean>(&err) : std::nullopt;
    if (!goods) {
        MLog::d(QStringLiteral("GoodsService"), QStringLiteral("queryGoodsList"),
                QString::fromStdString("unreadable answer at " + err.key + ": " + err.reason));
        throw HttpError::unknown();
    }
    // list is the coroutine's own copy, so the caller sees the added goods only in the returned
    // list.
    list.reserve(list.size() + qsizetype(goods->size()));
    for (GoodsBean& item : *goods)
        list.append(std::move(item));
    co_return list;
}
