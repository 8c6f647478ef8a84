#pragma once
// Refund of an online order by goods, in pane 7001 over the order's details: the lines with a
// tick and a quantity each, the amount to refund and "Confirm return", which asks where the
// money goes (back to the paying account or in cash) or, after a failed channel refund,
// whether to stop it and pay in cash. It closes with true once refunded, and with nothing
// from its back control. One action at a time: while a dialog or request runs, taps wait.
#include "models/takeout/TakeOutOrderDetailModel.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/takeout/TakeOutOrderRefundState.h"

#include <QCoroTask>

#include <vector>

class QLabel;
class QVBoxLayout;
class CircleHookSelctorWidget;
class TakeOutOrderRefundGoodsItemWidget;

class TakeOutOrderRefundPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    // order: the page's own copy (it changes it freely).
    explicit TakeOutOrderRefundPage(TakeOutOrderDetailModel order, QWidget* parent = nullptr);
    ~TakeOutOrderRefundPage() override;

    // Pushes the page in pane 7001 over context; true once refunded.
    static QCoro::Task<bool> open(QWidget* context, TakeOutOrderDetailModel order);

    // "Confirm return".
    void refundGuide();
    // The tick-all box's tap.
    void selectAll();

protected:
    QWidget* buildContentWidget() override;
    void initState() override;

private:
    QWidget* buildTitle(QWidget* parent);
    QWidget* buildGoodsListTitle(QWidget* parent);
    QWidget* buildGoodsItem(size_t index, QWidget* parent);
    QWidget* buildBottomInfo(QWidget* parent);
    void buildGoodsList();
    void onRowChanged();
    void onRowDeleted(const TakeOutCommodityVOS& line);
    void refreshBottom();

    // After a lost channel refund the order is read back before anything else: true when the
    // page may go on (the order stands as it was).
    QCoro::Task<bool> readBackLostRefund();
    QCoro::Task<> refundWithOriginalWay();
    QCoro::Task<> refundWithCash();
    QCoro::Task<> orderRefundOriginalWayChangeToCash();
    void closeRefunded();

    TakeOutOrderDetailModel _order;
    TakeOutOrderRefundState _state;
    bool _whole = true;
    bool _busy = false;
    std::vector<TakeOutOrderRefundGoodsItemWidget*> _rows;
    QWidget* _list = nullptr;
    QVBoxLayout* _listColumn = nullptr;
    CircleHookSelctorWidget* _selectAllMark = nullptr;
    QLabel* _number = nullptr;
    QLabel* _amount = nullptr;
    QLabel* _fee = nullptr;
};
