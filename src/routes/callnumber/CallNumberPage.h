#pragma once
// The call-number module page of the home shell (menu index 8): orders waiting to be handed
// over (or handed over) by kind, with the selected order's goods at the left and a keypad
// for a pick-up or table number at the right. Staff call an order's code out loud and hand
// over goods one unit at a time or the whole order. The page reloads from page 1 every time
// the menu turns to it; tabs, keyword, selection and list survive while other pages show.
#include "models/order/CallNumberOrderInfoBean.h"
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"
#include "routes/base/RefreshController.h"
#include "routes/common/RequestOutcome.h"

#include <memory>
#include <optional>
#include <vector>

class CallNumberOrderCard;
class CallNumberPushService;
class CallNumberTopBarWidget;
class PageSourceController;
class QLabel;
class QVBoxLayout;

class CallNumberPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kHomeIndex = 8;
    using OrderPtr = std::shared_ptr<CallNumberOrderInfoBean>;

    explicit CallNumberPage(QWidget* parent = nullptr);
    ~CallNumberPage() override;

    // Hands the page to the home shell.
    static void install();

    void onRefresh(bool showOverlay);
    void queryOrderList(bool showOverlay);
    void queryOrderInfo(qint64 id);
    void submitCallNumber(const OrderPtr& order);
    void submitWholeOrderTakeMeal(const OrderPtr& order);
    void submitTakeMeal(const OrderPtr& order, CallNumberOrderGoodsInfoBean* line);
    void selectOrder(int index);
    void onOrderTabChanged(int index);
    void onStatusTabChanged(int status);
    void onSearch(const std::optional<QString>& keyword);

protected:
    void initState() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF1F2229); }

private:
    void initPageSourceController();
    void onOrderListAnswer(const RequestOutcome& outcome, bool preOrder, bool showOverlay, quint64 generation);
    void onOrderInfoAnswer(const RequestOutcome& outcome);
    void showFailure(const RequestOutcome& outcome);
    // The end of a call or take under the overlay: hidden, and a failure toasted.
    bool actionSucceeded(const RequestOutcome& outcome);
    void rebuild();
    void redrawOrderCards();
    void redrawGoodsPane();
    QWidget* buildHeaderWidget();
    QWidget* buildLeftWidget();
    QWidget* buildCenterWidget();
    QWidget* buildRightWidget();
    CallNumberOrderCard* buildOrderItemWidget();
    QWidget* buildCallOrderGoodsItemWidget();

    int _orderTab = 0;
    int _statusTab = 1;
    std::optional<QString> _keyword;
    std::vector<OrderPtr> _orders;
    OrderPtr _selected;
    bool _allPagesLoaded = true;
    RefreshControllerPtr _refreshController;
    std::unique_ptr<PageSourceController> mPageSourceController;
    CallNumberPushService* _pushService = nullptr;

    CallNumberTopBarWidget* _topBar = nullptr;
    QVBoxLayout* _cardList = nullptr;
    std::vector<CallNumberOrderCard*> _cards;
    QVBoxLayout* _goodsList = nullptr;
    QWidget* _goodsGroups = nullptr;
    QLabel* _orderNo = nullptr;
    QLabel* _orderTime = nullptr;
};
