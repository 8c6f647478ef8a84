/*
 * Connects to a USB printer by its vendor and product ids and sends it raw bytes through a
 * replaceable backend. One shared instance holds at most one open connection, marked by _open:
 * connect sets it, write needs it, and disconnect or abortNow clears it.
 */
#include "routes/setting/ticket_printer/UsbAdapter.h"

#include "utils/MLog.h"

namespace {
const QString kPlace = QStringLiteral("UsbAdapter");
}

UsbAdapter& UsbAdapter::instance()
{
    static UsbAdapter adapter;
    return adapter;
}

UsbBackend& UsbAdapter::backend()
{
    // Made on first use, unless setBackend has already put another in place.
    if (!_backend)
        _backend = makeLibUsbBackend();
    return *_backend;
}

void UsbAdapter::setBackend(std::unique_ptr<UsbBackend> b)
{
    // The device must be closed through the backend that opened it, so this comes before the
    // exchange.
    abortNow();
    _backend = std::move(b);
}

std::optional<QList<UsbDeviceDescription>> UsbAdapter::getDevicesWithDescription()
{
    return backend().listDevices();
}

QCoro::Task<bool> UsbAdapter::connect(TicketPrinterConfiguration configuration)
{
    abortNow();
    const auto devices = getDevicesWithDescription();
    if (!devices || devices->isEmpty())
        co_return false;
    if (!configuration.usbVendorId || !configuration.usbProductId) {
        MLog::d(kPlace, QStringLiteral("connect error"), QStringLiteral("no vendor or product id"));
        co_return false;
    }
    bool found = false;
    for (const auto& d : *devices) {
        // The ids name a model, not a single device: of two equal printers both match.
        if (d.vendorId == *configuration.usbVendorId && d.productId == *configuration.usbProductId) {
            found = true;
            break;
        }
    }
    if (!found || !backend().open(*configuration.usbVendorId, *configuration.usbProductId)) {
        MLog::d(kPlace, QStringLiteral("connect error"), QStringLiteral("device not opened"));
        co_return false;
    }
    _open = true;
    co_return true;
}

QCoro::Task<> UsbAdapter::write(QByteArray bytes)
{
    if (!_open)
        co_return;
    // A failed write is only logged; the caller gets no result.
    if (!backend().bulkWrite(bytes))
        MLog::d(kPlace, QStringLiteral("write error"), QString::number(bytes.size()));
    co_return;
}

QCoro::Task<> UsbAdapter::disconnect()
{
    abortNow();
    co_return;
}

void UsbAdapter::abortNow()
{
    // _backend is tested directly, as backend() would create one just to close it.
    if (_open && _backend)
        _backend->close();
    _open = false;
}
