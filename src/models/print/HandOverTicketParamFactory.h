#pragma once
// Fills a hand-over ticket from the shift's hand-over record. The shop and cashier names
// and the hand-over time are given by the caller, read before the login is wiped.
#include "models/ShopModel.h"
#include "models/print/HandOverTicketPrintParam.h"

#include <QDateTime>

class HandOverTicketParamFactory {
public:
    static HandOverTicketPrintParam fromHandOverInfo(const HandOverInfoModel& info,
                                                     const std::optional<QString>& shopName,
                                                     const std::optional<QString>& cashierName,
                                                     const QDateTime& handOverTime);

    // a - b with absent operands as 0, in two decimals.
    static QString difference(std::optional<double> a, std::optional<double> b);
    // Decimal digits, "0" when absent.
    static QString count(std::optional<qint64> value);
};
