#pragma once
// The goods picker with which restaurant mode finds tables by goods (navigator
// 7009): a bar of category chips, a row of second-level chips, and a dark grid
// of goods cards; the tapped goods becomes the chosen one (framed) and goes to
// the caller as a copy.
#include "routes/common/goods/GoodsListPageBase.h"

#include <functional>
#include <optional>

class GoodsChoicePage : public GoodsListPageBase {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7009;

    explicit GoodsChoicePage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId = kNavigatorId,
                             QWidget* parent = nullptr);

    const std::optional<GoodsBean>& chosenGoods() const { return _chosenGoods; }

protected:
    GoodsGridSpec gridSpec() const override { return GoodsGridSpec{5, 1.38, 10, 10, 10}; }
    bool choiceStyle() const override { return true; }
    bool listensToRefreshEvent() const override { return false; }
    bool followsImageSwitch() const override { return false; }
    QWidget* createGoodsItem(int index) override;
    void onGoodsTap(const GoodsBean& goods) override;
    void onSearchTapped() override;

private:
    void choose(const GoodsBean& goods);

    std::function<void(GoodsBean)> _onGoodsSelected;
    std::optional<GoodsBean> _chosenGoods;
};
