#pragma once
// Parked retail orders: one order record per order and one goods record per line, tied
// by the goods keys listed in the order. Orders belong to the cashier who parked them and to
// the shop they were parked in: its goods ids, prices and members mean nothing in another.
#include "models/CashierModel.h"
#include "models/GoodsModel.h"
#include "routes/common/database/TypedBox.h"
#include "routes/common/database/hangorder/entity/HangOrderEntity.h"
#include "routes/common/database/hangorder/entity/HangOrderGoodsEntity.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// What the retail cart hands over when it is parked.
struct HangOrderCart {
    // The cart's lines in cart order; each line's add-on lines are taken from its
    // `chargings` and stored as sold: their per-unit quantity times the line's quantity.
    std::vector<GoodsBean> lines;
    // The chosen salesman (`id`, `assistantStaff`), none without one.
    std::optional<qint64> waiterId;
    std::optional<QString> waiterName;
    std::optional<QString> numberCard;
    // Only while a member is logged in; stored masked (see memberId).
    std::optional<QString> memberPhone;
    // The cart's sale, which the parked order stays (its id); none: a new id.
    QString saleId;
    // The member logged in, by whom the parked sale finds them again.
    std::optional<qint64> memberId;
};

class HangOrderService {
public:
    HangOrderService();

    // Parks the cart: the goods records (cart lines, then the add-on lines of each line in
    // turn) and then the order record, all in one transaction. An empty cart stores
    // nothing. False when the store refused the write (then nothing was stored).
    // cashierId: whose order it is; none, the user logged in.
    bool hangOrder(const HangOrderCart& cart, std::optional<qint64> cashierId = std::nullopt);

    // The orders the user parked in the shop (and those the till keeps), in key order (oldest
    // first), each with its lines;
    // goods keys without a record are skipped. Add-on quantities come as sold, also of orders
    // parked when they were stored per unit. Orders parked before the shop was kept with them
    // are claimed by the first shop their user asks from.
    std::vector<HangOrderInfo> queryOrdersByUserId(std::optional<qint64> userId, std::optional<qint64> shopId);
    // The order of that id parked in the shop (or before shops were kept), whoever parked it,
    // with its lines; none when there is none.
    std::optional<HangOrderInfo> findOrderById(const QString& orderId, std::optional<qint64> shopId);
    // The number of orders of the logged-in user in the shop they are in.
    int getHangOrderCountWithCurrentUser();

    // Deletes the first order with that id, with its lines. An empty id or an unknown id
    // changes nothing.
    bool deleteOrderById(const QString& orderId);
    // Whose a kept order is once its cashier's login ended: the till's, listed with the orders of
    // whoever is logged in, so the next cashier can finish it.
    static constexpr qint64 kTillCashier = 0;

    // Deletes every order the user parked in the shop, with their lines (the end of a shift),
    // but those whose id keep holds: they become the till's.
    bool deleteOrderByUserId(std::optional<qint64> userId, std::optional<qint64> shopId,
                             const std::function<bool(const QString&)>& keep = {});

    // The goods records a cart is parked as: each line in order, followed by its add-ons as
    // sold (without their order id).
    static std::vector<HangOrderGoodsEntity> goodsRecords(const HangOrderCart& cart);
    static HangOrderGoodsInfo toGoodsInfo(const HangOrderGoodsEntity& e);

private:
    static HangOrderInfo withLines(const HangOrderEntity& e, const std::map<int64_t, HangOrderGoodsEntity>& goods);
    // The user's orders in the shop, in key order; orders of the user without a shop are first
    // written again with this shop (a known one), keeping their lines and their order.
    std::vector<HangOrderEntity> ordersOf(std::optional<qint64> userId, std::optional<qint64> shopId);

    TypedBox<HangOrderEntity> _orderBox;
    TypedBox<HangOrderGoodsEntity> _goodsBox;
};
