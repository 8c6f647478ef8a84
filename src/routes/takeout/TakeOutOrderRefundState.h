#pragma once
// The goods and the amount of a refund of one online order, without widgets: the fold that
// spreads points and coupons over the paid goods, the main lines with their add-ons (one named
// by several lines split between them), the ticks and quantities the cashier changes, when the
// refund is whole, and the amount.
//
// A whole refund gives back the paid amount (delivery fee included); a partial one the lines
// at their folded prices, with their folded tax shares where the tax was charged on top (tax
// inside the prices is in them already), never more than was paid for the goods (none of the
// delivery fee). The lines handed on add up to what the refund gives for goods, cent for
// cent. Money and quantities go through exact decimals, so a quantity lowered and raised again
// makes the refund whole again.
#include "models/takeout/TakeOutOrderDetailModel.h"

#include <vector>

class TakeOutOrderRefundState {
public:
    using Lines = std::vector<TakeOutCommodityVOS>;

    // Takes the page's own copy of the order and sets up its lines, all ticked at their
    // ordered quantities. shopTaxOn: the shop's cashier configuration has taxes on.
    void initState(TakeOutOrderDetailModel order, bool shopTaxOn);

    // (paid - delivery fee) / (points deduction + paid - delivery fee + coupon), 5 decimals
    // cut; 0 when nothing was paid beyond the fee.
    static double onSetRefundFold(const TakeOutOrderDetailModel& order);
    // A refund unit price: round2(price x fold).
    static double foldedUnit(std::optional<double> price, double fold);

    // Whether the order's prices hold their tax: what it took for its goods before points and
    // coupon comes to its lines' amounts (a cent a line), not to them with their tax. Figures
    // that show neither count the tax as charged on top.
    static bool taxInsidePrices(const TakeOutOrderDetailModel& order);

    // What the order took for its goods: the paid amount less the delivery fee.
    double goodsPaid() const;
    // A partial refund's line at its quantity: the folded sell price and its tax on top; and
    // that tax: a main line's tax share folded, none when the prices hold the tax.
    double lineRefund(const TakeOutCommodityVOS& line) const;
    double lineTax(const TakeOutCommodityVOS& line) const;

    double computeGoodsNumber() const;
    bool isWholeOrderRefund() const;
    double computeTotalAmount() const;
    // Ticked main lines each followed by its ticked add-ons, each at what it gives back: its
    // amount without tax as returnTotalPrice, that over its quantity as refundPrice (4 decimals),
    // its tax as rateAmount. They add up to the refund less the fee.
    Lines getSelectedRefundGoodsList() const;

    // What a row of the page shows for its line: a ticked row what its line and ticked add-ons
    // give back of what was paid (the lines above, as the refund receipt prints them: the unit
    // is that amount over the quantity), its tax beside it; a row not ticked its folded price.
    // The tax of prices that hold it is the part the line holds.
    struct Shown {
        double unit = 0;
        double amount = 0;
        double tax = 0;
    };
    Shown shownOf(const TakeOutCommodityVOS& row) const;

    // Every line and add-on ticked or not.
    void selectAll(bool select);
    // The header's tick-all tap: the box flips and every line follows it.
    void toggleAll();
    // After a row changed: the tick-all box shows whether the refund is whole.
    void onRowChanged() { allSelected = isWholeOrderRefund(); }
    // Drops the line (with its add-ons) at index; false when there is none.
    bool removeLine(size_t index);

    // The row's moves on a line; each returns whether it changed the line. An add-on follows
    // its line: ordered add-on x line quantity / ordered line quantity, rounded to 5 decimals.
    static bool plus(TakeOutCommodityVOS& line);
    static bool minus(TakeOutCommodityVOS& line);
    static void toggleSelect(TakeOutCommodityVOS& line);
    static bool isSelected(const TakeOutCommodityVOS& line) { return line.refundSelected.value_or(false); }

    TakeOutOrderDetailModel orderDetailBean;
    Lines refundGoodsList;
    double originalGoodsNumber = 0;
    double mRefundFold = 0;
    bool allSelected = true;
    bool showTaxColumn = false;
    bool taxInPrice = false;

private:
    // A main line's claim on an add-on line: the row, the copy's place under it and the
    // quantity of the add-on it took (per unit x its quantity).
    struct AddOnClaim {
        size_t row = 0;
        size_t at = 0;
        double weight = 0;
    };
    void actionOrderGoodsList();
    // The ticked lines as getSelectedRefundGoodsList gives them, with the row each came from.
    Lines selectedLines(std::vector<size_t>* rows) const;
    // An add-on line named by several main lines is offered once, split between them.
    void splitSharedAddOn(const std::vector<AddOnClaim>& claims);
};
