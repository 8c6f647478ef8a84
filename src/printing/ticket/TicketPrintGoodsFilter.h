#pragma once
// The goods scope of a kitchen printer.
#include "models/print/TicketPrintGoodsInfoBean.h"
#include "models/print/TicketPrinterConfiguration.h"

class TicketPrintGoodsFilter {
public:
    // Scope 1 (or null, or unknown) all lines; 2 lines whose first- or second-level category is
    // chosen; 3 lines whose goods id is chosen. An empty choice keeps no line. Order is kept.
    static std::vector<TicketPrintGoodsInfoBean> doFilter(const TicketPrinterConfiguration& configuration,
                                                          const std::vector<TicketPrintGoodsInfoBean>& lines);
};
