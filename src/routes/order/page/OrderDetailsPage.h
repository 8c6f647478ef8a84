#pragma once
// One order of the shop in full, in the right pane of the orders tab: loaded from the server
// with its member, shown as cards (base information and amounts, refund, table,
// self-service, member and goods). Its title bar reprints the order and, for sales of the till
// or of self-service, starts a return (a whole-order refund after a confirm for an order paid
// by combined payment).
#include "models/member/MemberInfoBean.h"
#include "models/order/OfflineOrderSimpleBean.h"
#include "models/order/OrderDetailBean.h"
#include "routes/order/service/OrderRequests.h"
#include "routes/order/widget/OrderDetailsFrame.h"
#include "utils/Json.h"

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class OrderDetailsPage : public OrderDetailsFrame {
    Q_OBJECT
public:
    explicit OrderDetailsPage(OfflineOrderSimpleBean row, QWidget* parent = nullptr);
    ~OrderDetailsPage() override;

    // The refund roads are built with the refunds: each gets the page and a copy of the order
    // and completes with true once the order was refunded. Without one the tap does nothing.
    using RefundRoad = std::function<QCoro::Task<bool>(QWidget* page, OrderDetailBean order)>;
    // Refund by goods (orders not paid by combined payment).
    static void setRefundOpener(RefundRoad road);
    // The whole-order refund, after the user confirmed it.
    static void setWholeOrderRefund(RefundRoad road);

    void queryOrderDetail();
    void queryCreditOrderDetail();
    // Reads the order again: a tap on its row, or the list read again (a search, a filter, a
    // payment or refund that may have ended it). quietly: no overlay and no toast, for a read
    // the cashier did not start on this page. Only the latest read's answer is shown.
    void readAgain(bool quietly);
    // The title bar's two actions.
    void onRefundTap();
    // The sale was returned in full, or a return made here was not read back yet.
    bool returnClosed() const;
    void onPrintTap();

protected:
    void onBuildFinish() override;
    // The title bar and the cards (OrderDetailsCards.cpp).
    QWidget* buildTitle(QWidget* parent) override;
    QList<QWidget*> buildCards(QWidget* parent) override;

private:
    void readOrder(bool quietly);
    void onOrder(orderrequests::OrderDetailAnswer answer, bool quietly);
    void preHandleOrderInfo();
    void actionOrderGoodsList();
    void redraw();
    void startRefund(const RefundRoad& road);

    QWidget* buildOrderBaseInfo(QWidget* parent);
    QWidget* buildAmountColumn(QWidget* parent);
    QWidget* buildBottomLine(QWidget* parent);
    QWidget* buildRefundInfo(QWidget* parent);
    QWidget* buildTableInfo(QWidget* parent);
    QWidget* buildAutoCashierInfo(QWidget* parent);
    QWidget* buildMemberAndGoodsInfo(QWidget* parent);
    QWidget* buildMemberInfo(QWidget* parent);
    QWidget* buildGoodsHeader(QWidget* parent);
    QWidget* buildGoodsItem(int index, QWidget* parent);

    OfflineOrderSimpleBean _row;
    std::optional<OrderDetailBean> _order;
    std::optional<MemberInfoBean> _member;
    std::vector<OrderInfoGoodsBean> _goods;
    bool _isShuifei = false;
    // A refund road is open: further taps start nothing until it ends.
    bool _refunding = false;
    // A return was made here and no answer since showed the sale returned.
    bool _awaitingReturnRead = false;
    // The reads started; an answer to any but the last is dropped.
    quint64 _reads = 0;
};
