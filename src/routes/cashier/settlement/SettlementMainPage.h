#pragma once
// The one screen on which an order is paid or refunded: a card over the opener with the
// pay-mode menu and print switches, the pane 5001 holding the amount page and the channel
// pages, and the member column. It makes and registers the settlement controller, runs the
// start queries and closes when the payment is done, when the opening cart asks for it or
// on a tap beside the card.
#include "enums/PaymentMode.h"
#include "models/SettleInfoParam.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <functional>

class SettleTabBarItem;
class SettleTextFieldController;
class SettlementController;
class CustomSwitch;

class SettlementMainPage : public BaseCenterDialog {
    Q_OBJECT
public:
    static constexpr int kPaneNavigatorId = 5001;

    // Builds the right column (the member pane) from the settlement and its member login field.
    using MemberPaneFactory = std::function<QWidget*(SettlementController* settlement,
                                                     SettleTextFieldController* loginField, QWidget* parent)>;

    explicit SettlementMainPage(SettleInfoParam order, QWidget* parent = nullptr);
    ~SettlementMainPage() override;

    // Opens the page over context's window; the opener does not wait.
    static void open(QWidget* context, const SettleInfoParam& order);
    // Opens it and waits until it closes (the member recharge waits so).
    static QCoro::Task<> openAndWait(QWidget* context, SettleInfoParam order);
    static void setMemberPaneFactory(MemberPaneFactory factory);

    SettlementController* controller() const { return _controller; }
    SettleTextFieldController* memberLoginField() const { return _loginField; }
    // The choice check of a tapped pay mode; on acceptance the mode becomes current.
    bool choosePaymentMode(PaymentMode mode);
    bool onWillPop() override;

protected:
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildChildWidget() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildMenu(QWidget* parent);
    QWidget* buildMemberColumn(QWidget* parent);
    void refreshMenu();
    bool refundAllows(PaymentMode mode);
    void openSignBillPage();
    QCoro::Task<> startQueries();
    // A refund of a member's order finds that member for its balance and card.
    QCoro::Task<> lookUpRefundMember();
    void close();
    // A charge still waiting for its answer: asks, and runs then after a yes.
    void askBeforeLeavingPayment(std::function<void()> then);

    SettlementController* _controller;
    SettleTextFieldController* _loginField;
    QList<SettleTabBarItem*> _items;
    CustomSwitch* _labelSwitch = nullptr;
    CustomSwitch* _ticketSwitch = nullptr;
    bool _closing = false;
};
