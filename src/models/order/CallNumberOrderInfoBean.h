#pragma once
// An order waiting to be called, taken or prepared (call-number, take-meal and kitchen screens).
#include "models/RecordKit.h"
#include "models/order/CallNumberOrderGoodsInfoBean.h"

struct CallNumberOrderInfoBean {
    std::optional<qint64> id;
    std::optional<QString> orderNo;
    // 3 the cashier, 5 scan-code table ordering, 6 online mall.
    std::optional<qint64> orderSource;
    std::optional<qint64> tableId;
    std::optional<QString> deskName;
    std::optional<QString> number;
    std::optional<QString> mealCode;
    std::optional<QString> createTime;
    std::optional<bool> isSelect;
    // True for a table order kept under "OrderPre/"; null counts as false.
    std::optional<bool> isPreOrder;
    std::optional<qint64> dinnerType;
    std::optional<qint64> sendType;
    std::optional<double> callCount;
    // Read from "detailList", or from "details" when that is absent or null.
    std::optional<std::vector<CallNumberOrderGoodsInfoBean>> detailList;

    bool afterRead(const Json& obj, ReadError* err);

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("orderNo", orderNo);
        v("orderSource", orderSource);
        v("tableId", tableId);
        v("deskName", deskName);
        v("number", number);
        v("mealCode", mealCode);
        v("createTime", createTime);
        v("isSelect", isSelect);
        v("isPreOrder", isPreOrder);
        v("dinnerType", dinnerType);
        v("sendType", sendType);
        v("callCount", callCount);
        v(rk::Key{nullptr, "detailList"}, detailList);
    }
};
