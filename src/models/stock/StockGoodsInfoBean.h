#pragma once
// One line of a stock record body (written only).
#include "models/GoodsModel.h"
#include "models/RecordKit.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct StockGoodsInfoBean {
    Json id; // never set; always written as null
    std::optional<qint64> brandId;
    std::optional<QString> brand;
    std::optional<QString> commodityName;
    std::optional<double> sellPrice;
    std::optional<QString> spec;
    std::optional<QString> unit;
    std::optional<QString> barcode;
    std::optional<qint64> shopId;
    std::optional<QString> name;
    std::optional<QString> shopName;
    std::optional<double> commodityCost;
    std::optional<QString> remark;
    std::optional<double> buyPrice;
    std::optional<QString> resUrl;
    std::optional<qint64> commodityId;
    // Quantity taken into stock.
    std::optional<double> qty;
    std::optional<double> price;
    // qty x commodityCost, exact; a missing operand counts as 0.
    std::optional<double> totalPrice;
    // Lines of the stock cart when sent (add-on lines not counted); the same on every line.
    std::optional<qint64> aiCount;

    // One stock line from a cart line.
    static StockGoodsInfoBean fromGoods(const GoodsBean& goods, qint64 aiCount);

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("brandId", brandId);
        v("brand", brand);
        v("commodityName", commodityName);
        v("sellPrice", sellPrice);
        v("spec", spec);
        v("unit", unit);
        v("barcode", barcode);
        v("shopId", shopId);
        v("name", name);
        v("shopName", shopName);
        v("commodityCost", commodityCost);
        v("remark", remark);
        v("buyPrice", buyPrice);
        v("resUrl", resUrl);
        v("commodityId", commodityId);
        v("qty", qty);
        v("price", price);
        v("totalPrice", totalPrice);
        v("aiCount", aiCount);
    }
};
