#pragma once
// A receipt or kitchen printer on the network: its IP address, printed to on port 9100.
#include "routes/setting/ticket_printer/PrinterEditPage.h"

class NetworkPrinterPage : public PrinterEditPage {
    Q_OBJECT
public:
    explicit NetworkPrinterPage(std::optional<TicketPrinterConfiguration> configuration = std::nullopt,
                                QWidget* parent = nullptr);

protected:
    QString typeName() const override;
    QWidget* buildTransportRow() override;
    std::optional<QString> transportValue() const override { return _configuration.ipAddress; }
    const char* transportMissingKey() const override { return "str_qsripdz"; }
    BaseAdapter* adapter() const override;
};
