#pragma once
// The shop's whole goods list in one page, for the screens that need every goods at once
// (price labels, kitchen printers, the multi-choice goods dialog).
#include "models/GoodsModel.h"
#include "models/PageModel.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>
#include <vector>

class GoodsService {
public:
    // Goods on sale or sold out ("goodsStatusList" 1, 3) of a category (-1 or none: all),
    // matching key when given, priced for the logged-in member. The goods are appended to
    // list, in answer order. A failed request throws its HttpError, an answer of another
    // shape std::runtime_error; the caller reports either.
    static QCoro::Task<std::vector<GoodsBean>> queryGoodsList(std::optional<qint64> catId = std::nullopt,
                                                              std::optional<QString> key = std::nullopt,
                                                              std::vector<GoodsBean> list = {});

    // One page of the goods lists and searches ("CommSpCommodity/appList"): the page record
    // and its goods, read in answer order. Throws as queryGoodsList does.
    struct GoodsPage {
        PageModel page;
        std::vector<GoodsBean> goods;
    };
    static QCoro::Task<GoodsPage> queryGoodsPage(Json params);

    // The current records of the cart's goods ids, priced for the logged-in member, for the
    // price re-check after a member change. Unreadable goods are left out; a failed request
    // throws its HttpError. `onSaleOnly` false also finds goods taken off sale (a dish ordered
    // before it was).
    static QCoro::Task<std::vector<GoodsBean>> queryGoodsByIds(std::vector<qint64> ids, bool onSaleOnly = true);
    // The member queryGoodsByIds() asks prices for: the one logged in now, none without one.
    static std::optional<qint64> pricedMemberId();

    // The shop's goods of recognised barcodes ("CommSpCommodity/findListByBarcodeList"), in
    // answer order; unknown barcodes are left out. Throws as queryGoodsList does.
    static QCoro::Task<std::vector<GoodsBean>> queryGoodsByBarcodes(QStringList barcodes);

    // The shop's category tree ("CommCategory/selectTree"): first-level nodes with their
    // children. Throws as queryGoodsList does.
    static QCoro::Task<std::vector<GoodsCategoryBean>> queryCategoryTree();

    // The shop's flat category list in one page: GET "CommCategory/list" {"page": 1, "size": 9999,
    // "shopId", "systemType": 1}. The answer is the page as it came.
    static QCoro::Task<RequestOutcome> queryCategoryPage();

    // The request parameters queryGoodsList sends.
    static Json buildQueryParams(std::optional<qint64> catId, const std::optional<QString>& key);
};
