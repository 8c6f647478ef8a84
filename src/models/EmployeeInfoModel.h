#pragma once
// A user's employee record in the current shop, with the discount authority.
#include "models/RecordKit.h"

struct EmployeeInfoModel {
    std::optional<qint64> id;
    std::optional<qint64> userId;
    std::optional<qint64> inviterId;
    std::optional<qint64> shopId;
    std::optional<qint64> type;
    std::optional<double> maxDiscount; // a rate; above 0 lets reductions reach the goods total
    std::optional<double> maxDiscountPrice; // largest amount taken off an order
    std::optional<QString> createTime;
    std::optional<double> basePay;
    std::optional<qint64> status;
    std::optional<qint64> loginBoss;
    std::optional<bool> isBoss; // a boss has no discount limit

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("userId", userId);
        v("inviterId", inviterId);
        v("shopId", shopId);
        v("type", type);
        v("maxDiscount", maxDiscount);
        v("maxDiscountPrice", maxDiscountPrice);
        v("createTime", createTime);
        v("basePay", basePay);
        v("status", status);
        v("loginBoss", loginBoss);
        v("isBoss", isBoss);
    }

    // Log form: "EmployeeInfoModel{id: 1, userId: null, ...}".
    QString toString() const;
};
