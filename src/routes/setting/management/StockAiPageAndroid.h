#pragma once
// The stock recognition page, pushed on the stock goods navigator (7003) from the stock goods
// list's recognition strip or the stock-in page's switch: a tapped goods goes into the
// stock-in cart. It closes when the retail recognition page opens and when the main menu
// leaves the stock-in page (index 7).
#include "routes/common/goods/RecognitionPageBase.h"

class StockAiPageAndroid : public RecognitionPageBase {
    Q_OBJECT
public:
    explicit StockAiPageAndroid(QWidget* parent = nullptr);

    // Typing asks for goods on sale or sold out.
    Json buildSearchParams(const QString& text) const override;

protected:
    bool isStockPage() const override { return true; }
    bool closesOnMenuIndex(int index) const override { return index != 7; }
    void addToCart(GoodsBean goods) override;
    void showInventory(const GoodsBean& goods) override;
};
