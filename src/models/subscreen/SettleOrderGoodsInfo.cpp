#include "models/subscreen/SettleOrderGoodsInfo.h"

#include "models/RecordKitCode.h"
#include "utils/ArithmeticComputor.h"

SettleOrderGoodsInfo SettleOrderGoodsInfo::fromGoods(const GoodsBean& line, bool withAddOns)
{
    SettleOrderGoodsInfo info;
    info.name = line.name;
    info.price = line.sellPrice;
    // A main line's add-ons, each counted per unit of the line, are in its unit price.
    if (withAddOns && line.commodityExtraType == 1 && line.chargings && !line.chargings->empty()) {
        double unit = line.sellPrice.value_or(0.0);
        for (const GoodsBean& addOn : *line.chargings)
            unit = ArithmeticComputor::add(
                unit, ArithmeticComputor::multiply(addOn.sellPrice.value_or(0.0), addOn.number.value_or(0.0)));
        info.price = unit;
    }
    info.count = line.number;
    info.totalPrice = ArithmeticComputor::multiply(info.price.value_or(0.0), line.number.value_or(0.0));
    info.type = line.type;
    info.imageUrl = line.resUrl;
    return info;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(SettleOrderGoodsInfo);
