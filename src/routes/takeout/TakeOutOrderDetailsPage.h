#pragma once
// One online order in pane 7001 of the takeout tab: loaded from the server, shown as cards
// (base information and amounts, remarks, pick-up time, receiver, refund, member and goods),
// with the buttons its status allows: refuse and accept (with the acceptance countdown),
// reprint, confirm pick-up, delivery and completion. One action runs at a time; each one that
// changes the order reloads it and tells the takeout list.
#include "models/order/RefundSettleMakeOrderParam.h"
#include "models/takeout/TakeOutOrderDetailModel.h"
#include "models/takeout/TakeOutOrderModel.h"
#include "models/takeout/TakeOutSettingModel.h"
#include "routes/order/widget/OrderDetailsFrame.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTimer;

class TakeOutOrderDetailsPage : public OrderDetailsFrame {
    Q_OBJECT
public:
    explicit TakeOutOrderDetailsPage(TakeOutOrderModel row, QWidget* parent = nullptr);
    ~TakeOutOrderDetailsPage() override;

    // The refund by goods: the road set here gets the page and a copy of the order and
    // completes with true once refunded. A combined payment is refunded whole here.
    using RefundRoad = std::function<QCoro::Task<bool>(QWidget* page, TakeOutOrderDetailModel order)>;
    static void setRefundRoad(RefundRoad road);
    static bool hasRefundRoad();

    // Milliseconds left to accept an order created at createTime, by the server's time in the
    // settings; none when it cannot be told, 0 when the time is up.
    static std::optional<qint64> remainingMs(const TakeOutOrderDetailModel& order, const TakeOutSettingModel& settings);
    // "Dine in", "pack", "Merchant self delivery", "Store pickup" or "".
    static QString formatSendOrDinnerType(const TakeOutOrderDetailModel& order);

    void queryOrderDetail();
    void receiptOrder();
    void refuseOrder();
    void makeUpPrintTicket();
    void confirmPickUp();
    void confirmDelivery();
    void confirmComplete();
    void refundOrder();

protected:
    void onBuildFinish() override;
    void dispose() override;
    // The title bar and the cards (TakeOutOrderDetailsCards.cpp).
    QWidget* buildTitle(QWidget* parent) override;
    QList<QWidget*> buildCards(QWidget* parent) override;

private:
    // A waiting order is accepted or refused until it times out; after that a toast says so.
    bool canAnswerOrder();
    enum class Step { accept, refuse, pickUp, delivery, complete };

    void queryTakeOutConfiguration();
    void onOrderLoaded(const RequestOutcome& answer);
    void queryTakeOutSetting();
    void setupTimer(qint64 remainingMs);
    void onCountdownTick();
    // From left ms to the deadline, the time until the shown second changes.
    static qint64 countdownStepMs(qint64 left);
    void setupOrderTimeOut();
    void cancelCountdown();
    // Sends a step (after its question, when it has one); reloads and tells the list on success.
    void runStep(Step step, std::optional<QString> question);
    QCoro::Task<RequestOutcome> sendStep(Step step) const;
    void afterStep(Step step, const RequestOutcome& answer, std::optional<TakeOutOrderDetailModel> before);
    // The whole-order refund of a combined payment, after its question.
    void wholeOrderRefund();
    void afterRefund();
    void redraw();
    void redrawAcceptButton();
    bool busy() const { return _busy; }

    QWidget* buildOrderBaseInfo(QWidget* parent);
    QWidget* buildAmountColumn(QWidget* parent);
    QWidget* buildBottomLine(QWidget* parent);
    QWidget* buildOrderRemarksInfo(QWidget* parent);
    QWidget* buildTakeYourSelfInfo(QWidget* parent);
    QWidget* buildReceiveInfo(QWidget* parent);
    QWidget* buildRefundInfo(QWidget* parent);
    QWidget* buildMemberAndGoodsInfo(QWidget* parent);
    QWidget* buildMemberInfo(QWidget* parent);
    QWidget* buildGoodsHeader(QWidget* parent);
    QWidget* buildGoodsItem(const TakeOutCommodityVOS& line, QWidget* parent);

    TakeOutOrderModel _row;
    std::optional<TakeOutOrderDetailModel> _order;
    std::optional<TakeOutSettingModel> _setting;
    std::vector<TakeOutCommodityVOS> _goods;
    QString _acceptButtonText;
    bool _showTaxColumn = false;
    // A request or a question of this page is open: taps wait for it.
    bool _busy = false;
    // An accept sent without an answer: a reload that finds the order accepted finishes it.
    std::optional<TakeOutOrderDetailModel> _acceptPending;
    // A whole-order refund sent without success: confirmed again, it goes out unchanged.
    std::optional<RefundSettleMakeOrderParam> _pendingRefund;
    quint64 _loadGeneration = 0;
    QTimer* _countdown = nullptr;
    qint64 _deadlineMs = 0;
    QPushButton* _acceptButton = nullptr;
};
