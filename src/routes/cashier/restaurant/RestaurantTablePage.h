#pragma once
// The table map of the restaurant tab: the shop's areas in a bar, a row of status tabs and a
// paged grid of the selected area's tables. A tap opens a free table (state 2) or hands an
// occupied one to the order navigation service; the tile's corner button cancels an opened
// table's order or clears a checked-out table. The page makes and registers the shop's table
// cart and redraws itself every minute while the restaurant tab is shown, so the tiles' time
// texts move on without asking the server.
#include "models/desk/DeskCategoryModel.h"
#include "models/desk/DeskModel.h"
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"
#include "routes/base/RefreshController.h"
#include "routes/common/PushMessageManager.h"

#include <QColor>
#include <QCoroTask>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DeskGetOrderNavigationService;
class DeskShopCartController;
class ListViewBoundCheckService;
class QHBoxLayout;
class QScrollArea;
class QTimer;
class TableGridView;
class TableListSource;

class RestaurantTablePage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7004;
    static constexpr int kPageSize = 20;
    static constexpr int kRedrawMs = 60 * 1000;

    // Opens the table operation page in mode 1 (join), 2 (change) or 3 (merge) on navigator
    // 7004 and resolves with its pop result.
    using TableOperationOpener = std::function<QCoro::Task<int>(QWidget* context, int mode)>;
    static void setTableOperationOpener(TableOperationOpener opener);

    explicit RestaurantTablePage(QWidget* parent = nullptr);
    ~RestaurantTablePage() override;

    // One status tab: a rounded chip with an optional dot before its label.
    static QWidget* buildTableStatusItem(const QString& label, std::function<void()> onTap, bool selected,
                                         std::optional<QColor> dotColor = std::nullopt, QWidget* parent = nullptr);
    // The row of the five status tabs (0 all, 1 free, 2 not ordered, 3 ordered, 4 checked out).
    static QWidget* buildTableStatus(int selectedStatus, std::function<void(int)> onTab, QWidget* parent = nullptr);
    // One area of the area bar: its name, an underline when selected and a divider.
    static QWidget* buildTableCategoryListItem(const DeskCategoryModel& area, std::function<void()> onTap,
                                               QWidget* parent = nullptr);
    // The resource drawn behind a table tile of that status.
    static QString statusBackground(std::optional<qint64> status);
    // The corner button shows for a checked-out table and an opened one outside a joint group.
    static bool hasCornerButton(const DeskModel& desk);

    const std::vector<DeskCategoryModel>& deskCategoryList() const;
    const std::vector<DeskModel>& deskList() const;
    int selectedStatus() const { return _selectedStatus; }
    int currentPage() const;
    DeskShopCartController* shopCartController() const { return _shopCartController; }
    ListViewBoundCheckService* boundCheckService() const { return _boundCheckService; }

    void queryTableCategoryList();
    void onRefreshDeskList(bool showLoading);
    void doQueryTableList(bool showLoading);
    // The grid's end was reached: the next page, or the footer's no-more state.
    void onLoadMore();
    // The grid was pulled down: the tables again from page 1 (the areas, while there are none).
    void onPullToRefresh();
    std::optional<DeskCategoryModel> findSelectedCategory() const;
    void onTableStatusTabChanged(int status);
    void onAreaTapped(qint64 areaId);
    void cancelSelectedCategory();
    // The 60 s tick: a redraw while the restaurant tab is the shown menu page.
    void onTimerTick();

    void tapDesk(const DeskModel& desk);
    void tapCornerButton(const DeskModel& desk);
    void jump2TableOperationPage(int mode);
    void openFindByGoods();

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFFEDEFF2); }
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    void initPageSourceController();
    void redraw();
    void redrawAreas();
    void redrawStatus();
    void redrawGrid();
    QWidget* buildTableAreaList();
    QWidget* buildDeskItem(const DeskModel& desk, QWidget* parent);

    QCoro::Task<> openFreeDesk(DeskModel desk);
    QCoro::Task<bool> updateDeskStatus(DeskModel desk, int status, bool openCart);
    QCoro::Task<> deleteDeskOrder(DeskModel desk);
    // The question of a corner action that ends the table's sale: none (nullopt) when the
    // cashier stops; else the sale of an order saved unpaid, to forget once the table is free
    // (empty when there is none). dishes: those the order holds, named after the table.
    QCoro::Task<std::optional<QString>> askToEndTable(DeskModel desk, const char* titleKey, const char* messageKey,
                                                      QString dishes = {});
    QCoro::Task<> requestCleanDesk(DeskModel desk);
    QCoro::Task<> showOderFood();
    QCoro::Task<> runTableOperation(int mode);
    QCoro::Task<> runFindByGoods();
    // One request at a time per table: a second tap while one runs is ignored.
    bool claim(const DeskModel& desk);
    void release(const DeskModel& desk);

    TableListSource* _source = nullptr;
    int _selectedStatus = 0;
    DeskShopCartController* _shopCartController = nullptr;
    QTimer* _timer = nullptr;
    ListViewBoundCheckService* _boundCheckService = nullptr;
    DeskGetOrderNavigationService* _getOrderNavigationService = nullptr;
    PushMessageManager::ListenerHandle _scanCodeMakeOrderMessageListener;
    QSet<qint64> _busyDesks;

    QScrollArea* _deskCategoryScrollController = nullptr;
    QHBoxLayout* _areaRow = nullptr;
    QHBoxLayout* _arrowSlot = nullptr;
    QHBoxLayout* _statusSlot = nullptr;
    TableGridView* _grid = nullptr;
};
