/*
 * Builds the log text of the printer enumerations: each overload puts its type's name and a point
 * before the result of enumName, so usb gives "PrinterType.usb".
 */
#include "models/print/PrintEnums.h"

namespace PrintEnums {

QString describe(PrinterType v)
{
    return QStringLiteral("PrinterType.") + enumName(v);
}
QString describe(BluetoothDeviceType v)
{
    return QStringLiteral("BluetoothDeviceType.") + enumName(v);
}
QString describe(TicketPaperWidth v)
{
    return QStringLiteral("TicketPaperWidth.") + enumName(v);
}
QString describe(PrinterConfigurationStatus v)
{
    return QStringLiteral("PrinterConfigurationStatus.") + enumName(v);
}
QString describe(TicketPointType v)
{
    return QStringLiteral("TicketPointType.") + enumName(v);
}

} // namespace PrintEnums
