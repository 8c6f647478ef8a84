#pragma once
// Prints one online order: its receipt on the cashier printers and its kitchen ticket on the
// kitchen printers, or a reprint on one printer the cashier picks (the refund receipt for a
// refund order). Made for one print and then dropped.
#include "models/print/KitchenTicketParam.h"
#include "models/print/PrintEnums.h"
#include "models/print/RefundOrderTicketPrintParam.h"
#include "models/print/TicketPrintParam.h"
#include "models/print/TicketPrinterConfiguration.h"
#include "models/takeout/TakeOutOrderDetailModel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class TakeOutOrderPrintHandler {
public:
    // The shop, the user and the receipt template's advertisements.
    struct Heading {
        std::optional<QString> shopName;
        std::optional<QString> cashierName;
        std::optional<QString> headerAdContent;
        std::optional<QString> footerAdContent;
    };

    explicit TakeOutOrderPrintHandler(TakeOutOrderDetailModel order);

    // Without arguments: every enabled printer with its own copy counts. With a printer and
    // isMakeUp: one copy on that printer. Returns at once; printing goes on by itself.
    void print(std::optional<TicketPrinterConfiguration> configuration = std::nullopt, bool isMakeUp = false,
               QWidget* context = nullptr);
    // The reprint from the details page on an enabled printer of that point (asked for when
    // there are several).
    QCoro::Task<> makeUpPrint(TicketPointType pointType, QPointer<QWidget> context);
    QCoro::Task<std::optional<TicketPrinterConfiguration>>
    selectPrintConfiguration(QPointer<QWidget> context, const QList<TicketPrinterConfiguration>& configurations);
    // The refund receipt of a refund order, one copy on that printer.
    void printRefundOrder(const TicketPrinterConfiguration& configuration);

    // The print records, pure. Each fills the goods' add-ons of `order` first.
    static TicketPrintParam receiptParam(TakeOutOrderDetailModel& order, const Heading& heading);
    static KitchenTicketParam kitchenParam(TakeOutOrderDetailModel& order, const Heading& heading);
    static RefundOrderTicketPrintParam refundParam(TakeOutOrderDetailModel& order, const Heading& heading);
    // How the order is served on its tickets: 0 delivery, 1 pick-up, 2 dine-in, 3 pack; none
    // when not known.
    static std::optional<qint64> serviceType(const TakeOutOrderDetailModel& order);
    static Heading currentHeading();

private:
    TakeOutOrderDetailModel _order;
};
