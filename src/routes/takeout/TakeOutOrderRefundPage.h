#pragma once
// Refund of an online order by goods, in pane 7001 over the order's details: the lines with a
// tick and a quantity each, the amount to refund and "Confirm return", which asks where the
// money goes (back to the paying account or in cash) or, after a failed channel refund,
// whether to stop it and pay in cash. It closes with true once refunded, and with nothing
// from its back control. One action at a time: while a dialog or request runs, taps wait.
#include "models/takeout/TakeOutOrderDetailModel.h"
#include "routes/order/widget/RefundPageFrame.h"
#include "routes/takeout/TakeOutOrderRefundState.h"

#include <QCoroTask>

#include <vector>

class QLabel;
class TakeOutOrderRefundGoodsItemWidget;

class TakeOutOrderRefundPage : public RefundPageFrame {
    Q_OBJECT
public:
    // order: the page's own copy (it changes it freely).
    explicit TakeOutOrderRefundPage(TakeOutOrderDetailModel order, QWidget* parent = nullptr);
    ~TakeOutOrderRefundPage() override;

    // Pushes the page in pane 7001 over context; true once refunded.
    static QCoro::Task<bool> open(QWidget* context, TakeOutOrderDetailModel order);

    // "Confirm return".
    void refundGuide();
    void selectAll() override;

protected:
    void initState() override;
    int rowCount() const override { return int(_state.refundGoodsList.size()); }
    QWidget* buildGoodsItem(int index, QWidget* parent) override;
    void beforeRows() override;
    bool allSelected() const override { return _state.allSelected; }
    bool showTax() const override { return _state.showTaxColumn; }
    QWidget* buildBottomInfo(QWidget* parent) override;
    void refreshBottom() override;
    QString saleKey() const override { return _visit; }
    void confirm() override { refundGuide(); }
    bool mayLeave() const override { return !_busy; }

private:
    void onRowChanged();
    void onRowDeleted(const TakeOutCommodityVOS& line);

    // A refund of this order held from before (this visit's first) is looked up before anything
    // else: found booked, it is finished as its own answer would, the cashier told and the page
    // closed. True when the page may go on (none held, or each found absent).
    QCoro::Task<bool> settleHeldReturns();
    // After a held return was settled from the list the order is read back: true when the page
    // may go on (the order stands as it was).
    QCoro::Task<bool> readBackLostRefund();
    // A held return of this order was settled from the list of unknown posts: the order is read
    // back (again at the next confirm when it could not be), and the page closes once refunded.
    void onReturnSettled();
    QCoro::Task<> refundWithOriginalWay();
    QCoro::Task<> refundWithCash();
    QCoro::Task<> orderRefundOriginalWayChangeToCash();
    void closeRefunded();

    TakeOutOrderDetailModel _order;
    const QString _orderNo;
    TakeOutOrderRefundState _state;
    bool _whole = true;
    bool _busy = false;
    // This visit of the page: the sale its refund posts are for.
    QString _visit;
    std::vector<TakeOutOrderRefundGoodsItemWidget*> _rows;
    QLabel* _number = nullptr;
    QLabel* _amount = nullptr;
    QLabel* _fee = nullptr;
};
