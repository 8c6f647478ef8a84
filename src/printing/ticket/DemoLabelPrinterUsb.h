#pragma once
// The demo label printer (tools/demo_label_printer) as a USB device: listed while its local
// socket in the user's runtime folder answers, opened by connecting to that socket. The till
// only ever connects to it, never listens.
#include "printing/ticket/UsbBackend.h"

class DemoLabelPrinterUsb : public UsbBackend {
public:
    // The ids it is listed, stored and opened by.
    static constexpr int vendorId = 0x1209;
    static constexpr int productId = 0x0001;
    static UsbDeviceDescription description();
    // Where the tool listens; empty when the user has no runtime folder.
    static QString socketPath();

    ~DemoLabelPrinterUsb() override;

    std::optional<QList<UsbDeviceDescription>> listDevices() override;
    bool open(int vendorId, int productId) override;
    bool bulkWrite(const QByteArray& bytes) override;
    void close() override;

private:
    int _fd = -1;
};
