#pragma once
// A Bluetooth printer stored earlier: it can be edited, saved and tested, but this platform
// has no Bluetooth, so its device cannot be changed.
#include "routes/setting/ticket_printer/PrinterEditPage.h"

class BluetoothPrinterPage : public PrinterEditPage {
    Q_OBJECT
public:
    explicit BluetoothPrinterPage(TicketPrinterConfiguration configuration, QWidget* parent = nullptr);

    void checkBluePermission();

protected:
    QString typeName() const override;
    QWidget* buildTransportRow() override;
    bool hasPrintWay() const override { return false; }
    std::optional<QString> transportValue() const override { return _configuration.bluetoothMacAddress; }
    BaseAdapter* adapter() const override;
};
