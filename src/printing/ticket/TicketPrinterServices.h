/*
 * Declares one service per kind of print job, all on the common BaseTicketPrinterService
 * interface. A caller builds the service with the job's data, which the service then owns. The
 * overrides are const and receive the printer configuration as an argument, so one service can
 * answer for several printers from the same data. Kinds that can reach the kitchen hold an
 * optional KitchenTicketParam beside the receipt data, and what a class does not override is left
 * to the base class.
 */
#pragma once
// The print services of each ticket kind: which counter gives the copies, which
// template gives the text, and whether the job opens the cash drawer.
#include "models/print/HandOverTicketPrintParam.h"
#include "models/print/MemberRechargeTicketPrintParam.h"
#include "models/print/RefundOrderTicketPrintParam.h"
#include "models/print/RestandPrintParam.h"
#include "models/print/TicketPrintParam.h"
#include "printing/ticket/BaseTicketPrinterService.h"

// Sale receipts (settlement, order reprint), with optional kitchen tickets.
class OrderTicketPrinterService : public BaseTicketPrinterService {
public:
    // Leaving out the kitchen data makes this a receipt-only job: getKitChenPrintCount then
    // returns 0.
    OrderTicketPrinterService(TicketPrintParam sale, std::optional<KitchenTicketParam> kitchen = std::nullopt);
    qint64 getPrintCount(const TicketPrinterConfiguration& c) const override;
    qint64 getKitChenPrintCount(const TicketPrinterConfiguration& c) const override;
    QString createTemplate(const TicketPrinterConfiguration& c) const override;
    QString createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const override;
    bool needOpenBox() const override;

    // Read afresh on every call, so a change made here shows in the next text built.
    TicketPrintParam printParam;
    std::optional<KitchenTicketParam> kitchenParam;
};

// Refund receipts, with optional kitchen tickets.
class RefundOrderTicketPrinterService : public BaseTicketPrinterService {
public:
    // Takes both arguments by value and moves them in, so a caller that no longer needs its data
    // can move it as well.
    RefundOrderTicketPrinterService(RefundOrderTicketPrintParam refund,
                                    std::optional<KitchenTicketParam> kitchen = std::nullopt);
    qint64 getPrintCount(const TicketPrinterConfiguration& c) const override;
    qint64 getKitChenPrintCount(const TicketPrinterConfiguration& c) const override;
    QString createTemplate(const TicketPrinterConfiguration& c) const override;
    QString createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const override;
    bool needOpenBox() const override;

    // Besides the receipt's content it holds isTakeOutOrder, which picks the template, and
    // isOpenBox, which decides about the drawer.
    RefundOrderTicketPrintParam printParam;
    std::optional<KitchenTicketParam> kitchenParam;
};

// Member recharge receipts. There is no kitchen side, so the kitchen methods stay with the base
// class.
class MemberRechargeOrderTicketPrinterService : public BaseTicketPrinterService {
public:
    explicit MemberRechargeOrderTicketPrinterService(MemberRechargeTicketPrintParam recharge);
    qint64 getPrintCount(const TicketPrinterConfiguration& c) const override;
    QString createTemplate(const TicketPrinterConfiguration& c) const override;
    bool needOpenBox() const override;

    MemberRechargeTicketPrintParam printParam;
};

// Hand-over tickets. Neither the drawer nor the kitchen methods are overridden, so the base class
// answers for both.
class HanOverTicketPrinterService : public BaseTicketPrinterService {
public:
    explicit HanOverTicketPrinterService(HandOverTicketPrintParam handOver);
    qint64 getPrintCount(const TicketPrinterConfiguration& c) const override;
    QString createTemplate(const TicketPrinterConfiguration& c) const override;

    HandOverTicketPrintParam printParam;
};

// Table orders: kitchen tickets and the restaurant receipt; print with isRestaurant true.
class DeskOrderTicketPrinterService : public BaseTicketPrinterService {
public:
    // Either argument may be null, for a job with just a receipt or just kitchen tickets, but both
    // have to be spelled out. With both null the event kind is unknown and the count falls back to
    // offlineOrderCount.
    DeskOrderTicketPrinterService(std::optional<KitchenTicketParam> kitchen,
                                  std::optional<RestandPrintParam> restaurant);
    qint64 getPrintCount(const TicketPrinterConfiguration& c) const override;
    qint64 getKitChenPrintCount(const TicketPrinterConfiguration& c) const override;
    // Returns empty text; the receipt comes from createRestaurantTemplate.
    QString createTemplate(const TicketPrinterConfiguration& c) const override;
    QString createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const override;
    bool needOpenBox() const override;

    std::optional<KitchenTicketParam> kitchenParam;
    // When set, its type chooses the copy counter, ahead of the type in kitchenParam.
    std::optional<RestandPrintParam> restaurantParam;

protected:
    // Empty when there is no receipt data or it has no goods lines.
    QString createRestaurantTemplate(const TicketPrinterConfiguration& c) const override;

private:
    // Copies of this table event's tickets: the event's own count, else the checkout receipt's.
    qint64 deskEventCount(const TicketPrinterConfiguration& c) const;
};

// Online orders and their reprint, with kitchen tickets.
class TakeOutOrderTicketPrinterService : public BaseTicketPrinterService {
public:
    TakeOutOrderTicketPrinterService(TicketPrintParam takeOut,
                                     std::optional<KitchenTicketParam> kitchen = std::nullopt);
    // Uses networkOrderCount, whereas the kitchen count uses offlineOrderCount.
    qint64 getPrintCount(const TicketPrinterConfiguration& c) const override;
    qint64 getKitChenPrintCount(const TicketPrinterConfiguration& c) const override;
    QString createTemplate(const TicketPrinterConfiguration& c) const override;
    QString createKitChenTicketTemplate(const TicketPrinterConfiguration& c) const override;

    // The same type as in the sale service, but printed through the online-order template. Its
    // isOpenBox is not read here, since needOpenBox is not overridden.
    TicketPrintParam printParam;
    std::optional<KitchenTicketParam> kitchenParam;
};
