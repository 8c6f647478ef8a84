#pragma once
// The row of one configured printer: icon, name, a "not enabled" badge for a disabled
// printer, the type and paper width, and an arrow. A tap opens it; a drag to the left
// reveals a delete action on the row's last tenth, which closes and deletes on a tap.
#include "models/print/TicketPrinterConfiguration.h"
#include "widgets/SwipeActionRow.h"

#include <functional>

class QPushButton;

class PrinterConfigurationItemWidget : public SwipeActionRow {
    Q_OBJECT
public:
    PrinterConfigurationItemWidget(TicketPrinterConfiguration configuration, std::function<void()> onTap,
                                   std::function<void()> onDelete, QWidget* parent = nullptr);

    const TicketPrinterConfiguration& configuration() const { return _configuration; }
    QPushButton* deleteAction() const { return _delete; }

protected:
    void onTap() override;

private:
    TicketPrinterConfiguration _configuration;
    std::function<void()> _onTap;
    std::function<void()> _onDelete;
    QPushButton* _delete = nullptr;
};
