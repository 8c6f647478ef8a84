#pragma once
// Charges a scanned customer payment code ("PayOrder/scannedPay") for the saved order. When
// the customer still has to confirm on the phone (error "1002"), or when the charge got no
// answer, it checks the order's state every 3 s, one query at a time, each with its own
// 120 s time-out. Only a definite answer fails the payment; a failed or empty status query
// is tried again at the next step. After 120 s of waiting the overlay comes down with an
// "unknown state" toast and the settlement is marked pending: the same order is still
// checked every 3 s until the owner cancels, so a late payment still finishes the sale.
#include "routes/cashier/settlement/payment/BaseQrCodePayService.h"
#include "utils/Json.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class SettlementController;

class BusinessScanConsumerQrCodePayService : public BaseQrCodePayService {
public:
    static constexpr int kStatusTimeoutMs = 120000;
    static constexpr qint64 kWaitBoundMs = 120000;

    using BaseQrCodePayService::BaseQrCodePayService;
    ~BusinessScanConsumerQrCodePayService() override;

    // Sends the charge and drives everything after it.
    QCoro::Task<> requestPayment(QString code);
    // One status query of the waiting loop.
    void queryBScanCSceneOrderPayStatus(bool isShowLoading = true);

    bool isFinished() const { return _finished; }
    bool isWaiting() const { return _waitStartMs.has_value() && !_finished; }

private:
    static QCoro::Task<> queryStatus(std::shared_ptr<BusinessScanConsumerQrCodePayService> keep, Json params);
    std::shared_ptr<BusinessScanConsumerQrCodePayService> self();
    void startWaiting();
    void onStatus(const std::optional<Json>& data);
    void nextStep();
    // The waiting ended: overlay down, settlement no longer pending.
    void endWait();
    SettlementController* settlement() const;

    std::optional<qint64> _waitStartMs;
    bool _overlayUp = false;
    bool _querying = false;
};
