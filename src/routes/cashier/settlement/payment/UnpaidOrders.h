#pragma once
// The card and mobile orders saved unpaid, one per sale (see postattempts' sale keys): the
// sale's next save takes its own order again, whatever other sales wait meanwhile. Kept in
// the preferences, so a restart and a parked cart keep them.
#include "models/order/SettleOrderInfoBean.h"

#include <QString>

#include <optional>
#include <string>

namespace unpaidorders {

struct UnpaidOrder {
    QString saleKey;
    // The body it was saved from, its "createTime" aside (see bodyKeyOf).
    std::string body;
    SettleOrderInfoBean order;
    // The "createTime" it was saved under: another tender of the sale goes as that attempt.
    QString createTime;
};

// The body without its "createTime": every send of one sale's body compares alike.
std::string bodyKeyOf(Json body);
// The unpaid order of a sale; none when it has none.
std::optional<UnpaidOrder> of(const QString& saleKey);
// Keeps order as its sale's, in place of one it had.
void keep(UnpaidOrder order);
// The order with that number is paid (or found paid): no sale waits on it any more.
void forgetOrder(const std::optional<QString>& orderNo);
// Forgets every one (tests start from a clean till).
void forgetAll();

} // namespace unpaidorders
