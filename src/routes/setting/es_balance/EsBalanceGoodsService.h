#pragma once
// The shop's weighed goods for the scale upload pages ("CommSpCommodity/appList", type 2).
#include "models/stock/GoodsInfo.h"

#include <QCoroTask>

#include <vector>

class EsBalanceGoodsService {
public:
    // In answer order. A failed request throws its HttpError, an answer of another shape
    // std::runtime_error.
    static QCoro::Task<std::vector<GoodsInfo>> queryWeighedGoods();
};
