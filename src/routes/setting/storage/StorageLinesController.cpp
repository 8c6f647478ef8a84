#include "routes/setting/storage/StorageLinesController.h"

#include "routes/setting/storage/GoodsStorageRequests.h"

StorageLinesController::StorageLinesController(qint64 recordType, QObject* parent)
    : QObject(parent)
    , _recordType(recordType)
    , _attempt(recordType)
{
}

void StorageLinesController::notify()
{
    emit changed();
}

GoodsStorageParam StorageLinesController::record(qint64 memberId, std::optional<qint64> commodityId,
                                                 std::optional<double> count) const
{
    GoodsStorageParam r;
    r.memberId = memberId;
    r.commodityId = commodityId;
    r.inventoryCount = count;
    r.type = _recordType;
    return r;
}

QCoro::Task<RequestOutcome> StorageLinesController::post(std::vector<GoodsStorageParam> records, QString linesText)
{
    const QString body = _attempt.body(std::move(records), std::move(linesText));
    QPointer<StorageLinesController> self(this);
    RequestOutcome outcome = co_await goodsstorage::save(body);
    if (!self)
        co_return outcome;
    _attempt.answered(outcome);
    if (outcome.ok)
        clean();
    co_return outcome;
}

#include "moc_StorageLinesController.cpp"
