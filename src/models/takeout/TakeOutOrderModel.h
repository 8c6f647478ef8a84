#pragma once
// A row of the online-order list ("OrderOffline/smallList").
#include "models/RecordKit.h"

struct TakeOutOrderModel {
    std::optional<qint64> shopId;
    std::optional<qint64> id;
    std::optional<qint64> status;
    std::optional<QString> orderNo;
    std::optional<double> paidAmount;
    std::optional<QString> createTime;
    std::optional<QString> customerPhone;
    std::optional<qint64> readStatus;
    // False while the shop has not seen the order; the new-order poll only looks at those.
    std::optional<bool> isRead;
    std::optional<qint64> sendType;
    std::optional<qint64> dinnerType;
    // 5 scan-to-order at a table, 6 online mall.
    std::optional<qint64> orderSource;
    std::optional<QString> deskName;
    std::optional<QString> mealCode;

    template <class V>
    void fields(V& v)
    {
        v("shopId", shopId);
        v("id", id);
        v("status", status);
        v("orderNo", orderNo);
        v("paidAmount", paidAmount);
        v("createTime", createTime);
        v("customerPhone", customerPhone, rk::masked);
        v("readStatus", readStatus);
        v("isRead", isRead);
        v("sendType", sendType);
        v("dinnerType", dinnerType);
        v("orderSource", orderSource);
        v("deskName", deskName);
        v("mealCode", mealCode);
    }
};
