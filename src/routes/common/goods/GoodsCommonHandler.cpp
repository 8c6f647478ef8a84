/*
 * Works out the money of goods lines (sale price, discount, tax, what remains after a change of
 * count) and turns lines into comparison keys, readable texts, order lines and print lines.
 * Nothing is kept here between calls: a result goes back to the caller or into the line handed in,
 * and settings, taste names and messages are fetched from their services. Sale prices have to be
 * settled first, because the discount, the tax and the order total read sellPrice from the line.
 * Print lines share one base, printLine, and differ in where the add-on texts come from. An absent
 * optional number is mostly counted as 0, a quantity used as divisor or a merge count as 1.
 */
#include "routes/common/goods/GoodsCommonHandler.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/ManagementService.h"
#include "routes/common/TasteHandler.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/goods/OrderPrintCommonHandler.h"
#include "models/order/LineTexts.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString kGoodsCommonHandlerPlace = QStringLiteral("GoodsCommonHandler");

// A value a rule cannot do without; a line handed in without it counts it as 0.
double required(const std::optional<double>& v, const char* what)
{
    if (v)
        return *v;
    // The log entry is the one trace of the gap, since the caller goes on calculating with 0; what
    // names the missing field.
    MLog::d(kGoodsCommonHandlerPlace, QStringLiteral("missing value"), QString::fromLatin1(what));
    return 0.0;
}

// An order line's quantity as a divisor: none or 0 would divide by zero, so it counts as 1.
double boughtCount(const std::optional<double>& originalNumber)
{
    return originalNumber && *originalNumber != 0 ? *originalNumber : 1.0;
}

// A number in a key: the shortest text that reads back, whole values with ".0" ("2.0", "3.5").
QString keyNumber(const std::optional<double>& v)
{
    if (!v)
        return QStringLiteral("null");
    char buf[64];
    // to_chars ignores the locale, so a key has the same decimal point on every machine. The
    // shortest form of a double fits well within 64 characters, so res.ec is not looked at.
    const auto res = std::to_chars(buf, buf + sizeof buf, *v);
    QString text = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    // Infinity, NaN and exponent forms are left alone: 1e+22 would otherwise become "1e+22.0". A
    // plain 3 becomes "3.0" and 3.5 stays as it is.
    if (std::isfinite(*v) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// An absent id is written as "null", so it gives a different key from id 0.
QString keyInt(const std::optional<qint64>& v)
{
    return v ? QString::number(*v) : QStringLiteral("null");
}

// When the formatter yields nothing the result is an empty string, so callers can put it straight
// into a longer text.
QString fmt(std::optional<double> v, int decimals, bool keepZeros)
{
    return NumberUtil::formatDoubleNumber(v, decimals, keepZeros).value_or(QString());
}

// Two absent quantities are equal, while absent and 0 are not. The comparison is exact, without
// tolerance, and decides whether a stored total is used whole or divided up.
bool equalQuantities(const std::optional<double>& a, const std::optional<double>& b)
{
    return a == b;
}

// Settles sellPrice as newPrice, or originalSellPrice when there is no newPrice. A line whose
// price was edited keeps its sellPrice. Add-ons are visited recursively and each goes by its own
// isPriceEdit, so an edited main line still gets its add-ons updated.
void applySalePrice(GoodsBean& line)
{
    if (line.isPriceEdit != true)
        line.sellPrice = line.newPrice ? line.newPrice : line.originalSellPrice;
    if (line.chargings)
        for (GoodsBean& addOn : *line.chargings)
            applySalePrice(addOn);
}

// Price of one unit of the line with its add-ons; the line's own number plays no part. With a
// price of 10 and an add-on at 1.5 taken twice, the result is 10 + 1.5 x 2 = 13. An add-on without
// a number adds nothing. The price callback lets sale and original prices share this sum.
double unitPriceWithAddOns(const GoodsBean& line, double (*price)(const GoodsBean&))
{
    double running = price(line);
    if (!line.chargings || line.chargings->empty())
        return running;
    for (const GoodsBean& addOn : *line.chargings)
        running
            = ArithmeticComputor::add(running, ArithmeticComputor::multiply(price(addOn), addOn.number.value_or(0.0)));
    return running;
}

// Steps 2 and 3 of the line tax: each tax base x rate% x number, rounded to 2 decimals. A tax
// included in the price records what the line holds of it and adds nothing to the charge.
double lineTax(GoodsBean& line, bool useOriginalPrice)
{
    if (!line.taxList || line.taxList->empty())
        return 0.0;
    // The sale side prefers averagePrice and falls back to sellPrice, so a line that has both is
    // taxed on the average.
    const double base = useOriginalPrice ? line.priceBeforeDiscount()
                                         : (line.averagePrice ? *line.averagePrice : line.sellPrice.value_or(0.0));
    const double number = required(line.number, "number");
    // Taken once for the whole list before the loop, because the share of each included tax is
    // worked out with this common figure.
    const double included = IncludedTaxes::ratesOf(*line.taxList);
    double total = 0.0;
    for (TaxBean& tax : *line.taxList) {
        // For a tax on top, base 12, rate 5 and number 3 give 12 x 0.05 = 0.6, then 0.6 x 3 =
        // 1.80. Each tax is rounded on its own before it is added, so the total matches the sum of
        // the single amounts. An included tax is instead taken out of base x number.
        const double amount = IncludedTaxes::isIncluded(tax)
            ? IncludedTaxes::containedIn(ArithmeticComputor::multiply(base, number), tax, included)
            : ArithmeticComputor::multiply(
                ArithmeticComputor::multiply(base, ArithmeticComputor::divide(tax.rate.value_or(0.0), 100.0)), number,
                2);
        // A calculation on the original price is only a query: writing its amounts here would
        // overwrite the tax that belongs to the sale price.
        if (!useOriginalPrice)
            tax.rateAmount = amount;
        if (!IncludedTaxes::isIncluded(tax))
            total = ArithmeticComputor::add(total, amount);
    }
    return total;
}

// Tax for the present count out of an amount stored for originalNumber. Equal quantities return
// the stored amount untouched, so no division or rounding can alter it. Otherwise a tax of 6 on 4
// pieces with 1 left gives 6 / 4 x 1 = 1.5, which then goes through roundDown. A template, because
// order lines and take-out lines are separate types with the same three fields.
template <class Line>
double proportionalTax(const Line& line)
{
    if (equalQuantities(line.originalNumber, line.count))
        return line.rateAmount.value_or(0.0);
    const double unit = ArithmeticComputor::divide(line.rateAmount.value_or(0.0), boughtCount(line.originalNumber));
    return ArithmeticComputor::roundDown(ArithmeticComputor::multiply(unit, line.count.value_or(0.0)));
}

// The add-on lines of a table-order main line, each with its quantity for the merged dish.
struct AddOnShare {
    QString text;
    double amount;
};

// Pairs the links of the main line with the lines in all through addMaterialId. Every line with
// that id gives a share, in the order of the links. With mergeCount 2, an add-on number of 3 and a
// price of 1.5, the quantity is 6 and the amount 9. An empty result means there are no add-ons to
// print.
std::vector<AddOnShare> addOnShares(const GoodsBean& main, const std::optional<GoodsCommonHandler::Lines>& all)
{
    std::vector<AddOnShare> shares;
    if (!all || all->empty() || !main.chargingRelationItems)
        return shares;
    const double merged = main.mergeCount.value_or(1.0);
    for (const ChargingRelationItem& link : *main.chargingRelationItems) {
        // A link without a local id pairs with no line (not with every line lacking one).
        if (!link.addMaterialId)
            continue;
        for (const GoodsBean& line : *all) {
            if (line.addMaterialId != link.addMaterialId)
                continue;
            const double q = ArithmeticComputor::multiply(merged, line.number.value_or(0.0));
            shares.push_back({punctuation::times(line.name.value_or(QString()), fmt(q, 0, false)),
                              ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), q)});
        }
    }
    return shares;
}

// The part common to both print conversions. It leaves charging and chargingData unset, and the
// caller has to fill them.
TicketPrintGoodsInfoBean printLine(const GoodsBean& line)
{
    TicketPrintGoodsInfoBean p;
    const double merged = line.mergeCount.value_or(1.0);
    p.goodsId = line.id;
    p.categoryId = line.parentId;
    p.subCategoryId = line.childId;
    if (line.serialNumber)
        p.serialNumber = QString::number(*line.serialNumber);
    p.goodsName = line.name;
    // The printed number covers all merged dishes: number 2 with mergeCount 3 prints 6. Weighed
    // goods get three decimals, others none, while the price remains that of one unit.
    const double quantity = ArithmeticComputor::multiply(line.number.value_or(0.0), merged);
    p.number = fmt(quantity, line.isWeighed() ? 3 : 0, true);
    p.price = NumberUtil::moneyOrNone(line.sellPrice);
    // Rounded as the cart charges it before the text is made.
    p.totalAmount = NumberUtil::money(ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), quantity, 2));
    p.commodityType = line.type;
    p.spec = line.spec;
    p.modityStatus = line.modifyStatus;
    p.taste = GoodsCommonHandler::getTasteRemark(line.remark, line.tastes);
    p.practice = GoodsCommonHandler::formatGoodsPracticeInfoString(line);
    return p;
}

} // namespace

// ---- prices, discounts, taxes and refunds

void GoodsCommonHandler::initSingleGoodsInfo(GoodsBean& line)
{
    if (!line.originalSellPrice)
        line.originalSellPrice = line.sellPrice;
}

void GoodsCommonHandler::updateCommoditySalePrice(GoodsBean& line)
{
    applySalePrice(line);
}

void GoodsCommonHandler::updateGoodsOperationTime(GoodsBean& line)
{
    line.operationTime = Clock::nowMs();
}

// Discount of the whole line: (price before discount - sellPrice) x number, so 10 sold at 8 three
// times gives 6. The amount is not kept in step with sellPrice; call this again after
// updateCommoditySalePrice or a change of number.
void GoodsCommonHandler::updateCommodityDisscountAmount(GoodsBean& line)
{
    const double off = ArithmeticComputor::subtract(line.priceBeforeDiscount(), required(line.sellPrice, "sellPrice"));
    line.disscountAmount = ArithmeticComputor::multiply(off, required(line.number, "number"));
}

// The rule itself is in OrderGoodsInfoBean::discountTypeOf, so a change to it belongs there and
// also reaches the list variant below.
void GoodsCommonHandler::setupGoodsDiscountTypeGoods(GoodsBean& line)
{
    line.discountType = OrderGoodsInfoBean::discountTypeOf(line);
}

void GoodsCommonHandler::setupGoodsDiscountTypeGoodss(Lines& lines)
{
    for (GoodsBean& line : lines)
        setupGoodsDiscountTypeGoods(line);
}

double GoodsCommonHandler::computeAssociatedGoodsSellPrice(const GoodsBean& line)
{
    return unitPriceWithAddOns(line, [](const GoodsBean& g) { return g.sellPrice.value_or(0.0); });
}

double GoodsCommonHandler::computeAssociatedGoodsOriginalSellPrice(const GoodsBean& line)
{
    return unitPriceWithAddOns(line, [](const GoodsBean& g) { return g.priceBeforeDiscount(); });
}

// Goes by the links, not by chargings, and requires commodityExtraType 1; a line with links but
// another type, or none, counts as having no add-ons.
bool GoodsCommonHandler::checkGoodsContainAssociatedGoods(const GoodsBean& line)
{
    return line.commodityExtraType == 1 && line.chargingRelationItems && !line.chargingRelationItems->empty();
}

// Returns the tax charged on top of the price. With useOriginalPrice false it also rewrites
// rateAmount of each tax on the line; with true the line stays unchanged.
double GoodsCommonHandler::computeGoodsTaxAmount(GoodsBean& line, bool useOriginalPrice)
{
    return lineTax(line, useOriginalPrice);
}

// Called for its effect on the rateAmount of the taxes; the returned total is dropped.
void GoodsCommonHandler::updateGoodsTaxAmount(GoodsBean& line)
{
    lineTax(line, false);
}

// The same split of included and added taxes as in lineTax, for a price and number given directly.
// It writes rateAmount on every call. A price of 9.99 at rate 6 for 2 pieces gives 0.5994 a unit
// and 1.1988 in all, stored as 1.20.
double GoodsCommonHandler::computeTaxesAmount(std::optional<std::vector<TaxBean>>& taxes, double price, double number)
{
    if (!taxes || taxes->empty())
        return 0.0;
    const double included = IncludedTaxes::ratesOf(*taxes);
    double total = 0.0;
    for (TaxBean& tax : *taxes) {
        if (IncludedTaxes::isIncluded(tax)) {
            tax.rateAmount = IncludedTaxes::containedIn(ArithmeticComputor::multiply(price, number), tax, included);
            continue;
        }
        const double perUnit
            = ArithmeticComputor::divide(ArithmeticComputor::multiply(price, tax.rate.value_or(0.0)), 100.0);
        tax.rateAmount = ArithmeticComputor::multiply(perUnit, number, 2);
        total = ArithmeticComputor::add(total, *tax.rateAmount);
    }
    return total;
}

// Adds up all configured taxes on one amount, each on the full amount and not on top of another:
// 200 with rates 5 and 2 gives 10 + 4 = 14. Without a cached configuration, or with isRate off,
// the tax is 0.
double GoodsCommonHandler::computeOrderTaxesAmount(double amount)
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    if (!config || !config->isRate)
        return 0.0;
    double total = 0.0;
    for (const TaxesConfigInfoBean& tax : config->taxesConfigs) {
        const double rate = ArithmeticComputor::divide(tax.rate.value_or(0.0), 100.0);
        total = ArithmeticComputor::add(total, ArithmeticComputor::multiply(amount, rate));
    }
    return total;
}

double GoodsCommonHandler::getSumPrice(const OrderInfoGoodsBean& line)
{
    const bool hasAddOns = line.charging && !line.charging->empty();
    // An unchanged quantity needs no division. Without add-ons the stored total is returned; with
    // add-ons the combined unit price is multiplied by the count, because newTotalPrice of the
    // main line does not go through the add-ons.
    if (equalQuantities(line.originalNumber, line.count)) {
        if (!hasAddOns)
            return line.newTotalPrice.value_or(0.0);
        return ArithmeticComputor::multiply(OrderCommonHandler::computeGoodsSellPrice(line),
                                            required(line.count, "count"));
    }
    // For a changed quantity the totals of line and add-ons are joined first and divided once, so
    // rounding down happens a single time. A line of 20 with an add-on of 4, bought 3 times with 2
    // left, gives 24 / 3 x 2 = 16.
    double total = line.newTotalPrice.value_or(0.0);
    if (hasAddOns)
        for (const OrderInfoGoodsBean& addOn : *line.charging)
            total = ArithmeticComputor::add(total, addOn.newTotalPrice.value_or(0.0));
    const double unit = ArithmeticComputor::divide(total, boughtCount(line.originalNumber));
    return ArithmeticComputor::roundDown(ArithmeticComputor::multiply(unit, line.count.value_or(0.0)));
}

// A single included tax makes the whole result 0, as its amount is already in the price. With
// onlyUseShow true that check is skipped and the proportional amount is returned even for included
// taxes.
double GoodsCommonHandler::getSumrateAmount(const OrderInfoGoodsBean& line, bool onlyUseShow)
{
    if (!onlyUseShow && line.taxList)
        for (const TaxBean& tax : *line.taxList)
            if (IncludedTaxes::isIncluded(tax))
                return 0.0;
    return proportionalTax(line);
}

double GoodsCommonHandler::getTakeOutOrderSumRateAmount(const TakeOutCommodityVOS& line)
{
    return proportionalTax(line);
}

// ---- keys, texts and conversions

std::optional<QString> GoodsCommonHandler::createGoodsPracticeSelectedIdsValue(const GoodsBean& line)
{
    if (!line.wayList || line.wayList->empty())
        return std::nullopt;
    QString key;
    bool first = true;
    // Groups are written in list order and are not sorted. Group 3 with value 31 checked, followed
    // by group 4 with nothing checked, gives "3_31_4".
    for (const PracticeBean& group : *line.wayList) {
        if (!first)
            key += QLatin1Char('_');
        first = false;
        key += keyInt(group.wayId);
        if (const PracticeInfo* value = group.checkedValue())
            key += QLatin1Char('_') + keyInt(value->id);
    }
    return key;
}

// Key of the chosen add-ons as id, price and quantity, for example "12_2.0_1.0". No links give an
// empty string.
QString GoodsCommonHandler::createGoodsAssociatedSelectedIdsValue(GoodsBean& line)
{
    if (!line.chargingRelationItems || line.chargingRelationItems->empty())
        return QString();
    auto& items = *line.chargingRelationItems;
    // Sorting makes the key independent of the order in which different add-ons were picked. It
    // works on the line's own list, which is why the line is not const and its links stay
    // reordered afterwards. A link without commodityId sorts as 0 but is written as "null".
    std::stable_sort(items.begin(), items.end(), [](const ChargingRelationItem& a, const ChargingRelationItem& b) {
        return a.commodityId.value_or(0) < b.commodityId.value_or(0);
    });
    QStringList parts;
    for (const ChargingRelationItem& item : items)
        parts << keyInt(item.commodityId) + QLatin1Char('_') + keyNumber(item.sellPrice) + QLatin1Char('_')
                + keyNumber(item.commodityNum);
    return parts.join(QLatin1Char('_'));
}

// An absent and an empty practice list both give no key, so two such lines count as the same.
bool GoodsCommonHandler::isGoodsPracticeSelectedSame(const GoodsBean& a, const GoodsBean& b)
{
    return createGoodsPracticeSelectedIdsValue(a) == createGoodsPracticeSelectedIdsValue(b);
}

// Building the keys sorts the links of both lines in place.
bool GoodsCommonHandler::isGoodsAssociatedSelectedSame(GoodsBean& a, GoodsBean& b)
{
    return createGoodsAssociatedSelectedIdsValue(a) == createGoodsAssociatedSelectedIdsValue(b);
}

std::optional<QString> GoodsCommonHandler::generationGoodsPracticeJsonString(const GoodsBean& line)
{
    return practicesToText(line.wayList);
}

std::optional<QString>
GoodsCommonHandler::generationGoodsPracticeChoiceNames(const std::optional<std::vector<PracticeBean>>& ways)
{
    return linetexts::chosenPracticeNames(ways);
}

std::optional<QString>
GoodsCommonHandler::generationGoodsPracticeChoiceIds(const std::optional<std::vector<PracticeBean>>& ways)
{
    return linetexts::chosenPracticeIds(ways);
}

std::optional<QString> GoodsCommonHandler::generationRelationJsonString(const GoodsBean& line)
{
    return linetexts::relationItems(line.chargingRelationItems);
}

// Three outcomes: no text gives none, unreadable text is logged and gives an empty list, and
// otherwise the links are returned.
std::optional<std::vector<ChargingRelationItem>>
GoodsCommonHandler::recoveryChargingRelationData(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    ReadError err;
    auto items = chargingItemsFromText(*text, &err);
    if (!items) {
        MLog::d(kGoodsCommonHandlerPlace, QStringLiteral("recoveryChargingRelationData"),
                QStringLiteral("not a list of add-on links: ") + QString::fromStdString(err.reason));
        return std::vector<ChargingRelationItem>{};
    }
    // Links stored without a local id get their own id as text, because addMaterialId is what
    // pairs a link with its add-on line and addOnShares passes over links lacking it. An existing
    // local id is kept.
    for (ChargingRelationItem& item : *items)
        if ((!item.addMaterialId || item.addMaterialId->isEmpty()) && item.id)
            item.addMaterialId = QString::number(*item.id);
    return items;
}

// Puts the taste names first and the remark last, joined by commas. When one side is empty the
// other stands alone, and when both are, the result is an empty string, not none.
std::optional<QString> GoodsCommonHandler::getTasteRemark(const std::optional<QString>& remark,
                                                          const std::optional<std::vector<qint64>>& tastes)
{
    const QString r = remark.value_or(QString());
    QString names;
    if (tastes) {
        const TasteHandler& handler = TasteHandler::getInstance();
        for (qint64 id : *tastes) {
            const std::optional<QString> name = handler.getTasteNameById(id);
            // Until the first non-empty name is found nothing is written, so unknown ids at the
            // start leave no leading comma.
            if (names.isEmpty()) {
                if (name && !name->isEmpty())
                    names = *name;
                continue;
            }
            names += punctuation::comma() + name.value_or(QString());
        }
    }
    if (!names.isEmpty() && !r.isEmpty())
        return names + punctuation::comma() + r;
    return names.isEmpty() ? r : names;
}

std::optional<QString> GoodsCommonHandler::getGoodsRemarksInfo(const GoodsBean& line)
{
    return getTasteRemark(line.remark, line.tastes);
}

// Takes the taste ids as comma-separated text, blanks around them allowed. One part that is no
// number, including the empty part after a trailing comma, gives none for the whole result, the
// remark included. Without ids the remark alone is returned.
std::optional<QString> GoodsCommonHandler::getMutilRemark(const std::optional<QString>& remark,
                                                          const std::optional<QString>& tasteIds)
{
    std::vector<qint64> ids;
    if (tasteIds && !tasteIds->isEmpty()) {
        for (const QString& part : tasteIds->split(QLatin1Char(','))) {
            bool ok = false;
            const qint64 id = part.trimmed().toLongLong(&ok);
            if (!ok) {
                MLog::d(kGoodsCommonHandlerPlace, QStringLiteral("getMutilRemark"),
                        QStringLiteral("not a taste id: ") + part);
                return std::nullopt;
            }
            ids.push_back(id);
        }
    }
    return getTasteRemark(remark, ids);
}

std::optional<QString> GoodsCommonHandler::getTasteIds(const std::optional<std::vector<qint64>>& tastes)
{
    return TasteHandler::getTasteIdsString(tastes);
}

std::vector<qint64> GoodsCommonHandler::parserTaste(const std::optional<QString>& text)
{
    return TasteHandler::getTasteIds(text);
}

OrderGoodsInfoBean GoodsCommonHandler::convertOrderGoodsFromGoodsBean(const GoodsBean& line)
{
    OrderGoodsInfoBean order = OrderGoodsInfoBean::fromGoods(line);
    // Sale price times number of this line only; the prices of its add-ons are not in totalPrice.
    order.totalPrice
        = ArithmeticComputor::multiply(required(line.sellPrice, "sellPrice"), required(line.number, "number"));
    return order;
}

std::vector<OrderGoodsInfoBean> GoodsCommonHandler::convertOrderGoodsFromGoodsBeans(const std::optional<Lines>& lines)
{
    std::vector<OrderGoodsInfoBean> out;
    if (!lines)
        return out;
    out.reserve(lines->size());
    for (const GoodsBean& line : *lines)
        out.push_back(convertOrderGoodsFromGoodsBean(line));
    return out;
}

GoodsBean GoodsCommonHandler::createNoCodeGoodsBean(double price)
{
    GoodsBean goods;
    // The current time in milliseconds serves as id, and the barcode is the same number as text,
    // so the two have to be set in this order.
    goods.id = Clock::nowMs();
    goods.barcode = QString::number(*goods.id);
    goods.isNoCode = true;
    goods.name = Messages::text(QStringLiteral("str_wumashangping"));
    goods.number = 1.0;
    goods.sellPrice = price;
    // Set along with sellPrice so that applySalePrice has a price to fall back on when there is no
    // newPrice.
    goods.originalSellPrice = price;
    goods.buyPrice = 0.0;
    goods.type = 1;
    goods.spec.reset();
    goods.unit.reset();
    goods.discountType = 1;
    goods.memberDiscount = 100.0;
    goods.commodityExtraType = 1;
    goods.goodsStatus = 1;
    return goods;
}

// Returns the first match as a pointer into lines. It is valid only while the vector is not
// resized or reordered; an absent id matches nothing, even lines without id.
GoodsBean* GoodsCommonHandler::findGoodsById(Lines& lines, std::optional<qint64> id)
{
    if (!id)
        return nullptr;
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const GoodsBean& g) { return g.id == id; });
    return it == lines.end() ? nullptr : &*it;
}

// Returns copies, so changes to them do not reach the lines. No id or no lines gives none, while a
// search without a match gives an empty list.
std::optional<GoodsCommonHandler::Lines> GoodsCommonHandler::findGoodsWithGoodsId(const Lines& lines,
                                                                                  std::optional<qint64> id)
{
    if (lines.empty() || !id)
        return std::nullopt;
    Lines found;
    for (const GoodsBean& line : lines)
        if (line.id == id)
            found.push_back(line);
    return found;
}

// An empty local id is refused like an absent one; otherwise it would hit the first line whose id
// is empty too. The pointer has the same limits as that of findGoodsById.
GoodsBean* GoodsCommonHandler::findGoodsByLocalId(Lines& lines, const std::optional<QString>& localId)
{
    if (!localId || localId->isEmpty())
        return nullptr;
    const auto it
        = std::find_if(lines.begin(), lines.end(), [&](const GoodsBean& g) { return g.addMaterialId == localId; });
    return it == lines.end() ? nullptr : &*it;
}

std::optional<QString> GoodsCommonHandler::formatChargingRelationGoodsString(const std::optional<Lines>& chargings)
{
    if (!chargings || chargings->empty())
        return std::nullopt;
    const QString currency = ManagementService::getCurrencyUnit();
    QStringList items;
    for (const GoodsBean& addOn : *chargings)
        items << punctuation::times(
            punctuation::captioned(addOn.name.value_or(QString()), currency + NumberUtil::money(addOn.sellPrice)),
            fmt(addOn.number, 2, false));
    return items.join(punctuation::comma());
}

Json GoodsCommonHandler::formatPrintGoodsBeanListInfo(const Lines& lines)
{
    return listToJson(lines);
}

// ---- print lines

TicketPrintGoodsInfoBean GoodsCommonHandler::convertPrintGoodsInfo(const GoodsBean& line)
{
    TicketPrintGoodsInfoBean p = printLine(line);
    // The links as their stored text would read back (the texts use name, quantity and price
    // only), without writing and parsing that text for every line of a ticket.
    p.charging = OrderPrintCommonHandler::getRelationInfoForKitchen(line.chargingRelationItems);
    // chargingData has the type of the object that holds it, so it can only be held through a
    // pointer. It stays null when there are no add-ons.
    if (auto data = OrderPrintCommonHandler::getRelationInfo(line.chargingRelationItems))
        p.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(std::move(*data));
    return p;
}

// Takes the add-on texts already stored on the line instead of working them out, so
// relationInfoForKitchen and relationInfoCommodity have to be set before this call.
TicketPrintGoodsInfoBean GoodsCommonHandler::convertRestaurantGoodsInfo(const GoodsBean& line)
{
    TicketPrintGoodsInfoBean p = printLine(line);
    p.charging = line.relationInfoForKitchen;
    if (line.relationInfoCommodity)
        p.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(*line.relationInfoCommodity);
    return p;
}

std::optional<QString> GoodsCommonHandler::formatGoodsPracticeInfoString(const GoodsBean& line)
{
    return formatGoodsPracticeListInfoString(line.wayList);
}

std::optional<QString>
GoodsCommonHandler::formatGoodsPracticeListInfoString(const std::optional<std::vector<PracticeBean>>& ways)
{
    if (!ways || ways->empty())
        return std::nullopt;
    QStringList names;
    for (const PracticeBean& group : *ways) {
        if (!group.valueList || group.valueList->empty())
            continue;
        if (const PracticeInfo* value = group.checkedValue())
            names << value->name.value_or(QString());
    }
    // A checked value without a name adds an empty entry. If the joined text is empty, none is
    // returned, so the print line gets no blank practice.
    const QString text = names.join(punctuation::listSeparator());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Builds a print entry with only a name and an amount: the captioned list of add-ons and their
// sum. Shares of 9 and 2.5 print as 11.50.
std::optional<TicketPrintGoodsInfoBean> GoodsCommonHandler::getRelationInfoForCommodity(const GoodsBean& main,
                                                                                        const std::optional<Lines>& all)
{
    const std::vector<AddOnShare> shares = addOnShares(main, all);
    if (shares.empty())
        return std::nullopt;
    QStringList texts;
    double total = 0.0;
    for (const AddOnShare& share : shares) {
        texts << share.text;
        total = ArithmeticComputor::add(total, share.amount);
    }
    TicketPrintGoodsInfoBean p;
    p.goodsName
        = punctuation::captioned(Messages::text(QStringLiteral("str_jialiao")), texts.join(punctuation::comma()));
    // Multiplying by 1.0 changes nothing but applies the rounding to 2 decimals before the text is
    // made.
    p.totalAmount = NumberUtil::money(ArithmeticComputor::multiply(total, 1.0, 2));
    return p;
}

// The same add-on texts as getRelationInfoForCommodity, in the same order, but without caption and
// amount.
std::optional<QString> GoodsCommonHandler::getRelationInfoForKitchen(const GoodsBean& main,
                                                                     const std::optional<Lines>& all)
{
    const std::vector<AddOnShare> shares = addOnShares(main, all);
    if (shares.empty())
        return std::nullopt;
    QStringList texts;
    for (const AddOnShare& share : shares)
        texts << share.text;
    return texts.join(punctuation::comma());
}
