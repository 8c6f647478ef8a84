#pragma once
// The logged-in member's deposited goods beside the pick-up list (navigator 7008): three tiles
// a row with the quantity left; a tap chooses one more piece. It follows the member and loads
// again after every booked pick-up.
#include "models/stock/StorageGoodsInfo.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QPointer>

#include <vector>

class GoodsStoragePickupController;
class PagedList;
class QGridLayout;

class StorageGoodsListPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7008;
    static constexpr int kColumns = 3;

    explicit StorageGoodsListPage(GoodsStoragePickupController* pickup, QWidget* parent = nullptr);

    const std::vector<StorageGoodsInfo>& depositGoodsList() const { return _depositGoodsList; }
    void refreshDataSource();
    void onGoodsTapped(int index);

protected:
    void initState() override;
    void onBuildFinish() override;
    QWidget* buildContentWidget() override;

private:
    void doQuery(bool showOverlay);
    void emptyList();
    void redrawTiles();
    QWidget* createGoodsItem(int index);

    QPointer<GoodsStoragePickupController> _pickup;
    PagedList* _pagedList = nullptr;
    std::vector<StorageGoodsInfo> _depositGoodsList;
    QGridLayout* _grid = nullptr;
};
