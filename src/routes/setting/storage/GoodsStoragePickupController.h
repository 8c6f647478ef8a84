#pragma once
// The member goods pick-up: one line per deposited goods with the quantity to collect, and
// their post as a pick-up of the logged-in member. pickupSubmitted turns true after a booked
// pick-up, so the deposit list fetches what is left.
#include "models/stock/StorageGoodsInfo.h"
#include "routes/setting/storage/StorageLinesController.h"

using PickupLines = StorageLines<StorageGoodsInfo, &StorageGoodsInfo::commodityId>;

class GoodsStoragePickupController : public PickupLines {
    Q_OBJECT
public:
    explicit GoodsStoragePickupController(QObject* parent = nullptr);

    // One more piece of a deposited goods, never beyond what is left of it ("residueCount"):
    // a remaining 1.5 gives 1, then 1.5. Nothing for goods with nothing left.
    void choose(const StorageGoodsInfo& deposited);
    // A copy of the goods as a new line of 1, or 1 more on its line.
    void add(const StorageGoodsInfo& goods);
    const StorageGoodsInfo* findById(std::optional<qint64> commodityId) const;
    double getGoodsNumber() const;
    QCoro::Task<RequestOutcome> submit(MemberInfoBean member) override;

    bool pickupSubmitted() const { return _pickupSubmitted; }
    // Set false when a pick-up is sent; the page sets it true once a booked pick-up is done with.
    void setPickupSubmitted(bool submitted);

signals:
    void pickupSubmittedChanged(bool submitted);

protected:
    // Booked: the lines go and the deposits left are read again.
    void foundBooked() override;

private:
    bool _pickupSubmitted = false;
};
