#pragma once
// A hot key of weighed goods for a scale ("CommShopPlucode/list").
#include "models/RecordKit.h"
#include "models/setting/WholeNumberReading.h"

struct WeightGoodsHotkeyModel {
    // Unit price as text.
    std::optional<QString> price;
    std::optional<QString> name;
    std::optional<qint64> hotKey;
    std::optional<QString> plu;
    std::optional<qint64> commodityId;

    template <class V>
    void fields(V& v)
    {
        v("price", price);
        v("name", name);
        v("hotKey", hotKey, rk::readWith(settingjson::wholeNumber));
        v("plu", plu);
        v("commodityId", commodityId, rk::readWith(settingjson::wholeNumber));
    }
};
