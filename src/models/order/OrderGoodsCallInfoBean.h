#pragma once
// One group of an order's goods on the call-number screen (written only, for the log).
#include "models/RecordKit.h"
#include "models/order/CallNumberOrderGoodsInfoBean.h"

struct OrderGoodsCallInfoBean {
    std::optional<qint64> orderId;
    std::optional<qint64> takeMealStatus;
    // 1 goods still to be prepared, 2 goods of which some are prepared.
    std::optional<qint64> prepareStatus;
    std::optional<std::vector<CallNumberOrderGoodsInfoBean>> detailList;

    template <class V>
    void fields(V& v)
    {
        v("orderId", orderId);
        v("takeMealStatus", takeMealStatus);
        v("prepareStatus", prepareStatus);
        v("detailList", detailList);
    }
};
