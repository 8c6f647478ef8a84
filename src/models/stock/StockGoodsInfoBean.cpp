/*
 * Copies a cart line into a stock record line and works out its cost total, which
 * StockMakeOrderParam::make then adds up.
 */
#include "models/stock/StockGoodsInfoBean.h"

#include "models/RecordKitCode.h"
#include "utils/ArithmeticComputor.h"

StockGoodsInfoBean StockGoodsInfoBean::fromGoods(const GoodsBean& g, qint64 aiCount)
{
    StockGoodsInfoBean s;
    s.brandId = g.brandId;
    s.brand = g.brand;
    s.commodityName = g.name;
    s.sellPrice = g.sellPrice;
    s.spec = g.spec;
    s.unit = g.unit;
    s.barcode = g.barcode;
    s.shopId = g.shopId;
    s.name = g.name;
    s.shopName = g.shopName;
    s.commodityCost = g.commodityCost;
    s.remark = g.remark;
    s.buyPrice = g.buyPrice;
    s.resUrl = g.resUrl;
    // The goods id goes here, while the line's own id member stays null.
    s.commodityId = g.id;
    s.qty = g.number;
    s.price = g.sellPrice;
    // Uses cost, not the sell price stored in price: 3 units costing 2.5 and selling at 4 give
    // 7.5.
    s.totalPrice = ArithmeticComputor::multiply(g.number.value_or(0.0), g.commodityCost.value_or(0.0));
    s.aiCount = aiCount;
    return s;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(StockGoodsInfoBean);
