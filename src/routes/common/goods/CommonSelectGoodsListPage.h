#pragma once
// The goods picker of the member goods storage page (navigator 7007): the goods list with
// its categories, where a tap hands a copy of the goods to the opener's action.
#include "routes/common/goods/GoodsListPageBase.h"

#include <functional>

class CommonSelectGoodsListPage : public GoodsListPageBase {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7007;

    explicit CommonSelectGoodsListPage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId = kNavigatorId,
                                       QWidget* parent = nullptr);

protected:
    void onGoodsTap(const GoodsBean& goods) override;
    void onSearchTapped() override;

private:
    std::function<void(GoodsBean)> _onGoodsSelected;
};
