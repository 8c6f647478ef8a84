#include "routes/common/order/OrderInfoConvert.h"

#include "routes/common/goods/GoodsCommonHandler.h"

namespace {

std::optional<QString> noneIfEmpty(std::optional<QString> text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

RefundDetailsEntity OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(const GoodsBean& g)
{
    const bool noCode = g.isNoCode == true;
    RefundDetailsEntity r;
    r.unit = g.unit;
    r.refundCount = g.number;
    r.buyingPrice = g.buyPrice;
    r.totalPrice = g.originalSellPrice;
    r.price = g.originalSellPrice;
    r.name = g.name;
    r.specification = g.spec;
    r.commodityId = noCode ? std::optional<qint64>(0) : g.id;
    r.refundPrice = g.refundPrice;
    r.type = g.type;
    r.barcode = noCode ? std::optional<QString>(QString()) : g.barcode;
    r.picPath = g.resUrl;
    r.discountPrice = g.memberPrice ? g.memberPrice : g.originalSellPrice;
    r.fold = g.memberDiscount;
    r.commodityType = g.commodityExtraType;
    r.sunId = GoodsCommonHandler::generationRelationJsonString(g);
    r.note = g.remark;
    r.tastes = GoodsCommonHandler::getTasteIds(g.tastes);
    r.commission = g.commission;
    r.style = g.style;
    r.discountType = g.discountType;
    r.poolDeductionRate = g.poolDeductionRate;
    r.sumPrice = g.sumPrice.is_number() ? g.sumPrice.get<double>() : 0.0;
    r.count = g.originalNumber;
    r.averagePrice = g.refundPrice;
    r.taxList = g.taxList;
    r.wayValue = GoodsCommonHandler::generationGoodsPracticeJsonString(g);
    // Without a chosen value the ids and names stay off the line.
    r.wayValueId = noneIfEmpty(GoodsCommonHandler::generationGoodsPracticeChoiceIds(g.wayList));
    r.wayValueName = noneIfEmpty(GoodsCommonHandler::generationGoodsPracticeChoiceNames(g.wayList));
    return r;
}
