#include "routes/setting/storage/GoodsStoragePickupController.h"

#include "models/RecordKit.h"
#include "routes/common/HeldAttempt.h"
#include "routes/setting/storage/GoodsStorageRequests.h"
#include "utils/ArithmeticComputor.h"

#include <QPointer>

#include <algorithm>

GoodsStoragePickupController::GoodsStoragePickupController(QObject* parent) : QObject(parent) { }

void GoodsStoragePickupController::choose(const StorageGoodsInfo& deposited)
{
    if (heldattempt::refuse(_attempt.hasKept(), nullptr))
        return;
    const double left = deposited.residueCount.value_or(0.0);
    if (left <= 0.0)
        return;
    StorageGoodsInfo* line = nullptr;
    for (StorageGoodsInfo& l : goodsList)
        if (!line && l.commodityId == deposited.commodityId)
            line = &l;
    if (!line) {
        add(deposited);
        if (left < 1.0) {
            goodsList.back().number = left;
            notify();
        }
        return;
    }
    const double chosen = line->number.value_or(0.0);
    if (chosen >= left)
        return;
    line->number = std::min(left, ArithmeticComputor::add(chosen, 1.0));
    notify();
}

void GoodsStoragePickupController::add(const StorageGoodsInfo& goods)
{
    if (heldattempt::refuse(_attempt.hasKept(), nullptr))
        return;
    for (StorageGoodsInfo& line : goodsList) {
        if (line.commodityId == goods.commodityId) {
            line.number = ArithmeticComputor::add(line.number.value_or(0.0), 1.0);
            notify();
            return;
        }
    }
    StorageGoodsInfo copy = copyOf(goods);
    copy.number = 1.0;
    goodsList.push_back(std::move(copy));
    notify();
}

const StorageGoodsInfo* GoodsStoragePickupController::findById(std::optional<qint64> commodityId) const
{
    if (!commodityId)
        return nullptr;
    const auto it = std::find_if(goodsList.begin(), goodsList.end(),
                                 [&](const StorageGoodsInfo& l) { return l.commodityId == commodityId; });
    return it == goodsList.end() ? nullptr : &*it;
}

void GoodsStoragePickupController::removeOneById(std::optional<qint64> commodityId)
{
    if (!commodityId || heldattempt::refuse(_attempt.hasKept(), nullptr))
        return;
    const auto it = std::find_if(goodsList.begin(), goodsList.end(),
                                 [&](const StorageGoodsInfo& l) { return l.commodityId == commodityId; });
    if (it == goodsList.end())
        return;
    goodsList.erase(it);
    notify();
}

double GoodsStoragePickupController::getGoodsNumber() const
{
    double total = 0.0;
    for (const StorageGoodsInfo& line : goodsList)
        total = ArithmeticComputor::add(total, line.number.value_or(0.0));
    return total;
}

void GoodsStoragePickupController::clean()
{
    if (heldattempt::refuse(_attempt.hasKept(), nullptr))
        return;
    goodsList.clear();
    notify();
}

void GoodsStoragePickupController::notify()
{
    emit changed();
}

void GoodsStoragePickupController::setPickupSubmitted(bool submitted)
{
    if (_pickupSubmitted == submitted)
        return;
    _pickupSubmitted = submitted;
    emit pickupSubmittedChanged(submitted);
}

QCoro::Task<RequestOutcome> GoodsStoragePickupController::submit(qint64 memberId)
{
    setPickupSubmitted(false);
    std::vector<GoodsStorageParam> records;
    for (const StorageGoodsInfo& line : goodsList) {
        GoodsStorageParam record;
        record.memberId = memberId;
        record.commodityId = line.commodityId;
        record.inventoryCount = line.number;
        record.type = GoodsStorageParam::typePickUp;
        records.push_back(record);
    }
    const QString body = _attempt.body(std::move(records));
    QPointer<GoodsStoragePickupController> self(this);
    RequestOutcome outcome = co_await goodsstorage::save(body);
    if (!self)
        co_return outcome;
    _attempt.answered(outcome);
    if (outcome.ok)
        clean();
    co_return outcome;
}

#include "moc_GoodsStoragePickupController.cpp"
