/*
 * Builds the order line that is sent for a cart line, in two steps. fromGoods copies the goods
 * data and leaves the settled amounts at their creation values, then applyAverageProportion fills
 * them from discountPrice and count, so it has to run second.
 */
#include "models/order/OrderGoodsInfoBean.h"

#include "models/RecordKitCode.h"
#include "models/order/LineTexts.h"
#include "utils/ArithmeticComputor.h"

#include <cmath>

OrderGoodsInfoBean OrderGoodsInfoBean::fromGoods(const GoodsBean& g)
{
    const bool noCode = g.isNoCode == true;
    OrderGoodsInfoBean o;
    o.commodityId = noCode ? std::optional<qint64>(0) : g.id;
    o.picPath = g.resUrl;
    o.unit = g.unit;
    o.buyingPrice = g.buyPrice;
    // Without an original price the field stays empty, so priceBeforeDiscount() is not asked.
    o.price = g.originalSellPrice ? std::optional<double>(g.priceBeforeDiscount()) : std::nullopt;
    o.name = g.name;
    o.count = g.number;
    o.specification = g.spec;
    // An add-on line is sent as 8 whatever its own goods type is.
    o.type = g.commodityExtraType == 2 ? std::optional<qint64>(8) : g.type;
    o.barcode = noCode ? std::optional<QString>(QString()) : g.barcode;
    o.discountPrice = g.sellPrice;
    o.fold = g.memberDiscount;
    // Commission and style get fixed fallbacks, 0 and 1, so neither is sent as null.
    o.commission = g.commission.value_or(0.0);
    o.style = g.style.value_or(1);
    o.note = g.remark;
    o.tastes = linetexts::tastes(g.tastes);
    o.commodityType = g.commodityExtraType;
    o.sunId = linetexts::relationItems(g.chargingRelationItems);
    o.addMaterialId = g.addMaterialId;
    o.timesCardId = g.timesCardId;
    if (g.timesCardId) {
        // Times are whole; a fractional quantity counts its whole part.
        o.consumeTimes = static_cast<qint64>(std::trunc(g.number.value_or(0.0)));
    }
    o.brandId = g.brandId;
    o.brand = g.brand;
    o.categoryId = g.parentId;
    o.category = g.categoryName;
    o.discountType = discountTypeOf(g);
    o.shopId = g.shopId;
    o.poolDeductionRate = g.poolDeductionRate;
    o.activityId = g.activityId;
    o.activityName = g.activityName;
    o.wayValue = practicesToText(g.wayList);
    o.wayValueId = linetexts::chosenPracticeIds(g.wayList);
    o.wayValueName = linetexts::chosenPracticeNames(g.wayList);
    return o;
}

std::optional<qint64> OrderGoodsInfoBean::discountTypeOf(const GoodsBean& line)
{
    // Tested first, so a promotion line whose price was also edited is sent as 2.
    if (line.isPriceEdit == true)
        return 2;
    if (line.activityId && line.activityName)
        return 1;
    return std::nullopt;
}

void OrderGoodsInfoBean::applyAverageProportion(double proportion)
{
    // The rounded average feeds the sum: 1.25 x 0.33333 gives 0.4167, and 1000 of them 416.70,
    // where the unrounded product would give 416.66.
    averagePrice = ArithmeticComputor::multiply(discountPrice.value_or(0.0), proportion, 4);
    sumPrice = ArithmeticComputor::multiply(*averagePrice, count.value_or(0.0), 2);
    totalPrice = sumPrice;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(OrderGoodsInfoBean);
