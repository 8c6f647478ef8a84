/*
 * Copies a saved order line into a cart line and a cart line into a refund line. Nested data
 * changes form on the way: tastes, add-ons and practices are parsed from the order line and turned
 * back into texts or ids for the refund line. The average price enters as both sellPrice and
 * refundPrice, and refundPrice alone leaves as both refundPrice and averagePrice, so changing it
 * between the two conversions changes both.
 */
#include "routes/common/order/OrderInfoConvert.h"

#include "models/desk/OrderDetail.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {

// Treats an empty text like an absent one, so callers have a single "nothing chosen" case.
std::optional<QString> noneIfEmpty(std::optional<QString> text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The practice groups of a "wayValue" text; none for no text, null or a text that does not
// read (the line then goes back without practices).
std::optional<std::vector<PracticeBean>> practicesOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const std::optional<Json> decoded = rk::parse(*text);
    if (!decoded || decoded->is_null())
        return std::nullopt;
    ReadError error;
    // A list that cannot be read costs the line its practices and a log entry, but does not stop
    // the conversion.
    std::optional<std::vector<PracticeBean>> groups = listFromJson<PracticeBean>(*decoded, &error);
    if (!groups)
        MLog::d(QStringLiteral("OrderInfoConvert"), QStringLiteral("wayValue"), QString::fromStdString(error.reason));
    return groups;
}

} // namespace

GoodsBean OrderInfoConvert::convertOrderInfoGoodsBean2GoodsBean(const OrderInfoGoodsBean& line)
{
    GoodsBean g;
    g.id = line.commodityId;
    g.name = line.name;
    g.originalSellPrice = line.price;
    g.sellPrice = line.averagePrice;
    g.refundPrice = line.averagePrice;
    g.buyPrice = line.buyingPrice;
    g.type = line.type;
    g.unit = line.unit;
    g.spec = line.specification;
    g.barcode = line.barcode;
    g.resUrl = line.picPath;
    g.number = line.count;
    g.memberDiscount = line.fold.value_or(100.0);
    g.commission = line.commission;
    g.style = line.style;
    g.remark = line.note;
    g.tastes = GoodsCommonHandler::parserTaste(line.tastes);
    g.commodityExtraType = line.commodityType;
    g.chargingRelationItems = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
    g.addMaterialId = line.addMaterialId;
    g.timesCardId = line.timesCardId;
    g.discountType = line.discountType;
    g.originalNumber = line.originalNumber;
    g.poolDeductionRate = line.poolDeductionRate;
    g.wayList = practicesOf(line.wayValue);
    // Works on the list parsed just above, so the two steps must stay in this order.
    OrderDetail::setupPracticeCheckStatus(g.wayList, line.wayValueId);
    g.taxList = line.taxList;
    return g;
}

RefundDetailsEntity OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(const GoodsBean& g)
{
    const bool noCode = g.isNoCode == true;
    RefundDetailsEntity r;
    r.unit = g.unit;
    // The quantity going back is the cart quantity, while count further down is originalNumber:
    // with number 2 and originalNumber 5 the line carries refundCount 2 and count 5.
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
    // A member price wins when there is one. The conversion above does not set it, so a line
    // coming straight from there gets its original price.
    r.discountPrice = g.memberPrice ? g.memberPrice : g.originalSellPrice;
    r.fold = g.memberDiscount;
    r.commodityType = g.commodityExtraType;
    r.sunId = GoodsCommonHandler::generationRelationJsonString(g);
    r.note = g.remark;
    r.tastes = GoodsCommonHandler::getTasteIds(g.tastes);
    r.commission = g.commission;
    r.style = g.style;
    r.addMaterialId = g.addMaterialId;
    r.discountType = g.discountType;
    r.poolDeductionRate = g.poolDeductionRate;
    // sumPrice is a JSON value that may hold something other than a number; reading that as a
    // double would throw, so it counts as 0.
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
