#pragma once
// The takeout tab of the home shell (menu index 3): the shop's online orders at the left and,
// in pane 7001 at the right, the order tapped or a "no order" view. The page owns the
// new-order worker, which runs from the start of the main page to its end whether or not the
// tab is shown.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

class TakeOutNewOrderPullWorker;

class TakeOutOrderPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kHomeIndex = 3;

    explicit TakeOutOrderPage(QWidget* parent = nullptr);
    ~TakeOutOrderPage() override;

    // Puts this page into the home shell in place of its placeholder.
    static void install();

protected:
    void initState() override;
    void dispose() override;
    QWidget* buildContentWidget() override;

private:
    TakeOutNewOrderPullWorker* _worker = nullptr;
};
