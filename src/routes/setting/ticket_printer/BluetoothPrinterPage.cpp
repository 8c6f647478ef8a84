/*
 * Fills in the Bluetooth parts of the shared printer edit page: the type's name, the device row
 * and the adapter. The device row only displays the stored address, since its tap handler is
 * empty, and the permission answers asked for at construction go to the log alone.
 */
#include "routes/setting/ticket_printer/BluetoothPrinterPage.h"

#include "languagepack/Messages.h"
#include "routes/setting/SettingRows.h"
#include "routes/common/PermissionHandler.h"
#include "printing/ticket/BluetoothAdapter.h"
#include "utils/MLog.h"

BluetoothPrinterPage::BluetoothPrinterPage(TicketPrinterConfiguration configuration, QWidget* parent)
    : PrinterEditPage(std::move(configuration), PrinterType::bluetooth, parent)
{
    setObjectName(QStringLiteral("BluetoothPrinterPage"));
    checkBluePermission();
}

// Runs once from the constructor; it changes no member, so calling it again only adds a log line.
void BluetoothPrinterPage::checkBluePermission()
{
    // Only logged: nothing here depends on the answers.
    const bool blue = PermissionHandler::checkBluePmission();
    const bool scan = PermissionHandler::checkbluetoothScanPmission();
    const bool connect = PermissionHandler::checkBlueConnectPmission();
    MLog::d(QStringLiteral("BluetoothPrinterPage"), QStringLiteral("checkBluePermission"),
            QStringLiteral("%1 %2 %3").arg(blue).arg(scan).arg(connect));
}

QString BluetoothPrinterPage::typeName() const
{
    return Messages::text("str_ladyj");
}

QWidget* BluetoothPrinterPage::buildTransportRow()
{
    // A missing address and an empty one are treated alike: the row then shows the prompt to
    // choose a device, and the same test passes on that the text is only a prompt.
    const QString address = _configuration.bluetoothMacAddress.value_or(QString());
    return settingrows::arrowRow(QStringLiteral("deviceRow"), Messages::text("str_dayingshebei"),
                                 address.isEmpty() ? Messages::text("str_qxzdysb") : address, address.isEmpty(), [] {});
}

BaseAdapter* BluetoothPrinterPage::adapter() const
{
    // The one shared adapter; the caller gets a pointer to it but does not own it.
    return &BluetoothAdapter::instance();
}

#include "moc_BluetoothPrinterPage.cpp"
