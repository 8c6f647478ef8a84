/*
 * Defines the fixed choices of a printer configuration, pairs each value with its text and
 * declares the describe overloads that turn a value into log text. The same value names serve the
 * JSON form and the log, where describe adds the type's name in front.
 */
#pragma once
// Enumerations of a printer configuration. JSON holds each value by its name.
#include "enums/EnumNames.h"

#include <QString>

enum class PrinterType { network, bluetooth, usb };
enum class BluetoothDeviceType { classic, lowPower };
enum class TicketPaperWidth { mm58, mm80 };
enum class PrinterConfigurationStatus { enable, disable };
enum class TicketPointType { cashier, kitchen, restaurant };

// These texts are the stored form, so changing one breaks the match with configurations already
// saved. A new enumerator needs its pair here too.
KORVANE_ENUM_NAMES(PrinterType, {PrinterType::network, "network"}, {PrinterType::bluetooth, "bluetooth"},
                   {PrinterType::usb, "usb"})
KORVANE_ENUM_NAMES(BluetoothDeviceType, {BluetoothDeviceType::classic, "classic"},
                   {BluetoothDeviceType::lowPower, "lowPower"})
KORVANE_ENUM_NAMES(TicketPaperWidth, {TicketPaperWidth::mm58, "mm58"}, {TicketPaperWidth::mm80, "mm80"})
KORVANE_ENUM_NAMES(PrinterConfigurationStatus, {PrinterConfigurationStatus::enable, "enable"},
                   {PrinterConfigurationStatus::disable, "disable"})
KORVANE_ENUM_NAMES(TicketPointType, {TicketPointType::cashier, "cashier"}, {TicketPointType::kitchen, "kitchen"},
                   {TicketPointType::restaurant, "restaurant"})

namespace PrintEnums {

// Log form: the enumeration's name, a point and the value name ("PrinterType.network").
QString describe(PrinterType v);
QString describe(BluetoothDeviceType v);
QString describe(TicketPaperWidth v);
QString describe(PrinterConfigurationStatus v);
QString describe(TicketPointType v);

} // namespace PrintEnums
