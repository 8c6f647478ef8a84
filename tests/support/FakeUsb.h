#pragma once
// A USB device list and device for the printer transports: what is written lands in a byte
// sink, and closing the device appends "<closed>" so tests see where a job ended.
#include "printing/ticket/UsbBackend.h"

#include <QPair>

class FakeUsb : public UsbBackend {
public:
    static QList<UsbDeviceDescription> onePrinter() { return {{0x0416, 0x5011, "Winbond", "POS58", ""}}; }

    // sink and opened may be null; only listed devices open.
    explicit FakeUsb(QByteArray* sink, QList<UsbDeviceDescription> devices = onePrinter(),
                     QPair<int, int>* opened = nullptr)
        : _sink(sink)
        , _devices(std::move(devices))
        , _opened(opened)
    {
    }

    std::optional<QList<UsbDeviceDescription>> listDevices() override { return _devices; }
    bool open(int vendorId, int productId) override
    {
        if (_opened)
            *_opened = {vendorId, productId};
        for (const auto& d : _devices) {
            if (d.vendorId == vendorId && d.productId == productId)
                return true;
        }
        return false;
    }
    bool bulkWrite(const QByteArray& bytes) override
    {
        if (_sink)
            *_sink += bytes;
        return true;
    }
    void close() override
    {
        if (_sink)
            *_sink += "<closed>";
    }

private:
    QByteArray* _sink;
    QList<UsbDeviceDescription> _devices;
    QPair<int, int>* _opened;
};
