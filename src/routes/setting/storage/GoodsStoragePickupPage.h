#pragma once
// The member goods pick-up (settings pane 3002, from the pick-up tile): the pick-up lines at
// the left, the member's deposits (navigator 7008) at the right, and the pick-up button. A
// member change empties the lines.
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>

class GoodsStoragePickupController;
class QLabel;
class QVBoxLayout;

class GoodsStoragePickupPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit GoodsStoragePickupPage(QWidget* parent = nullptr);

    GoodsStoragePickupController* storageController() const { return _storageController; }
    QCoro::Task<> submitGoodsStoragePickup();

protected:
    void initState() override;
    QWidget* buildContentWidget() override;

private:
    QWidget* buildLeftWidget();
    void refresh();

    GoodsStoragePickupController* _storageController = nullptr;
    bool _memberLoggedInAtStart = false;
    QVBoxLayout* _rows = nullptr;
    QLabel* _pieces = nullptr;
};
