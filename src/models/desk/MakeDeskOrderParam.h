#pragma once
// One table pre-order to save; the body of POST "OrderPre/save" is a JSON array of these
// (written only).
#include "models/RecordKit.h"
#include "models/desk/OrderDetail.h"

struct MakeDeskOrderParam {
    std::optional<qint64> preOrderId; // never set
    std::optional<qint64> shopId;
    std::optional<qint64> salesmanId;
    std::optional<QString> salesman;
    std::optional<qint64> areaId;
    std::optional<QString> areaName;
    std::optional<qint64> tableId;
    std::optional<QString> deskName;
    // yyyy-MM-dd HH:mm:ss, local time.
    std::optional<QString> createTime;
    std::optional<std::vector<OrderDetail>> details;
    std::optional<QString> number; // never set
    // 0 a pre-order that exists, -1 the new lines not yet ordered.
    std::optional<qint64> isDelete;
    std::optional<qint64> peopleNum;
    std::optional<qint64> fictitiousId;
    std::optional<bool> isFictitious;
    std::optional<double> totalPrice;

    // The request body: always an array, even for one pre-order.
    static Json bodyOf(const std::vector<MakeDeskOrderParam>& orders);

    template <class V>
    void fields(V& v)
    {
        v("preOrderId", preOrderId);
        v("shopId", shopId);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("areaId", areaId);
        v("areaName", areaName);
        v("tableId", tableId);
        v("deskName", deskName);
        v("createTime", createTime);
        v("details", details);
        v("number", number);
        v("isDelete", isDelete);
        v("peopleNum", peopleNum);
        v("fictitiousId", fictitiousId);
        v("isFictitious", isFictitious);
        v("totalPrice", totalPrice);
    }
};
