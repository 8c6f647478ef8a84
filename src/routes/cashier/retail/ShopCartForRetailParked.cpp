// The goods of a retail cart's sale kept outside its cart: a parked copy that finishes with the
// sale's fate, and the goods of an unconfirmed sale parked again when no cart holds them.
#include "routes/cashier/retail/ShopCartForRetailController.h"

#include "common/Global.h"
#include "routes/cashier/common/BookedGoods.h"
#include "routes/cashier/retail/HangOrderGetService.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {

const QString kShopCartForRetailParkedPlace = QStringLiteral("ShopCartForRetailParked");

// The id of a cart sale (its parked copy's order id); empty for a sale of no cart.
QString cartSaleIdOf(const QString& saleKey)
{
    const QString prefix = postattempts::cartSale(QString());
    return saleKey.startsWith(prefix) ? saleKey.mid(prefix.size()) : QString();
}

} // namespace

bool ShopCartForRetailController::takeBookedFromParked(const QString& saleKey, const std::vector<GoodsBean>& booked)
{
    const QString id = cartSaleIdOf(saleKey);
    HangOrderService store;
    const std::optional<HangOrderInfo> parked = store.findOrderById(id, Global::getShopId());
    if (id.isEmpty() || !parked)
        return false;
    std::vector<GoodsBean> left = bookedgoods::without(
        HangOrderGetService::restoreLines(parked->detail.value_or(std::vector<HangOrderGoodsInfo>{})), booked);
    if (!store.deleteOrderById(id))
        MLog::d(kShopCartForRetailParkedPlace, QStringLiteral("takeBookedFromParked"), QStringLiteral("not deleted"));
    // The pick-up tile counts parked orders: the page reads it again.
    ShopCartForRetailController* cart = current();
    if (cart)
        emit cart->changed();
    if (left.empty())
        return true;
    // Goods beyond the booked ones stay parked, a sale of their own.
    HangOrderCart rest;
    rest.lines = std::move(left);
    rest.waiterId = parked->waiterId;
    rest.waiterName = parked->waiterName;
    rest.numberCard = parked->numberCard;
    rest.memberId = parked->memberId;
    rest.memberPhone = parked->memberPhone;
    if (!store.hangOrder(rest, parked->cashierId))
        MLog::d(kShopCartForRetailParkedPlace, QStringLiteral("takeBookedFromParked"), QStringLiteral("not parked"));
    if (cart)
        emit cart->changed();
    return true;
}

bool ShopCartForRetailController::parkSaleGoods(const QString& saleKey, const std::vector<GoodsBean>& lines)
{
    const QString id = cartSaleIdOf(saleKey);
    if (id.isEmpty() || lines.empty())
        return false;
    ShopCartForRetailController* cart = current();
    HangOrderService store;
    if ((cart && cart->saleKey() == saleKey) || store.findOrderById(id, Global::getShopId()))
        return true;
    HangOrderCart parked;
    parked.lines = lines;
    parked.saleId = id;
    if (!store.hangOrder(parked))
        return false;
    if (cart)
        emit cart->changed();
    return true;
}

void ShopCartForRetailController::keepUnconfirmedSales()
{
    // Held by an earlier run (or a cart gone with a log-out): its goods wait under pick-up,
    // unless the cashier emptied them from the cart.
    for (const postattempts::Attempt& held : postattempts::unknownHere()) {
        if (held.kind != postattempts::Kind::sale || cartSaleIdOf(held.saleKey).isEmpty())
            continue;
        if (held.extra.is_object() && held.extra.value("dropped", Json(false)) == Json(true))
            continue;
        parkSaleGoods(held.saleKey, bookedgoods::linesOf(held.extra));
    }
    // So does a sale whose order was saved unpaid, to be collected on that order.
    for (const unpaidorders::UnpaidOrder& unpaid : unpaidorders::all())
        if (!cartSaleIdOf(unpaid.saleKey).isEmpty())
            parkSaleGoods(unpaid.saleKey, bookedgoods::linesOf(unpaid.goods));
}

void ShopCartForRetailController::dropSale()
{
    // Emptied on purpose: a restart does not bring an unconfirmed sale's goods back, and an
    // order saved unpaid stays unpaid on the back office, no longer collected here.
    unpaidorders::forgetSale(saleKey());
    if (std::optional<postattempts::Attempt> held = postattempts::ofSale(saleKey())) {
        if (held->extra.is_object()) {
            held->extra["dropped"] = true;
            postattempts::hold(std::move(*held));
        }
    }
    clean();
}
