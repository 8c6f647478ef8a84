/*
 * Turns optional message fields into what the display shows. The pay way's name and picture come
 * from the same table through one lookup, so for a given message either both exist or neither
 * does.
 */
#include "routes/subscreen/service/SettleInfoHandler.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "utils/NumberUtil.h"
#include "utils/StringUtil.h"

namespace {

// The text is stored as a key and looked up in Messages at each call, not kept as a finished
// string.
struct PayWay {
    qint64 payType;
    const char* textKey;
    const char* icon;
};

constexpr PayWay kSettlePayWays[] = {
    {1, "str_xianjinzhifu", "images/icon_xianjin.png"}, {2, "str_shoujizhifu", "images/icon_saoma.png"},
    {3, "str_chuzhizhifu", "images/icon_chuzhi.png"},   {4, "str_qiandanzhifu", "images/icon_qiandan.png"},
    {5, "str_shuakazhifu", "images/icon_shuaka.png"},
};

// The result points into the constant table, so it stays valid and nobody frees it. Null means no
// message, no pay type, or a type outside the table, such as 6.
const PayWay* payWayOf(const std::optional<SettleInfoMessage>& message)
{
    if (!message || !message->payType)
        return nullptr;
    for (const PayWay& way : kSettlePayWays)
        if (way.payType == *message->payType)
            return &way;
    return nullptr;
}

} // namespace

bool SettleInfoHandler::checkShopCartOrderInfoEmpty(const std::optional<ShopCartOrderInfoMessage>& message)
{
    if (!message)
        return true;
    // One filled field is enough to make a cart count: with no goods but table "12" the result is
    // false.
    return (!message->commodities || message->commodities->empty()) && StringUtil::isEmpty(message->memberPhone)
        && StringUtil::isEmpty(message->deskNumber) && StringUtil::isEmpty(message->cardNumber)
        && StringUtil::isEmpty(message->waiterName);
}

std::optional<QString> SettleInfoHandler::getSettlePayWayName(const std::optional<SettleInfoMessage>& message)
{
    const PayWay* way = payWayOf(message);
    if (!way)
        return std::nullopt;
    return Messages::text(QString::fromLatin1(way->textKey));
}

std::optional<QString> SettleInfoHandler::getSettlePayWayIcon(const std::optional<SettleInfoMessage>& message)
{
    const PayWay* way = payWayOf(message);
    if (!way)
        return std::nullopt;
    return QString::fromLatin1(way->icon);
}

QString SettleInfoHandler::amountText(std::optional<double> amount)
{
    return Constant::rmb_sysbol() + NumberUtil::money(amount);
}

QString SettleInfoHandler::countText(std::optional<double> count, std::optional<qint64> type)
{
    if (!count)
        return QStringLiteral("0");
    // An absent type does not equal 2, so it takes two decimals. A count of 1.5 gives "1.500" for
    // type 2 and "1.50" otherwise.
    return NumberUtil::fixed(count, type == 2 ? 3 : 2);
}

QString SettleInfoHandler::pointText(std::optional<double> point)
{
    return NumberUtil::fixed(point.value_or(0.0), 0);
}
