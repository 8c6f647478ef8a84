#pragma once
// The rules both layouts of the customer display share: when a cart counts as empty, and the
// pay way's name and picture.
#include "models/subscreen/SettleInfoMessage.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"

#include <QString>

#include <optional>

class SettleInfoHandler {
public:
    // True for no message, or one without goods, member phone, table, plate and salesperson.
    static bool checkShopCartOrderInfoEmpty(const std::optional<ShopCartOrderInfoMessage>& message);
    // The pay way's text for "payType" 1 to 5; none otherwise.
    static std::optional<QString> getSettlePayWayName(const std::optional<SettleInfoMessage>& message);
    // The pay-way bar's picture for the same values; none otherwise.
    static std::optional<QString> getSettlePayWayIcon(const std::optional<SettleInfoMessage>& message);
    // "¥12.50"; an absent amount is "0.00".
    static QString amountText(std::optional<double> amount);
    // A line's quantity: 3 decimals for weighed goods (type 2), else 2; "0" when absent.
    static QString countText(std::optional<double> count, std::optional<qint64> type);
    // Points without decimals, "0" when absent.
    static QString pointText(std::optional<double> point);
};
