/*
 * Adapts the printer edit page to a network printer: it adds a row for the IP address, which goes
 * straight into the configuration as the user types, and names the adapter that a test print goes
 * through.
 */
#include "routes/setting/ticket_printer/NetworkPrinterPage.h"

#include "languagepack/Messages.h"
#include "routes/setting/SettingRows.h"
#include "printing/ticket/NetworkAdapter.h"

// The type passed to the base applies to a new printer; a given configuration keeps its own.
NetworkPrinterPage::NetworkPrinterPage(std::optional<TicketPrinterConfiguration> configuration, QWidget* parent)
    : PrinterEditPage(std::move(configuration), PrinterType::network, parent)
{
    setObjectName(QStringLiteral("NetworkPrinterPage"));
}

QString NetworkPrinterPage::typeName() const
{
    return Messages::text("str_wldyj");
}

QWidget* NetworkPrinterPage::buildTransportRow()
{
    // Any non-empty text passes: the connect tells the user when it reaches nothing.
    return settingrows::textFieldRow(QStringLiteral("ipRow"), Messages::text("str_ipdizhi"),
                                     _configuration.ipAddress.value_or(QString()), Messages::text("str_qsripdz"),
                                     [this](const QString& t) { _configuration.ipAddress = t; });
}

// A shared instance, so callers must not delete it.
BaseAdapter* NetworkPrinterPage::adapter() const
{
    return &NetworkAdapter::instance();
}

#include "moc_NetworkPrinterPage.cpp"
