/*
 * Turns a saved refund into a cashier receipt and a kitchen ticket and starts printing both.
 * printRefundOrderTicket drives it: refundTicket fills the receipt, kitchenTicket takes the shop,
 * cashier and advert texts from that receipt, and one printer service gets both in a detached job.
 * The list of ways steers the printed method and the drawer: when it is empty the saved record's
 * own payWay counts, when filled it replaces that payWay.
 */
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/goods/OrderPrintCommonHandler.h"
#include "routes/common/order/RefundShares.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace {

constexpr qint64 kRefundCashWay = 1;

// Absent and zero amounts leave their line off the receipt.
std::optional<QString> fixedUnlessZero(std::optional<double> value)
{
    return value && *value != 0.0 ? std::optional<QString>(NumberUtil::money(*value)) : std::nullopt;
}

double lineMoney(const CommodityDetail& d)
{
    return ArithmeticComputor::multiply(d.refundPrice.value_or(0.0), d.refundCount.value_or(0.0));
}

// A main line with the add-on lines returned with it, at their refund prices.
double withAddOnLines(const CommodityDetail& main, const std::vector<CommodityDetail>& all)
{
    // Add-ons are found through the relation kept under the main line's sunId: an add-on line
    // joins when one of the links carries its addMaterialId. A main line of 2 at 10.00 with a
    // linked add-on of 2 at 1.50 is worth 23.00.
    double sum = lineMoney(main);
    const auto links = GoodsCommonHandler::recoveryChargingRelationData(main.sunId);
    if (!links || links->empty())
        return sum;
    for (const CommodityDetail& addOn : all)
        if (addOn.commodityType == 2 && addOn.addMaterialId
            && std::any_of(links->begin(), links->end(), [&addOn](const ChargingRelationItem& link) {
                   return link.addMaterialId == addOn.addMaterialId;
               }))
            sum = ArithmeticComputor::add(sum, lineMoney(addOn));
    return sum;
}

// The receipt's goods lines: each main line with its add-ons at what it gave back, so that the
// lines, the tax, the commission and the fee come to the amount returned. The goods' part of
// the refund is spread over the lines by their refund prices, the cents where they fall.
std::vector<TicketPrintGoodsInfoBean> receiptLines(const SettleOrderInfoBean& o, std::optional<double> sendAmount)
{
    std::vector<TicketPrintGoodsInfoBean> lines;
    if (!o.detailList)
        return lines;
    std::vector<const CommodityDetail*> mains;
    std::vector<double> worth;
    double total = 0;
    for (const CommodityDetail& d : *o.detailList)
        // Add-on lines print inside their main line.
        if (d.commodityType != 2) {
            mains.push_back(&d);
            worth.push_back(withAddOnLines(d, *o.detailList));
            total = ArithmeticComputor::add(total, worth.back());
        }
    // What is left for the goods after tax, commission and delivery fee, absent ones counting as
    // 0: a refund of 23.00 with 2.00 tax, 1.00 commission and a 5.00 fee leaves 15.00 to spread.
    const double goods = ArithmeticComputor::subtract(o.refundAmount.value_or(0.0),
                                                      ArithmeticComputor::addWithThreeParams(o.rateAmount.value_or(0.0),
                                                                                             o.commission.value_or(0.0),
                                                                                             sendAmount.value_or(0.0)));
    // Lines worth nothing (a sale paid 0.00) give back nothing: spread too, never priced anew.
    const bool spread = goods >= 0;
    // given stays empty when goods is below 0, so each read of given[i] sits behind a test of
    // spread. Such lines are priced by computeRefundGoodsSellPriceV2 and keep the total that
    // receiptGoodsLine gave them.
    const std::vector<double> given = spread ? RefundShares::spread(goods, worth) : std::vector<double>{};
    lines.reserve(mains.size());
    for (size_t i = 0; i < mains.size(); ++i) {
        const CommodityDetail& d = *mains[i];
        const double count = d.refundCount.value_or(0.0);
        const double price = spread && count > 0
            ? ArithmeticComputor::multiply(RefundShares::unitOf(given[i], count), 1.0, 2)
            : OrderCommonHandler::computeRefundGoodsSellPriceV2(d);
        TicketPrintGoodsInfoBean g = OrderPrintCommonHandler::receiptGoodsLine(d, count, price);
        // The total is the share itself, not unit price times count: 10.00 given back for 3 pieces
        // stays 10.00, where 3 x 3.33 would print 9.99.
        if (spread)
            g.totalAmount = NumberUtil::money(given[i]);
        // A return that gives back no tax prints none, whatever taxes its goods list.
        if (o.rateAmount.value_or(0.0) != 0.0)
            g.taxesInfo = OrderCommonHandler::getTaxAmountInfoStringFromTaxList(d.taxList);
        lines.push_back(std::move(g));
    }
    return lines;
}

// A body that is no object, a missing key and a value of another type all give none. The object
// test comes first because value() throws on other JSON types.
std::optional<double> numberIn(const Json& body, const char* key)
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

// Takes whole JSON numbers only: 1 is read as a way, while 1.0 or "1" gives none.
std::optional<qint64> wayIn(const Json& body, const char* key)
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_number_integer() ? std::optional<qint64>(value.get<qint64>()) : std::nullopt;
}

} // namespace

// Both way codes must be present; with one missing the result is empty and the saved record's way
// is used instead. A missing amount does not drop its way, it counts as 0.0.
std::vector<RefundOrderPrintService::Way> RefundOrderPrintService::waysSent(const Json& refundBody)
{
    const std::optional<qint64> first = wayIn(refundBody, "togetherWay");
    const std::optional<qint64> second = wayIn(refundBody, "togetherWayRe");
    if (!first || !second)
        return {};
    return {{*first, numberIn(refundBody, "togetherAmount").value_or(0.0)},
            {*second, numberIn(refundBody, "togetherAmountRe").value_or(0.0)}};
}

bool RefundOrderPrintService::paysOutCash(const SettleOrderInfoBean& o, const std::vector<Way>& ways)
{
    // Without a list the record's payWay decides, and an unset one is not cash. With a list the
    // cash part must come to at least one cent: cash 0.00 beside 20.00 by another way leaves the
    // drawer shut.
    if (ways.empty())
        return o.payWay == kRefundCashWay;
    return std::any_of(ways.begin(), ways.end(), [](const Way& w) {
        return w.payWay == kRefundCashWay && SettlementController::centsOf(w.amount) > 0;
    });
}

// An empty list fills refundWay, a filled one refundWays, and the other field is left as it was. A
// single way without a name leaves refundWay untouched. Entries of a list carry no paySoft, so
// they are named from payWay alone.
void RefundOrderPrintService::nameWays(RefundOrderTicketPrintParam& p, std::optional<qint64> payWay,
                                       std::optional<qint64> paySoft, const std::vector<Way>& ways)
{
    if (ways.empty()) {
        const QString way = OrderCommonHandler::settledPayWay(payWay, paySoft);
        if (!way.isEmpty())
            p.refundWay = way;
        return;
    }
    std::vector<RefundWayLine> lines;
    for (const Way& w : ways)
        lines.push_back({OrderCommonHandler::settledPayWay(w.payWay, std::nullopt), NumberUtil::money(w.amount)});
    p.refundWays = std::move(lines);
}

RefundOrderTicketPrintParam RefundOrderPrintService::refundTicket(const SettleOrderInfoBean& o,
                                                                  std::optional<double> sendAmount,
                                                                  const std::vector<Way>& ways)
{
    RefundOrderTicketPrintParam p;
    p.shopName = Global::getShopName();
    p.cashierName = Global::getUserName();
    if (const auto templates = TicketTemplateConfigurationService::current()) {
        p.headerAdContent = templates->getTopAdText();
        p.footerAdContent = templates->getBottomAdText();
    }
    // Only money paid back in cash leaves the drawer.
    p.isOpenBox = paysOutCash(o, ways);
    p.orderNo = o.orderNo;
    p.settleDate = o.createTime;
    nameWays(p, o.payWay, o.paySoft, ways);
    p.commodities = receiptLines(o, sendAmount);
    p.backAmount = NumberUtil::moneyOrNone(o.refundAmount);
    p.sendAmount = NumberUtil::moneyOrNone(sendAmount);
    p.isTakeOutOrder = sendAmount.has_value();
    p.taxAmount = fixedUnlessZero(o.rateAmount);
    p.commission = fixedUnlessZero(o.commission);
    return p;
}

TicketPrintGoodsInfoBean RefundOrderPrintService::_convertPrintGoodsInfo(const CommodityDetail& d)
{
    TicketPrintGoodsInfoBean g;
    // The goods, not the order line, as the goods scope of a kitchen printer names them.
    g.goodsId = d.commodityId ? d.commodityId : d.id;
    g.categoryId = d.categoryId;
    g.goodsName = d.name;
    // Goods of type 2 show three decimals, others none: a count of 1.25 prints as 1.250 for type
    // 2. A missing count prints as zero.
    g.number = NumberUtil::fixed(d.refundCount.value_or(0.0), d.type == 2 ? 3 : 0);
    g.commodityType = d.type;
    g.practice = d.wayValueName;
    g.charging = OrderPrintCommonHandler::getRelationInfoForKitchen(d.sunId);
    if (auto addOns = OrderPrintCommonHandler::getChargingCommodity(d.sunId))
        g.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(std::move(*addOns));
    return g;
}

std::optional<KitchenTicketParam>
RefundOrderPrintService::kitchenTicket(const SettleOrderInfoBean& o, const RefundOrderTicketPrintParam& receipt,
                                       const std::optional<OrderRefundOriginalOrderInfo>& original)
{
    if (!o.detailList || o.detailList->empty())
        return std::nullopt;
    KitchenTicketParam k;
    k.isNeedPrint = true;
    k.shopName = receipt.shopName;
    k.cashierName = receipt.cashierName;
    k.headerAdContent = receipt.headerAdContent;
    k.footerAdContent = receipt.footerAdContent;
    // The refunded order's own number comes first, so the ticket names the order the kitchen
    // knows; the refund record's number is used only when that one is absent.
    k.orderNo = original && original->orderNo ? original->orderNo : o.orderNo;
    k.settleDate = o.createTime;
    k.isOpenBox = false;
    k.type = 8;
    k.deskNumber = o.deskName;
    if (original) {
        k.dinnerType = original->dinnerType;
        k.orderSource = original->orderSource;
        k.number = original->plateNumber;
        k.takeMealsNumber = original->mealCode;
    }
    std::vector<TicketPrintGoodsInfoBean> lines;
    for (const CommodityDetail& d : *o.detailList) {
        // Only lines of commodityType 1 reach the kitchen, a narrower choice than the receipt's,
        // which leaves out type 2 alone. Serial numbers count the kept lines, so lines of types 1,
        // 2, 1 give serials 1 and 2.
        if (d.commodityType != 1)
            continue;
        TicketPrintGoodsInfoBean line = _convertPrintGoodsInfo(d);
        line.serialNumber = QString::number(lines.size() + 1);
        lines.push_back(std::move(line));
    }
    // With no line kept, commodities stays unset and the ticket is still returned.
    if (!lines.empty())
        k.commodities = std::move(lines);
    return k;
}

void RefundOrderPrintService::printRefundOrderTicket(const SettleOrderInfoBean& order, std::optional<double> sendAmount,
                                                     std::optional<OrderRefundOriginalOrderInfo> originalOrderInfo,
                                                     const std::vector<Way>& ways)
{
    // The receipt must be filled first, as kitchenTicket copies from it, and logged before it is
    // moved into the service. ways is read only here, so the caller's list need not outlive this
    // call.
    RefundOrderTicketPrintParam receipt = refundTicket(order, sendAmount, ways);
    std::optional<KitchenTicketParam> kitchen = kitchenTicket(order, receipt, originalOrderInfo);
    MLog::d(QStringLiteral("RefundOrderPrintService"), QStringLiteral("printRefundOrderTicket"), toLogString(receipt));
    auto service = std::make_shared<RefundOrderTicketPrinterService>(std::move(receipt), std::move(kitchen));
    // The job keeps the service alive until its last printer is done.
    startDetached(service->print(), nullptr, QStringLiteral("printRefundTicket"));
}
