#pragma once
// Query of the online-order list "OrderOffline/smallList" (written only).
#include "models/RecordKit.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct QueryTakeOutOrdersParam {
    std::optional<qint64> status;
    std::optional<QString> searchStartTime;
    std::optional<QString> searchEndTime;
    std::optional<QString> orderNo;
    std::optional<qint64> shopId;
    std::optional<qint64> page;
    std::optional<qint64> size;
    std::optional<qint64> isPay;
    std::optional<bool> isRead;
    Json orderTypeList; // never set; always written as null
    // Order states joined by ",".
    std::optional<QString> statusList;
    std::optional<QString> orderSourceList;

    template <class V>
    void fields(V& v)
    {
        v("status", status);
        v("searchStartTime", searchStartTime);
        v("searchEndTime", searchEndTime);
        v("orderNo", orderNo);
        v("shopId", shopId);
        v("page", page);
        v("size", size);
        v("isPay", isPay);
        v("isRead", isRead);
        v("orderTypeList", orderTypeList);
        v("statusList", statusList);
        v("orderSourceList", orderSourceList);
    }
};
