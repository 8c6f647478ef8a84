/*
 * Carries one order line between JSON and memory. Each value sits in an optional, so a value the
 * server left out stays distinct from 0 or empty text. fields() ties each member to its JSON key
 * and hands the pairs to whichever visitor the record kit passes in, so a new member needs an
 * entry there to be read or written.
 */
#pragma once
// One saved line of an order returned by "OrderOffline/save" and "OrderOffline/refund".
#include "models/RecordKit.h"
#include "models/CashierModel.h"

struct CommodityDetail {
    std::optional<double> refundCount;
    std::optional<qint64> isRefunded;
    std::optional<qint64> orderId;
    // Printed with 3 decimals for weighed goods (type 2), else 2.
    std::optional<double> count;
    std::optional<QString> specification;
    std::optional<qint64> commodityId;
    // The goods' category as the sale sent it; a category-scoped kitchen printer goes by it.
    std::optional<qint64> categoryId;
    std::optional<qint64> type;
    std::optional<QString> picPath;
    std::optional<QString> unit;
    // Amounts are binary doubles: 0.1 + 0.2 does not equal 0.3, so round sums before comparing
    // them.
    std::optional<double> buyingPrice;
    std::optional<QString> createTime;
    std::optional<double> price;
    std::optional<QString> name;
    std::optional<qint64> id;
    std::optional<double> refundPrice;
    std::optional<QString> barcode;
    // Has no creation value here, unlike the same field of OrderInfoGoodsBean, which starts at
    // 100.0.
    std::optional<double> fold;
    std::optional<double> commission;
    std::optional<qint64> style;
    std::optional<qint64> salesmanId;
    std::optional<QString> reMark;
    std::optional<QString> note;
    // The sale sends taste ids as one text: 3 and 7 go out as "3,7".
    std::optional<QString> tastes;
    // Add-on links as JSON text of ChargingRelationItem records.
    std::optional<QString> sunId;
    // 1 main line, 2 add-on line.
    std::optional<qint64> commodityType;
    std::optional<QString> addMaterialId;
    std::optional<QString> mergeMatchFeature;
    std::optional<qint64> mergeCount;
    std::optional<double> discountPrice;
    std::optional<qint64> supplierId;
    std::optional<QString> wayValue;
    // In the sale's text this list and wayValueName pair up by position, so a comma inside a name
    // would shift the names against the ids.
    std::optional<QString> wayValueId;
    std::optional<QString> wayValueName;
    std::optional<std::vector<TaxBean>> taxList;

    // The visitor gets each member by reference, so the same list serves for assigning as well as
    // for reading out.
    template <class V>
    void fields(V& v)
    {
        v("refundCount", refundCount);
        v("isRefunded", isRefunded);
        v("orderId", orderId);
        v("count", count);
        v("specification", specification);
        v("commodityId", commodityId);
        v("categoryId", categoryId);
        v("type", type);
        v("picPath", picPath);
        v("unit", unit);
        v("buyingPrice", buyingPrice);
        v("createTime", createTime);
        v("price", price);
        v("name", name);
        v("id", id);
        v("refundPrice", refundPrice);
        v("barcode", barcode);
        v("fold", fold);
        v("commission", commission);
        v("style", style);
        v("salesmanId", salesmanId);
        // JSON keys are case-sensitive, so the capital M must stay.
        v("reMark", reMark);
        v("note", note);
        v("tastes", tastes);
        v("sunId", sunId);
        v("commodityType", commodityType);
        v("addMaterialId", addMaterialId);
        v("mergeMatchFeature", mergeMatchFeature);
        v("mergeCount", mergeCount);
        v("discountPrice", discountPrice);
        v("supplierId", supplierId);
        v("wayValue", wayValue);
        v("wayValueId", wayValueId);
        v("wayValueName", wayValueName);
        v("taxList", taxList);
    }
};
