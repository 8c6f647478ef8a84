#pragma once
// One cart line as the customer display shows it.
#include "models/GoodsModel.h"
#include "models/RecordKit.h"

struct SettleOrderGoodsInfo {
    std::optional<QString> name;
    std::optional<double> price;
    std::optional<double> count;
    // price x count, exact; a missing price or count counts as 0.
    std::optional<double> totalPrice;
    // 2 weighed goods: the count is a weight in kilograms.
    std::optional<qint64> type;
    std::optional<QString> imageUrl;

    // withAddOns: a main line's price and total hold its add-ons (false where the add-ons are
    // listed as lines of their own).
    static SettleOrderGoodsInfo fromGoods(const GoodsBean& line, bool withAddOns = true);

    template <class V>
    void fields(V& v)
    {
        v("name", name);
        v("price", price);
        v("count", count);
        v("totalPrice", totalPrice);
        v("type", type);
        v("imageUrl", imageUrl);
    }
};
