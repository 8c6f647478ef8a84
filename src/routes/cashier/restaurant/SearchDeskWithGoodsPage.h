#pragma once
// Which tables ordered a dish: the cashier picks a goods item in the right card (navigator
// 7009) and the left card lists every table whose open orders hold it, with the ordered and
// served quantities and the time since the table was opened. A tapped occupied table opens
// in the table cart; when that cart closes with 1 the same goods query runs again.
// Pushed on navigator 7004; its back button pops it with 0.
#include "models/GoodsModel.h"
#include "models/desk/DeskModel.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/cashier/restaurant/DeskGetOrderNavigationService.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QVBoxLayout;

class SearchDeskWithGoodsPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kRestaurantNavigatorId = 7004;
    static constexpr int kGoodsNavigatorId = 7009;

    explicit SearchDeskWithGoodsPage(QWidget* parent = nullptr);

    const std::vector<DeskModel>& deskList() const { return _deskList; }
    const std::optional<GoodsBean>& selectedGoods() const { return _selectedGoods; }
    DeskGetOrderNavigationService* getOrderNavigationService() const { return _getOrderNavigationService; }

    // The goods pane's choice: the list restarts for these goods.
    void onGoodsSelected(const GoodsBean& goods);
    // A found table: free ones do nothing, others open in the table cart.
    void onDeskClickEvent(const DeskModel& desk);
    // Asks the server for the tables holding the chosen goods; nothing while none is chosen.
    QCoro::Task<> doQueryTableList();

protected:
    void initState() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override;

private:
    QWidget* buildLeftWidget();
    QWidget* buildLeftTitleWidget();
    QWidget* buildLeftListHeaderWidget();
    QWidget* buildShopCartGoodsList();
    QWidget* buildDeskItemWidget(const DeskModel& desk);
    QWidget* buildEmptyView();
    // Redraws the header sentence and the rows from the state.
    void redraw();

    std::vector<DeskModel> _deskList;
    std::optional<GoodsBean> _selectedGoods;
    QPointer<DeskGetOrderNavigationService> _getOrderNavigationService;
    QVBoxLayout* _header = nullptr;
    QVBoxLayout* _rows = nullptr;
};
