/*
 * Carries the post of storage lines and what follows when its answer is unknown. post sends the
 * body that the attempt gives it, hands the answer back to the attempt, and then clears the lines
 * or signals a change. If a look-up elsewhere settles a held save, the constructor's handler
 * releases it and notes its id, and finishFound uses that id to reach the controller that held it.
 */
#include "routes/setting/storage/StorageLinesController.h"

#include "routes/setting/storage/GoodsStorageRequests.h"

#include <nlohmann/json.hpp>

namespace {

// finishFound is static and has no controller of its own, so the live ones are listed here. The
// entries turn null when a controller is destroyed.
QList<QPointer<StorageLinesController>>& liveStorageLines()
{
    static QList<QPointer<StorageLinesController>> lines;
    return lines;
}

} // namespace

StorageLinesController::StorageLinesController(qint64 recordType, QObject* parent)
    : QObject(parent)
    , _recordType(recordType)
    , _attempt(recordType)
{
    // Entries of destroyed controllers are dropped first, so the list does not grow with every
    // visit to a page.
    liveStorageLines().removeAll(QPointer<StorageLinesController>());
    liveStorageLines().append(this);
    // A look-up from the list of unknown posts ended the held save: its lines are free again.
    connect(postattempts::Notifier::instance(), &postattempts::Notifier::changed, this, [this] {
        const QString id = _attempt.id();
        // The notifier speaks for every attempt; while this one can still be found it is not
        // settled and stays held.
        if (id.isEmpty() || postattempts::find(id))
            return;
        // finishFound matches on this id after the release, so it is noted first.
        _releasedId = id;
        _attempt.release();
        notify();
    });
}

QCoro::Task<QString> StorageLinesController::finishFound(postattempts::Attempt attempt, postattempts::LookUp, QWidget*)
{
    // Every record of one save is of the same member.
    const Json& first = attempt.body.is_array() && !attempt.body.empty() ? attempt.body.front() : attempt.body;
    const qint64 memberId = postattempts::intIn(first, "memberId").value_or(0);
    for (const QPointer<StorageLinesController>& lines : liveStorageLines())
        if (lines && lines->_releasedId == attempt.id) {
            // Cleared before the callbacks, so the same find is not handled twice.
            lines->_releasedId.clear();
            lines->foundBooked();
            emit lines->foundBookedByLookUp(memberId);
        }
    co_return QString();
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

QCoro::Task<RequestOutcome> StorageLinesController::post(std::vector<GoodsStorageParam> records, QString linesText,
                                                         MemberInfoBean member)
{
    const QString body = _attempt.body(std::move(records), std::move(linesText), member);
    QPointer<StorageLinesController> self(this);
    RequestOutcome outcome = co_await goodsstorage::save(body);
    if (!self)
        co_return outcome;
    // clean refuses while a save is held, so the attempt has to take the answer before the lines
    // can go.
    _attempt.answered(outcome);
    // Booked: the lines go. Held or let go: the page shows whose lines they are now.
    if (outcome.ok)
        clean();
    else
        notify();
    co_return outcome;
}

#include "moc_StorageLinesController.cpp"
