#include "routes/common/goods/OrderPrintCommonHandler.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <QStringList>

namespace {

std::optional<QString> nonEmptyTicketText(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// "Pearlsx1，Cheese foamx2"
QString itemsText(const std::vector<ChargingRelationItem>& items)
{
    QStringList parts;
    for (const ChargingRelationItem& item : items)
        parts << item.name.value_or(QString()) + QLatin1Char('x')
                + NumberUtil::formatDoubleNumber(item.commodityNum.value_or(0.0), 0, false).value_or(QString());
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

TicketPrintGoodsInfoBean OrderPrintCommonHandler::receiptGoodsLine(const CommodityDetail& line, double count,
                                                                   double price)
{
    TicketPrintGoodsInfoBean g;
    g.goodsName = line.name;
    g.number = NumberUtil::fixed(count, line.type == 2 ? 3 : 2);
    g.price = NumberUtil::money(price);
    g.totalAmount = NumberUtil::money(ArithmeticComputor::multiply(price, count));
    g.taste = nonEmptyTicketText(GoodsCommonHandler::getMutilRemark(line.note, line.tastes));
    g.practice = nonEmptyTicketText(OrderCommonHandler::formatPracticeStringFromJson(line.wayValue));
    const auto links = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
    if (links && !links->empty())
        if (auto addOns = getRelationInfo(links))
            g.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(std::move(*addOns));
    return g;
}

void OrderPrintCommonHandler::balanceSaleTicket(TicketPrintParam& ticket, double paid, bool signBill)
{
    double receivable = ArithmeticComputor::addWithThreeParams(
        printedAmount(ticket.taxAmount), printedAmount(ticket.commission), printedAmount(ticket.packAmount));
    if (ticket.goodsBeans)
        for (const TicketPrintGoodsInfoBean& line : *ticket.goodsBeans)
            receivable = ArithmeticComputor::add(receivable, printedAmount(line.totalAmount));
    ticket.shouldReceiveAmount = NumberUtil::money(receivable);
    ticket.preferentialAmount
        = NumberUtil::money(signBill ? receivable : ArithmeticComputor::subtract(receivable, paid));
    ticket.actualReceiveAmount = signBill ? QStringLiteral("0.00") : NumberUtil::money(paid);
}

std::optional<QString> OrderPrintCommonHandler::tableText(const std::optional<QString>& area,
                                                          const std::optional<QString>& desk)
{
    if (!desk || desk->isEmpty())
        return std::nullopt;
    return area && !area->isEmpty() ? Messages::join(*area, *desk) : *desk;
}
