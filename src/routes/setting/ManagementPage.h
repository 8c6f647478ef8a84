#pragma once
// The first page of the settings pane: tiles to stock-in, goods storage and pick-up and,
// while the shop uses call numbers, the take-meal screen and (call type 1) the kitchen
// display. The tiles follow the call-number switch while the page is open.
#include "routes/base/BaseNoTitlePage.h"

#include <QPointer>

#include <functional>

class GlobalController;
class QGridLayout;

class ManagementPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    enum class Tile { Stock, Deposit, Pickup, KitchenDisplay, TakeMeal };
    static constexpr int kStockSwitchMs = 2000;
    static constexpr int kStockMenuIndex = 7;
    static constexpr int kHomeNavigatorId = 1001;

    explicit ManagementPage(QWidget* parent = nullptr);

    // Pages of later modules; without one a tile opens a page showing its title.
    using PageFactory = std::function<QWidget*()>;
    static void setTilePageFactory(Tile tile, PageFactory factory);

    bool callNumberOn() const { return _callNumberOn; }
    void onTapTile(Tile tile);

protected:
    QWidget* buildContentWidget() override;
    void onRefreshState() override;

private:
    void redrawTiles();
    void switchToStock();

    QPointer<GlobalController> _globalController;
    bool _callNumberOn = false;
    QGridLayout* _tiles = nullptr;
};
