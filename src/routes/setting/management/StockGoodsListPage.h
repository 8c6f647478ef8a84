#pragma once
// The goods pane of the stock-in page, the root of navigator 7003: the shop's categories
// (one flat list), the goods of the current category in stock tiles that show their cost,
// a search icon to the stock search. A tap puts the goods into the stock-in cart (combined
// goods after their confirmation); a long press shows the goods' stock and adds nothing.
#include "routes/common/goods/GoodsListPageBase.h"

class StockGoodsListPage : public GoodsListPageBase {
    Q_OBJECT
public:
    explicit StockGoodsListPage(QWidget* parent = nullptr);

    Json buildQueryParams() const override;

protected:
    void onGoodsTap(const GoodsBean& goods) override;
    void onGoodsLongPress(const GoodsBean& goods) override;
    void onSearchTapped() override;
    QCoro::Task<std::vector<GoodsCategoryBean>> queryCategoryList() override;
    bool followsImageSwitch() const override { return false; }
    std::optional<bool> stockTiles() const override { return true; }
    // The recognition strip, shown while recognition is on and allowed.
    QWidget* buildBottomWidget() override;

private:
    QCoro::Task<> addTapped(GoodsBean goods);
    void updateRecognitionBar();
    void openRecognitionPage();

    QWidget* _recognitionBar = nullptr;
};
