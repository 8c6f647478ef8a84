#pragma once
// Online orders announced as new, with whether the user has opened each one.
#include "routes/common/database/TypedBox.h"
#include "routes/common/database/takeout/entity/TakeOutNewOrderEntity.h"
#include "routes/common/database/takeout/service/TakeOutStoreSupport.h"

#include <QString>

#include <optional>

class TakeOutNewOrderService {
public:
    explicit TakeOutNewOrderService(takeoutstore::Clock now = {});

    // Stores the order, unread, under the current shop.
    bool saveOrder(const QString& orderNo);
    // The read mark of the first (oldest) record of the pair; none without a record.
    std::optional<qint64> queryOrderReadStatus(std::optional<qint64> shopId, const QString& orderNo) const;
    // Marks the first record of the pair as opened. The record is written anew, so it
    // takes a new key and moves to the end; both steps land together or not at all.
    bool modifyReadStatus(std::optional<qint64> shopId, const QString& orderNo);
    // Deletes the shop's opened records.
    bool deleteHasReadOrder(std::optional<qint64> shopId);
    // Deletes the shop's records older than 24 hours and every record without a readable time.
    bool deleteExpiredOrder(std::optional<qint64> shopId);

private:
    std::optional<TakeOutNewOrderEntity> findFirst(std::optional<qint64> shopId, const QString& orderNo) const;

    TypedBox<TakeOutNewOrderEntity> _box;
    takeoutstore::Clock _now;
};
