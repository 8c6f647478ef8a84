/*
 * Connects the data of each ticket kind to its copy count, its text and its cash drawer flag. A
 * service moves its data into its own members when constructed; the count methods look up a named
 * counter in the printer configuration they are given, and the template methods pass the stored
 * data to the builder in the matching PrintTemplates slot. Kitchen text goes through the shared
 * handleKitchenTicketTemplate instead. Table orders are the exception: their counter depends on
 * the event kind, and their receipt comes from createRestaurantTemplate rather than
 * createTemplate.
 */
#include "printing/ticket/TicketPrinterServices.h"

#include "printing/ticket/PrintTemplates.h"

// Sale
OrderTicketPrinterService::OrderTicketPrinterService(TicketPrintParam sale, std::optional<KitchenTicketParam> kitchen)
    : printParam(std::move(sale))
    , kitchenParam(std::move(kitchen))
{
}
qint64 OrderTicketPrinterService::getPrintCount(const TicketPrinterConfiguration& c) const
{
    return count(c, "offlineOrderCount");
}
qint64 OrderTicketPrinterService::getKitChenPrintCount(const TicketPrinterConfiguration& c) const
{
    // Without kitchen data the count is 0 whatever the printer is set to. With it the receipt's
    // counter applies, so a count of 2 means two receipts and two kitchen tickets.
    return kitchenParam ? count(c, "offlineOrderCount") : 0;
}
QString OrderTicketPrinterService::createTemplate(const TicketPrinterConfiguration& c) const
{
    return PrintTemplates::build(PrintTemplates::sale(), c, printParam);
}
QString OrderTicketPrinterService::createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const
{
    return handleKitchenTicketTemplate(c, kitchenParam);
}
bool OrderTicketPrinterService::needOpenBox() const
{
    // A missing flag counts as no, so the drawer stays shut unless the job asks for it.
    return printParam.isOpenBox.value_or(false);
}

// Refund
RefundOrderTicketPrinterService::RefundOrderTicketPrinterService(RefundOrderTicketPrintParam refund,
                                                                 std::optional<KitchenTicketParam> kitchen)
    : printParam(std::move(refund))
    , kitchenParam(std::move(kitchen))
{
}
qint64 RefundOrderTicketPrinterService::getPrintCount(const TicketPrinterConfiguration& c) const
{
    return count(c, "returnOrderCount");
}
qint64 RefundOrderTicketPrinterService::getKitChenPrintCount(const TicketPrinterConfiguration& c) const
{
    // Same rule as for a sale, but on the refund counter, so a printer can have sale tickets
    // without refund tickets.
    return kitchenParam ? count(c, "returnOrderCount") : 0;
}
QString RefundOrderTicketPrinterService::createTemplate(const TicketPrinterConfiguration& c) const
{
    // Both refund templates take the same param type; this flag alone picks the slot. A null flag
    // means an ordinary refund.
    if (printParam.isTakeOutOrder.value_or(false))
        return PrintTemplates::build(PrintTemplates::takeOutRefund(), c, printParam);
    return PrintTemplates::build(PrintTemplates::refund(), c, printParam);
}
QString RefundOrderTicketPrinterService::createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const
{
    return handleKitchenTicketTemplate(c, kitchenParam);
}
bool RefundOrderTicketPrinterService::needOpenBox() const
{
    return printParam.isOpenBox.value_or(false);
}

// Member recharge
MemberRechargeOrderTicketPrinterService::MemberRechargeOrderTicketPrinterService(
    MemberRechargeTicketPrintParam recharge)
    : printParam(std::move(recharge))
{
}
qint64 MemberRechargeOrderTicketPrinterService::getPrintCount(const TicketPrinterConfiguration& c) const
{
    // Recharges have a counter of their own, independent of the sale counter.
    return count(c, "memberRechargeCount");
}
QString MemberRechargeOrderTicketPrinterService::createTemplate(const TicketPrinterConfiguration& c) const
{
    return PrintTemplates::build(PrintTemplates::memberRecharge(), c, printParam);
}
bool MemberRechargeOrderTicketPrinterService::needOpenBox() const
{
    return printParam.isOpenBox.value_or(false);
}

// Hand-over
HanOverTicketPrinterService::HanOverTicketPrinterService(HandOverTicketPrintParam handOver)
    : printParam(std::move(handOver))
{
}
qint64 HanOverTicketPrinterService::getPrintCount(const TicketPrinterConfiguration& c) const
{
    // Hand-over tickets follow their own counter and carry no drawer flag.
    return count(c, "handoverCount");
}
QString HanOverTicketPrinterService::createTemplate(const TicketPrinterConfiguration& c) const
{
    return PrintTemplates::build(PrintTemplates::handOver(), c, printParam);
}

// Table order
DeskOrderTicketPrinterService::DeskOrderTicketPrinterService(std::optional<KitchenTicketParam> kitchen,
                                                             std::optional<RestandPrintParam> restaurant)
    : kitchenParam(std::move(kitchen))
    , restaurantParam(std::move(restaurant))
{
}
qint64 DeskOrderTicketPrinterService::getPrintCount(const TicketPrinterConfiguration& c) const
{
    // Receipt and kitchen copies share one rule, so a printer gets the same number for both.
    return deskEventCount(c);
}
qint64 DeskOrderTicketPrinterService::getKitChenPrintCount(const TicketPrinterConfiguration& c) const
{
    return deskEventCount(c);
}
// The kind comes from the receipt data whenever there is any, even if its type is null; the
// kitchen data is asked just when there is no receipt data.
qint64 DeskOrderTicketPrinterService::deskEventCount(const TicketPrinterConfiguration& c) const
{
    // The printer pages offer a tick per table event ("Place an order", "Returning vegetables",
    // ...): a printer with only that tick prints the event; one with its checkout-receipt count
    // prints every table event, as before.
    const std::optional<qint64> kind = restaurantParam ? restaurantParam->type
        : kitchenParam                                 ? kitchenParam->type
                                                       : std::nullopt;
    const char* key = nullptr;
    // A null kind becomes 0 and lands in the default branch. Kinds 1 and 2 share one counter; kind
    // 6 and unknown kinds have none and use the fallback below.
    switch (kind.value_or(0)) {
    case 1:
    case 2: key = "placeOrderCount"; break;
    case 3: key = "returnFoodCount"; break;
    case 4: key = "removeOrderCount"; break;
    case 5: key = "changeDeskCount"; break;
    case 7: key = "modifyFoodCount"; break;
    case 8: key = "prePaymentCount"; break;
    default: break;
    }
    // For kind 3, returnFoodCount 2 gives 2 copies whatever offlineOrderCount says;
    // returnFoodCount 0 with offlineOrderCount 1 gives 1. An event is therefore silent on a
    // printer just when both counters are 0.
    const qint64 own = key ? count(c, key) : 0;
    return own > 0 ? own : count(c, "offlineOrderCount");
}
QString DeskOrderTicketPrinterService::createTemplate(const TicketPrinterConfiguration&) const
{
    // Left empty because the receipt of a table order is built by createRestaurantTemplate.
    return {};
}
QString DeskOrderTicketPrinterService::createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const
{
    return handleKitchenTicketTemplate(c, kitchenParam);
}
bool DeskOrderTicketPrinterService::needOpenBox() const
{
    // Only the receipt data carries the flag, so a job with kitchen data alone does not open the
    // drawer.
    return restaurantParam && restaurantParam->isOpenBox.value_or(false);
}
QString DeskOrderTicketPrinterService::createRestaurantTemplate(const TicketPrinterConfiguration& c) const
{
    // An event without goods lines gives no receipt. The tests run from the outside in, since each
    // one reads through what the one before has checked, and the build below dereferences
    // restaurantParam.
    if (!restaurantParam || !restaurantParam->commodities || restaurantParam->commodities->empty())
        return {};
    return PrintTemplates::build(PrintTemplates::restaurant(), c, *restaurantParam);
}

// Online order
TakeOutOrderTicketPrinterService::TakeOutOrderTicketPrinterService(TicketPrintParam takeOut,
                                                                   std::optional<KitchenTicketParam> kitchen)
    : printParam(std::move(takeOut))
    , kitchenParam(std::move(kitchen))
{
}
qint64 TakeOutOrderTicketPrinterService::getPrintCount(const TicketPrinterConfiguration& c) const
{
    // The receipt follows the online-order counter, while the kitchen copies below follow
    // offlineOrderCount, so the two numbers can differ on one printer.
    return count(c, "networkOrderCount");
}
qint64 TakeOutOrderTicketPrinterService::getKitChenPrintCount(const TicketPrinterConfiguration& c) const
{
    return count(c, "offlineOrderCount");
}
QString TakeOutOrderTicketPrinterService::createTemplate(const TicketPrinterConfiguration& c) const
{
    // Takes the same param type as a sale; the slot is what makes it an online-order receipt.
    return PrintTemplates::build(PrintTemplates::takeOut(), c, printParam);
}
QString TakeOutOrderTicketPrinterService::createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const
{
    return handleKitchenTicketTemplate(c, kitchenParam);
}
