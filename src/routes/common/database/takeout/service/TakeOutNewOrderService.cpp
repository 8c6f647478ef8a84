/*
 * Records newly announced orders in one box and tracks whether each was opened. Saving appends
 * without looking for an earlier record, so the same shop and order number can occur twice;
 * reading and setting the mark share one scan that settles on the first match. Both purges collect
 * keys first and then delete them in one call.
 */
#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"

#include "routes/common/database/DataBaseManager.h"

// An empty clock is replaced here, because calling an empty std::function throws.
TakeOutNewOrderService::TakeOutNewOrderService(takeoutstore::Clock now)
    : _box(DataBaseManager::getInstance().typedBox<TakeOutNewOrderEntity>(DataBaseManager::kTakeOutNewOrderBox))
    , _now(takeoutstore::orSystemClock(std::move(now)))
{
}

bool TakeOutNewOrderService::saveOrder(const QString& orderNo)
{
    TakeOutNewOrderEntity e;
    e.orderNo = orderNo.toStdString();
    e.shopId = takeoutstore::currentShopId();
    e.saveTime = takeoutstore::saveTimeText(_now());
    e.readStatus = 0;
    return _box.add(e).has_value();
}

std::optional<TakeOutNewOrderEntity> TakeOutNewOrderService::findFirst(std::optional<qint64> shopId,
                                                                       const QString& orderNo) const
{
    const std::string no = orderNo.toStdString();
    for (auto& e : _box.values()) {
        // Both fields are optionals: a shopId of none matches records saved without a shop, while
        // a record lacking an order number matches nothing.
        if (e.orderNo == no && e.shopId == shopId)
            return e;
    }
    return std::nullopt;
}

std::optional<qint64> TakeOutNewOrderService::queryOrderReadStatus(std::optional<qint64> shopId,
                                                                   const QString& orderNo) const
{
    const auto found = findFirst(shopId, orderNo);
    if (!found)
        return std::nullopt;
    return found->readStatus;
}

bool TakeOutNewOrderService::modifyReadStatus(std::optional<qint64> shopId, const QString& orderNo)
{
    auto found = findFirst(shopId, orderNo);
    // With no record to mark, the result only tells whether the box is open.
    if (!found)
        return _box.isOpen();
    RecordStore* store = _box.raw() ? _box.raw()->store() : nullptr;
    if (!store)
        return false;
    // A failed remove skips the add and hands false to the transaction.
    return store->transaction([&] {
        const qint64 oldKey = *found->key;
        found->readStatus = 1;
        return _box.remove(oldKey) && _box.add(*found).has_value();
    });
}

bool TakeOutNewOrderService::deleteHasReadOrder(std::optional<qint64> shopId)
{
    if (!_box.isOpen())
        return false;
    QList<qint64> keys;
    for (const auto& e : _box.values()) {
        // Age plays no part here, and a record without a mark stays, since an empty optional does
        // not equal 1.
        if (e.shopId == shopId && e.readStatus == 1)
            keys.push_back(*e.key);
    }
    return _box.removeAll(keys);
}

bool TakeOutNewOrderService::deleteExpiredOrder(std::optional<qint64> shopId)
{
    if (!_box.isOpen())
        return false;
    return _box.removeAll(takeoutstore::expiredKeys(_box.values(), shopId, _now));
}
