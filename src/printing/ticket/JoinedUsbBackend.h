#pragma once
// The USB access the program uses: the attached devices (libusb) and, while its tool runs,
// the demo label printer, listed and opened alike.
#include "printing/ticket/DemoLabelPrinterUsb.h"

class JoinedUsbBackend : public UsbBackend {
public:
    explicit JoinedUsbBackend(std::unique_ptr<UsbBackend> attached);

    // None only when the attached devices cannot be listed and the demo printer is absent.
    std::optional<QList<UsbDeviceDescription>> listDevices() override;
    bool open(int vendorId, int productId) override;
    bool bulkWrite(const QByteArray& bytes) override;
    void close() override;

private:
    std::unique_ptr<UsbBackend> _attached;
    DemoLabelPrinterUsb _demo;
    UsbBackend* _open = nullptr;
};

// libusb joined with the demo label printer.
std::unique_ptr<UsbBackend> makePlatformUsbBackend();
