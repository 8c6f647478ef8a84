#pragma once
// The orders tab of the home shell (menu index 2): the shop's order list at the left and,
// in pane 6001 at the right, the details of the order tapped, or a "no order" view.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

class OrderPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kHomeIndex = 2;

    explicit OrderPage(QWidget* parent = nullptr);

    // Puts this page into the home shell in place of its placeholder.
    static void install();
    // The right pane's first page.
    static QWidget* buildEmptyView();

protected:
    QWidget* buildContentWidget() override;
};
