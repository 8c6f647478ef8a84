#pragma once
// The rules of the refund by goods page that need no widget: its rows, the selected
// quantity, when a refund counts as whole, the amounts with the card commission's share, and
// the order handed to settlement.
//
// Each line gives back its own share of what was paid: the paid amount, the sale's tax and the
// card commission are spread over the lines (an add-on named by several main lines counted
// once) by what each was charged, and a line returned in parts gives back its share part by
// part, its tax share within. A sale returned before offers only the rest of each line, never
// counts as a whole refund, and gives back at most what is left of its paid amount.
#include "models/SettleInfoParam.h"
#include "models/order/OrderDetailBean.h"

#include <optional>
#include <vector>

class OrderRefundHandler {
public:
    // The amounts of one moment of the page.
    struct Amounts {
        double quantity = 0;
        // What the cashier reads as items: a weighed line is one item, add-ons none.
        double pieces = 0;
        bool whole = false;
        double total = 0; // the refund total before the commission share
        double commission = 0; // the share of the card commission
        double tax = 0; // the taxes within the refund
        double refund = 0; // what goes back to the customer
    };

    // The main lines, each with its add-on lines, all selected, each at the quantity still
    // returnable (sold minus returned); lines already returned in full are left out.
    static std::vector<OrderInfoGoodsBean> actionOrderGoodsList(const OrderDetailBean& order);
    // What a line may still be returned of: its quantity sold less what was returned.
    static double restOf(const OrderInfoGoodsBean& line);
    // Some line of the order was returned before.
    static bool isPartlyReturned(const OrderDetailBean& order);
    // The sale as read now shows a return that before did not: more money or goods went back.
    static bool returnedSince(const OrderDetailBean& before, const OrderDetailBean& now);
    // The shop's tax switch, or any line taxed.
    static bool isShuifei(const OrderDetailBean& order, bool shopTaxOn);

    // Selected rows with their selected add-ons.
    static double computeGoodsNumber(const std::vector<OrderInfoGoodsBean>& rows);
    // Selected rows as items: one for a weighed line, its quantity otherwise; add-ons not counted.
    static double computePieces(const std::vector<OrderInfoGoodsBean>& rows);
    // Every row and add-on marked (or unmarked); quantities stay.
    static void selectAll(std::vector<OrderInfoGoodsBean>& rows, bool select);
    static double computeTotalAmount(const OrderDetailBean& order, const std::vector<OrderInfoGoodsBean>& rows,
                                     bool whole);
    static double computeOrderCommissionAmount(const OrderDetailBean& order, double total, bool whole);
    // What a whole refund gives back: the paid amount (gift balance used included).
    static double wholeAmount(const OrderDetailBean& order);
    // The paid amount less what returns before gave back; nothing for a sale marked returned
    // without figures.
    static double leftToRefund(const OrderDetailBean& order);
    // What a row gives back at its quantities: its share of the paid amount (its tax within)
    // and of the card commission (with its add-ons, only the marked ones when selectedOnly).
    struct RowParts {
        double goods = 0;
        double tax = 0;
        double fee = 0;
    };
    static RowParts rowParts(const OrderInfoGoodsBean& row, bool selectedOnly);
    // entryQuantity: the quantity selected when the page opened.
    static Amounts compute(const OrderDetailBean& order, const std::vector<OrderInfoGoodsBean>& rows,
                           double entryQuantity);

    // 0 for 2, 9 and 10, 1 for 3 and 11, else -1. The refund handed to settlement carries a
    // mobile sale's own wallet instead (none when it was never learnt).
    static qint64 getPayShot(std::optional<qint64> payWay);
    // The goods to return as cart lines: each selected row and its selected add-ons.
    static std::vector<GoodsBean> goodsToReturn(const OrderDetailBean& order,
                                                const std::vector<OrderInfoGoodsBean>& rows);
    // The refund handed to settlement, without its completion callback.
    static SettleInfoParam settleInfo(const OrderDetailBean& order, const std::vector<OrderInfoGoodsBean>& rows,
                                      const Amounts& amounts);
};
