#pragma once
// Pay mode mobile: saves the order, then the money arrives on the mobile payment page
// (pane 5001: the customer scans the order's code or the cashier scans the customer's), or,
// on the fast cashier page, by charging the code scanned before the settlement opened.
// paymentSuccess finishes the sale once; a success that arrives after the settlement ended
// another way touches no cart or member: the cashier is told in a dialog that stays until
// confirmed, and the order's receipt prints. Held by shared pointer: the page and the charge keep
// it alive as long as they may still report.
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

#include <memory>

class BusinessScanConsumerQrCodePayService;
class Navigator;

class MobilePaymentHandler : public BasePaymentHandler, public std::enable_shared_from_this<MobilePaymentHandler> {
public:
    MobilePaymentHandler();
    ~MobilePaymentHandler() override;

    QCoro::Task<> createOrderRequest(SettleMakeOrderParam body) override;
    // Charges payCode for the saved order.
    void executeFastCashierMobileSettlement(const SettleOrderInfoBean& order);
    // Finishes a paid order: member, speech, receipt, resets, success dialog, settlement closed.
    QCoro::Task<> paymentSuccess();
    // Stops the waiting of the fast cashier's charge at its next step.
    void cancelCharge();
    // The fast cashier page went away (left, or lost with the login): its charge stops, and a
    // success still on its way is reported as late, touching no cart.
    void leavePage();
    // The wallet the customer paid with ("paySoft" 0 WeChat, 1 Alipay), as the paid order's
    // record or the customer's code tells it: the paper then names the way as the back office
    // books it. None leaves it "Mobile payment".
    void noteWallet(std::optional<qint64> paySoft);
    // The wallet of a customer's payment code: 0 for a WeChat code, 1 for an Alipay one.
    static std::optional<qint64> walletOfCode(const QString& code);
    // The alert after a failed charge; its button ends the settlement.
    static void showPayFailAlert(QWidget* context, SettlementController* settlement);

    // The fast cashier page's own settlement, kept as long as this payment can still finish.
    void keepSettlement(std::unique_ptr<SettlementController> settlement);
    SettlementController* settlement() const;
    QWidget* page() const { return context; }

    std::optional<SettleOrderInfoBean> orderInfo;
    bool isFastCashier = false;
    QString payCode;

protected:
    QCoro::Task<> onOrderSaved(SettleOrderInfoBean order) override;
    bool paidAfterSave() const override { return true; }
    QString announcement(const SettleOrderInfoBean& order) const override;
    PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const override;

private:
    // A payment whose settlement is gone or finished: the receipt from what was kept at the
    // save, and the dialog.
    void paidLate();

    bool _paid = false;
    bool _pageGone = false;
    // Taken when the order is saved, for a payment that arrives after the settlement is gone.
    std::optional<PaymentTicketParams::Context> _ticketContext;
    std::optional<SettleInfoParam> _settleInfo;
    QPointer<Navigator> _window;
    std::unique_ptr<SettlementController> _ownedSettlement;
    std::weak_ptr<BusinessScanConsumerQrCodePayService> _fastCharge;
};
