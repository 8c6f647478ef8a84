#pragma once
// One refunded goods line of the refund body.
#include "models/RecordKit.h"
#include "models/CashierModel.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct RefundDetailsEntity {
    std::optional<QString> unit;
    std::optional<double> refundCount;
    std::optional<double> buyingPrice;
    // Line price before discount.
    std::optional<double> totalPrice;
    std::optional<double> price;
    std::optional<QString> name;
    std::optional<QString> specification;
    // 0 for goods without a code.
    std::optional<qint64> commodityId;
    std::optional<double> refundPrice;
    std::optional<qint64> type;
    // Empty for goods without a code.
    std::optional<QString> barcode;
    std::optional<QString> picPath;
    std::optional<double> discountPrice;
    std::optional<double> fold;
    Json batch; // always null
    // 1 main goods, 2 add-on goods of a main line.
    std::optional<qint64> commodityType;
    std::optional<QString> sunId;
    std::optional<QString> note;
    std::optional<QString> tastes;
    Json salesmanId; // always null
    Json salesman; // always null
    std::optional<double> commission;
    std::optional<qint64> style;
    // Ties an add-on line to its main line's add-on links.
    std::optional<QString> addMaterialId;
    std::optional<qint64> discountType;
    std::optional<double> poolDeductionRate;
    // 0 when the line carries none.
    double sumPrice = 0;
    std::optional<double> count;
    std::optional<double> averagePrice;
    std::optional<QString> wayValue;
    std::optional<QString> wayValueId;
    std::optional<QString> wayValueName;
    std::optional<std::vector<TaxBean>> taxList;

    template <class V>
    void fields(V& v)
    {
        v("unit", unit);
        v("refundCount", refundCount);
        v("buyingPrice", buyingPrice);
        v("totalPrice", totalPrice);
        v("price", price);
        v("name", name);
        v("specification", specification);
        v("commodityId", commodityId);
        v("refundPrice", refundPrice);
        v("type", type);
        v("barcode", barcode);
        v("picPath", picPath);
        v("discountPrice", discountPrice);
        v("fold", fold);
        v("batch", batch);
        v("commodityType", commodityType);
        v("sunId", sunId);
        v("note", note);
        v("tastes", tastes);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("commission", commission);
        v("style", style);
        v("addMaterialId", addMaterialId);
        v("discountType", discountType);
        v("poolDeductionRate", poolDeductionRate);
        v("sumPrice", sumPrice, rk::orDefault(0.0));
        v("count", count);
        v("averagePrice", averagePrice);
        v("wayValue", wayValue);
        v("wayValueId", wayValueId);
        v("wayValueName", wayValueName);
        v("taxList", taxList);
    }
};
