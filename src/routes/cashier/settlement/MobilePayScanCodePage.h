#pragma once
// The mobile payment of an order already saved, in the settlement's payment pane. The
// customer scans: the order's payment link goes to the customer display and its state is
// polled every 3 s (shop code flag 0), or the display shows the shop's own codes and the
// cashier confirms the receipt (flag 1), or the display asks for the customer's code (no
// flag). The cashier scans: the hidden scanner field takes the customer's code at any time
// and the scanned-code service charges it. Member login and logout are refused while the
// page is open; a pay-mode change closes it.
#include "models/order/SettleOrderInfoBean.h"
#include "routes/base/BaseWidget.h"
#include "utils/Json.h"

#include <QPointer>

#include <memory>
#include <optional>

class BusinessScanConsumerQrCodePayService;
class HttpError;
class QVBoxLayout;
class MobilePaymentHandler;
class SettlementController;
class TextFieldController;

class MobilePayScanCodePage : public BaseWidget {
    Q_OBJECT
public:
    MobilePayScanCodePage(std::shared_ptr<MobilePaymentHandler> paymentHandler, SettleOrderInfoBean orderInfo,
                          QWidget* parent = nullptr);
    ~MobilePayScanCodePage() override;

    bool isQueryingPayResult() const { return _isQueryingPayResult; }
    // The amount to pay, its label and the scan picture, as both mobile payment pages show them.
    static void addAmountAndCode(QVBoxLayout* column, QWidget* parent, double paid, const QString& amountName);

protected:
    void initState() override;
    void build() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    void readConfiguration();
    void requestPayLink();
    void onPayLink(const Json& answer);
    void scheduleStatusQuery();
    void queryPayStatus();
    void onQueryError(const HttpError& error);
    void onPayStatus(const Json& data);
    void queryOrderDetail();
    void confirmReceipt();
    void submitPayCode();
    void paymentSuccess();

    std::shared_ptr<MobilePaymentHandler> _paymentHandler;
    SettleOrderInfoBean _orderInfo;
    QPointer<SettlementController> _settlementController;
    bool _officeMobilePayOk = false;
    bool _canConfirmReceipt = false;
    bool _isOfficialQrCodePay = false;
    bool _isQueryingPayResult = false;
    bool _confirming = false;
    TextFieldController* _payCodeFieldController;
    std::shared_ptr<BusinessScanConsumerQrCodePayService> _bScanCPayService;
};
