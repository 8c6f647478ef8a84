/*
 * Builds the goods lines, amounts and table text of printed tickets. Add-on links are recovered
 * from a line's sunId text and become either one priced add-on line for a receipt or a plain list
 * for the kitchen. receiptRows works out unit prices and totals with add-ons, and receiptGoodsLine
 * formats a line from the count and price it is handed. balanceSaleTicket reads amounts back from
 * the ticket's printed texts, so the goods lines, tax, commission and pack amount must be filled
 * in before it runs.
 */
#include "routes/common/goods/OrderPrintCommonHandler.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <QStringList>

namespace {

// Turns an empty text into none, since the practice formatter can return either for a line with
// nothing to show.
std::optional<QString> nonEmptyTicketText(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// "Pearls x1, Cheese foam x2" ("珍珠x1，奶盖x2" in Chinese)
QString itemsText(const std::vector<ChargingRelationItem>& items)
{
    QStringList parts;
    for (const ChargingRelationItem& item : items)
        parts << punctuation::times(
            item.name.value_or(QString()),
            NumberUtil::formatDoubleNumber(item.commodityNum.value_or(0.0), 0, false).value_or(QString()));
    return parts.join(punctuation::comma());
}

// A printed amount back as a number; an absent or empty text counts 0.
double printedAmount(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text->toDouble() : 0.0;
}

} // namespace

std::optional<TicketPrintGoodsInfoBean>
OrderPrintCommonHandler::getRelationInfo(const std::optional<std::vector<ChargingRelationItem>>& items)
{
    if (!items || items->empty())
        return std::nullopt;
    double total = 0.0;
    for (const ChargingRelationItem& item : *items)
        total = ArithmeticComputor::add(
            total, ArithmeticComputor::multiply(item.sellPrice.value_or(0.0), item.commodityNum.value_or(0.0)));
    TicketPrintGoodsInfoBean line;
    line.goodsName = punctuation::captioned(Messages::text(QStringLiteral("str_jialiao")), itemsText(*items));
    // Rounding to two decimals happens once, on the sum, so the add-ons' fractions are not rounded
    // one by one.
    line.totalAmount = NumberUtil::moneyOrNone(ArithmeticComputor::multiply(total, 1.0, 2));
    return line;
}

std::optional<TicketPrintGoodsInfoBean>
OrderPrintCommonHandler::getChargingCommodity(const std::optional<QString>& linkText)
{
    return getRelationInfo(GoodsCommonHandler::recoveryChargingRelationData(linkText));
}

std::optional<QString> OrderPrintCommonHandler::getRelationInfoForKitchen(const std::optional<QString>& linkText)
{
    return getRelationInfoForKitchen(GoodsCommonHandler::recoveryChargingRelationData(linkText));
}

std::optional<QString>
OrderPrintCommonHandler::getRelationInfoForKitchen(const std::optional<std::vector<ChargingRelationItem>>& items)
{
    if (!items || items->empty())
        return std::nullopt;
    return itemsText(*items);
}

std::vector<OrderPrintCommonHandler::ReceiptRow>
OrderPrintCommonHandler::receiptRows(const std::vector<CommodityDetail>& lines, bool listPrices)
{
    // Each price stands in for the other when missing, and 0 is used only when both are. With
    // price 12 and discountPrice 10, listPrices selects 12, otherwise 10.
    const auto priceOf = [listPrices](const CommodityDetail& d) {
        return listPrices ? d.price.value_or(d.discountPrice.value_or(0.0))
                          : d.discountPrice.value_or(d.price.value_or(0.0));
    };
    const auto charge = [&priceOf](const CommodityDetail& d) {
        return ArithmeticComputor::multiply(priceOf(d), d.count.value_or(0.0), 2);
    };
    // Each add-on line belongs to one main line: two mains with the same add-on take one each.
    std::vector<bool> taken(lines.size(), false);
    // Claims the first free add-on line with the link's addMaterialId and marks it taken, so each
    // call changes what later calls find. The order of the main lines therefore decides who gets
    // which line. The pointer refers into lines and is not owned.
    const auto addOnLineOf = [&](const ChargingRelationItem& link) -> const CommodityDetail* {
        if (!link.addMaterialId || link.addMaterialId->isEmpty())
            return nullptr;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!taken[i] && lines[i].commodityType == 2 && lines[i].addMaterialId == link.addMaterialId) {
                taken[i] = true;
                return &lines[i];
            }
        return nullptr;
    };
    std::vector<ReceiptRow> rows;
    for (const CommodityDetail& main : lines) {
        // Add-on lines get no row of their own; they count only through the main line that claims
        // them, so the rows can be fewer than lines.
        if (main.commodityType == 2)
            continue;
        ReceiptRow row{priceOf(main), charge(main)};
        // A main count of none or 0 spreads nothing: it counts as 1.
        const double units = main.count && *main.count != 0 ? *main.count : 1.0;
        const auto links = GoodsCommonHandler::recoveryChargingRelationData(main.sunId);
        if (main.commodityType == 1 && links)
            for (const ChargingRelationItem& link : *links) {
                const CommodityDetail* addOn = addOnLineOf(link);
                // Without its own line, an add-on is charged per unit of the main line.
                const double perUnit = addOn
                    ? ArithmeticComputor::multiply(priceOf(*addOn),
                                                   ArithmeticComputor::divide(addOn->count.value_or(0.0), units))
                    : ArithmeticComputor::multiply(link.sellPrice.value_or(0.0), link.commodityNum.value_or(0.0));
                // With a main price of 10 and count 2, an add-on line priced 1.5 with count 4 adds
                // 1.5 * 2 = 3, giving a unit of 13.
                row.unit = ArithmeticComputor::add(row.unit, perUnit);
                // A claimed line adds its own rounded charge, here 6 to the main line's 20 for 26,
                // and not the unit share times the count, which could drift when a count does not
                // divide evenly, such as 1 over 3.
                row.total = ArithmeticComputor::add(
                    row.total,
                    addOn ? charge(*addOn) : ArithmeticComputor::multiply(perUnit, main.count.value_or(0.0), 2));
            }
        rows.push_back(row);
    }
    return rows;
}

TicketPrintGoodsInfoBean OrderPrintCommonHandler::receiptGoodsLine(const CommodityDetail& line, double count,
                                                                   double price)
{
    TicketPrintGoodsInfoBean g;
    g.goodsName = line.name;
    // Lines of type 2 print their count with three decimals, the others with two.
    g.number = NumberUtil::fixed(count, line.type == 2 ? 3 : 2);
    g.price = NumberUtil::money(price);
    // The total comes from the price as passed in, not from the printed price text, so a price
    // with more than two decimals is rounded only after multiplying.
    g.totalAmount = NumberUtil::money(ArithmeticComputor::multiply(price, count, 2));
    g.taste = nonEmptyTicketText(GoodsCommonHandler::getMutilRemark(line.note, line.tastes));
    g.practice = nonEmptyTicketText(OrderCommonHandler::formatPracticeStringFromJson(line.wayValue));
    const auto links = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
    // The add-ons hang under the goods line with their own total; they do not change its price or
    // total here.
    if (links && !links->empty())
        if (auto addOns = getRelationInfo(links))
            g.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(std::move(*addOns));
    return g;
}

void OrderPrintCommonHandler::balanceSaleTicket(TicketPrintParam& ticket, std::optional<double> ofOrder, double paid)
{
    double receivable = ArithmeticComputor::addWithThreeParams(
        printedAmount(ticket.taxAmount), printedAmount(ticket.commission), printedAmount(ticket.packAmount));
    if (ticket.goodsBeans)
        for (const TicketPrintGoodsInfoBean& line : *ticket.goodsBeans)
            receivable = ArithmeticComputor::add(receivable, printedAmount(line.totalAmount));
    // A given order amount replaces the sum of the printed parts altogether, even when it is 0.
    if (ofOrder)
        receivable = *ofOrder;
    ticket.shouldReceiveAmount = NumberUtil::money(receivable);
    // Lines of 26.00 and tax of 1.50 make 27.50 receivable; with 25.00 paid the reduction is 2.50.
    // It turns negative when more was paid than was receivable.
    ticket.preferentialAmount = NumberUtil::money(ArithmeticComputor::subtract(receivable, paid));
    ticket.actualReceiveAmount = NumberUtil::money(paid);
}

void OrderPrintCommonHandler::fillReceived(TicketPrintParam& ticket, double paid, std::optional<double> cashGiven,
                                           std::optional<double> change)
{
    // Without cash handed over, the received amount is what was paid and the change is 0, whatever
    // change was passed. With cash, change is printed as given and not worked out from the other
    // two.
    const bool cash = cashGiven && *cashGiven > 0;
    ticket.recevieAmount = NumberUtil::money(cash ? *cashGiven : paid);
    ticket.changeAmount = NumberUtil::money(cash ? change.value_or(0.0) : 0.0);
}

std::optional<QString> OrderPrintCommonHandler::tableText(const std::optional<QString>& area,
                                                          const std::optional<QString>& desk)
{
    // An area without a desk names no table, so it gives none; a desk without an area is printed
    // alone.
    if (!desk || desk->isEmpty())
        return std::nullopt;
    return area && !area->isEmpty() ? Messages::join(*area, *desk) : *desk;
}
