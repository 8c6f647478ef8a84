#pragma once
// The restaurant tab of the home shell: a nested navigator (7004) whose first page is the
// table map; the table cart page and the other table pages are pushed on it.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

class RestaurantPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kHomeIndex = 0;
    static constexpr int kNavigatorId = 7004;

    explicit RestaurantPage(QWidget* parent = nullptr);

    // Makes the home shell build this page for the restaurant tab.
    static void install();

protected:
    QWidget* buildContentWidget() override;
};
