#pragma once
// The specification structure of a multi-specification goods item: its own groups, the shop's
// groups and the related goods that the combinations stand for.
#include "models/CashierModel.h"
#include "models/GoodsModel.h"
#include "models/RecordKit.h"

#include <variant>

// A related goods item: read as the base record; a full goods line put here by the program is
// written with all its keys.
using RelatedGoods = std::variant<GoodsBaseBean, GoodsBean>;

struct GoodsSpecModel {
    std::optional<std::vector<SpecGroup>> specs;
    std::optional<std::vector<SpecGroup>> commShopSpecList;
    std::optional<std::vector<RelatedGoods>> associatedGoodsList;

    template <class V>
    void fields(V& v)
    {
        v("specs", specs);
        v("commShopSpecList", commShopSpecList);
        v("associatedGoodsList", associatedGoodsList, rk::readWith(readRelated), rk::writeWith(writeRelated));
    }

    static std::optional<GoodsSpecModel> fromJson(const Json& j, ReadError* err = nullptr)
    {
        return ::fromJson<GoodsSpecModel>(j, err);
    }

    static bool readRelated(const Json* value, std::optional<std::vector<RelatedGoods>>& out);
    static Json writeRelated(const std::optional<std::vector<RelatedGoods>>& list);
};
