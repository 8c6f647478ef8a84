/*
 * Holds one goods row as plain optional values and lists them once in fields(), which the record
 * kit walks with a visitor. An empty member means the row carried no value, which differs from 0,
 * false or an empty text. There is no check after reading here, so code using a row must test the
 * members it needs.
 */
#pragma once
// A goods row as the goods-management query ("CommSpCommodity/appList") returns it; the scale
// upload pages send the shop's weighed goods from it.
#include "models/RecordKit.h"

struct GoodsInfo {
    // May be empty even in a row that was read, so test it before using it as a key.
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> supplierId;
    // Money is held as a double; the stock and settlement code calculates with ArithmeticComputor
    // instead of plain operators, and sums over these prices should do the same.
    std::optional<double> sellPrice;
    std::optional<double> buyPrice;
    std::optional<double> number;
    // 2 weighed goods.
    std::optional<qint64> type;
    std::optional<double> inventoryNum;
    std::optional<bool> isDeleted;
    std::optional<qint64> shopId;
    std::optional<QString> barcode;
    // Carried separately from supplierId; nothing here checks that the two belong together.
    std::optional<QString> supplierName;
    std::optional<QString> resUrl;
    std::optional<QString> spec;
    std::optional<QString> unit;
    std::optional<qint64> brandId;
    std::optional<QString> brand;
    std::optional<qint64> lableId;
    std::optional<QString> lableName;
    std::optional<double> memberDiscount;
    std::optional<qint64> parentId;
    std::optional<qint64> childId;
    std::optional<QString> categoryName;
    std::optional<double> commission;
    std::optional<qint64> style;
    std::optional<qint64> discountType;
    std::optional<double> memberPrice;
    std::optional<QString> activityName;
    std::optional<qint64> activityId;
    std::optional<qint64> foldUpFold;
    std::optional<double> fold;
    std::optional<double> minimumPrice;
    // 1 on sale, 2 discontinued.
    std::optional<qint64> goodsStatus;
    std::optional<bool> stockTakingStatus;
    std::optional<bool> selectedStatus;

    // Each text is the JSON key and each second argument the member it fills, so a new member
    // stays out of reading and writing until it is added here.
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
        v("supplierId", supplierId);
        v("sellPrice", sellPrice);
        v("buyPrice", buyPrice);
        v("number", number);
        v("type", type);
        v("inventoryNum", inventoryNum);
        v("isDeleted", isDeleted);
        v("shopId", shopId);
        v("barcode", barcode);
        v("supplierName", supplierName);
        v("resUrl", resUrl);
        v("spec", spec);
        v("unit", unit);
        v("brandId", brandId);
        v("brand", brand);
        // The key must keep this spelling; tidying it on one side only would leave the member
        // empty.
        v("lableId", lableId);
        v("lableName", lableName);
        v("memberDiscount", memberDiscount);
        v("parentId", parentId);
        v("childId", childId);
        v("categoryName", categoryName);
        v("commission", commission);
        v("style", style);
        v("discountType", discountType);
        v("memberPrice", memberPrice);
        v("activityName", activityName);
        v("activityId", activityId);
        v("foldUpFold", foldUpFold);
        v("fold", fold);
        v("minimumPrice", minimumPrice);
        v("goodsStatus", goodsStatus);
        v("stockTakingStatus", stockTakingStatus);
        v("selectedStatus", selectedStatus);
    }
};
