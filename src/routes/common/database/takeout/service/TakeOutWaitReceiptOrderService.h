#pragma once
// Online orders the takeout poll has already handled, per shop, kept for 24 hours so
// that each order is announced once.
#include "routes/common/database/TypedBox.h"
#include "routes/common/database/takeout/entity/TakeOutWaitReceiptOrderEntity.h"
#include "routes/common/database/takeout/service/TakeOutStoreSupport.h"

#include <QSet>
#include <QString>

#include <optional>

class TakeOutWaitReceiptOrderService {
public:
    // `now` gives the epoch milliseconds used for saving and purging (the system clock
    // when empty).
    explicit TakeOutWaitReceiptOrderService(takeoutstore::Clock now = {});

    // Stores the order under the current shop; false when the store refused it.
    bool saveOrder(const QString& orderNo);
    // True when the current shop already has a record of the order.
    bool contain(const QString& orderNo) const;
    // Every order number the current shop has a record of, read in one pass.
    QSet<QString> seenOrderNos() const;
    // Deletes the shop's records older than 24 hours and every record without a readable time.
    bool deleteExpiredOrder(std::optional<qint64> shopId);

private:
    TypedBox<TakeOutWaitReceiptOrderEntity> _box;
    takeoutstore::Clock _now;
};
