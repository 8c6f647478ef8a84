#pragma once
// The goods pane of both cashier modes, the base route of navigator 4001
// (retail page) or 7005 (table cart page): the category bar with the search
// button, the cached paged grid of goods tiles, and under it the recognition
// bar while recognition is on (never in 7005). A tap fills the cart of the
// pane's mode; a long press shows the goods' stock in every shop when the
// shop's inventory switch (mark 20) is on.
#include "routes/common/goods/GoodsListPageBase.h"

#include <functional>

class GoodsListPage : public GoodsListPageBase {
    Q_OBJECT
public:
    explicit GoodsListPage(int navigatorId, QWidget* parent = nullptr);

    // The recognition page belongs to a later screen; it installs how it is made.
    static void setRecognitionPageFactory(std::function<QWidget*()> factory);
    bool recognitionBarShown() const;

protected:
    void onGoodsTap(const GoodsBean& goods) override;
    void onGoodsLongPress(const GoodsBean& goods) override;
    void onSearchTapped() override;
    QWidget* buildBottomWidget() override;

private:
    void updateRecognitionBar();
    void openRecognitionPage();

    QWidget* _recognitionBar = nullptr;
};
