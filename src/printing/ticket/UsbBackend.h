#pragma once
// The platform's USB access as the printer transport needs it: list the attached
// devices, open one by vendor and product id, bulk-write to it, close it.
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct UsbDeviceDescription {
    int vendorId = 0;
    int productId = 0;
    QString manufacturer;
    QString product;
    QString serialNumber;
};

class UsbBackend {
public:
    virtual ~UsbBackend() = default;
    // None when the platform cannot list devices.
    virtual std::optional<QList<UsbDeviceDescription>> listDevices() = 0;
    // Opens the first device with these ids; false when none can be opened.
    virtual bool open(int vendorId, int productId) = 0;
    virtual bool bulkWrite(const QByteArray& bytes) = 0;
    virtual void close() = 0;
};

// libusb-1.0 implementation.
std::unique_ptr<UsbBackend> makeLibUsbBackend();
