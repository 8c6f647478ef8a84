#pragma once
// The row of one stock-in cart line: as the retail row, but without swipe, tax or practice
// lines; with showCostPrice the price line shows the cost and cost x quantity instead.
#include "models/GoodsModel.h"

#include <QWidget>

#include <functional>

class StockCartGoodsItemWidget : public QWidget {
    Q_OBJECT
public:
    StockCartGoodsItemWidget(GoodsBean goodsBean, std::function<void()> onTap, bool showCostPrice = true,
                             QWidget* parent = nullptr);

    const GoodsBean& goodsBean() const { return _goodsBean; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    GoodsBean _goodsBean;
    std::function<void()> _onTap;
};
