#pragma once
// The search beside the goods choice page (navigator 7009): a tapped card is
// framed as the chosen goods and handed back as a copy on every tap; the page
// stays open.
#include "routes/common/goods/GoodsSearchPageBase.h"

#include <functional>
#include <optional>

class GoodsChoiceSearchPage : public GoodsSearchPageBase {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7009;

    explicit GoodsChoiceSearchPage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId = kNavigatorId,
                                   QWidget* parent = nullptr);

    const std::optional<GoodsBean>& chosenGoods() const { return _chosenGoods; }

protected:
    GoodsGridSpec gridSpec() const override { return GoodsGridSpec{5, 1.38, 10, 10, 10}; }
    bool darkGrid() const override { return true; }
    int keyboardShare() const override { return 40; }
    QWidget* createGoodsItem(int index) override;

private:
    std::function<void(GoodsBean)> _onGoodsSelected;
    std::optional<GoodsBean> _chosenGoods;
};
