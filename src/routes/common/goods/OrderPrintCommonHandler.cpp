#include "routes/common/goods/OrderPrintCommonHandler.h"

#include "languagepack/Messages.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <QStringList>

namespace {

const QString kPrintFullComma = QStringLiteral("\uFF0C");

// "Pearlsx1，Cheese foamx2"
QString itemsText(const std::vector<ChargingRelationItem>& items)
{
    QStringList parts;
    for (const ChargingRelationItem& item : items)
        parts << item.name.value_or(QString()) + QLatin1Char('x')
                + NumberUtil::formatDoubleNumber(item.commodityNum.value_or(0.0), 0, false).value_or(QString());
    return parts.join(kPrintFullComma);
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
    line.goodsName = Messages::text(QStringLiteral("str_jialiao")) + itemsText(*items);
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
