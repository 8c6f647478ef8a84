#pragma once
// Self-service checkout: the customer's payment code was scanned on the retail page, so the
// order is saved and that code charged at once, with only the amount on screen. The page
// runs its own settlement and closes when the sale is paid, when the cashier acknowledged a
// failed charge, or on a tap beside the card. Leaving or losing the page (a logout takes it)
// stops its charge: a success that still arrives is reported as late and touches no cart.
#include "models/SettleInfoParam.h"
#include "models/order/SettleMakeOrderParam.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QPointer>

#include <memory>
#include <optional>

class MobilePaymentHandler;
class SettlementController;

class MobilePayFastCashierPage : public BaseCenterDialog {
    Q_OBJECT
public:
    MobilePayFastCashierPage(SettleInfoParam settleInfoParam, QString payCode, QWidget* parent = nullptr);
    ~MobilePayFastCashierPage() override;

    // Opens the page over the window of context.
    static void open(QWidget* context, const SettleInfoParam& order, const QString& payCode);

    SettlementController* controller() const;
    bool onWillPop() override;

protected:
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildChildWidget() override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Asks before leaving a charge that still waits for its answer.
    void leave();

    SettleInfoParam _settleInfoParam;
    QString _payCode;
    QPointer<SettlementController> _settlementController;
    std::shared_ptr<MobilePaymentHandler> _handler;
    std::optional<SettleMakeOrderParam> _body;
    QPixmap _backdrop;
    bool _closing = false;
};
