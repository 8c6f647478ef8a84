#pragma once
// A USB printer chosen by vendor and product id.
#include "printing/ticket/BaseAdapter.h"
#include "printing/ticket/UsbBackend.h"

class UsbAdapter : public BaseAdapter {
public:
    static UsbAdapter& instance();

    QCoro::Task<bool> connect(TicketPrinterConfiguration configuration) override;
    // Opens the attached device with these ids (the label printer); false when it is not
    // attached or cannot be opened.
    QCoro::Task<bool> connectWithDevice(qint64 productId, qint64 vendorId);
    QCoro::Task<> write(QByteArray bytes) override;
    QCoro::Task<> disconnect() override;
    void abortNow() override;

    // The attached devices for the USB printer page; none when they cannot be listed.
    std::optional<QList<UsbDeviceDescription>> getDevicesWithDescription();

    // Replaces the platform access (tests use a fake device).
    void setBackend(std::unique_ptr<UsbBackend> backend);

private:
    UsbAdapter() = default;
    UsbBackend& backend();
    bool open(qint64 vendorId, qint64 productId);

    std::unique_ptr<UsbBackend> _backend;
    bool _open = false;
};
