/*
 * Keeps one USB printer connection and passes bytes to it through a UsbBackend. Both connect
 * methods end in open(), which drops the earlier connection, looks for the ids among the attached
 * devices and sets _open only once the backend has opened one. write() does nothing while _open is
 * false, and abortNow() clears it.
 */
#include "printing/ticket/UsbAdapter.h"

#include "printing/ticket/JoinedUsbBackend.h"

#include "utils/MLog.h"

namespace {
const QString kUsbAdapterPlace = QStringLiteral("UsbAdapter");
}

UsbAdapter& UsbAdapter::instance()
{
    static UsbAdapter adapter;
    return adapter;
}

UsbBackend& UsbAdapter::backend()
{
    if (!_backend)
        _backend = makePlatformUsbBackend();
    return *_backend;
}

void UsbAdapter::setBackend(std::unique_ptr<UsbBackend> b)
{
    // The old backend has to close its device before it is destroyed. A null replacement makes
    // backend() build the platform's own on the next use.
    abortNow();
    _backend = std::move(b);
}

std::optional<QList<UsbDeviceDescription>> UsbAdapter::getDevicesWithDescription()
{
    return backend().listDevices();
}

QCoro::Task<bool> UsbAdapter::connect(TicketPrinterConfiguration configuration)
{
    if (!configuration.usbVendorId || !configuration.usbProductId) {
        // Missing ids end the earlier connection too, so a failed connect leaves no old printer
        // receiving data.
        abortNow();
        MLog::d(kUsbAdapterPlace, QStringLiteral("connect error"), QStringLiteral("no vendor or product id"));
        co_return false;
    }
    co_return open(*configuration.usbVendorId, *configuration.usbProductId);
}

// Takes the product id first while open() takes the vendor id first; both are qint64, so a swap
// would compile unnoticed.
QCoro::Task<bool> UsbAdapter::connectWithDevice(qint64 productId, qint64 vendorId)
{
    co_return open(vendorId, productId);
}

bool UsbAdapter::open(qint64 vendorId, qint64 productId)
{
    abortNow();
    const auto devices = getDevicesWithDescription();
    if (!devices || devices->isEmpty())
        return false;
    bool found = false;
    for (const auto& d : *devices) {
        // Compared at 64 bits against int ids, so after a match the casts to int below cannot cut
        // anything off.
        if (d.vendorId == vendorId && d.productId == productId) {
            found = true;
            break;
        }
    }
    if (!found || !backend().open(static_cast<int>(vendorId), static_cast<int>(productId))) {
        MLog::d(kUsbAdapterPlace, QStringLiteral("connect error"), QStringLiteral("device not opened"));
        return false;
    }
    _open = true;
    return true;
}

QCoro::Task<> UsbAdapter::write(QByteArray bytes)
{
    if (!_open)
        co_return;
    if (!backend().bulkWrite(bytes))
        MLog::d(kUsbAdapterPlace, QStringLiteral("write error"), QString::number(bytes.size()));
    co_return;
}

QCoro::Task<> UsbAdapter::disconnect()
{
    abortNow();
    co_return;
}

void UsbAdapter::abortNow()
{
    if (_open && _backend)
        _backend->close();
    _open = false;
}
