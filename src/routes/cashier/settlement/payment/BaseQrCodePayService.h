#pragma once
// What every charge of a customer's payment code shares: the saved order it pays, the
// mobile payment handler that finishes a paid order, the overlay of the page that started
// it, the failure callback and the cancel flag its owner sets when the page goes away.
// Services are shared: an answer already on its way still finds its service after the
// page has gone.
#include "models/order/SettleOrderInfoBean.h"
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class MobilePaymentHandler;

class BaseQrCodePayService : public std::enable_shared_from_this<BaseQrCodePayService> {
public:
    BaseQrCodePayService(SettleOrderInfoBean orderInfo, std::shared_ptr<MobilePaymentHandler> paymentHandler,
                         CommonLoadingProxy loadingProxy, std::function<void()> onPayFail);
    virtual ~BaseQrCodePayService();
    BaseQrCodePayService(const BaseQrCodePayService&) = delete;
    BaseQrCodePayService& operator=(const BaseQrCodePayService&) = delete;

    void showLoading() const { loadingProxy.showLoading(); }
    void hideLoading() const { loadingProxy.hideLoading(); }
    // The local address of this terminal's connection to the back office; empty when
    // unknown. Asks no outside host.
    static QCoro::Task<QString> getDeviceIP();
    // Hands the paid order to the handler (once).
    void paymentSuccess();
    // The owner's failure callback, then the spoken failure.
    void paymentFail();
    // The spoken prompt for the customer's payment password.
    void waitPayment();

    SettleOrderInfoBean orderInfo;
    std::shared_ptr<MobilePaymentHandler> paymentHandler;
    CommonLoadingProxy loadingProxy;
    std::function<void()> onPayFail;
    // Set by the owner; the waiting loop stops at its next step.
    bool isCancelled = false;
    // Where toasts go.
    QPointer<QWidget> context;

protected:
    // The charge has ended (paid or failed); nothing more is sent or reported.
    bool _finished = false;
};
