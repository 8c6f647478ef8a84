#pragma once
// Facts of the refunded order that a refund carries along (written only, for the log).
#include "models/RecordKit.h"

struct OrderRefundOriginalOrderInfo {
    std::optional<QString> orderNo;
    // 1 store, 2 scan-code, 3 mall.
    std::optional<qint64> orderSource;
    std::optional<QString> deskNumber;
    std::optional<QString> plateNumber;
    std::optional<QString> mealCode;
    std::optional<qint64> dinnerType;

    template <class V>
    void fields(V& v)
    {
        v("orderNo", orderNo);
        v("orderSource", orderSource);
        v("deskNumber", deskNumber);
        v("plateNumber", plateNumber);
        v("mealCode", mealCode);
        v("dinnerType", dinnerType);
    }
};
