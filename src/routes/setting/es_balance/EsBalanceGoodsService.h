#pragma once
// What the scale upload pages send: the shop's weighed goods ("CommSpCommodity/appList", type 2)
// and its scale hot keys ("CommShopPlucode/list/<shop>").
#include "models/setting/WeightGoodsHotkeyModel.h"
#include "models/stock/GoodsInfo.h"

#include <QCoroTask>

#include <vector>

class EsBalanceGoodsService {
public:
    // In answer order. A failed request throws its HttpError, an answer of another shape
    // std::runtime_error.
    static QCoro::Task<std::vector<GoodsInfo>> queryWeighedGoods();
    // At most 71, in answer order; an answer that is not a list gives none. Throws as above.
    static QCoro::Task<std::vector<WeightGoodsHotkeyModel>> queryHotKeys();
};
