#pragma once
// The take-meal board for guests, opened from the management tiles over the whole home shell
// (navigator 1001): orders in preparation at the left, orders ready to take at the right,
// each by its meal code, under a header with the brand, the shop, a clock and an advert line.
// It asks again at each minute's rebuild, one query at a time. It has no visible exit: a
// double click at the right end of the header leaves; a system back is refused.
#include "models/order/CallNumberOrderInfoBean.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/common/RequestOutcome.h"

#include <vector>

class CallNumberPushService;
class ClockTicker;
class QLabel;
class TakeMealGrid;

class TakeMealScreenPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 1001;

    explicit TakeMealScreenPage(QWidget* parent = nullptr);
    ~TakeMealScreenPage() override;

    bool onWillPop() override { return false; }
    void queryOrderList();

protected:
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF1E212A); }

private:
    void onQueryAnswer(const RequestOutcome& outcome);
    void rebuild();
    QWidget* buildHeaderWidget();
    QWidget* buildLeftList();
    QWidget* buildRightList();
    QWidget* buildColumn(const QString& name, const QString& title, QRgb titleColour, QWidget* grid);

    std::vector<CallNumberOrderInfoBean> _inProductionList;
    std::vector<CallNumberOrderInfoBean> _completeList;
    bool _isLoading = false;
    ClockTicker* _ticker = nullptr;
    CallNumberPushService* _pushService = nullptr;
    QLabel* _clock = nullptr;
    TakeMealGrid* _leftGrid = nullptr;
    TakeMealGrid* _rightGrid = nullptr;
};
