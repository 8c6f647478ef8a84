#pragma once
// What the deposit and pick-up controllers share: their lines, a signal on every change, the
// hold while a save's answer is unknown (the lines stay as they were sent) and the post of the
// lines as records of the member. Each controller names its lines' goods id and the records' type.
#include "models/GoodsModel.h"
#include "routes/common/HeldAttempt.h"
#include "routes/common/RequestOutcome.h"
#include "routes/setting/storage/StorageSaveAttempt.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

class StorageLinesController : public QObject {
    Q_OBJECT
public:
    bool hasKeptSave() const { return _attempt.hasKept(); }
    virtual void clean() = 0;
    // Posts the lines as the member's records; the lines stay unless it was booked.
    virtual QCoro::Task<RequestOutcome> submit(qint64 memberId) = 0;

signals:
    void changed();

protected:
    StorageLinesController(qint64 recordType, QObject* parent);

    // True (and says so over heldContext) while a save is held.
    bool held() const { return heldattempt::refuse(_attempt.hasKept(), heldContext()); }
    virtual QWidget* heldContext() const { return nullptr; }
    void notify();
    // The record of one line.
    GoodsStorageParam record(qint64 memberId, std::optional<qint64> commodityId, std::optional<double> count) const;
    QCoro::Task<RequestOutcome> post(std::vector<GoodsStorageParam> records);

private:
    qint64 _recordType;
    StorageSaveAttempt _attempt;
};

// The lines of Line, found by the goods id in the member Id (a field of Line or of its base).
template <class Line, auto Id>
class StorageLines : public StorageLinesController {
public:
    // Removes the first line of goods id.
    void removeOneById(std::optional<qint64> id)
    {
        if (!id || held())
            return;
        const auto it = std::find_if(goodsList.begin(), goodsList.end(), [&](const Line& l) { return l.*Id == id; });
        if (it == goodsList.end())
            return;
        goodsList.erase(it);
        notify();
    }

    void clean() override
    {
        if (held())
            return;
        goodsList.clear();
        notify();
    }

    QCoro::Task<RequestOutcome> submit(qint64 memberId) override
    {
        std::vector<GoodsStorageParam> records;
        for (const Line& line : goodsList)
            records.push_back(record(memberId, line.*Id, line.number));
        return post(std::move(records));
    }

    std::vector<Line> goodsList;

protected:
    using StorageLinesController::StorageLinesController;
};
