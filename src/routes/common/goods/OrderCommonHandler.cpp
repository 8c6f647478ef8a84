/*
 * Turns order codes into display texts and works out unit prices with add-ons. The code lookups
 * choose a message key and resolve it through Messages::text, giving an empty string for a code
 * they do not list. Order tax text flows from the goods lines through one flat list, a merge by
 * taxId and then formatting. Prices of OrderInfoGoodsBean lines share unitPriceWithAddOns and
 * differ just in the field read, while saved CommodityDetail lines go through savedUnitPrice,
 * which takes its add-ons from the sunId text. A price or count missing in these calculations is
 * logged and counted as 0 instead of stopping the work.
 */
#include "routes/common/goods/OrderCommonHandler.h"

#include "enums/PaymentMode.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "models/CashierModel.h"
#include "models/GoodsModel.h"
#include "routes/common/ManagementService.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kOrderCommonHandlerPlace = QStringLiteral("OrderCommonHandler");

// A figure the formatter gives no text for becomes an empty string, so the result can go straight
// into a longer text.
QString formatFigure(std::optional<double> v, int decimals, bool keepZeros)
{
    return NumberUtil::formatDoubleNumber(v, decimals, keepZeros).value_or(QString());
}

// A price a rule cannot do without; a line the server sent without it counts it as 0.
double requiredAmount(const std::optional<double>& v, const char* what)
{
    if (v)
        return *v;
    MLog::d(kOrderCommonHandlerPlace, QStringLiteral("missing value"), QString::fromLatin1(what));
    return 0.0;
}

// A main line's count as a divisor: none or 0 would divide by zero, so it counts as 1.
double mainCount(const std::optional<double>& count)
{
    return count && *count != 0 ? *count : 1.0;
}

using PriceOf = std::optional<double> OrderInfoGoodsBean::*;

// The unit price from one price field, with each add-on's count spread over the main count.
double unitPriceWithAddOns(const OrderInfoGoodsBean& line, PriceOf price, const char* what)
{
    double running = requiredAmount(line.*price, what);
    // Only lines of commodityType 1 carry add-ons into their price; any other line keeps its bare
    // price even when charging is filled.
    if (line.commodityType != 1 || !line.charging || line.charging->empty())
        return running;
    const double units = mainCount(line.count);
    for (const OrderInfoGoodsBean& addOn : *line.charging) {
        // Add-on counts are for the whole line, so they are divided by the main count. With a main
        // price of 10 and count 2, an add-on priced 1.5 with count 4 has a share of 2 and brings
        // the unit price to 10 + 1.5 * 2 = 13.
        const double share = ArithmeticComputor::divide(requiredAmount(addOn.count, "add-on count"), units);
        running
            = ArithmeticComputor::add(running, ArithmeticComputor::multiply(requiredAmount(addOn.*price, what), share));
    }
    return running;
}

// Here commodityNum is already a count per main unit, so unlike unitPriceWithAddOns nothing is
// divided by the line's count. A start of 10 and a link with sellPrice 1.5 and commodityNum 2 give
// 13.
double savedUnitPrice(const CommodityDetail& line, const std::optional<double>& start, const char* what)
{
    double running = requiredAmount(start, what);
    if (line.commodityType != 1 || !line.sunId || line.sunId->isEmpty())
        return running;
    ReadError err;
    const auto links = chargingItemsFromText(*line.sunId, &err);
    if (!links) {
        // Unreadable link text costs the line its add-ons but not its price: the reason is logged
        // and the start price is returned.
        MLog::d(kOrderCommonHandlerPlace, QStringLiteral("sunId is not a list of add-on links"),
                QString::fromStdString(err.reason));
        return running;
    }
    for (const ChargingRelationItem& link : *links)
        running = ArithmeticComputor::add(
            running,
            ArithmeticComputor::multiply(requiredAmount(link.sellPrice, "link sellPrice"),
                                         requiredAmount(link.commodityNum, "link commodityNum")));
    return running;
}

} // namespace

QString OrderCommonHandler::getOrderType(std::optional<bool> isOrder, std::optional<qint64> orderType)
{
    // An unset isOrder is treated like false, so orderType matters only when isOrder is explicitly
    // true.
    if (isOrder != true)
        return Messages::text(QStringLiteral("str_xiaoxiatuihuo"));
    switch (orderType.value_or(0)) {
    case 1:
    case 9:
    case 10: return Messages::text(QStringLiteral("str_xiaoxiaxiaoshou"));
    case 2: return Messages::text(QStringLiteral("str_huiyuanchongzhi"));
    case 8: return Messages::text(QStringLiteral("str_zizushouying"));
    case 11: return Messages::text(QStringLiteral("str_qiandanxiaoshou"));
    default: return QString();
    }
}

QString OrderCommonHandler::getOrderStatus(bool isRefundOrder, std::optional<qint64> isPay)
{
    // An unset isPay equals neither 1 nor 0, so it falls through both tests to the empty text, as
    // any other code does.
    if (isPay == 1)
        return Messages::text(isRefundOrder ? QStringLiteral("str_yituikuan") : QStringLiteral("str_yifukuan"));
    if (isPay == 0)
        return Messages::text(isRefundOrder ? QStringLiteral("str_weituikuan") : QStringLiteral("str_weifukuan"));
    return QString();
}

QString OrderCommonHandler::getPayWay(std::optional<qint64> payWay, std::optional<qint64> paySoft,
                                      std::optional<bool> isOrderSettle)
{
    QString key;
    // The -1 stands in for a missing way and matches no case, so it ends in the default with an
    // empty text.
    switch (payWay.value_or(-1)) {
    case 1: key = QStringLiteral("str_xianjinzhifu"); break;
    case 2:
        // Way 2 does not name a wallet by itself. Without paySoft the caller's isOrderSettle picks
        // between two general texts; paySoft 0 and 1 give the same texts as ways 3 and 4, and any
        // other value gives the general mobile text.
        if (!paySoft)
            key = isOrderSettle == true ? QStringLiteral("str_shoujizhifu") : QStringLiteral("str_sjzfgr");
        else if (*paySoft == 0)
            key = QStringLiteral("str_sjzfwx");
        else if (*paySoft == 1)
            key = QStringLiteral("str_sjzfzfb");
        else
            key = QStringLiteral("str_shoujizhifu");
        break;
    case 3: key = QStringLiteral("str_sjzfwx"); break;
    case 4: key = QStringLiteral("str_sjzfzfb"); break;
    case 5: key = QStringLiteral("str_chuzhizhifu"); break;
    case 6: key = QStringLiteral("str_shuakazhifu"); break;
    case 7:
    case 11: key = QStringLiteral("str_qiandanzhifu"); break;
    case 8: key = QStringLiteral("str_slzfwx"); break;
    case 9: key = QStringLiteral("str_slzfzfb"); break;
    case 10: key = QStringLiteral("str_huiyuan"); break;
    default: return QString();
    }
    return Messages::text(key);
}

QString OrderCommonHandler::settledPayWay(std::optional<qint64> payWay, std::optional<qint64> paySoft)
{
    // Passing true matters only for way 2 without paySoft, where getPayWay would otherwise choose
    // its other general text.
    return getPayWay(payWay, paySoft, true);
}

bool OrderCommonHandler::isMobileWay(std::optional<qint64> payWay)
{
    // walletOf tests the same mode and the same four numbers, so a new mobile way has to be added
    // in both places.
    return paymentModeOfWay(payWay) == PaymentMode::mobile || payWay == 3 || payWay == 4 || payWay == 8 || payWay == 9;
}

std::optional<qint64> OrderCommonHandler::walletOf(std::optional<qint64> payWay, std::optional<qint64> paySoft)
{
    // The mobile pay mode's own way names no wallet: the back office's booking may.
    if (paymentModeOfWay(payWay) == PaymentMode::mobile)
        return paySoft == 0 || paySoft == 1 ? paySoft : std::nullopt;
    // From here the way itself decides and paySoft is ignored: way 3 with paySoft 1 still gives
    // wallet 0.
    if (payWay == 3 || payWay == 8)
        return 0;
    if (payWay == 4 || payWay == 9)
        return 1;
    return std::nullopt;
}

std::optional<qint64> OrderCommonHandler::mobileRefundType(std::optional<qint64> payWay, std::optional<qint64> paySoft)
{
    // Face payments must return before walletOf is asked, because it folds way 8 into wallet 0 and
    // way 9 into wallet 1, and the refund would then get type 1 or 2.
    if (payWay == 8 || payWay == 9)
        return payWay;
    const std::optional<qint64> wallet = walletOf(payWay, paySoft);
    if (!wallet)
        return std::nullopt;
    // Wallet codes start at 0 and refund types at 1: way 3 gives wallet 0 and type 1, and way 2
    // with paySoft 1 gives type 2.
    return *wallet == 0 ? 1 : 2;
}

QString OrderCommonHandler::getDiscountTypeString(std::optional<qint64> discountType,
                                                  const std::optional<QString>& activityName)
{
    // Type 2 has a fixed text and ignores activityName; every other type, an unset one included,
    // shows the activity name or nothing.
    if (discountType == 2)
        return Messages::text(QStringLiteral("str_yijia"));
    return activityName.value_or(QString());
}

std::optional<QString> OrderCommonHandler::formatPracticeStringFromJson(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    ReadError err;
    const auto groups = practicesFromText(*text, &err);
    if (!groups) {
        MLog::d(kOrderCommonHandlerPlace, QStringLiteral("practice text is not a list of practice groups"),
                QString::fromStdString(err.reason));
        return std::nullopt;
    }
    QStringList names;
    for (const PracticeBean& group : *groups) {
        // Groups without values are passed over before checkedValue() is asked for a choice.
        if (!group.valueList || group.valueList->empty())
            continue;
        // A checked value without a name still adds an empty entry, so the result can be an empty
        // text and not none; callers that print it have to test for both.
        if (const PracticeInfo* value = group.checkedValue())
            names << value->name.value_or(QString());
    }
    if (names.isEmpty())
        return std::nullopt;
    return names.join(punctuation::listSeparator());
}

std::optional<QString> OrderCommonHandler::formatGoodsPracticeString(const OrderInfoGoodsBean& line)
{
    return formatPracticeStringFromJson(line.wayValue);
}

std::optional<QString>
OrderCommonHandler::formatChargingRelationGoodsString(const std::optional<std::vector<OrderInfoGoodsBean>>& chargings,
                                                      double count)
{
    // A count of 0 would divide by zero below, so the add-on counts are then shown undivided.
    const double units = count == 0 ? 1.0 : count;
    if (!chargings || chargings->empty())
        return std::nullopt;
    const QString currency = ManagementService::getCurrencyUnit();
    QStringList items;
    for (const OrderInfoGoodsBean& addOn : *chargings) {
        // Once any of an add-on has been refunded, both its price and its count come from the
        // refund fields, so the two must be switched together.
        const bool refunded = addOn.refundCount.value_or(0.0) > 0;
        const auto price = refunded ? addOn.refundPrice : addOn.discountPrice;
        // An add-on count of 4 on a main line of 2 units is shown as 2.
        const double perUnit = ArithmeticComputor::divide(
            requiredAmount(refunded ? addOn.refundCount : addOn.count, "add-on count"), units);
        items << punctuation::times(
            punctuation::captioned(addOn.name.value_or(QString()), currency + NumberUtil::money(price)),
            formatFigure(perUnit, 0, false));
    }
    return items.join(punctuation::comma());
}

std::optional<QString>
OrderCommonHandler::getTaxAmountInfoStringFromTaxList(const std::optional<std::vector<TaxBean>>& taxes)
{
    if (!taxes || taxes->empty())
        return std::nullopt;
    // A tax the price holds is listed as included and is no part of the total charged on top;
    // a line whose taxes are all in its price totals what the price holds.
    const bool anyOnTop
        = std::any_of(taxes->begin(), taxes->end(), [](const TaxBean& t) { return !IncludedTaxes::isIncluded(t); });
    // With 1.50 on top and 2.00 included, the total is 1.50 while both taxes are listed. With the
    // included 2.00 alone, anyOnTop is false and the total is 2.00.
    double total = 0.0;
    QStringList details;
    for (const TaxBean& tax : *taxes) {
        if (!anyOnTop || !IncludedTaxes::isIncluded(tax))
            total = ArithmeticComputor::add(total, tax.rateAmount.value_or(0.0));
        details << IncludedTaxes::labelOf(tax) + punctuation::colon() + NumberUtil::money(tax.rateAmount.value_or(0.0));
    }
    return NumberUtil::money(total) + punctuation::bracketed(details.join(punctuation::comma()));
}

std::optional<QString> OrderCommonHandler::getOrderTaxAmountInfoString(const OrderDetailBean& order)
{
    if (!order.detailList || order.detailList->empty())
        return std::nullopt;
    // The taxes of all lines are collected before merging, so a tax charged on several lines ends
    // up as one entry with its amounts summed.
    std::vector<TaxBean> all;
    for (const OrderInfoGoodsBean& line : *order.detailList)
        if (line.taxList)
            all.insert(all.end(), line.taxList->begin(), line.taxList->end());
    return formatOrderTaxInfo(order.rateAmount, all);
}

std::optional<QString> OrderCommonHandler::formatOrderTaxInfo(std::optional<double> rateAmount,
                                                              const std::vector<TaxBean>& lineTaxes)
{
    // Without tax lines there is nothing to put in brackets, and the order's amount stands alone.
    const auto merged = mergeOrderSameTaxInfo(lineTaxes);
    if (!merged)
        return NumberUtil::moneyOrNone(rateAmount);
    QStringList entries;
    for (const TaxBean& tax : *merged)
        entries << IncludedTaxes::labelOf(tax) + punctuation::colon() + NumberUtil::money(tax.rateAmount.value_or(0.0));
    // The leading figure is the order's own rateAmount and not the sum of the entries; included
    // taxes are listed too, so the two can differ.
    return NumberUtil::money(rateAmount) + punctuation::bracketed(entries.join(punctuation::comma()));
}

std::optional<std::vector<TaxBean>>
OrderCommonHandler::mergeOrderSameTaxInfo(const std::optional<std::vector<TaxBean>>& taxes)
{
    if (!taxes || taxes->empty())
        return std::nullopt;
    std::vector<TaxBean> merged;
    // Holds positions in merged and not pointers, because push_back may move the elements.
    QHash<qint64, std::size_t> byTaxId;
    for (const TaxBean& tax : *taxes) {
        // Without a taxId a tax cannot be matched with another: it stays its own entry.
        if (!tax.taxId) {
            merged.push_back(tax);
            continue;
        }
        const auto found = byTaxId.constFind(*tax.taxId);
        if (found == byTaxId.cend()) {
            byTaxId.insert(*tax.taxId, merged.size());
            merged.push_back(tax);
            continue;
        }
        // The first line of a taxId keeps its place, name and other fields; later ones add only
        // their amount. Two lines of one taxId with 1.00 and 0.50 leave a single entry of 1.50.
        TaxBean& kept = merged[*found];
        kept.rateAmount = ArithmeticComputor::add(kept.rateAmount.value_or(0.0), tax.rateAmount.value_or(0.0));
    }
    return merged;
}

double OrderCommonHandler::computeGoodsSellPrice(const OrderInfoGoodsBean& line)
{
    return unitPriceWithAddOns(line, &OrderInfoGoodsBean::discountPrice, "discountPrice");
}

double OrderCommonHandler::computeGoodsOriginalSellPrice(const OrderInfoGoodsBean& line)
{
    return unitPriceWithAddOns(line, &OrderInfoGoodsBean::price, "price");
}

// The add-ons' refundPrice is used as well, but the shares still come from the count fields of
// both lines.
double OrderCommonHandler::computeRefundOrderGoodsRefundPrice(const OrderInfoGoodsBean& line)
{
    return unitPriceWithAddOns(line, &OrderInfoGoodsBean::refundPrice, "refundPrice");
}

double OrderCommonHandler::computeGoodsSellPriceV2(const CommodityDetail& line)
{
    return savedUnitPrice(line, line.price, "price");
}

double OrderCommonHandler::computeGoodsChargedPriceV2(const CommodityDetail& line)
{
    // The choice goes by presence, not value: a discountPrice of 0 is kept, so a line given away
    // stays at 0 and does not fall back to its price.
    return savedUnitPrice(line, line.discountPrice ? line.discountPrice : line.price, "discountPrice");
}

double OrderCommonHandler::computeRefundGoodsSellPriceV2(const CommodityDetail& line)
{
    return savedUnitPrice(line, line.refundPrice, "refundPrice");
}
