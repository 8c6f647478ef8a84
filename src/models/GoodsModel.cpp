#include "models/GoodsModel.h"

#include "models/RecordKitCode.h"
#include "models/RecordListText.h"

bool GoodsBean::afterRead(const Json&, ReadError*)
{
    // The screens show resUrl; servers that only fill images still get a picture.
    if (!resUrl)
        resUrl = images;
    return true;
}

GoodsBean GoodsBean::fromBase(const GoodsBaseBean& base)
{
    auto goods = fromJson<GoodsBean>(toJson(base));
    return goods ? std::move(*goods) : GoodsBean{};
}

std::optional<QString> chargingItemsToText(const std::optional<std::vector<ChargingRelationItem>>& items)
{
    if (!items)
        return std::nullopt;
    return rk::dumpQ(listToJson(*items));
}

std::optional<std::vector<ChargingRelationItem>> chargingItemsFromText(const QString& text, ReadError* err)
{
    return listFromText<ChargingRelationItem>(text, err);
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(GoodsBaseBean);
RECORD_KIT_CODE(ChargingRelationItem);
RECORD_KIT_CODE(GoodsBean);
RECORD_KIT_CODE(GoodsCategoryBean);
RECORD_KIT_CODE(GoodsQueryParam);
RECORD_KIT_CODE(GoodsStorageParam);
