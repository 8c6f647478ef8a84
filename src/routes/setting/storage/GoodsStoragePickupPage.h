#pragma once
// The member goods pick-up (settings pane 3002, from the pick-up tile): the pick-up lines at
// the left, the member's deposits (navigator 7008) at the right, and the pick-up button. A
// member change empties the lines.
#include "routes/setting/storage/StoragePageFrame.h"

#include <QCoroTask>

class GoodsStoragePickupController;

class GoodsStoragePickupPage : public StoragePageFrame {
    Q_OBJECT
public:
    explicit GoodsStoragePickupPage(QWidget* parent = nullptr);

    GoodsStoragePickupController* storageController() const { return _storageController; }
    QCoro::Task<> submitGoodsStoragePickup();

protected:
    void initState() override;
    QWidget* buildRightPane() override;
    QWidget* buildHead(QWidget* pane) override;
    void refresh() override;
    QCoro::Task<> submitLines() override { return submitGoodsStoragePickup(); }
    StorageLinesController* storageLines() const override;

private:
    GoodsStoragePickupController* _storageController = nullptr;
};
