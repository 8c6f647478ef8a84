#pragma once
// Refund by goods: the lines of a sale with a mark and a quantity each, the amount to refund
// with the card commission's share, and "Confirm return", which hands the refund to the
// settlement page. Pushed above the order details in the orders tab's pane; it closes with
// true once settlement has refunded, and with nothing from its back button.
#include "models/order/OrderDetailBean.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>

#include <vector>

class QLabel;
class QVBoxLayout;
class CircleHookSelctorWidget;

class OrderRefundPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    // order: the page's own copy (it changes it freely).
    explicit OrderRefundPage(OrderDetailBean order, QWidget* parent = nullptr);
    ~OrderRefundPage() override;

    // Pushes the page in the orders tab's pane over context; true once refunded.
    static QCoro::Task<bool> open(QWidget* context, OrderDetailBean order);

    // "Confirm return".
    void refund();
    // The select-all mark's tap.
    void selectAll();

protected:
    QWidget* buildContentWidget() override;
    void initState() override;

private:
    QWidget* buildTitle(QWidget* parent);
    QWidget* buildGoodsListTitle(QWidget* parent);
    QWidget* buildGoodsItem(int index, QWidget* parent);
    QWidget* buildBottomInfo(QWidget* parent);
    void rebuildRows();
    void onRowChanged();
    void onRowDeleted(const OrderInfoGoodsBean& line);
    void refreshBottom();

    OrderDetailBean _order;
    std::vector<OrderInfoGoodsBean> _rows;
    double _entryQuantity = 0;
    bool _selectAll = true;
    bool _isShowShuiFei = false;
    bool _settling = false;
    QWidget* _list = nullptr;
    QVBoxLayout* _listColumn = nullptr;
    CircleHookSelctorWidget* _selectAllMark = nullptr;
    QLabel* _fees = nullptr;
    QLabel* _quantity = nullptr;
    QLabel* _amount = nullptr;
};
