/*
 * Describes one printer: how it is reached, its paper width, which goods it prints and how many
 * copies of each ticket kind. The fields template ties each member to its JSON key, with the
 * numbers passed through printnum's readers. Every setting is optional, so code that uses one has
 * to deal with null.
 */
#pragma once
// One configured receipt or kitchen printer, as kept in the preference store.
#include "models/print/PrintEnums.h"
#include "models/print/TicketPrintCountBean.h"

struct TicketPrinterConfiguration {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<PrinterType> printerType;
    std::optional<QString> bluetoothMacAddress;
    std::optional<BluetoothDeviceType> bluetoothDeviceType;
    std::optional<TicketPaperWidth> ticketPaperWidth;
    std::optional<PrinterConfigurationStatus> status;
    std::optional<qint64> usbVendorId;
    std::optional<qint64> usbProductId;
    std::optional<QString> deviceName;
    std::optional<bool> relationMoneyBox;
    std::optional<TicketPointType> ticketPointType;
    std::optional<TicketPrintCountBean> printCountBean;
    // Goods scope of kitchen tickets: 1 (or null) all, 2 by category, 3 by goods.
    std::optional<qint64> printGoodtype;
    std::optional<std::vector<qint64>> goddsType;
    std::optional<std::vector<qint64>> goddsIds;
    // 1 (or null) one kitchen ticket per order, any other value one per goods line.
    std::optional<qint64> printWay;
    std::optional<QString> ipAddress;

    template <class V>
    void fields(V& v)
    {
        const auto num = rk::readWith(printnum::intFromNumber);
        // One element that is not a number fails the whole list: [3, 4.7] is read as 3 and 4,
        // while [3, "4"] is refused.
        const auto numList = rk::readWith(printnum::intListFromNumbers);
        v("id", id);
        v("name", name);
        v("printerType", printerType);
        v("bluetoothMacAddress", bluetoothMacAddress);
        v("bluetoothDeviceType", bluetoothDeviceType);
        v("ticketPaperWidth", ticketPaperWidth);
        v("status", status);
        v("usbVendorId", usbVendorId, num);
        v("usbProductId", usbProductId, num);
        v("deviceName", deviceName);
        v("relationMoneyBox", relationMoneyBox);
        v("ticketPointType", ticketPointType);
        v("printCountBean", printCountBean);
        v("printGoodtype", printGoodtype, num);
        v("goddsType", goddsType, numList);
        v("goddsIds", goddsIds, numList);
        v("printWay", printWay, num);
        v("ipAddress", ipAddress);
    }

    // Compares member by member, so null differs from the value it stands for: a printWay of null
    // and one of 1 both mean one ticket per order, yet the two configurations are unequal.
    bool operator==(const TicketPrinterConfiguration&) const = default;
};
