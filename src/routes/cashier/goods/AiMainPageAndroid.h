#pragma once
// The retail recognition page, pushed on the retail navigator (4001) from the goods list's
// recognition strip: a tapped goods goes into the retail cart. It closes when the stock
// recognition page opens and when the main menu switches to the settings (index 5).
#include "routes/common/goods/RecognitionPageBase.h"

class AiMainPageAndroid : public RecognitionPageBase {
    Q_OBJECT
public:
    explicit AiMainPageAndroid(QWidget* parent = nullptr);

protected:
    bool isStockPage() const override { return false; }
    bool closesOnMenuIndex(int index) const override { return index == 5; }
    void addToCart(GoodsBean goods) override;
    void showInventory(const GoodsBean& goods) override;
};
