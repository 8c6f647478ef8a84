#pragma once
// The read-only goods row of the order details: one main line with its add-on lines, in the
// columns of the page's goods header, the detail block under it and a divider. A sale shows
// list and sold prices and the promotion columns; a return shows the returned quantity,
// prices and amount.
#include "models/order/OrderInfoGoodsBean.h"

#include <QStringList>
#include <QWidget>

class OrderGoodsItemWidget : public QWidget {
    Q_OBJECT
public:
    // Column shares of the name and of every other column.
    static constexpr int kNameShare = 20;
    static constexpr int kColumnShare = 10;

    OrderGoodsItemWidget(OrderInfoGoodsBean goodsBean, bool isRefundOrder, bool isShuifei, QWidget* parent = nullptr);

    // The column texts in order, as shown.
    static QStringList columnTexts(const OrderInfoGoodsBean& line, bool isRefundOrder, bool isShuifei);
    QStringList texts() const { return _texts; }

    // The dashed rule of the detail block.
    static QWidget* buildDashLine(QWidget* parent);

private:
    void build();

    OrderInfoGoodsBean _goodsBean;
    bool _isRefundOrder;
    bool _isShuifei;
    QStringList _texts;
};
