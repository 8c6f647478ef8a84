/*
 * Writes an edited goods line back into its cart, with one path for the retail cart and one for
 * the table cart. Both first ask whether the cart still holds the edited goods id: if not, the
 * edit is a change of specification and replaces the old line, otherwise the line is found by its
 * local id. Table lines live in the order groups of a desk, which are reached through the
 * installed hooks and changed in place. Lines already ordered go on through marking, saving and
 * printing, in that order, so the kitchen ticket depends on the save.
 */
#include "routes/cashier/goods/GoodsEditAfterService.h"

#include "languagepack/Messages.h"
#include "routes/base/AwaitCallback.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/MLog.h"
#include "utils/UidGenerator.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

const QString kGoodsEditAfterServicePlace = QStringLiteral("GoodsEditAfterService");
// These two are values of a line's orderStatus; placeOf matches the same value against a group's
// isDelete to find the group the line belongs to.
constexpr qint64 kNotOrdered = -1;
constexpr qint64 kOrdered = 0;
// After an edit of an ordered line its group holds both versions: the old one marked as replaced
// and the new one as current.
constexpr qint64 kLineCurrent = 1;
constexpr qint64 kLineReplaced = 2;
constexpr qint64 kHandleDishEdit = 7;

// One set of hooks shared by all instances; it is created empty on first use, so it can be read
// before anything is installed.
GoodsEditAfterService::RestaurantHooks& hooks()
{
    static GoodsEditAfterService::RestaurantHooks installed;
    return installed;
}

// No result and an empty result both count as not found.
bool hasGoodsId(const std::vector<GoodsBean>& lines, std::optional<qint64> id)
{
    const std::optional<std::vector<GoodsBean>> found = GoodsCommonHandler::findGoodsWithGoodsId(lines, id);
    return found && !found->empty();
}

// The pointer leads into the group's own vector, so it must not be used after lines are added or
// removed.
GoodsBean* lineIn(DeskOrderType& group, const std::optional<QString>& localId)
{
    if (!group.goods)
        return nullptr;
    return GoodsCommonHandler::findGoodsByLocalId(*group.goods, localId);
}

} // namespace

void GoodsEditAfterService::installRestaurantHooks(RestaurantHooks installed)
{
    hooks() = std::move(installed);
}

const GoodsEditAfterService::RestaurantHooks& GoodsEditAfterService::restaurantHooks()
{
    return hooks();
}

GoodsEditAfterService::GoodsEditAfterService(QWidget* context) : _context(context) { }

void GoodsEditAfterService::toast(const char* key) const
{
    ToastMan::show(Messages::text(QString::fromLatin1(key)), _context);
}

// Works on a copy of the cart's lines, so a change to a line reaches the cart only through the
// call to updateOneByLocalId at the end.
QCoro::Task<> GoodsEditAfterService::doEditAfter(GoodsBean goods)
{
    ShopCartSeam* cart = ShopCartSeam::retailCart();
    if (!cart)
        co_return;
    std::vector<GoodsBean> lines = cart->lines();
    if (!hasGoodsId(lines, goods.id)) {
        // Another specification: the new goods takes the old line's place as a new line. Added
        // first, so the cart never empties between: an empty cart ends its sale.
        const GoodsBean* old = GoodsCommonHandler::findGoodsByLocalId(lines, goods.beforeEditSpecMaterialId);
        // Stays empty when the old line is no longer in the cart; the new goods is then added and
        // nothing is removed.
        const QString oldId = old ? old->addMaterialId.value_or(QString()) : QString();
        // The cart may be destroyed while the add is suspended, so it is checked again before the
        // removal.
        QPointer<ShopCartSeam> kept(cart);
        co_await cart->add(std::move(goods));
        if (kept && !oldId.isEmpty())
            kept->removeOneByLocalId(oldId);
        co_return;
    }
    GoodsBean* line = GoodsCommonHandler::findGoodsByLocalId(lines, goods.addMaterialId);
    // The goods id is in the cart but this very line is gone, for example when only another line
    // of the same goods remains. The edit is dropped with a message.
    if (!line) {
        toast("str_xgspfsyc");
        co_return;
    }
    line->sellPrice = goods.sellPrice;
    line->number = goods.number;
    line->tastes = goods.tastes;
    line->remark = goods.remark;
    line->isPriceEdit = goods.isPriceEdit;
    line->chargings = goods.chargings;
    line->chargingRelationItems = goods.chargingRelationItems;
    // The editor worked on a copy, so the choices come back with the edit.
    line->wayList = goods.wayList;
    line->associatedList = goods.associatedList;
    // Runs after the edited fields are copied, so that it works on the line as edited.
    GoodsCommonHandler::updateCommoditySalePrice(*line);
    cart->updateOneByLocalId(*line);
}

// Returns desk and group when both match, the desk alone when it has no group for the line's
// status, and two null pointers when no desk fits. The pointers lead into the given vector and
// hold only as long as neither it nor the groups are resized.
GoodsEditAfterService::Place GoodsEditAfterService::placeOf(std::vector<DeskModel>& desks, const GoodsBean& line)
{
    for (DeskModel& desk : desks) {
        if (desk.id != line.tableId || !desk.orderGroups)
            continue;
        for (DeskOrderType& group : *desk.orderGroups) {
            if (group.isDelete == line.orderStatus)
                return {&desk, &group};
        }
        return {&desk, nullptr};
    }
    return {};
}

// Compares the edit with the line in the cart to decide how much work is needed: nothing, a swap
// within the group, or the marked, saved and possibly printed change of an ordered line.
QCoro::Task<> GoodsEditAfterService::doEditAfterRestaurant(GoodsBean goods)
{
    ShopCartSeam* cart = ShopCartSeam::tableCart();
    if (!cart)
        co_return;
    std::vector<GoodsBean> list = cart->findSettleGoodsList();
    if (!hasGoodsId(list, goods.id)) {
        const GoodsBean* old = GoodsCommonHandler::findGoodsByLocalId(list, goods.beforeEditSpecMaterialId);
        if (!old) {
            co_await cart->add(std::move(goods));
            co_return;
        }
        co_await replaceWithOtherSpec(*old, std::move(goods));
        co_return;
    }
    GoodsBean* found = GoodsCommonHandler::findGoodsByLocalId(list, goods.addMaterialId);
    if (!found) {
        toast("str_xgspfsyc");
        co_return;
    }
    GoodsBean old = *found;
    const bool numberChanged = old.number != goods.number;
    const bool priceChanged = old.sellPrice != goods.sellPrice;
    const bool practicesChanged = !GoodsCommonHandler::isGoodsPracticeSelectedSame(old, goods);
    const bool addOnsChanged = !GoodsCommonHandler::isGoodsAssociatedSelectedSame(old, goods);
    if (!numberChanged && !priceChanged && !practicesChanged && !addOnsChanged)
        co_return;
    std::vector<DeskModel>* desks = hooks().desks ? hooks().desks() : nullptr;
    if (!desks) {
        MLog::d(kGoodsEditAfterServicePlace, QStringLiteral("no table cart desks to edit"));
        co_return;
    }
    const Place place = placeOf(*desks, old);
    if (!place.group)
        co_return;
    if (old.orderStatus == kNotOrdered) {
        // The old entry is taken out and the edit appended, so the line moves to the end of its
        // group. Nothing is saved or printed on this path.
        std::erase_if(*place.group->goods, [&](const GoodsBean& g) { return g.addMaterialId == old.addMaterialId; });
        place.group->goods->push_back(std::move(goods));
        cart->update();
        co_return;
    }
    if (old.orderStatus != kOrdered)
        co_return;
    // The last argument asks for a kitchen ticket. A price going from 20 to 18 with the same
    // quantity, practices and add-ons passes false: it is saved but not printed.
    co_await replaceOrderedLine(place, std::move(old), std::move(goods),
                                numberChanged || practicesChanged || addOnsChanged);
}

// Both goods are taken by value, so they stay alive in the coroutine while it is suspended.
QCoro::Task<> GoodsEditAfterService::replaceWithOtherSpec(GoodsBean old, GoodsBean goods)
{
    ShopCartSeam* cart = ShopCartSeam::tableCart();
    std::vector<DeskModel>* desks = hooks().desks ? hooks().desks() : nullptr;
    if (!cart || !desks)
        co_return;
    const Place place = placeOf(*desks, old);
    if (!place.group || !place.group->goods)
        co_return;
    // The new goods enters as the table cart enters any goods: its own local id and prices.
    goods.addMaterialId = UidGenerator::getInstance().generateUid();
    // Status and table come from the old line, so the new goods belongs to the same desk and
    // group.
    goods.orderStatus = old.orderStatus;
    goods.tableId = old.tableId;
    goods.tableName = old.tableName;
    goods.commodityExtraType = 1;
    goods.updateType = kLineCurrent;
    GoodsCommonHandler::initSingleGoodsInfo(goods);
    GoodsCommonHandler::updateCommoditySalePrice(goods);
    GoodsCommonHandler::updateGoodsOperationTime(goods);
    std::vector<GoodsBean>& lines = *place.group->goods;
    if (old.orderStatus == kNotOrdered) {
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const GoodsBean& g) { return g.addMaterialId == old.addMaterialId; });
        // The new goods takes the old line's position; if that line has left the group meanwhile,
        // it goes to the end.
        if (at == lines.end())
            lines.push_back(std::move(goods));
        else
            *at = std::move(goods);
        cart->update();
        co_return;
    }
    if (old.orderStatus != kOrdered)
        co_return;
    co_await replaceOrderedLine(place, std::move(old), std::move(goods), true);
}

QCoro::Task<> GoodsEditAfterService::replaceOrderedLine(Place place, GoodsBean old, GoodsBean goods, bool print)
{
    // The mark is set before the append below, because growing the vector may move the lines and
    // leave this pointer dangling.
    if (GoodsBean* kept = lineIn(*place.group, old.addMaterialId))
        kept->updateType = kLineReplaced;
    // This is the separate copy that goes to the kitchen record and the ticket, so it needs the
    // mark as well.
    old.updateType = kLineReplaced;
    goods.updateType = kLineCurrent;
    goods.orderStatus = old.orderStatus;
    place.group->goods->push_back(goods);
    // Read before the save suspends: the pointers in place are not used after that, since the
    // desks may have changed by then.
    const qint64 deskId = place.desk->id.value_or(0);
    // The kitchen's record learns what the order holds now before the save goes: when its
    // answer is lost, the road that learns the order prints what the kitchen has not had.
    tablekitchen::edited(deskId, old, goods);
    // Without a save hook this stays false, so no ticket is printed.
    bool saved = false;
    if (hooks().submitUnOrder) {
        std::function<void(std::function<void(bool)>)> save = hooks().submitUnOrder;
        saved = co_await awaitCallback<bool>(std::move(save));
    }
    // Runs whether or not the save succeeded, because the group was already changed above.
    if (ShopCartSeam* cart = ShopCartSeam::tableCart())
        cart->update();
    // A kitchen ticket for an edit the server never took would cook a dish nobody ordered.
    if (!saved || !print || !hooks().singleDeskMakeOrderPrint)
        co_return;
    // The desks are fetched and searched again by id after the wait; a desk that has gone by then
    // gets no ticket.
    std::vector<DeskModel>* desks = hooks().desks ? hooks().desks() : nullptr;
    const auto desk = desks
        ? std::find_if(desks->begin(), desks->end(), [&](const DeskModel& d) { return d.id == deskId; })
        : std::vector<DeskModel>::iterator{};
    if (!desks || desk == desks->end())
        co_return;
    // The change details are set on a copy, so the desk in the table cart keeps its own handleType
    // and goods.
    DeskModel ticket = copyOf(*desk);
    ticket.handleType = kHandleDishEdit;
    ticket.makeOrderGoods = std::vector<GoodsBean>{old, goods};
    ticket.modifyBeforeGood = old;
    ticket.modifyAfterGood = goods;
    ticket.orderGroups = desk->orderGroups;
    hooks().singleDeskMakeOrderPrint(ticket, std::nullopt, true);
    tablekitchen::editPrinted(deskId, goods);
}
