#pragma once
// The running figures of a terminal's shift as the workbench and the hand-over ticket show
// them: the sales, returns and recharges it saved since the shift began, by the way each was
// paid.
#include "utils/Json.h"

#include <QHash>
#include <QString>

namespace demoshift {

// Where a shift begins: the first order and refund ids saved after its sign-in.
struct ShiftStart {
    qint64 firstOrderId = 0;
    qint64 firstRefundId = 0;
};

// savedOrders (by the body sent) and refunds (by "macNo|createTime"); only those of macNo
// from the shift's start count. A mobile or card order not paid yet counts nowhere.
Json figures(const QString& macNo, const ShiftStart& start, const QHash<QString, Json>& savedOrders,
             const QHash<QString, Json>& refunds);

} // namespace demoshift
