#pragma once
// A printer on a USB port, chosen from the attached devices. The choice keeps the device's
// vendor and product ids, by which the printer is found when printing.
#include "routes/setting/ticket_printer/PrinterEditPage.h"
#include "printing/ticket/UsbBackend.h"

class UsbPrinterPage : public PrinterEditPage {
    Q_OBJECT
public:
    explicit UsbPrinterPage(std::optional<TicketPrinterConfiguration> configuration = std::nullopt,
                            QWidget* parent = nullptr);

    // Maker and product, else "USB vvvv:pppp"; devices of one name are told apart by
    // their serial numbers (or their place in the list).
    static QStringList displayNames(const QList<UsbDeviceDescription>& devices);

    void getDeviceList();
    void chooseDevice();

protected:
    QString typeName() const override;
    QWidget* buildTransportRow() override;
    std::optional<QString> transportValue() const override { return _configuration.deviceName; }
    BaseAdapter* adapter() const override;

private:
    QList<UsbDeviceDescription> _devices;
};
