#pragma once
// The member goods deposit: the lines in the order they were added (a counted goods merges
// into its line, each weighed goods is a line of its own) and their post as a deposit of the
// logged-in member. The deposit page makes one and registers it; it lives with the page.
#include "models/GoodsModel.h"
#include "routes/common/RequestOutcome.h"
#include "routes/setting/storage/StorageSaveAttempt.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class GoodsStorageController : public QObject {
    Q_OBJECT
public:
    explicit GoodsStorageController(QObject* parent = nullptr);

    // The weight or price a scanned code gives goods before they are added.
    static void applyScannedCode(GoodsBean& goods, const QString& code);

    // Adds a copy of goods; weighed goods without a weight ask for it, and a closed question
    // adds nothing.
    QCoro::Task<> add(GoodsBean goods);
    // Removes the first line of goods id.
    void removeOneById(std::optional<qint64> id);
    // Removes the line with this local id (one row of several of a weighed goods).
    void removeLine(const QString& lineId);
    // Pieces: 1 per weighed line, the quantity of every other line.
    double getGoodsNumber() const;
    void clean();
    // Posts the lines as a deposit of member; the lines stay unless it was booked.
    QCoro::Task<RequestOutcome> submit(qint64 memberId);
    bool hasKeptSave() const { return _attempt.hasKept(); }

    std::vector<GoodsBean> goodsList;
    // Where the weight question opens.
    QPointer<QWidget> dialogContext;

signals:
    void changed();

private:
    void notify();

    StorageSaveAttempt _attempt;
};
