#pragma once
// Refund by goods: the lines of a sale with a mark and a quantity each, the amount to refund
// with the card commission's share, and "Confirm return", which hands the refund to the
// settlement page. Pushed above the order details in the orders tab's pane; it closes with
// true once settlement has refunded, and with nothing from its back button.
#include "models/SettleInfoParam.h"
#include "models/order/OrderDetailBean.h"
#include "routes/order/widget/RefundPageFrame.h"

#include <QCoroTask>

#include <vector>

class QLabel;

class OrderRefundPage : public RefundPageFrame {
    Q_OBJECT
public:
    // order: the page's own copy (it changes it freely).
    explicit OrderRefundPage(OrderDetailBean order, QWidget* parent = nullptr);
    ~OrderRefundPage() override;

    // Pushes the page in the orders tab's pane over context; true once refunded.
    static QCoro::Task<bool> open(QWidget* context, OrderDetailBean order);

    // "Confirm return".
    void refund();
    void selectAll() override;

protected:
    void initState() override;
    int rowCount() const override { return int(_rows.size()); }
    QWidget* buildGoodsItem(int index, QWidget* parent) override;
    bool allSelected() const override { return _selectAll; }
    bool showTax() const override { return _isShowShuiFei; }
    QWidget* buildBottomInfo(QWidget* parent) override;
    void refreshBottom() override;
    void confirm() override { refund(); }
    QString saleKey() const override { return _visit; }

private:
    // A return of this sale whose answer was lost ended by another road (the list's look-up):
    // the sale is read again before anything more goes back.
    void onReturnSettled();
    // The sale read again: closes the page refunded when it shows a return made since it opened.
    // True when nothing went back meanwhile and a return may go.
    QCoro::Task<bool> readBackSale();
    // Before a return goes: returns of this sale left unknown are looked up and, when one ended
    // elsewhere, the sale read again. True when nothing went back meanwhile.
    QCoro::Task<bool> mayReturnNow();
    QCoro::Task<> settle(SettleInfoParam order);
    void onRowChanged();
    void onRowDeleted(const OrderInfoGoodsBean& line);

    OrderDetailBean _order;
    std::vector<OrderInfoGoodsBean> _rows;
    double _entryQuantity = 0;
    bool _selectAll = true;
    bool _isShowShuiFei = false;
    bool _settling = false;
    // A return of this sale ended elsewhere and the sale was not read since.
    bool _readBack = false;
    // This visit of the page: the sale its refund posts are for.
    QString _visit;
    QLabel* _fees = nullptr;
    QLabel* _quantity = nullptr;
    QLabel* _amount = nullptr;
};
