#pragma once
// The take-meal board for guests, opened from the management tiles over the whole home shell
// (navigator 1001): orders in preparation at the left, orders ready to take at the right,
// each by its meal code, under a header with the brand, the shop, a clock and an advert line.
// It asks again at each minute's rebuild, one query at a time. It has no visible exit: a
// double click at the right end of the header leaves; a system back is refused.
#include "models/order/CallNumberOrderInfoBean.h"
#include "routes/callnumber/kds/CallNumberScreenPage.h"
#include "routes/common/RequestOutcome.h"

#include <vector>

class TakeMealGrid;

class TakeMealScreenPage : public CallNumberScreenPage {
    Q_OBJECT
public:
    explicit TakeMealScreenPage(QWidget* parent = nullptr);
    ~TakeMealScreenPage() override;

    void queryOrderList();

protected:
    void onBuildFinish() override;
    QWidget* buildContentWidget() override;
    // The minute's rebuild asks again, so new orders reach the board.
    void onMinuteRebuild() override;

private:
    void onQueryAnswer(const RequestOutcome& outcome);
    void rebuild();
    QWidget* buildHeaderWidget();
    QWidget* buildLeftList();
    QWidget* buildRightList();
    QWidget* buildColumn(const QString& name, const QString& title, QRgb titleColour, QWidget* grid);

    std::vector<CallNumberOrderInfoBean> _inProductionList;
    std::vector<CallNumberOrderInfoBean> _completeList;
    TakeMealGrid* _leftGrid = nullptr;
    TakeMealGrid* _rightGrid = nullptr;
};
