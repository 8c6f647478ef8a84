#pragma once
// Price labels after a paid order: with the settlement's label switch on, one label per saved
// order line, printed once, with the chosen template (or the shipped default).
#include "models/order/SettleOrderInfoBean.h"
#include "models/setting/PriceLabelModel.h"

class SettleLabelPrinter {
public:
    // Starts the labels of the saved order and returns at once.
    static void printLable(const SettleOrderInfoBean& order);

    // The first selected template of the store's list, else the shipped default template.
    static std::optional<PriceLabelModel> loadLabelTemplate();
    // The default template shipped with the program.
    static std::optional<PriceLabelModel> defaultTemplate();
};
