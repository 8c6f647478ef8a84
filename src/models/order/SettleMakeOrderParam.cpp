/*
 * Turns order type, table relation and local time into the codes and text the save body carries,
 * and copies a table's details into it.
 */
#include "models/order/SettleMakeOrderParam.h"

#include "models/RecordKitCode.h"
#include "models/desk/DeskModel.h"

std::optional<qint64> SettleMakeOrderParam::orderTypeCode(OrderType type)
{
    switch (type) {
    case OrderType::cashier: return 1;
    case OrderType::memberRecharge: return 2;
    case OrderType::purchaseTimesCard: return 9;
    case OrderType::consumeTimesCard: return 10;
    // Sign bill's code 11 is not produced here.
    default: return std::nullopt;
    }
}

std::optional<qint64> SettleMakeOrderParam::deskTypeOf(const std::optional<qint64>& isRelation)
{
    if (!isRelation || *isRelation < 0 || *isRelation > 2)
        return std::nullopt;
    // Shifts by one: 0 gives 1 (single), 2 gives 3 (merged); 3 or -1 was already refused.
    return *isRelation + 1;
}

QString SettleMakeOrderParam::timeText(const QDateTime& localTime)
{
    return localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void SettleMakeOrderParam::setTable(const DeskModel& table)
{
    areaId = table.areaId;
    areaName = table.areaName;
    tableId = table.id;
    deskName = table.deskName;
    // Clears an earlier deskType when isRelation is outside 0 to 2.
    deskType = deskTypeOf(table.isRelation);
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(SettleMakeOrderParam);
