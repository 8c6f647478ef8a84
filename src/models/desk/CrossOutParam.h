#pragma once
// The chosen dishes of one pre-order for POST "OrderPre/alreadyDetail" (written only).
#include "models/RecordKit.h"
#include "models/desk/CrossOutGoodsParam.h"

struct CrossOutParam {
    // The pre-order's id.
    std::optional<qint64> id;
    std::optional<std::vector<CrossOutGoodsParam>> details;

    // One record per pre-order that has chosen lines (by each line's deskOrderId), in the order
    // the pre-orders first appear, each with its lines in the table's order.
    static std::vector<CrossOutParam> fromLines(const std::vector<GoodsBean>& chosen, CrossOutGoodsParam::Mode mode);

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("details", details);
    }
};
