/*
 * Gives charges of a payment code their common ending, plus spoken prompts and the terminal's own
 * address. A charge ends once: success and failure both go through _finished, so whichever comes
 * first wins and the other returns without effect. Success starts the handler's work detached and
 * does not wait for it, while failure runs the owner's callback before speaking.
 */
#include "routes/cashier/settlement/payment/BaseQrCodePayService.h"

#include "common/DetachedTask.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/cashier/settlement/payment/MobilePaymentHandler.h"
#include "routes/common/speech/SpeechTTSHandler.h"

#include <QCoroAbstractSocket>
#include <QHostAddress>
#include <QUdpSocket>

namespace {
// A name lookup of the back office's host may take this long before "ip" goes empty.
constexpr int kAddressLookupMs = 2000;
} // namespace

BaseQrCodePayService::BaseQrCodePayService(SettleOrderInfoBean order, std::shared_ptr<MobilePaymentHandler> handler,
                                           CommonLoadingProxy proxy, std::function<void()> onFail)
    : orderInfo(std::move(order))
    , paymentHandler(std::move(handler))
    , loadingProxy(std::move(proxy))
    , onPayFail(std::move(onFail))
{
}

BaseQrCodePayService::~BaseQrCodePayService() = default;

QCoro::Task<QString> BaseQrCodePayService::getDeviceIP()
{
    const QUrl base = HttpManager::instance().baseUrl();
    if (base.host().isEmpty())
        co_return QString();
    // A datagram socket "connected" to the back office sends nothing; it only picks the
    // local address the system routes that way.
    QUdpSocket socket;
    // A port written in the URL wins; without one, https gives 443 and any other scheme 80.
    const int port = base.port(base.scheme() == QLatin1String("https") ? 443 : 80);
    socket.connectToHost(base.host(), quint16(port));
    // The socket may already be connected here, and then there is nothing to wait for.
    if (socket.state() != QAbstractSocket::ConnectedState) {
        const bool connected = co_await qCoro(&socket).waitForConnected(kAddressLookupMs);
        if (!connected)
            co_return QString();
    }
    const QHostAddress local = socket.localAddress();
    co_return local.isNull() ? QString() : local.toString();
}

void BaseQrCodePayService::paymentSuccess()
{
    if (_finished)
        return;
    // Set before the handler starts, so a repeated call or a late paymentFail stops at the check
    // above.
    _finished = true;
    if (paymentHandler)
        startDetached(paymentHandler->paymentSuccess(), nullptr, QStringLiteral("mobile paymentSuccess"));
}

void BaseQrCodePayService::paymentFail()
{
    if (_finished)
        return;
    // Set before the callback runs, so a call back into this service from there cannot end the
    // charge twice.
    _finished = true;
    if (onPayFail)
        onPayFail();
    SpeechTTSHandler::speech(Messages::text(QStringLiteral("str_ddzfsb")));
}

void BaseQrCodePayService::waitPayment()
{
    SpeechTTSHandler::speech(Messages::text(QStringLiteral("str_qsrzfmm")));
}
