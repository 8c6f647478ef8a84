#pragma once
// The member goods deposit: the lines in the order they were added (a counted goods merges
// into its line, each weighed goods is a line of its own) and their post as a deposit of the
// logged-in member. The deposit page makes one and registers it; it lives with the page.
#include "models/GoodsModel.h"
#include "routes/setting/storage/StorageLinesController.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

using DepositLines = StorageLines<GoodsBean, &GoodsBean::id>;

class GoodsStorageController : public DepositLines {
    Q_OBJECT
public:
    explicit GoodsStorageController(QObject* parent = nullptr);

    // The weight or price a scanned code gives goods before they are added.
    static void applyScannedCode(GoodsBean& goods, const QString& code);

    // Adds a copy of goods; weighed goods without a weight ask for it, and a closed question
    // adds nothing.
    QCoro::Task<> add(GoodsBean goods);
    // Removes the line with this local id (one row of several of a weighed goods).
    void removeLine(const QString& lineId);
    // Pieces: 1 per weighed line, the quantity of every other line.
    double getGoodsNumber() const;
    // The lines' totals at their prices, as their rows show them.
    double getGoodsAmount() const;

    // Where the weight question opens.
    QPointer<QWidget> dialogContext;

protected:
    QWidget* heldContext() const override { return dialogContext; }
};
