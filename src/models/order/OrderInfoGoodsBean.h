#pragma once
// One line of an order detail ("OrderOffline/info"), with its add-on lines in `charging`.
#include "models/RecordKit.h"
#include "models/CashierModel.h"

struct OrderInfoGoodsBean {
    std::optional<double> refundCount;
    std::optional<qint64> isRefunded;
    std::optional<qint64> orderId;
    // Weight for weighed goods.
    std::optional<double> count;
    std::optional<QString> specification;
    std::optional<qint64> commodityId;
    std::optional<qint64> type;
    std::optional<QString> picPath;
    std::optional<QString> unit;
    std::optional<double> buyingPrice;
    std::optional<QString> createTime;
    std::optional<double> totalPrice;
    std::optional<double> price;
    std::optional<QString> name;
    std::optional<qint64> id;
    std::optional<double> refundPrice;
    std::optional<QString> barcode;
    std::optional<double> fold = 100.0;
    std::optional<double> commission;
    std::optional<qint64> style;
    std::optional<qint64> salesmanId;
    std::optional<QString> salesman;
    std::optional<QString> note;
    std::optional<QString> tastes;
    std::optional<double> discountPrice;
    std::optional<QString> batch;
    // 1 edited new line, 2 replaced line, 3 returned dish.
    std::optional<qint64> updateType = 1;
    std::optional<QString> reason;
    // 1 main line, 2 add-on line.
    std::optional<qint64> commodityType = 1;
    std::optional<QString> sunId;
    std::optional<std::vector<OrderInfoGoodsBean>> charging;
    std::optional<QString> addMaterialId;
    std::optional<QString> mergeMatchFeature;
    std::optional<qint64> mergeCount;
    std::optional<qint64> timesCardId;
    std::optional<qint64> discountType;
    std::optional<double> averagePrice;
    std::optional<double> originalNumber;
    // Never null: an absent or null key gives 0.
    double sumPrice = 0;
    std::optional<double> rateAmount;
    std::optional<double> newTotalPrice;
    std::optional<double> poolDeductionRate;
    std::optional<double> returnTotalPrice;
    std::optional<qint64> activityId;
    std::optional<QString> activityName;
    std::optional<QString> wayValue;
    std::optional<QString> wayValueId;
    std::optional<QString> wayValueName;
    std::optional<std::vector<TaxBean>> taxList;
    // The refund page's mark on the line; not part of the JSON.
    bool isSelect = false;
    // What the refund page gives the whole line of the paid amount (its tax share within it)
    // and of the card commission; none until the page has spread them. Not part of the JSON.
    std::optional<double> paidShare;
    double taxShare = 0;
    double feeShare = 0;

    template <class V>
    void fields(V& v)
    {
        v("refundCount", refundCount);
        v("isRefunded", isRefunded);
        v("orderId", orderId);
        v("count", count);
        v("specification", specification);
        v("commodityId", commodityId);
        v("type", type);
        v("picPath", picPath);
        v("unit", unit);
        v("buyingPrice", buyingPrice);
        v("createTime", createTime);
        v("totalPrice", totalPrice);
        v("price", price);
        v("name", name);
        v("id", id);
        v("refundPrice", refundPrice);
        v("barcode", barcode);
        v("fold", fold);
        v("commission", commission);
        v("style", style);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("note", note);
        v("tastes", tastes);
        v("discountPrice", discountPrice);
        v("batch", batch);
        v("updateType", updateType);
        v("reason", reason);
        v("commodityType", commodityType);
        v("sunId", sunId);
        v("charging", charging);
        v("addMaterialId", addMaterialId);
        v("mergeMatchFeature", mergeMatchFeature);
        v("mergeCount", mergeCount);
        v("timesCardId", timesCardId);
        v("discountType", discountType);
        v("averagePrice", averagePrice);
        v("originalNumber", originalNumber);
        v("sumPrice", sumPrice, rk::orDefault(0.0));
        v("rateAmount", rateAmount);
        v("newTotalPrice", newTotalPrice);
        v("poolDeductionRate", poolDeductionRate);
        v("returnTotalPrice", returnTotalPrice);
        v("activityId", activityId);
        v("activityName", activityName);
        v("wayValue", wayValue);
        v("wayValueId", wayValueId);
        v("wayValueName", wayValueName);
        v("taxList", taxList);
    }
};
