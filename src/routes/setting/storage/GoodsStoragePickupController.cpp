/*
 * Keeps the lines of a member's goods pick-up in step with the quantities still deposited. A tap
 * on a deposit arrives in choose, which starts a line through add or raises the one there, up to
 * what is left. Changes end in notify, which makes the page redraw. Submit lowers the
 * pickupSubmitted flag before the base class posts the lines, so raising it after the booking is a
 * real change that listeners hear.
 */
#include "routes/setting/storage/GoodsStoragePickupController.h"

#include "models/RecordKit.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>

GoodsStoragePickupController::GoodsStoragePickupController(QObject* parent)
    : PickupLines(GoodsStorageParam::typePickUp, parent)
{
}

void GoodsStoragePickupController::choose(const StorageGoodsInfo& deposited)
{
    if (held())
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
        // add starts the line at 1, so a remainder below 1, say 0.4, is written over it and
        // announced again.
        if (left < 1.0) {
            goodsList.back().number = left;
            notify();
        }
        return;
    }
    const double chosen = line->number.value_or(0.0);
    if (chosen >= left)
        return;
    // With 2.5 left the taps give 1, 2 and then min(2.5, 3) = 2.5; the next tap returns above.
    line->number = std::min(left, ArithmeticComputor::add(chosen, 1.0));
    notify();
}

void GoodsStoragePickupController::add(const StorageGoodsInfo& goods)
{
    if (held())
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
    // The pointer leads into goodsList, so it holds only until the list next changes.
    return it == goodsList.end() ? nullptr : &*it;
}

double GoodsStoragePickupController::getGoodsNumber() const
{
    double total = 0.0;
    for (const StorageGoodsInfo& line : goodsList)
        total = ArithmeticComputor::add(total, line.number.value_or(0.0));
    return total;
}

void GoodsStoragePickupController::foundBooked()
{
    clean();
    // The setter is silent when the value stays the same. Going through false first makes sure
    // that true is emitted, even if the flag was already up.
    setPickupSubmitted(false);
    setPickupSubmitted(true);
}

void GoodsStoragePickupController::setPickupSubmitted(bool submitted)
{
    if (_pickupSubmitted == submitted)
        return;
    _pickupSubmitted = submitted;
    emit pickupSubmittedChanged(submitted);
}

QCoro::Task<RequestOutcome> GoodsStoragePickupController::submit(MemberInfoBean member)
{
    setPickupSubmitted(false);
    return PickupLines::submit(std::move(member));
}

#include "moc_GoodsStoragePickupController.cpp"
