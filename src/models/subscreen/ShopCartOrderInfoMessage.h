#pragma once
// The cart as the customer sees it (display message 901).
#include "models/RecordKit.h"
#include "models/subscreen/SettleOrderGoodsInfo.h"

struct ShopCartOrderInfoMessage {
    // The member logged in to the sale; null without one.
    std::optional<QString> memberPhone;
    std::optional<double> point;
    std::optional<std::vector<SettleOrderGoodsInfo>> commodities;
    // What the sale comes to, as the till shows it (taxes in, points deduction off); 0 for an
    // empty cart.
    std::optional<double> totalAmount;
    // The open table's name; the retail cart leaves it null.
    std::optional<QString> deskNumber;
    std::optional<QString> waiterName;
    // The number plate; empty text when none was given.
    std::optional<QString> cardNumber;

    struct Input {
        std::vector<GoodsBean> lines;
        std::optional<QString> memberPhone;
        std::optional<double> memberPoint;
        std::optional<QString> deskName;
        std::optional<QString> waiterName;
        std::optional<QString> numberPlate;
    };
    static ShopCartOrderInfoMessage build(const Input& in);
    // The same over lines kept elsewhere (a cart's own list), without copying them into in.
    static ShopCartOrderInfoMessage build(const Input& in, const std::vector<GoodsBean>& lines);

    template <class V>
    void fields(V& v)
    {
        v("memberPhone", memberPhone, rk::masked);
        v("point", point);
        v("commodities", commodities);
        v("totalAmount", totalAmount);
        v("deskNumber", deskNumber);
        v("waiterName", waiterName);
        v("cardNumber", cardNumber);
    }
};
