/*
 * Sends one charge for a scanned code and, while its result is open, polls the order until it is
 * paid, refused or cancelled. A clear answer ends the charge inside requestPayment; otherwise
 * startWaiting opens a loop in which a query's answer goes to onStatus, and nextStep schedules the
 * following query. _querying keeps queries from overlapping, and _finished makes late answers
 * harmless. The running coroutines and the timer each hold a shared pointer, so the service must
 * be owned by a shared_ptr.
 */
#include "routes/cashier/settlement/payment/BusinessScanConsumerQrCodePayService.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/cashier/settlement/payment/MobilePaymentHandler.h"
#include "routes/cashier/settlement/payment/PayStepTimer.h"
#include "routes/common/RequestOutcome.h"
#include "utils/Clock.h"
#include "utils/MLog.h"

namespace {

const QString kBusinessScanConsumerQrCodePayServicePlace = QStringLiteral("BusinessScanConsumerQrCodePayService");

// Carries the result out of the try block: either paid is true or error is set.
struct ChargeAnswer {
    bool paid = false;
    std::optional<HttpError> error;
};

// A missing id is sent as JSON null, so the key stays in the request.
Json scanIdOrNull(const std::optional<qint64>& id)
{
    return id ? Json(*id) : Json();
}

} // namespace

BusinessScanConsumerQrCodePayService::~BusinessScanConsumerQrCodePayService() = default;

std::shared_ptr<BusinessScanConsumerQrCodePayService> BusinessScanConsumerQrCodePayService::self()
{
    return std::static_pointer_cast<BusinessScanConsumerQrCodePayService>(shared_from_this());
}

SettlementController* BusinessScanConsumerQrCodePayService::settlement() const
{
    return paymentHandler ? paymentHandler->settlement() : nullptr;
}

QCoro::Task<> BusinessScanConsumerQrCodePayService::requestPayment(QString code)
{
    // Keeps the service alive for the whole charge, whoever else lets go of it.
    const std::shared_ptr<BusinessScanConsumerQrCodePayService> keep = self();
    // An address that can't be found comes back empty and does not stop the charge.
    const QString ip = co_await getDeviceIP();
    Json params = Json::object();
    params["amount"] = orderInfo.paidAmount.value_or(0.0);
    params["authCode"] = code.toStdString();
    params["operatorId"] = scanIdOrNull(Global::getUserId());
    params["macNo"] = Global::getDeviceIdWithBase64Encode().toStdString();
    params["ordId"] = scanIdOrNull(orderInfo.id);
    params["orderNo"] = orderInfo.orderNo.value_or(QString()).toStdString();
    params["scene"] = "1";
    params["shopId"] = scanIdOrNull(Global::getShopId());
    params["hqId"] = scanIdOrNull(Global::getHqId());
    params["isOtherPayChannel"] = false;
    params["isReform"] = true;
    params["ip"] = ip.toStdString();
    // Paid, the paper names the wallet the code is of, as the back office books it.
    if (paymentHandler)
        paymentHandler->noteWallet(MobilePaymentHandler::walletOfCode(code));
    // The code is read for the last time above, so this must stay below authCode and noteWallet.
    code.clear();
    showLoading();
    HttpCall call;
    call.path = QStringLiteral("PayOrder/scannedPay");
    call.params = params;
    ChargeAnswer answer;
    try {
        co_await HttpManager::instance().request(std::move(call));
        answer.paid = true;
    } catch (const HttpError& e) {
        answer.error = e;
    }
    hideLoading();
    if (_finished)
        co_return;
    // Checked before isCancelled: money already taken must finish the sale even when the page has
    // gone.
    if (answer.paid) {
        paymentSuccess();
        co_return;
    }
    // Its page went away meanwhile: nothing waits for this order any more.
    if (isCancelled) {
        endWait();
        co_return;
    }
    const HttpError& error = *answer.error;
    MLog::d(kBusinessScanConsumerQrCodePayServicePlace, QStringLiteral("PayOrder/scannedPay"), error.toString());
    if (error.code() == QStringLiteral("1002")) {
        waitPayment();
        startWaiting();
    } else if (RequestOutcome::fateUnknownOf(error)) {
        // The charge may have gone through: wait for the order's state like "1002".
        startWaiting();
    } else {
        ToastMan::show(error.messageText(), context);
        paymentFail();
    }
}

void BusinessScanConsumerQrCodePayService::startWaiting()
{
    // nextStep measures the wait from this moment, so it is set before the first query.
    _waitStartMs = Clock::nowMs();
    queryBScanCSceneOrderPayStatus(true);
}

void BusinessScanConsumerQrCodePayService::queryBScanCSceneOrderPayStatus(bool isShowLoading)
{
    // A call during a running query can be dropped, because that query's own answer leads to the
    // next step.
    if (_finished || _querying)
        return;
    if (isCancelled) {
        endWait();
        return;
    }
    // Timer steps pass false, so an overlay taken down after the time limit does not come back.
    if (isShowLoading && !_overlayUp) {
        _overlayUp = true;
        showLoading();
    }
    _querying = true;
    Json params = Json::object();
    params["orderNo"] = orderInfo.orderNo.value_or(QString()).toStdString();
    params["shopId"] = scanIdOrNull(orderInfo.shopId);
    startDetached(queryStatus(self(), params), nullptr, QStringLiteral("queryBScanCSceneOrderPayStatus"));
}

// Static, with the service passed by value: the coroutine's frame then owns it until the answer
// has been handled.
QCoro::Task<>
BusinessScanConsumerQrCodePayService::queryStatus(std::shared_ptr<BusinessScanConsumerQrCodePayService> keep,
                                                  Json params)
{
    HttpCall call;
    call.path = QStringLiteral("PayOrder/getOrderPayStatus");
    call.params = std::move(params);
    call.timeOutMs = kStatusTimeoutMs;
    std::optional<Json> data;
    try {
        data = co_await HttpManager::instance().request(std::move(call));
    } catch (const HttpError& e) {
        MLog::d(kBusinessScanConsumerQrCodePayServicePlace, QStringLiteral("PayOrder/getOrderPayStatus"), e.toString());
    }
    // Runs after an HttpError too, with data empty; otherwise _querying would stay set and the
    // loop would stop.
    keep->onStatus(data);
}

void BusinessScanConsumerQrCodePayService::onStatus(const std::optional<Json>& data)
{
    // Cleared before any return, or the query of the next step would be dropped.
    _querying = false;
    if (_finished)
        return;
    // The type check protects the number read below; a status sent as the text "1" counts as
    // unreadable and is asked again.
    const bool readable = data && data->is_object() && data->contains("status") && (*data)["status"].is_number();
    if (!readable) {
        // No answer or an empty one says nothing about the payment: ask again.
        nextStep();
        return;
    }
    const qint64 status = (*data)["status"].get<qint64>();
    const Json payStatus = data->value("payStatus", Json());
    // Cancelling is not looked at here, so a payment that arrives late still completes the order.
    if (status == 1) {
        endWait();
        // Only status 0 together with "DEAL" keeps waiting. Status 0 without a payStatus compares
        // null with "DEAL" and fails the payment, as does status 2.
        paymentSuccess();
    } else if (status == 0 && payStatus == "DEAL") {
        nextStep();
    } else {
        endWait();
        ToastMan::show(Messages::text(QStringLiteral("str_ddzfsb")), context);
        paymentFail();
    }
}

void BusinessScanConsumerQrCodePayService::nextStep()
{
    if (isCancelled) {
        endWait();
        return;
    }
    // Tested only between queries: one sent 119 s into the wait that runs into its 120 s time-out
    // brings the overlay down at about 239 s. Clearing _overlayUp makes this block run once per
    // wait, while the polling goes on below.
    if (_overlayUp && _waitStartMs && Clock::nowMs() - *_waitStartMs >= kWaitBoundMs) {
        // The wait is bounded; the order is still checked while its page is open.
        _overlayUp = false;
        hideLoading();
        ToastMan::show(Messages::text(QStringLiteral("str_weizhizhuangtai")), context);
        if (SettlementController* s = settlement())
            s->setPaymentPending(true);
    }
    const std::shared_ptr<BusinessScanConsumerQrCodePayService> keep = self();
    // The owner may cancel during the pause, so the flag is read again when the timer fires.
    PayStepTimer::schedule(PayStepTimer::kStepMs, [keep] {
        if (keep->isCancelled) {
            keep->endWait();
            return;
        }
        keep->queryBScanCSceneOrderPayStatus(false);
    });
}

// Also works when no wait has begun, as after a cancelled charge: _overlayUp is false then, and
// only the pending mark is cleared. The flag covers the loop's overlay alone; requestPayment hides
// its own.
void BusinessScanConsumerQrCodePayService::endWait()
{
    if (_overlayUp) {
        _overlayUp = false;
        hideLoading();
    }
    if (SettlementController* s = settlement())
        s->setPaymentPending(false);
}
