#pragma once
// One goods line of an online order, or one add-on line hanging off a goods line.
#include "models/RecordKit.h"
#include "models/CashierModel.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct TakeOutCommodityVOS {
    std::optional<qint64> commodityId;
    std::optional<qint64> categoryId;
    std::optional<QString> barcode;
    std::optional<QString> name;
    // Current quantity (after partial refunds).
    std::optional<double> count;
    std::optional<QString> specification;
    std::optional<QString> resUrl;
    std::optional<qint64> type;
    std::optional<double> averagePrice;
    std::optional<double> discountPrice;
    std::optional<double> price;
    std::optional<double> totalPrice;
    std::optional<QString> addMaterialId;
    // 1 goods line, 2 add-on line.
    std::optional<qint64> commodityType;
    std::optional<QString> sunId;
    std::optional<QString> wayValue;
    std::optional<QString> wayValueId;
    std::optional<QString> wayValueName;
    // Quantity before any refund; shares the line's tax over a partial refund.
    std::optional<double> originalNumber;
    std::optional<std::vector<TakeOutCommodityVOS>> charging;
    // The server's recomputed total, kept as sent: an integer stays an integer. Never null.
    Json newTotalPrice = 0;
    std::optional<double> refundPrice;
    // Absent or null reads as 0.0.
    std::optional<double> returnTotalPrice;
    std::optional<double> rateAmount;
    std::optional<std::vector<TaxBean>> taxList;

    // Chosen for refund on the refund page; held in memory only.
    std::optional<bool> refundSelected;

    // newTotalPrice as a real.
    double newTotalPriceValue() const { return newTotalPrice.is_number() ? newTotalPrice.get<double>() : 0.0; }

    template <class V>
    void fields(V& v)
    {
        v("commodityId", commodityId);
        v("categoryId", categoryId);
        v("barcode", barcode);
        v("name", name);
        v("count", count);
        v("specification", specification);
        v("resUrl", resUrl);
        v("type", type);
        v("averagePrice", averagePrice);
        v("discountPrice", discountPrice);
        v("price", price);
        v("totalPrice", totalPrice);
        v("addMaterialId", addMaterialId);
        v("commodityType", commodityType);
        v("sunId", sunId);
        v("wayValue", wayValue);
        v("wayValueId", wayValueId);
        v("wayValueName", wayValueName);
        v("originalNumber", originalNumber);
        v("charging", charging);
        v("newTotalPrice", newTotalPrice, rk::readWith(rk::numberOrZero));
        v("refundPrice", refundPrice);
        v("returnTotalPrice", returnTotalPrice, rk::orDefault(0.0));
        v("rateAmount", rateAmount);
        v("taxList", taxList);
    }
};
