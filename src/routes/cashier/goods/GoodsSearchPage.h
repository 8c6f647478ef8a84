#pragma once
// The cashier's goods search, pushed into the pane's navigator (4001 or 7005):
// a tapped result goes into that mode's cart as a tap on the goods list does; a
// long press shows the goods' stock when the shop's inventory switch (mark 20)
// is on.
#include "routes/common/goods/GoodsSearchPageBase.h"

class GoodsSearchPage : public GoodsSearchPageBase {
    Q_OBJECT
public:
    explicit GoodsSearchPage(int navigatorId, QWidget* parent = nullptr);

protected:
    QWidget* createGoodsItem(int index) override;
};
