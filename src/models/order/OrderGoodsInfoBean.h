#pragma once
// One order line of the body of "OrderOffline/save" (written only), built from a cart line.
#include "models/GoodsModel.h"
#include "models/RecordKit.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct OrderGoodsInfoBean {
    // 0 for goods without a code.
    std::optional<qint64> commodityId;
    std::optional<QString> picPath;
    std::optional<QString> unit;
    std::optional<double> buyingPrice;
    // averagePrice x count, 2 decimals.
    std::optional<double> totalPrice;
    // Price before any edit at the counter.
    std::optional<double> price;
    // discountPrice x the settlement's average proportion, 4 decimals.
    std::optional<double> averagePrice;
    std::optional<QString> name;
    std::optional<double> count;
    std::optional<QString> specification;
    // The goods type; 8 for an add-on line.
    std::optional<qint64> type;
    // "" for goods without a code.
    std::optional<QString> barcode;
    // Unit price as sold.
    std::optional<double> discountPrice;
    std::optional<double> fold = 100.0;
    std::optional<double> commission;
    std::optional<qint64> style;
    Json salesmanId; // always null
    Json salesman; // always null
    std::optional<QString> note;
    std::optional<QString> tastes;
    Json batch; // always null
    // 1 main line, 2 add-on line.
    std::optional<qint64> commodityType;
    std::optional<QString> sunId;
    std::optional<QString> addMaterialId;
    std::optional<qint64> timesCardId;
    std::optional<qint64> consumeTimes;
    std::optional<qint64> brandId;
    std::optional<QString> brand;
    std::optional<qint64> categoryId;
    std::optional<QString> category;
    // 2 price edited at the counter, 1 promotion, else null.
    std::optional<qint64> discountType;
    // Same as totalPrice; never null.
    double sumPrice = 0.0;
    std::optional<qint64> shopId;
    std::optional<double> poolDeductionRate;
    std::optional<qint64> activityId;
    std::optional<QString> activityName;
    std::optional<QString> wayValue;
    std::optional<QString> wayValueId;
    std::optional<QString> wayValueName;
    Json rateAmount; // always null

    // The line as sent for one cart line; the amounts that depend on the order-level
    // reductions are set by applyAverageProportion.
    static OrderGoodsInfoBean fromGoods(const GoodsBean& line);
    // The discount type a cart line is sent with: 2 for a price typed at the counter, 1 for a
    // promotion with both its id and name, else none.
    static std::optional<qint64> discountTypeOf(const GoodsBean& line);
    // averagePrice = discountPrice x proportion (4 decimals), then sumPrice = totalPrice =
    // averagePrice x count (2 decimals, a missing count as 0); exact, half away from zero.
    void applyAverageProportion(double proportion);

    template <class V>
    void fields(V& v)
    {
        v("commodityId", commodityId);
        v("picPath", picPath);
        v("unit", unit);
        v("buyingPrice", buyingPrice);
        v("totalPrice", totalPrice);
        v("price", price);
        v("averagePrice", averagePrice);
        v("name", name);
        v("count", count);
        v("specification", specification);
        v("type", type);
        v("barcode", barcode);
        v("discountPrice", discountPrice);
        v("fold", fold);
        v("commission", commission);
        v("style", style);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("note", note);
        v("tastes", tastes);
        v("batch", batch);
        v("commodityType", commodityType);
        v("sunId", sunId);
        v("addMaterialId", addMaterialId);
        v("timesCardId", timesCardId);
        v("consumeTimes", consumeTimes);
        v("brandId", brandId);
        v("brand", brand);
        v("categoryId", categoryId);
        v("category", category);
        v("discountType", discountType);
        v("sumPrice", sumPrice, rk::orDefault(0.0));
        v("shopId", shopId);
        v("poolDeductionRate", poolDeductionRate);
        v("activityId", activityId);
        v("activityName", activityName);
        v("wayValue", wayValue);
        v("wayValueId", wayValueId);
        v("wayValueName", wayValueName);
        v("rateAmount", rateAmount);
    }
};
