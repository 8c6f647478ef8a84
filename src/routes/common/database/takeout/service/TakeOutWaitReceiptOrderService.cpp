/*
 * Remembers handled online orders and answers whether an order was seen. The lookups read the shop
 * at the moment of the call, so their answers change with it. One asks for a single number by
 * scanning the box; the other builds a set in one scan, cheaper for testing many orders.
 */
#include "routes/common/database/takeout/service/TakeOutWaitReceiptOrderService.h"

#include "routes/common/database/DataBaseManager.h"

TakeOutWaitReceiptOrderService::TakeOutWaitReceiptOrderService(takeoutstore::Clock now)
    : _box(DataBaseManager::getInstance().typedBox<TakeOutWaitReceiptOrderEntity>(
        DataBaseManager::kTakeOutWaitReceiptOrderBox))
    , _now(takeoutstore::orSystemClock(std::move(now)))
{
}

// No check for an earlier record is made: saving an order twice leaves two records, which the
// lookups treat as one.
bool TakeOutWaitReceiptOrderService::saveOrder(const QString& orderNo)
{
    TakeOutWaitReceiptOrderEntity e;
    e.orderNo = orderNo.toStdString();
    e.shopId = takeoutstore::currentShopId();
    e.saveTime = takeoutstore::saveTimeText(_now());
    return _box.add(e).has_value();
}

bool TakeOutWaitReceiptOrderService::contain(const QString& orderNo) const
{
    const auto shopId = takeoutstore::currentShopId();
    // Without this check an empty shopId would match records saved without a shop, as two empty
    // optionals compare equal.
    if (!shopId)
        return false;
    const std::string no = orderNo.toStdString();
    for (const auto& e : _box.values()) {
        if (e.orderNo == no && e.shopId == shopId)
            return true;
    }
    return false;
}

QSet<QString> TakeOutWaitReceiptOrderService::seenOrderNos() const
{
    QSet<QString> seen;
    const auto shopId = takeoutstore::currentShopId();
    if (!shopId)
        return seen;
    for (const auto& e : _box.values())
        if (e.shopId == shopId && e.orderNo)
            seen.insert(QString::fromStdString(*e.orderNo));
    return seen;
}

bool TakeOutWaitReceiptOrderService::deleteExpiredOrder(std::optional<qint64> shopId)
{
    if (!_box.isOpen())
        return false;
    // An age of exactly 86,400,000 ms is still kept; one millisecond more and the record goes.
    return _box.removeAll(takeoutstore::expiredKeys(_box.values(), shopId, _now));
}
