// Changes of the table order on the server: merging a save with other terminals' changes,
// deleting and returning dishes, the table's member and diners, and member re-pricing.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/Global.h"
#include "models/PageModel.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {

const QString kDeskOrderChangesPlace = QStringLiteral("DeskShopCartController");

// -1 not ordered, 0 ordered, 1 checked out: a line only moves forward.
qint64 stateOf(std::optional<qint64> state)
{
    // An unset state counts as not ordered, so a body or line without one compares equal to one
    // marked -1.
    return state.value_or(-1);
}

// The detail pointer reaches into the server orders given to mergeWithServer, so it must not
// outlive that call.
struct ServerLine {
    qint64 state = -1;
    const OrderDetail* detail = nullptr;
};

MakeDeskOrderParam* bodyFor(std::vector<MakeDeskOrderParam>& bodies, std::optional<qint64> tableId, qint64 state)
{
    for (MakeDeskOrderParam& body : bodies)
        if (body.tableId == tableId && stateOf(body.isDelete) == state)
            return &body;
    return nullptr;
}

// Needs details to be set; mergeWithServer fills in empty ones before it asks. A line without a
// local id never matches.
bool holds(const MakeDeskOrderParam& body, const QString& id)
{
    return std::any_of(body.details->begin(), body.details->end(),
                       [&](const OrderDetail& d) { return d.addMaterialId == id; });
}

// The body's details are wrapped in a temporary order because the total is computed on converted
// goods lines. If the conversion gives nothing, the body's former total stands, or 0.
double totalOf(const MakeDeskOrderParam& body)
{
    DeskOrderModel order;
    order.details = body.details;
    std::optional<std::vector<GoodsBean>> lines = DeskOrderModel::convertGoods(order);
    return lines ? DeskCommonHandler::getOrderParamTotalAmount(*lines) : body.totalPrice.value_or(0.0);
}

} // namespace

// Merges three views of each table: the bodies about to be sent, what the server holds now, and
// the local ids this terminal has read before. Bodies are edited in place, and true means at least
// one changed.
bool DeskShopCartController::mergeWithServer(std::vector<MakeDeskOrderParam>& bodies,
                                             const std::vector<DeskOrderModel>& server) const
{
    // These pointers stay valid because bodies are neither added nor removed below; only their
    // details change.
    QSet<MakeDeskOrderParam*> changed;
    for (MakeDeskOrderParam& body : bodies)
        if (!body.details)
            body.details = std::vector<OrderDetail>{};
    // A table may have several bodies, one per state, yet is merged once.
    QSet<std::optional<qint64>::value_type> tables;
    for (const MakeDeskOrderParam& body : bodies)
        tables.insert(body.tableId.value_or(0));
    for (const qint64 tableId : tables) {
        // Keyed by local id; if two orders of the table hold the same id, the later one in the
        // list wins.
        QHash<QString, ServerLine> onServer;
        for (const DeskOrderModel& order : server)
            if (order.tableId.value_or(0) == tableId && order.details)
                for (const OrderDetail& detail : *order.details)
                    if (detail.addMaterialId)
                        onServer.insert(*detail.addMaterialId, {stateOf(order.isDelete), &detail});
        const QSet<QString> seen = _visit.seen(tableId);
        // Moved lines are collected first and placed after the loop, when every body has already
        // shed its outdated copies.
        std::vector<std::pair<qint64, OrderDetail>> moved;
        // This terminal's lines: one the server moved on keeps the later state; one read
        // earlier that the server no longer holds was removed elsewhere.
        for (MakeDeskOrderParam& body : bodies) {
            if (body.tableId.value_or(0) != tableId)
                continue;
            const qint64 state = stateOf(body.isDelete);
            const auto before = body.details->size();
            std::erase_if(*body.details, [&](const OrderDetail& d) {
                if (!d.addMaterialId)
                    return false;
                const auto there = onServer.constFind(*d.addMaterialId);
                if (there != onServer.constEnd()) {
                    // The server is level or behind, as when this save orders (0) a line still at
                    // -1 there: the line stays. With the body at -1 and the server at 0, it moves
                    // to the body of state 0.
                    if (there->state <= state)
                        return false;
                    // This terminal's copy of the line is carried over, not the server's.
                    moved.emplace_back(there->state, d);
                    return true;
                }
                // Missing on the server and never read from it means the line is new here, so it
                // is kept.
                return seen.contains(*d.addMaterialId);
            });
            if (body.details->size() != before)
                changed.insert(&body);
        }
        for (const auto& [state, detail] : moved)
            if (MakeDeskOrderParam* target = bodyFor(bodies, tableId, state);
                target && !holds(*target, *detail.addMaterialId)) {
                target->details->push_back(detail);
                changed.insert(target);
            }
        // Lines another terminal added, never seen here, stay on the server.
        for (auto it = onServer.cbegin(); it != onServer.cend(); ++it) {
            // A line read before and now in no body was removed on this terminal; adding it back
            // would undo that.
            if (seen.contains(it.key()))
                continue;
            MakeDeskOrderParam* target = bodyFor(bodies, tableId, it->state);
            if (!target || holds(*target, it.key()))
                continue;
            // The line may sit here under another state, for example ordered here while the server
            // still has it at -1. Adding it again would send it twice.
            bool elsewhere = false;
            for (const MakeDeskOrderParam& body : bodies)
                elsewhere = elsewhere || (body.tableId.value_or(0) == tableId && holds(body, it.key()));
            if (elsewhere)
                continue;
            target->details->push_back(*it->detail);
            changed.insert(target);
        }
    }
    // Totals are recomputed once per changed body, after all moves and additions, so they match
    // the details sent.
    for (MakeDeskOrderParam* body : changed)
        body->totalPrice = totalOf(*body);
    return !changed.isEmpty();
}

namespace {

// Removes the line from groups of its own table and state only; a group left empty stays in place.
void eraseLine(std::vector<DeskModel>& desks, const GoodsBean& line)
{
    for (DeskModel& desk : desks) {
        if (desk.id != line.tableId || !desk.orderGroups)
            continue;
        for (DeskOrderType& group : *desk.orderGroups)
            if (stateOf(group.isDelete) == stateOf(line.orderStatus) && group.goods)
                std::erase_if(*group.goods, [&](const GoodsBean& l) { return l.addMaterialId == line.addMaterialId; });
    }
}

// The line of a table with the same state and local id.
GoodsBean* placeOf(std::vector<DeskModel>& desks, const GoodsBean& line, DeskModel** deskOut = nullptr)
{
    // The returned pointer reaches into desks and goes stale once those groups change. deskOut is
    // written only on a hit.
    for (DeskModel& desk : desks) {
        if (desk.id != line.tableId || !desk.orderGroups)
            continue;
        for (DeskOrderType& group : *desk.orderGroups) {
            if (stateOf(group.isDelete) != stateOf(line.orderStatus) || !group.goods)
                continue;
            if (GoodsBean* found = GoodsCommonHandler::findGoodsByLocalId(*group.goods, line.addMaterialId)) {
                if (deskOut)
                    *deskOut = &desk;
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

// Chooses by how far the line has got: an ordered one is returned with a reason, a saved one is
// deleted through the server, and an unsaved one just leaves the cart. The line is taken by value
// because the cart can change while the coroutine waits.
QCoro::Task<> DeskShopCartController::removeGoods(GoodsBean line)
{
    if (refusesHeldDishes({line}))
        co_return;
    if (stateOf(line.orderStatus) == 0) {
        co_await returnDish(std::move(line));
        co_return;
    }
    if (line.deskOrderId) {
        co_await deleteSavedLine(std::move(line));
        co_return;
    }
    // Made here and never saved: only the cart knows it.
    eraseLine(deskList, line);
    update();
}

QCoro::Task<> DeskShopCartController::deleteSavedLine(GoodsBean line)
{
    // The cart changes only once the server took the change.
    QPointer<DeskShopCartController> self(this);
    // The save is built from a copy without the line, so a failed save leaves the cart still
    // showing it.
    std::vector<DeskModel> copy = deskList;
    eraseLine(copy, line);
    const SaveResult result = co_await runSave(unOrderBodies(copy), false, true);
    if (!self)
        co_return;
    if (result.saved)
        eraseLine(deskList, line);
    update();
}

// Marks the dish as returned in a copy of the cart, saves that, and only then updates the cart and
// prints.
QCoro::Task<> DeskShopCartController::returnDish(GoodsBean line)
{
    QPointer<DeskShopCartController> self(this);
    // No answer means the return was called off, and nothing has been touched yet.
    const std::optional<QString> asked = co_await askReturnReason();
    if (!self || !asked)
        co_return;
    const QString reason = *asked;
    markReturned(line, reason);
    std::vector<DeskModel> copy = deskList;
    // Looked up after marking, so the match uses the state and local id the line has by then.
    GoodsBean* inCopy = placeOf(copy, line);
    if (inCopy)
        *inCopy = line;
    const SaveResult result = co_await runSave(unOrderBodies(copy), false, true);
    if (!self)
        co_return;
    if (result.saved)
        if (GoodsBean* inCart = placeOf(deskList, line))
            *inCart = line; // until the read-back replaces the groups
    // The table is searched for after the wait, since a pointer taken before it could be stale.
    DeskModel* table = nullptr;
    for (DeskModel& desk : deskList)
        if (desk.id == line.tableId)
            table = &desk;
    // Prints only if the save succeeded, the line was found in the copy that was sent, and its
    // table is still in the cart. The table's goods to print are replaced by this one line, so no
    // other dish goes with it.
    if (result.ok && inCopy && table) {
        table->handleType = 3;
        table->makeOrderGoods = std::vector<GoodsBean>{line};
        if (singleDeskMakeOrderPrint)
            singleDeskMakeOrderPrint(*table, reason, false);
    }
    update();
}
