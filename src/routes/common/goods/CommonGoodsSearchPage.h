#pragma once
// The goods picker's search (navigator 7007): a tapped result goes back as a copy through
// the opener's action; nothing goes into a cart and the page stays open.
#include "routes/common/goods/GoodsSearchPageBase.h"

#include <functional>

class CommonGoodsSearchPage : public GoodsSearchPageBase {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7007;

    explicit CommonGoodsSearchPage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId = kNavigatorId,
                                   QWidget* parent = nullptr);

protected:
    QWidget* createGoodsItem(int index) override;

private:
    std::function<void(GoodsBean)> _onGoodsSelected;
};
