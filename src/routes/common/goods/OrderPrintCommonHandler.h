#pragma once
// The add-on line and the kitchen add-on text of a ticket, from add-on links or their JSON text,
// and a receipt's goods line of an order line.
#include "models/GoodsModel.h"
#include "models/order/CommodityDetail.h"
#include "models/print/TicketPrintGoodsInfoBean.h"
#include "models/print/TicketPrintParam.h"

#include <optional>
#include <vector>

class OrderPrintCommonHandler {
public:
    // "Feeding:Pearlsx1，Cheese foamx2" with the add-ons' total; none without links.
    static std::optional<TicketPrintGoodsInfoBean>
    getRelationInfo(const std::optional<std::vector<ChargingRelationItem>>& items);
    static std::optional<TicketPrintGoodsInfoBean> getChargingCommodity(const std::optional<QString>& linkText);
    // "Pearlsx1，Cheese foamx2"; none without links.
    static std::optional<QString> getRelationInfoForKitchen(const std::optional<QString>& linkText);
    static std::optional<QString>
    getRelationInfoForKitchen(const std::optional<std::vector<ChargingRelationItem>>& items);
    // A receipt's goods line: the count and unit price as the caller reckons them (sold or
    // returned), with the line's taste, practice and add-ons. Taxes are the caller's.
    static TicketPrintGoodsInfoBean receiptGoodsLine(const CommodityDetail& line, double count, double price);
    // A receipt row of a main line: its unit price with its add-ons' share and what it comes to.
    struct ReceiptRow {
        double unit = 0;
        double total = 0;
    };
    // The row of each main line of a saved order, in order: its own price times its count and
    // those of its add-on lines, each to the cent half up, as the settlement reckoned them; at
    // the list prices (what the receivable counts) or at the prices charged. The unit is read
    // from the same prices, each add-on's count spread over the main count, as a reprint reads
    // it, so that the unit times the count is the row.
    static std::vector<ReceiptRow> receiptRows(const std::vector<CommodityDetail>& lines, bool listPrices);
    // A sale receipt's money lines say what the saved order, its details and the success
    // dialog say: the receivable is the order's (list prices, taxes and fees), the discount
    // what of it was not paid. Without the order's receivable, its printed lines, tax amount,
    // handling fee and packaging fee. A sign bill is paid by the signature: what was signed
    // counts as paid.
    static void balanceSaleTicket(TicketPrintParam& ticket, std::optional<double> receivable, double paid);
    // What the customer handed over and got back: the cash given and its change when cash was
    // given, else the amount paid and no change (a card, mobile, stored-value or sign-bill
    // sale takes just what it charges).
    static void fillReceived(TicketPrintParam& ticket, double paid, std::optional<double> cashGiven,
                             std::optional<double> change);
    // The table line of a receipt: area and table, or the table alone (a joint group's name has
    // no area); none without a table.
    static std::optional<QString> tableText(const std::optional<QString>& area, const std::optional<QString>& desk);
};
