#pragma once
// What the deposit and pick-up controllers share: their lines, a signal on every change, the
// hold while a save's answer is unknown (the lines stay as they were sent, also on the same
// cashier's next visit of the page in that shop) and the post of the lines as records of the
// member. Each controller names its lines' goods id and the records' type.
#include "models/GoodsModel.h"
#include "models/RecordListText.h"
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
    // Whose goods a held save books; none when nothing is held.
    std::optional<MemberInfoBean> keptMember() const { return _attempt.keptMember(); }
    virtual void clean() = 0;
    // Posts the lines as the member's records; the lines stay unless it was booked. A held save
    // goes out as it was first sent, whoever member is.
    virtual QCoro::Task<RequestOutcome> submit(MemberInfoBean member) = 0;
    // A deposit or pick-up found booked from the list of unknown posts: the page that held it
    // shows it booked (its lines go; a pick-up's deposits are read again).
    static QCoro::Task<QString> finishFound(postattempts::Attempt attempt, postattempts::LookUp found,
                                            QWidget* context);

signals:
    void changed();
    // A look-up from the list found the held save booked: as after its own answer. memberId is
    // whose goods it booked (0 when it names none).
    void foundBookedByLookUp(qint64 memberId);

protected:
    StorageLinesController(qint64 recordType, QObject* parent);

    // True (and says so over heldContext) while a save is held.
    bool held() const { return heldattempt::refuse(_attempt.hasKept(), heldContext()); }
    virtual QWidget* heldContext() const { return nullptr; }
    void notify();
    // The held save was found booked elsewhere; the lines were released already.
    virtual void foundBooked() { clean(); }
    // The record of one line.
    GoodsStorageParam record(qint64 memberId, std::optional<qint64> commodityId, std::optional<double> count) const;
    // linesText: the lines as JSON text, kept with an attempt that gets no answer, as is its member.
    QCoro::Task<RequestOutcome> post(std::vector<GoodsStorageParam> records, QString linesText, MemberInfoBean member);
    QString keptLines() const { return _attempt.keptLines(); }

private:
    qint64 _recordType;
    // Of the cashier and shop of this page; kept in the preferences, so leaving the page (or
    // the program) does not drop a held save.
    StorageSaveAttempt _attempt;
    // The held attempt a look-up from the list settled.
    QString _releasedId;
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

    QCoro::Task<RequestOutcome> submit(MemberInfoBean member) override
    {
        std::vector<GoodsStorageParam> records;
        Json lines = Json::array();
        for (const Line& line : goodsList) {
            records.push_back(record(member.id.value_or(0), line.*Id, line.number));
            lines.push_back(toJson(line));
        }
        return post(std::move(records), QString::fromStdString(lines.dump()), std::move(member));
    }

    std::vector<Line> goodsList;

protected:
    StorageLines(qint64 recordType, QObject* parent) : StorageLinesController(recordType, parent)
    {
        // A save held when the page was left: its lines show again, held as they were.
        if (const QString kept = keptLines(); !kept.isEmpty()) {
            if (std::optional<std::vector<Line>> lines = listFromText<Line>(kept))
                goodsList = std::move(*lines);
        }
    }
};
