/*
 * Lets the user pick an attached USB device and writes its name and ids into the configuration
 * being edited. The device list is read once in the constructor and kept in _devices; chooseDevice
 * offers it under the names from displayNames, and a name's place leads back to the device.
 */
#include "routes/setting/ticket_printer/UsbPrinterPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/setting/SettingRows.h"
#include "printing/ticket/UsbAdapter.h"
#include "utils/MLog.h"

#include <QPointer>

UsbPrinterPage::UsbPrinterPage(std::optional<TicketPrinterConfiguration> configuration, QWidget* parent)
    : PrinterEditPage(std::move(configuration), PrinterType::usb, parent)
{
    setObjectName(QStringLiteral("UsbPrinterPage"));
    getDeviceList();
}

QString UsbPrinterPage::typeName() const
{
    return Messages::text("str_USBdayinji");
}

QStringList UsbPrinterPage::displayNames(const QList<UsbDeviceDescription>& devices)
{
    QStringList names;
    for (const auto& d : devices) {
        // The outer trim removes the joining space when the maker or the product is empty.
        QString name = (d.manufacturer.trimmed() + QLatin1Char(' ') + d.product.trimmed()).trimmed();
        if (name.isEmpty()) {
            // Ids are padded to four hex digits: vendor 10 and product 4660 give "USB 000a:1234".
            name = QStringLiteral("USB %1:%2")
                       .arg(d.vendorId, 4, 16, QLatin1Char('0'))
                       .arg(d.productId, 4, 16, QLatin1Char('0'));
        }
        names << name;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.count(names[i]) < 2)
            continue;
        // The name is copied because the first inner pass, j = i, already changes names[i];
        // comparing with that would miss the other duplicates.
        const QString base = names[i];
        for (qsizetype j = i; j < names.size(); ++j) {
            if (names[j] != base)
                continue;
            const QString serial = devices[j].serialNumber.trimmed();
            // Two devices named "Printer", the first with serial A1 and the second with none,
            // become "Printer (A1)" and "Printer (2)"; places count from 1.
            names[j] = base + QStringLiteral(" (%1)").arg(serial.isEmpty() ? QString::number(j + 1) : serial);
        }
    }
    return names;
}

void UsbPrinterPage::getDeviceList()
{
    const auto devices = UsbAdapter::instance().getDevicesWithDescription();
    MLog::d(QStringLiteral("UsbPrinterPage"), QStringLiteral("getDeviceList"),
            QString::number(devices ? devices->size() : -1));
    // A failed or empty query leaves the earlier list in place.
    if (devices && !devices->isEmpty())
        _devices = *devices;
}

QWidget* UsbPrinterPage::buildTransportRow()
{
    const QString name = _configuration.deviceName.value_or(QString());
    return settingrows::arrowRow(QStringLiteral("deviceRow"), Messages::text("str_dayingshebei"),
                                 name.isEmpty() ? Messages::text("str_qxzdysb") : name, name.isEmpty(),
                                 [this] { chooseDevice(); });
}

void UsbPrinterPage::chooseDevice()
{
    if (_devices.isEmpty()) {
        ToastMan::show(Messages::text("str_mykxsb"), this);
        return;
    }
    // The page is a parameter, not a capture: the lambda object ends with chooseDevice, while
    // parameters live on in the coroutine's frame during the dialog.
    auto ask = [](QPointer<UsbPrinterPage> self) -> QCoro::Task<> {
        const QStringList names = displayNames(self->_devices);
        const QString title = Messages::text("str_xuanzheshebei");
        const std::optional<QString> current = self->_configuration.deviceName;
        const std::optional<QString> picked = co_await CommonSingleSelectDialog::show(self, title, names, current);
        if (!self || !picked)
            co_return;
        // The place was taken from names made before the wait, so it is checked against _devices
        // as it is now.
        const auto at = names.indexOf(*picked);
        if (at < 0 || at >= self->_devices.size())
            co_return;
        const UsbDeviceDescription& d = self->_devices[at];
        // Name and ids change together: the row and the submit check use the name,
        // UsbAdapter::connect the ids.
        self->_configuration.deviceName = *picked;
        self->_configuration.usbVendorId = d.vendorId;
        self->_configuration.usbProductId = d.productId;
        self->redraw();
    };
    startDetached(ask(this), this, QStringLiteral("chooseDevice"));
}

BaseAdapter* UsbPrinterPage::adapter() const
{
    return &UsbAdapter::instance();
}

#include "moc_UsbPrinterPage.cpp"
