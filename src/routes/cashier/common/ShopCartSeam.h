#pragma once
// What goods screens and services need of a cashier cart, so they reach the retail cart
// and the table cart without knowing either. A cart registers itself under the number of
// the navigator that holds its goods pane: 4001 for the retail cart, 7005 for the table
// cart. A cart that goes away leaves the registry by itself.
#include "models/AccountModel.h"
#include "models/GoodsModel.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class ShopCartSeam {
public:
    static constexpr int kRetailNavigatorId = 4001;
    static constexpr int kTableNavigatorId = 7005;

    ShopCartSeam() = default;
    ShopCartSeam(const ShopCartSeam&) = delete;
    ShopCartSeam& operator=(const ShopCartSeam&) = delete;
    virtual ~ShopCartSeam();

    // Adds a copy of goods (merged into an equal line where the cart merges). Weighed
    // goods without a positive number ask for the weight first; nothing is added when that
    // is cancelled.
    virtual QCoro::Task<> add(GoodsBean goods) = 0;
    // The cart lines, newest first, add-ons inside their main line.
    virtual std::vector<GoodsBean> lines() const = 0;
    // The lines followed by copies of their add-ons with the total quantity: the list
    // handed to settlement and parking.
    virtual std::vector<GoodsBean> findSettleGoodsList() const = 0;
    // The salesman of the sale; none when not chosen.
    virtual std::optional<ShopSaleManBean> salesman() const = 0;
    // The number plate of the sale; empty when none.
    virtual QString numberPlate() const = 0;
    // Removes the line with that local id; an unknown or empty id does nothing.
    virtual void removeOneByLocalId(const QString& addMaterialId) = 0;
    // Puts line in the place of the line with the same local id (keeping its place), then
    // update(); an unknown or empty id does nothing.
    virtual void updateOneByLocalId(const GoodsBean& line) = 0;
    // Tells the views, bumps the version and sends the customer-display message.
    virtual void update() = 0;

    // Registers cart under a navigator number, replacing any earlier cart there; null
    // removes the entry.
    static void registerCart(int navigatorId, ShopCartSeam* cart);
    // The cart of a navigator number; null when none is registered.
    static ShopCartSeam* find(int navigatorId);
    static ShopCartSeam* retailCart() { return find(kRetailNavigatorId); }
    static ShopCartSeam* tableCart() { return find(kTableNavigatorId); }
};
