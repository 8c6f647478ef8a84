#include "models/subscreen/SettleOrderGoodsInfo.h"

#include "models/RecordKitCode.h"
#include "utils/ArithmeticComputor.h"

SettleOrderGoodsInfo SettleOrderGoodsInfo::fromGoods(const GoodsBean& line)
{
    SettleOrderGoodsInfo info;
    info.name = line.name;
    info.price = line.sellPrice;
    info.count = line.number;
    info.totalPrice = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), line.number.value_or(0.0));
    info.type = line.type;
    info.imageUrl = line.resUrl;
    return info;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(SettleOrderGoodsInfo);
