/*
 * Joins two USB sources behind one interface. Listing puts the demo devices after the attached
 * ones, while open picks one source by vendor and product id and keeps it in _open, so later
 * writes and the close reach the device that was opened.
 */
#include "printing/ticket/JoinedUsbBackend.h"

JoinedUsbBackend::JoinedUsbBackend(std::unique_ptr<UsbBackend> attached) : _attached(std::move(attached)) { }

std::optional<QList<UsbDeviceDescription>> JoinedUsbBackend::listDevices()
{
    std::optional<QList<UsbDeviceDescription>> devices = _attached->listDevices();
    const QList<UsbDeviceDescription> demo = _demo.listDevices().value_or(QList<UsbDeviceDescription>{});
    if (demo.isEmpty())
        return devices;
    QList<UsbDeviceDescription> all = devices.value_or(QList<UsbDeviceDescription>{});
    all += demo;
    return all;
}

bool JoinedUsbBackend::open(int vendorId, int productId)
{
    close();
    const bool demo = vendorId == DemoLabelPrinterUsb::vendorId && productId == DemoLabelPrinterUsb::productId;
    UsbBackend& device = demo ? static_cast<UsbBackend&>(_demo) : *_attached;
    if (!device.open(vendorId, productId))
        return false;
    // Set only once the device has opened, so after a failed open bulkWrite returns false instead
    // of writing to the previous device.
    _open = &device;
    return true;
}

bool JoinedUsbBackend::bulkWrite(const QByteArray& bytes)
{
    return _open && _open->bulkWrite(bytes);
}

void JoinedUsbBackend::close()
{
    if (_open)
        _open->close();
    _open = nullptr;
}

std::unique_ptr<UsbBackend> makePlatformUsbBackend()
{
    return std::make_unique<JoinedUsbBackend>(makeLibUsbBackend());
}
