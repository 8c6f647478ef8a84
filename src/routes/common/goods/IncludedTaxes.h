#pragma once
// Taxes included in the price (commodityRate 1): the line's price already holds them, so they
// add nothing to what is charged; the amount recorded is the part of the price they hold.
#include "models/CashierModel.h"

#include <optional>
#include <vector>

class IncludedTaxes {
public:
    static bool isIncluded(const TaxBean& tax) { return tax.commodityRate == 1; }
    // The rates of the included taxes, added up.
    static double ratesOf(const std::vector<TaxBean>& taxes);
    // What an amount at that price holds of one included tax, in cents, half up: the price is
    // the net amount with every included tax (their rates added up in includedRates) on it.
    static double containedIn(double amount, const TaxBean& tax, double includedRates);
    // A line whose first tax is included and holds an amount: its receipt row shows that tax,
    // whether or not the sale charged any tax on top.
    static bool shownOnLine(const std::optional<std::vector<TaxBean>>& taxes);
    // The name a tax is listed under: one the price holds is marked as included, since it is
    // no part of the tax amount listed beside it.
    static QString labelOf(const TaxBean& tax);
};
