#pragma once
// The stock goods search, pushed on navigator 7003: the shared keyboard search with stock
// tiles. A tap puts the goods into the stock-in cart at once (combined goods too); a long
// press shows the goods' stock.
#include "routes/common/goods/GoodsSearchPageBase.h"

class StockGoodsSearchPage : public GoodsSearchPageBase {
    Q_OBJECT
public:
    explicit StockGoodsSearchPage(QWidget* parent = nullptr);

protected:
    QWidget* createGoodsItem(int index) override;
};
