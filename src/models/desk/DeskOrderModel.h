#pragma once
// One table pre-order as "OrderPre/find" returns it: dishes sent to the kitchen, not yet settled.
#include "models/RecordKit.h"
#include "models/desk/OrderDetail.h"

namespace deskjson {
// An integer as sent; otherwise a boolean gives 1 or 0, null or absent 0; other kinds fail.
bool readFictitiousFlag(const Json* value, std::optional<qint64>& out);
} // namespace deskjson

struct DeskOrderModel {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<qint64> salesmanId;
    std::optional<QString> salesman;
    std::optional<qint64> areaId;
    std::optional<QString> areaName;
    std::optional<qint64> tableId;
    std::optional<QString> deskName;
    std::optional<QString> createTime;
    std::optional<QString> number;
    // 0 ordered (not settled), 1 checked out.
    std::optional<qint64> isDelete;
    std::optional<qint64> peopleNum;
    // Id of the joint table the order belongs to.
    std::optional<qint64> fictitiousId;
    // 1 when the order belongs to a joint table, else 0.
    std::optional<qint64> isFictitious;
    std::optional<std::vector<OrderDetail>> details;

    // The cart lines of the order: each carries the order's table, state and id, and each add-on
    // line hangs once in the chargings of the first main line whose relation items name its
    // "addMaterialId" (an add-on without one, or named by no main line, is dropped). None when a
    // line cannot be converted.
    static std::optional<std::vector<GoodsBean>> convertGoods(const DeskOrderModel& order, ReadError* err = nullptr);

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("areaId", areaId);
        v("areaName", areaName);
        v("tableId", tableId);
        v("deskName", deskName);
        v("createTime", createTime);
        v("number", number);
        v("isDelete", isDelete);
        v("peopleNum", peopleNum);
        v("fictitiousId", fictitiousId);
        v("isFictitious", isFictitious, rk::readWith(deskjson::readFictitiousFlag));
        v("details", details);
    }
};
