/*
 * Reads the server's saved order leniently and reports which keys could not be used, to the log
 * and, if asked, to the caller.
 */
#include "models/order/SettleOrderInfoBean.h"

#include "models/RecordKitCode.h"
#include "models/order/LenientRecordReader.h"
#include "utils/MLog.h"

SettleOrderInfoBean SettleOrderInfoBean::fromSavedAnswer(const Json& data, QStringList* unreadKeys)
{
    QStringList unread;
    SettleOrderInfoBean order = lenient::read<SettleOrderInfoBean>(data, &unread);
    if (!unread.isEmpty()) {
        MLog::d(QStringLiteral("SettleOrderInfoBean"), QStringLiteral("saved order read with unexpected values"),
                unread.join(QLatin1Char(',')));
    }
    // Replaces the caller's list, so a read without surprises leaves it empty.
    if (unreadKeys)
        *unreadKeys = unread;
    return order;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(SettleOrderInfoBean);
