#pragma once
// The rules of the order details page that need no widget: which lines show and how add-on
// lines attach to their main lines, the tax flag, the texts of the payment method, the points
// earned and the dining method, and when the refund button shows.
#include "models/order/OrderDetailBean.h"

#include <QString>

#include <optional>
#include <vector>

class OrderDetailsHandler {
public:
    // A sale has isOrder true; anything else is the server's record of a return.
    static bool isRefundRecord(const OrderDetailBean& order) { return order.isOrder != true; }
    // Goods types 6 and 7 are never shown or refunded from the orders tab.
    static void dropHiddenLines(OrderDetailBean& order);
    // The shop charges taxes and the order carries some, on top or held in its prices.
    static bool isShuifei(const OrderDetailBean& order, bool shopTaxOn);
    // Where a main line and the add-on lines its sunId names sit in the order's lines, with
    // the add-on quantity per unit of the main line that each relation names.
    struct AddOnLink {
        size_t line = 0;
        std::optional<double> perUnit;
    };
    struct MainLinks {
        size_t line = 0;
        std::vector<AddOnLink> addOns;
    };
    static std::vector<MainLinks> mainLinks(const OrderDetailBean& order);
    // Every line in order; each main line carries in its charging list the add-on lines its
    // sunId names (an add-on at most once per main line, possibly under several).
    static std::vector<OrderInfoGoodsBean> attachAddOns(const OrderDetailBean& order);
    // The rows of the page: the main lines of attachAddOns. Add-on lines alone and other
    // kinds do not show.
    static std::vector<OrderInfoGoodsBean> actionOrderGoodsList(const OrderDetailBean& order);
    // The order status: a return's by isPay; a sale that was returned says whether all of
    // it or a part went back, else paid or not by isPay.
    static QString statusText(const OrderDetailBean& order);
    // The refund method of a return, else "Payment method:" and the pay way, with the stored
    // value split or the sign-bill state in brackets.
    static QString getPayType(const OrderDetailBean& order);
    // The "Payment" amount of the bottom line: the cash taken, or for another way what it paid;
    // nothing while the order waits for its money (a card or mobile order saved unpaid).
    static std::optional<double> receivedAmount(const OrderDetailBean& order);
    // The "Actual amount received" of the bottom line: what it paid, once it was paid.
    static std::optional<double> actualReceived(const OrderDetailBean& order);
    // The larger of "point" and "addPoint", whole points.
    static QString pointsEarned(const OrderDetailBean& order);
    static QString diningMethod(std::optional<qint64> dinnerType);
    // "0.00" for an absent amount.
    static QString amount(std::optional<double> value);
    // Marked returned, yet no amount and no quantity tell what went back: nothing is known
    // to be left of it.
    static bool returnedWithoutFigures(const OrderDetailBean& order);
    // Every line of the sale went back whole, or all it took; a sale whose lines carry no
    // returned quantities tells by the amount refunded against the amount paid.
    static bool saleReturnedInFull(const OrderDetailBean& order);
    // Paid sales of the till (1) and of self-service (8) can be returned.
    static bool showRefundButton(const OrderDetailBean& order);
    // "2024-05-01 09:05"; empty when the text does not read.
    static QString createTimeText(const std::optional<QString>& createTime);
};
