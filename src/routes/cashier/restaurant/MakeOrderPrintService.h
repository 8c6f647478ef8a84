#pragma once
// Turns one table and one table operation (its handleType) into the restaurant receipt for
// the cashier printers and the kitchen ticket for the kitchen printers, and prints both. It
// keeps no state: make one for each print.
#include "models/GoodsModel.h"
#include "models/desk/DeskModel.h"
#include "models/desk/DeskOrderType.h"
#include "models/print/KitchenTicketParam.h"
#include "models/print/RestandPrintParam.h"

#include <optional>
#include <vector>

class MakeOrderPrintService {
public:
    struct Jobs {
        RestandPrintParam receipt;
        KitchenTicketParam kitchen;
    };

    // Prints the table's two tickets; nothing when the operation has no lines to show.
    void singleDeskMakeOrderPrint(const DeskModel& desk, std::optional<QString> reason, bool isEdit,
                                  const std::optional<DeskModel>& newDesk = std::nullopt) const;
    // Every table of the list but a joint group's virtual one, each on its own tickets.
    void deskMakeOrderPrint(const std::vector<DeskModel>& desks, std::optional<QString> reason) const;

    // The two jobs of singleDeskMakeOrderPrint; none when there are no lines.
    static std::optional<Jobs> buildJobs(const DeskModel& desk, const std::optional<QString>& reason, bool isEdit,
                                         const std::optional<DeskModel>& newDesk = std::nullopt);
    // A group holding the table's current ordered lines (id and time of the last ordered group).
    static DeskOrderType getOrder(const DeskModel& desk);
    // Sums at original and at current prices, add-ons and (with the shop's tax switch) taxes in.
    static double getTotalAmount(const std::vector<GoodsBean>& lines);
    static double getPaidAmount(const std::vector<GoodsBean>& lines);
    // The taxes in getTotalAmount; 0 with the shop's tax switch off.
    static double getTotalTaxes(const std::vector<GoodsBean>& lines);
    // Unit price with the add-ons of a main line.
    static double computeGoodsSellPrice(const GoodsBean& line);

private:
    static double sumOf(const std::vector<GoodsBean>& lines, bool original, bool taxesOnly = false);
    // A line with its add-ons, and their taxes, each in cents.
    static double lineAmount(const GoodsBean& line, bool original);
    static double lineTaxes(const GoodsBean& line, bool original);
};
