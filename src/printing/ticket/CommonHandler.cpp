/*
 * Converts between a printer's stored copy counts and the rows and texts of the settings pages.
 * The table in kinds() drives it: the key selects a counter in the bean, the text key gives the
 * label, and the kitchen flag says whether a kitchen printer offers that kind. Reads go through
 * countOf(), and updateConfigurationPrintCount() writes edited rows back.
 */
#include "printing/ticket/CommonHandler.h"

#include "languagepack/Messages.h"

std::optional<QString> PrinterTypeClass::withDescription(std::optional<PrinterType> type)
{
    if (!type)
        return std::nullopt;
    switch (*type) {
    case PrinterType::network: return Messages::text("str_network");
    case PrinterType::bluetooth: return Messages::text("str_bluetooth");
    case PrinterType::usb: return QStringLiteral("USB");
    }
    // Reached only by a value outside the named enumerators, such as a stray stored number; it is
    // treated like an unset type.
    return std::nullopt;
}

// Each entry must stand at the position its index names, because getPrintCountList() uses its
// order table as subscripts into this list. A new kind also needs a place in that order table, or
// the selection page will not show it.
const QList<CommonHandler::Kind>& CommonHandler::kinds()
{
    static const QList<Kind> list{
        {0, "offlineOrderCount", "str_jiezhangdan", true},
        {1, "networkOrderCount", "str_wangluodingdan", false},
        {2, "returnOrderCount", "str_tuikuandan", true},
        {3, "handoverCount", "str_jiaojieban", false},
        {4, "memberRechargeCount", "str_huiyuanchongzhi", false},
        {5, "placeOrderCount", "str_xiadan2", true},
        {6, "returnFoodCount", "str_tuicai", true},
        {7, "changeDeskCount", "str_zhuantai", true},
        {8, "removeOrderCount", "str_chedan", true},
        {9, "modifyFoodCount", "str_gaidan", true},
        {10, "prePaymentCount", "str_yujiezhang", false},
    };
    return list;
}

qint64 CommonHandler::countOf(const std::optional<TicketPrintCountBean>& counts, const QString& key)
{
    if (!counts)
        return 0;
    // counter() hands out a pointer that can be written through, so it is called on a copy and the
    // caller's counts stay untouched. A key without a counter gives null and counts as 0.
    auto copy = *counts;
    auto* c = copy.counter(key);
    return c ? c->value_or(0) : 0;
}

QList<CommonMoreSelectBean> CommonHandler::getPrintCountList(const std::optional<TicketPrintCountBean>& counts,
                                                             bool isKitchen)
{
    // Display order, which puts returns (2) ahead of network orders (1). A kitchen printer is left
    // with 0, 2, 5, 6, 7, 8, 9.
    static const int cashierOrder[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    QList<CommonMoreSelectBean> rows;
    for (int index : cashierOrder) {
        const Kind& kind = kinds()[index];
        if (isKitchen && !kind.forKitchen)
            continue;
        const QString key = QString::fromLatin1(kind.key);
        // The row learns only whether the count is above 0, not the number itself.
        rows.append(
            CommonMoreSelectBean::create(kind.index, Messages::text(kind.textKey), key, countOf(counts, key) > 0));
    }
    return rows;
}

// Lists just the kinds with a count above 0, in kinds() order and without regard to the kitchen
// flag: counts of 2 for kind 0 and 1 for kind 3 give two rows.
QList<PrintCountItem> CommonHandler::getPrintCountListFromConfiguration(const TicketPrinterConfiguration& configuration)
{
    QList<PrintCountItem> items;
    if (!configuration.printCountBean)
        return items;
    for (const Kind& kind : kinds()) {
        const QString key = QString::fromLatin1(kind.key);
        const qint64 count = countOf(configuration.printCountBean, key);
        if (count > 0)
            items.append(PrintCountItem::create(kind.index, key, Messages::text(kind.textKey), count));
    }
    return items;
}

void CommonHandler::updateConfigurationPrintCount(std::optional<TicketPrintCountBean>& counts,
                                                  const QList<PrintCountItem>& items)
{
    if (!counts)
        return;
    // The old counts go first because the incoming list may leave out kinds; a kind removed from
    // the list would otherwise keep its former number.
    counts->clean();
    for (const auto& item : items) {
        // Items with an unknown key are passed over, and of two items with the same key the later
        // one wins.
        if (auto* c = counts->counter(item.key))
            *c = item.count;
    }
}

bool CommonHandler::checkPrintCountSettingIsEmpty(const TicketPrinterConfiguration& configuration)
{
    if (!configuration.printCountBean)
        return true;
    // With a bean but neither of the two point types, the setting is reported as not empty without
    // looking at the counts.
    if (configuration.ticketPointType != TicketPointType::cashier
        && configuration.ticketPointType != TicketPointType::kitchen)
        return false;
    const bool kitchen = configuration.ticketPointType == TicketPointType::kitchen;
    for (const Kind& kind : kinds()) {
        // Counts a kitchen printer cannot use do not help it: one whose only count is 2 for
        // "handoverCount" is still reported as empty.
        if (kitchen && !kind.forKitchen)
            continue;
        if (countOf(configuration.printCountBean, QString::fromLatin1(kind.key)) > 0)
            return false;
    }
    return true;
}

QString CommonHandler::formatConfigurationPrinterType(const TicketPrinterConfiguration& configuration)
{
    QString width;
    if (configuration.ticketPaperWidth == TicketPaperWidth::mm58)
        width = QStringLiteral("58mm");
    else if (configuration.ticketPaperWidth == TicketPaperWidth::mm80)
        width = QStringLiteral("80mm");
    // Gives for example "USB  80mm"; without a known width the text ends after the two spaces, and
    // without a type it begins with them.
    return PrinterTypeClass::withDescription(configuration.printerType).value_or(QString()) + QStringLiteral("  ")
        + width;
}

// Looked up on each call: the language may change while the program runs.
QStringList CommonHandler::printPointTypes()
{
    return {Messages::text("str_shouyindayin"), Messages::text("str_houchudayin")};
}

QStringList CommonHandler::printWays()
{
    return {Messages::text("str_ticket_print_order_goods_print_type_order"),
            Messages::text("str_ticket_print_order_goods_print_type_goods")};
}
