#pragma once
// One line of an order on the call-number, take-meal and kitchen screens. It reads and writes
// only its own 14 keys; the inherited fields keep their creation values.
#include "models/order/OrderInfoGoodsBean.h"

struct CallNumberOrderGoodsInfoBean : OrderInfoGoodsBean {
    std::optional<qint64> commodityId;
    std::optional<QString> name;
    std::optional<QString> barcode;
    std::optional<double> count;
    // Count the kitchen has prepared.
    std::optional<double> haveCount;
    std::optional<bool> haveComplete;
    std::optional<double> haveNumber;
    // Count already taken by the guest.
    std::optional<double> takeCount;
    std::optional<double> allOrderCount;
    std::optional<bool> isComplete;
    std::optional<double> notHaveCount;
    // Line of a table order ("OrderPre/" requests).
    std::optional<bool> isPreOrder;
    std::optional<QString> addMaterialId;
    // Lines with 2 or 3 are left out of the take-meal lists.
    std::optional<qint64> updateType;

    template <class V>
    void fields(V& v)
    {
        v("commodityId", commodityId);
        v("name", name);
        v("barcode", barcode);
        v("count", count);
        v("haveCount", haveCount);
        v("haveComplete", haveComplete);
        v("haveNumber", haveNumber);
        v("takeCount", takeCount);
        v("allOrderCount", allOrderCount);
        v("isComplete", isComplete);
        v("notHaveCount", notHaveCount);
        v("isPreOrder", isPreOrder);
        v("addMaterialId", addMaterialId);
        v("updateType", updateType);
    }
};
