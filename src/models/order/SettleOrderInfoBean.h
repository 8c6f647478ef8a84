#pragma once
// The saved order as the server returns it for "OrderOffline/save" and "OrderOffline/refund".
#include "models/RecordKit.h"
#include "models/CashierModel.h"
#include "models/order/CommodityDetail.h"

#include <QStringList>

struct SettleOrderInfoBean {
    std::optional<double> totalPrice;
    std::optional<qint64> payWay;
    std::optional<double> discount;
    // A card or mobile payment that completes on its own page sends it back to mark it paid.
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<double> balanceDeduction;
    std::optional<QString> macNo;
    std::optional<QString> orderNo;
    std::optional<QString> shopOrderNo;
    std::optional<qint64> memberId;
    std::optional<QString> customerPhone;
    std::optional<double> refundAmount;
    // 0 WeChat, 1 Alipay.
    std::optional<qint64> paySoft;
    // 1 paid, 0 not yet.
    std::optional<qint64> isPay;
    std::optional<double> priceReduce;
    std::optional<QString> updateTime;
    std::optional<qint64> userId;
    std::optional<double> pointDeduction;
    std::optional<double> pointDeductionAmount;
    std::optional<QString> originalOrderNo;
    std::optional<qint64> hqId;
    std::optional<QString> createTime;
    std::optional<double> paidAmount;
    std::optional<double> wipeZero;
    std::optional<qint64> status;
    std::optional<double> givenBalance;
    std::optional<double> changes;
    std::optional<double> collection;
    // Points the order earned.
    std::optional<qint64> point;
    std::optional<qint64> areaId;
    std::optional<QString> areaName;
    std::optional<qint64> tableId;
    std::optional<QString> deskName;
    std::optional<QString> number;
    std::optional<qint64> orderType;
    std::optional<QString> otherField;
    std::optional<std::vector<CommodityDetail>> detailList;
    std::optional<double> memberBalance;
    std::optional<double> memberPoint;
    std::optional<double> rateAmount;
    std::optional<std::vector<TaxBean>> taxList;
    std::optional<double> commission;

    // Reads the answer of a request that has already saved (and maybe charged) the order.
    // Unlike fromJson it never gives up: a value of an unexpected kind leaves that one field
    // empty, its key is added to `unreadKeys` and logged, and every other field is used, so a
    // paid order is never taken for a failed request.
    static SettleOrderInfoBean fromSavedAnswer(const Json& data, QStringList* unreadKeys = nullptr);

    template <class V>
    void fields(V& v)
    {
        v("totalPrice", totalPrice);
        v("payWay", payWay);
        v("discount", discount);
        v("id", id);
        v("shopId", shopId);
        v("balanceDeduction", balanceDeduction);
        v("macNo", macNo);
        v("orderNo", orderNo);
        v("shopOrderNo", shopOrderNo);
        v("memberId", memberId);
        v("customerPhone", customerPhone, rk::masked);
        v("refundAmount", refundAmount);
        v("paySoft", paySoft);
        v("isPay", isPay);
        v("priceReduce", priceReduce);
        v("updateTime", updateTime);
        v("userId", userId);
        v("pointDeduction", pointDeduction);
        v("pointDeductionAmount", pointDeductionAmount);
        v("originalOrderNo", originalOrderNo);
        v("hqId", hqId);
        v("createTime", createTime);
        v("paidAmount", paidAmount);
        v("wipeZero", wipeZero);
        v("status", status);
        v("givenBalance", givenBalance);
        v("changes", changes);
        v("collection", collection);
        v("point", point);
        v("areaId", areaId);
        v("areaName", areaName);
        v("tableId", tableId);
        v("deskName", deskName);
        v("number", number);
        v("orderType", orderType);
        v("otherField", otherField);
        v("detailList", detailList);
        v("memberBalance", memberBalance);
        v("memberPoint", memberPoint);
        v("rateAmount", rateAmount);
        v("taxList", taxList);
        v("commission", commission);
    }
};
