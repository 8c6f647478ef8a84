#include "routes/common/database/hangorder/service/HangOrderService.h"

#include "common/Global.h"
#include "routes/common/database/DataBaseManager.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/StringUtil.h"
#include "utils/UidGenerator.h"

#include <QDateTime>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <iterator>
#include <map>

namespace {

std::optional<std::string> toStd(const std::optional<QString>& s)
{
    if (!s)
        return std::nullopt;
    return s->toStdString();
}

std::optional<QString> toQ(const std::optional<std::string>& s)
{
    if (!s)
        return std::nullopt;
    return QString::fromStdString(*s);
}

std::optional<std::string> tasteIds(const std::optional<std::vector<qint64>>& tastes)
{
    if (!tastes || tastes->empty())
        return std::nullopt;
    QStringList ids;
    for (qint64 id : *tastes)
        ids << QString::number(id);
    return ids.join(QLatin1Char(',')).toStdString();
}

HangOrderGoodsEntity goodsRecord(const GoodsBean& g)
{
    HangOrderGoodsEntity e;
    if (g.id)
        e.commodityId = std::to_string(*g.id);
    e.commodityName = toStd(g.name);
    e.commoditySalesPrice = g.sellPrice;
    e.commodityBuyingPrice = g.buyPrice;
    e.commodityNumber = g.number;
    e.commodityType = g.type;
    e.commoditySpecifications = toStd(g.spec);
    e.commodityUnit = toStd(g.unit);
    e.barCode = toStd(g.barcode);
    e.commodityImageUrl = toStd(g.resUrl);
    e.isNoCode = g.isNoCode;
    e.originalPrice = g.originalSellPrice;
    e.memberPrice = g.memberPrice;
    e.discountType = g.discountType;
    e.isPriceEdit = g.isPriceEdit;
    e.commission = g.commission;
    e.style = g.style;
    e.note = toStd(g.remark);
    e.tastes = tasteIds(g.tastes);
    e.parentId = g.parentId;
    e.childId = g.childId;
    e.activityName = toStd(g.activityName);
    e.activityId = g.activityId;
    e.foldUpFold = g.foldUpFold;
    e.fold = g.fold;
    e.commodityExtraType = g.commodityExtraType;
    e.updateType = 1;
    if (g.chargingRelationItems && !g.chargingRelationItems->empty())
        e.sunId = toStd(chargingItemsToText(g.chargingRelationItems));
    e.addMaterialId = toStd(g.addMaterialId);
    // The whole line, for what the fields above leave out (practices, add-on choices, taxes,
    // item discounts). A main line's add-ons are records of their own.
    GoodsBean whole = g;
    whole.chargings.reset();
    e.cartLine = rk::dump(toJson(whole));
    return e;
}

HangOrderInfo orderInfo(const HangOrderEntity& e)
{
    HangOrderInfo info;
    info.orderId = toQ(e.orderId);
    info.cashierId = e.cashierId;
    info.createTime = e.createTime;
    info.waiterId = e.waiterId;
    info.waiterName = toQ(e.waiterName);
    info.numberCard = toQ(e.numberCard);
    info.memberPhone = toQ(e.memberPhone);
    info.memberId = e.memberId;
    return info;
}

QList<qint64> detailKeys(const HangOrderEntity& e)
{
    QList<qint64> keys;
    if (e.detailIds) {
        for (int64_t key : *e.detailIds)
            keys.push_back(key);
    }
    return keys;
}

// The per-unit quantity that a main line's add-on link gives the add-on of that local id;
// none when no link names it or the link has no quantity.
std::optional<double> perUnitOf(const HangOrderGoodsInfo& main, const QString& addMaterialId)
{
    if (!main.sunId)
        return std::nullopt;
    const auto links = chargingItemsFromText(*main.sunId);
    if (!links)
        return std::nullopt;
    for (const ChargingRelationItem& link : *links) {
        const QString id = link.addMaterialId.value_or(link.id ? QString::number(*link.id) : QString());
        if (id == addMaterialId)
            return link.commodityNum;
    }
    return std::nullopt;
}

// Orders parked by earlier versions hold an add-on's quantity per unit of its line; orders
// parked now hold it as sold. The order carries no marker (its record layout is fixed), so
// the add-on tells: under a line of a quantity other than 1, a stored quantity equal to its
// link's per-unit quantity (and not to that times the line's quantity) was parked per unit,
// and is read as sold. Under a line of 1 both readings are the same.
void addOnsPerUnitToAsSold(std::vector<HangOrderGoodsInfo>& detail)
{
    for (size_t at = 0; at < detail.size(); ++at) {
        HangOrderGoodsInfo& addOn = detail[at];
        if (addOn.commodityExtraType != 2 || !addOn.addMaterialId || !addOn.commodityNumber)
            continue;
        // The lines before the add-on, nearest first, then those after it.
        for (size_t step = 1; step <= detail.size(); ++step) {
            const size_t index = step <= at ? at - step : step - 1;
            const HangOrderGoodsInfo& main = detail[index];
            if (main.commodityExtraType != 1)
                continue;
            const std::optional<double> perUnit = perUnitOf(main, *addOn.addMaterialId);
            if (!perUnit)
                continue;
            const double lineQuantity = main.commodityNumber.value_or(0.0);
            const double asSold = ArithmeticComputor::multiply(*perUnit, lineQuantity);
            if (lineQuantity != 1.0 && *addOn.commodityNumber == *perUnit && *addOn.commodityNumber != asSold)
                addOn.commodityNumber = ArithmeticComputor::multiply(*addOn.commodityNumber, lineQuantity);
            break;
        }
    }
}

} // namespace

HangOrderService::HangOrderService()
    : _orderBox(DataBaseManager::getInstance().hangOrderBox())
    , _goodsBox(DataBaseManager::getInstance().hangOrderGoodsBox())
{
}

std::vector<HangOrderGoodsEntity> HangOrderService::goodsRecords(const HangOrderCart& cart)
{
    // Each line is followed by its own add-ons, so that every reader of the record (the parked
    // orders dialog among them) sees each add-on under the line it was chosen for.
    std::vector<HangOrderGoodsEntity> out;
    for (const GoodsBean& line : cart.lines) {
        out.push_back(goodsRecord(line));
        if (!line.chargings)
            continue;
        for (const GoodsBean& addOn : *line.chargings) {
            HangOrderGoodsEntity record = goodsRecord(addOn);
            record.commodityNumber
                = ArithmeticComputor::multiply(addOn.number.value_or(0.0), line.number.value_or(0.0));
            out.push_back(std::move(record));
        }
    }
    return out;
}

HangOrderGoodsInfo HangOrderService::toGoodsInfo(const HangOrderGoodsEntity& e)
{
    HangOrderGoodsInfo g;
    g.orderId = toQ(e.orderId);
    g.commodityId = toQ(e.commodityId);
    g.commodityName = toQ(e.commodityName);
    g.commoditySalesPrice = e.commoditySalesPrice;
    g.commodityBuyingPrice = e.commodityBuyingPrice;
    g.commodityNumber = e.commodityNumber;
    g.commodityType = e.commodityType;
    g.commoditySpecifications = toQ(e.commoditySpecifications);
    g.commodityUnit = toQ(e.commodityUnit);
    g.barCode = toQ(e.barCode);
    g.commodityImageUrl = toQ(e.commodityImageUrl);
    g.isNoCode = e.isNoCode;
    g.originalPrice = e.originalPrice;
    g.memberPrice = e.memberPrice;
    g.discountType = e.discountType;
    g.isPriceEdit = e.isPriceEdit;
    g.commission = e.commission;
    g.style = e.style;
    g.salesmanId = e.salesmanId;
    g.salesman = toQ(e.salesman);
    g.note = toQ(e.note);
    g.tastes = toQ(e.tastes);
    g.parentId = e.parentId;
    g.childId = e.childId;
    g.activityName = toQ(e.activityName);
    g.activityId = e.activityId;
    g.foldUpFold = e.foldUpFold;
    g.fold = e.fold;
    g.commodityExtraType = e.commodityExtraType;
    g.updateType = e.updateType;
    g.sunId = toQ(e.sunId);
    g.addMaterialId = toQ(e.addMaterialId);
    g.cartLine = toQ(e.cartLine);
    return g;
}

bool HangOrderService::hangOrder(const HangOrderCart& cart, std::optional<qint64> cashierId)
{
    std::vector<HangOrderGoodsEntity> goods = goodsRecords(cart);
    if (goods.empty())
        return true;
    RecordStore* store = _orderBox.raw() ? _orderBox.raw()->store() : nullptr;
    if (!store || !_goodsBox.isOpen())
        return false;

    HangOrderEntity order;
    order.orderId
        = cart.saleId.isEmpty() ? UidGenerator::getInstance().generateUid().toStdString() : cart.saleId.toStdString();
    order.cashierId = cashierId ? cashierId : Global::getUserId();
    order.shopId = Global::getShopId();
    order.createTime = Clock::nowMs();
    order.waiterId = cart.waiterId;
    order.waiterName = toStd(cart.waiterName);
    order.numberCard = toStd(cart.numberCard);
    // No phone is stored whole: the member comes back by id (MemberController::loginAgain).
    if (cart.memberPhone)
        order.memberPhone = StringUtil::maskPhone(*cart.memberPhone).toStdString();
    order.memberId = cart.memberId;

    // Lines first, then the order with their keys; one transaction, so a crash or a
    // refused write leaves no half-parked order behind.
    return store->transaction([&] {
        std::vector<int64_t> keys;
        for (HangOrderGoodsEntity& line : goods) {
            line.orderId = order.orderId;
            auto key = _goodsBox.add(line);
            if (!key)
                return false;
            keys.push_back(*key);
        }
        order.detailIds = std::move(keys);
        return _orderBox.add(order).has_value();
    });
}

std::vector<HangOrderEntity> HangOrderService::ordersOf(std::optional<qint64> userId, std::optional<qint64> shopId)
{
    std::vector<HangOrderEntity> orders;
    std::vector<HangOrderEntity> unmarked;
    for (auto& e : _orderBox.values()) {
        if (e.cashierId != userId && !(userId && e.cashierId == kTillCashier))
            continue;
        if (e.shopId == shopId)
            orders.push_back(std::move(e));
        else if (!e.shopId)
            unmarked.push_back(std::move(e));
    }
    if (unmarked.empty() || !shopId)
        return orders;
    // Parked by an earlier version, most likely in the shop the till is in now. Written again
    // under new keys, so they follow the user's orders of this shop in key order.
    RecordStore* store = _orderBox.raw()->store();
    std::vector<HangOrderEntity> claimed;
    const bool written = store->transaction([&] {
        for (HangOrderEntity e : unmarked) {
            if (!_orderBox.remove(*e.key))
                return false;
            e.shopId = shopId;
            if (!_orderBox.add(e))
                return false;
            claimed.push_back(std::move(e));
        }
        return true;
    });
    if (written)
        orders.insert(orders.end(), std::make_move_iterator(claimed.begin()), std::make_move_iterator(claimed.end()));
    return orders;
}

std::vector<HangOrderInfo> HangOrderService::queryOrdersByUserId(std::optional<qint64> userId,
                                                                 std::optional<qint64> shopId)
{
    std::vector<HangOrderInfo> result;
    const std::vector<HangOrderEntity> orders = ordersOf(userId, shopId);
    if (orders.empty())
        return result;

    std::map<int64_t, HangOrderGoodsEntity> goods;
    for (auto& g : _goodsBox.values())
        goods.emplace(*g.key, std::move(g));

    for (const HangOrderEntity& e : orders)
        result.push_back(withLines(e, goods));
    return result;
}

HangOrderInfo HangOrderService::withLines(const HangOrderEntity& e,
                                          const std::map<int64_t, HangOrderGoodsEntity>& goods)
{
    HangOrderInfo info = orderInfo(e);
    std::vector<HangOrderGoodsInfo> detail;
    if (e.detailIds) {
        for (int64_t key : *e.detailIds) {
            auto it = goods.find(key);
            if (it != goods.end())
                detail.push_back(toGoodsInfo(it->second));
        }
    }
    addOnsPerUnitToAsSold(detail);
    info.detail = std::move(detail);
    return info;
}

std::optional<HangOrderInfo> HangOrderService::findOrderById(const QString& orderId, std::optional<qint64> shopId)
{
    if (orderId.isEmpty() || !_orderBox.isOpen())
        return std::nullopt;
    const std::string id = orderId.toStdString();
    for (const HangOrderEntity& e : _orderBox.values()) {
        if (e.orderId != id || (e.shopId && e.shopId != shopId))
            continue;
        // Its own lines only, not every parked line of the till.
        std::map<int64_t, HangOrderGoodsEntity> goods;
        for (int64_t key : e.detailIds.value_or(std::vector<int64_t>{}))
            if (std::optional<HangOrderGoodsEntity> g = _goodsBox.get(key))
                goods.emplace(key, std::move(*g));
        return withLines(e, goods);
    }
    return std::nullopt;
}

int HangOrderService::getHangOrderCountWithCurrentUser()
{
    return int(ordersOf(Global::getUserId(), Global::getShopId()).size());
}

bool HangOrderService::deleteOrderById(const QString& orderId)
{
    if (orderId.isEmpty())
        return true;
    const std::string id = orderId.toStdString();
    for (const auto& e : _orderBox.values()) {
        if (e.orderId != id)
            continue;
        RecordStore* store = _orderBox.raw()->store();
        return store->transaction([&] { return _goodsBox.removeAll(detailKeys(e)) && _orderBox.remove(*e.key); });
    }
    return true;
}

bool HangOrderService::deleteOrderByUserId(std::optional<qint64> userId, std::optional<qint64> shopId,
                                           const std::function<bool(const QString&)>& keep)
{
    if (!_orderBox.isOpen())
        return false;
    const auto orders = ordersOf(userId, shopId);
    RecordStore* store = _orderBox.raw()->store();
    return store->transaction([&] {
        for (auto e : orders) {
            if (keep && keep(toQ(e.orderId).value_or(QString()))) {
                if (e.cashierId == kTillCashier)
                    continue;
                // Kept past its cashier's login: the next cashier's to finish.
                e.cashierId = kTillCashier;
                if (!_orderBox.remove(*e.key) || !_orderBox.add(e))
                    return false;
                continue;
            }
            if (!_goodsBox.removeAll(detailKeys(e)) || !_orderBox.remove(*e.key))
                return false;
        }
        return true;
    });
}
