#pragma once
// The kitchen display, opened from the management tiles over the whole home shell (navigator
// 1001): the shop's open orders as cards side by side by kind, each with its goods still to
// prepare and those prepared and the time it has waited. A tap on a dish still to prepare
// marks one portion prepared. Dragging the card row past its start refreshes, past its end
// loads the next page (the wheel at either end does the same). A system back is refused;
// the exit button leaves.
#include "models/order/CallNumberOrderInfoBean.h"
#include "routes/callnumber/kds/CallNumberScreenPage.h"
#include "routes/common/RequestOutcome.h"

#include <memory>
#include <vector>

class KdsTopBarMenusWidget;
class QScrollArea;

class KDSPage : public CallNumberScreenPage {
    Q_OBJECT
public:
    // How far past an end (design pixels) a drag must reach to refresh or load more.
    static constexpr int kRefreshOverscroll = 200;
    static constexpr int kLoadMoreOverscroll = 100;

    using OrderPtr = std::shared_ptr<CallNumberOrderInfoBean>;

    explicit KDSPage(QWidget* parent = nullptr);
    ~KDSPage() override;

    void queryOrderList();
    void _onRefresh();
    void _onLoadMore();
    // The card row's position (past its ends while overscrolled) and its furthest position.
    void _scrollListener(double pixels, double max);
    void doPrepare(CallNumberOrderGoodsInfoBean* goods, const OrderPtr& order);
    void onTabChanged(int index);

protected:
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    void onMinuteRebuild() override { rebuild(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onQueryAnswer(const RequestOutcome& outcome, bool preOrder);
    void endQuery();
    void rebuild();
    void layoutCards();
    QWidget* buildHeaderWidget();
    QWidget* buildLeftMenuWidget();
    QWidget* buildOrdersWidget();
    QWidget* buildCard(int index);
    void wheelAtEnd(int delta);

    std::vector<OrderPtr> _orders;
    int _page = 1;
    int _totalPage = 1;
    int _tabIndex = 0;
    // A tab tapped while a query ran: queried once that one ends.
    bool _refreshPending = false;
    bool _refreshArmed = false;
    bool _loadMoreArmed = false;
    double _refreshMinOffset = 0;
    double _loadMoreMinOffset = 0;

    KdsTopBarMenusWidget* _menus = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _strip = nullptr;
    // Built as they come into view; null until then.
    std::vector<QWidget*> _cards;
};
