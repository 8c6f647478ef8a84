// A table's Place order as an attempt: held while its save is on its way, listed when its
// answer is lost, looked up when its table opens again, and finished once a look-up finds it
// saved.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/common/PlaceOrderAttempt.h"
#include "routes/common/UnknownAttempts.h"

#include <QSet>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// The table as its kitchen ticket needs it, without its member's phone: the attempt is stored.
Json printedDeskOf(const DeskModel& desk)
{
    DeskModel copy = desk;
    copy.memberPhone.reset();
    copy.memberId.reset();
    return toJson(copy);
}

// The tables an attempt keeps for its kitchen tickets, each with only the dishes of ids.
std::vector<DeskModel> keptDesksOf(const postattempts::Attempt& attempt, const QSet<QString>& ids)
{
    std::vector<DeskModel> out;
    const Json desks = attempt.extra.is_object() ? attempt.extra.value("desks", Json::array()) : Json::array();
    for (const Json& json : desks.is_array() ? desks : Json::array()) {
        std::optional<DeskModel> desk = fromJson<DeskModel>(json);
        if (!desk || !desk->makeOrderGoods)
            continue;
        std::erase_if(*desk->makeOrderGoods,
                      [&](const GoodsBean& line) { return !line.addMaterialId || !ids.contains(*line.addMaterialId); });
        if (!desk->makeOrderGoods->empty())
            out.push_back(std::move(*desk));
    }
    return out;
}

// The ticket names the pre-order that holds the dishes, as after the table's own read: the
// table kept with the attempt was copied before its order existed.
void namePreOrder(DeskModel& desk, const Json& found)
{
    for (const GoodsBean& line : *desk.makeOrderGoods) {
        const std::optional<qint64> id
            = line.addMaterialId ? placeorder::preOrderOf(found, *line.addMaterialId, desk.id) : std::nullopt;
        if (!id)
            continue;
        std::vector<DeskOrderType> groups = desk.orderGroups.value_or(std::vector<DeskOrderType>{});
        std::erase_if(groups, [](const DeskOrderType& group) { return group.isDelete.value_or(-1) == 0; });
        DeskOrderType ordered;
        ordered.id = id;
        ordered.isDelete = 0;
        ordered.goods = std::vector<GoodsBean>{};
        groups.push_back(std::move(ordered));
        desk.orderGroups = std::move(groups);
        return;
    }
}

// An earlier Place order keeps only the dishes of ids, those a later one did not send again:
// each dish is the kitchen's once, by whichever order saved it.
void narrowPlaced(postattempts::Attempt& attempt, const QStringList& ids)
{
    const QSet<QString> kept(ids.begin(), ids.end());
    const std::vector<DeskModel> desks = keptDesksOf(attempt, kept);
    std::vector<GoodsBean> lines;
    Json goods = Json::array();
    Json desksJson = Json::array();
    for (const DeskModel& desk : desks) {
        desksJson.push_back(toJson(desk));
        for (const GoodsBean& line : *desk.makeOrderGoods) {
            if (line.commodityExtraType == 2)
                continue;
            lines.push_back(line);
            goods.push_back(
                Json{{"name", line.name.value_or(QString()).toStdString()}, {"number", line.number.value_or(0.0)}});
        }
    }
    Json placedIds = Json::array();
    Json numbers = Json::object();
    const Json before = attempt.extra.value("numbers", Json::object());
    for (const QString& id : ids) {
        placedIds.push_back(id.toStdString());
        if (before.is_object() && before.contains(id.toStdString()))
            numbers[id.toStdString()] = before[id.toStdString()];
    }
    attempt.extra["placed"] = std::move(placedIds);
    attempt.extra["numbers"] = std::move(numbers);
    attempt.extra["goods"] = std::move(goods);
    attempt.extra["desks"] = std::move(desksJson);
    attempt.amountCents
        = postattempts::centsIn(Json{{"total", DeskCommonHandler::getOrderParamTotalAmount(lines)}}, "total")
              .value_or(0);
}

} // namespace

QString DeskShopCartController::placeOrderKey() const
{
    if (deskList.empty() || !deskList.front().id)
        return {};
    return placeorder::tableKey(*deskList.front().id);
}

std::vector<postattempts::Attempt> DeskShopCartController::heldPlaces() const
{
    std::vector<postattempts::Attempt> held;
    const QString key = placeOrderKey();
    if (key.isEmpty())
        return held;
    for (postattempts::Attempt& attempt : postattempts::unknownHere())
        if (attempt.kind == postattempts::Kind::placeOrder && attempt.saleKey == key
            && !placeorder::placedIn(attempt.extra).isEmpty())
            held.push_back(std::move(attempt));
    return held;
}

QString DeskShopCartController::holdPlaceAttempt(const std::vector<MakeDeskOrderParam>& bodies, const Json& sent) const
{
    QSet<QString> sentIds;
    std::vector<placeorder::Read> reads;
    for (const MakeDeskOrderParam& body : bodies) {
        for (const OrderDetail& detail : body.details.value_or(std::vector<OrderDetail>{}))
            if (detail.addMaterialId)
                sentIds.insert(*detail.addMaterialId);
        const bool fictitious = body.isFictitious == true;
        const qint64 table = fictitious ? body.fictitiousId.value_or(0) : body.tableId.value_or(0);
        if (std::none_of(reads.begin(), reads.end(),
                         [&](const placeorder::Read& r) { return r.tableId == table && r.fictitious == fictitious; }))
            reads.push_back({table, fictitious});
    }
    // The dishes it sends to the kitchen: the not-ordered lines of each table, as sent.
    QStringList placed;
    QHash<QString, double> numbers;
    std::vector<GoodsBean> lines;
    Json goods = Json::array();
    Json desks = Json::array();
    for (const DeskModel& desk : deskList) {
        bool printed = false;
        for (const GoodsBean& line : desk.makeOrderGoods.value_or(std::vector<GoodsBean>{})) {
            if (!line.addMaterialId || !sentIds.contains(*line.addMaterialId))
                continue;
            placed << *line.addMaterialId;
            // A joint group's dish goes to each member table: the order holds each share.
            if (!numbers.contains(*line.addMaterialId))
                numbers.insert(*line.addMaterialId, line.number.value_or(0.0));
            printed = true;
            if (line.commodityExtraType == 2)
                continue;
            lines.push_back(line);
            goods.push_back(
                Json{{"name", line.name.value_or(QString()).toStdString()}, {"number", line.number.value_or(0.0)}});
        }
        if (printed && desk.isRelationDeskFlag != true)
            desks.push_back(printedDeskOf(desk));
    }
    // Nothing for the kitchen (the status alone): no look-up could tell it, and none is needed.
    if (placed.isEmpty())
        return QString();
    postattempts::Attempt attempt;
    attempt.kind = postattempts::Kind::placeOrder;
    attempt.path = QStringLiteral("OrderPre/save");
    attempt.body = sent;
    attempt.saleKey = placeOrderKey();
    attempt.time = bodies.empty() ? QString() : bodies.front().createTime.value_or(QString());
    // Its createTime is the clock's second: a second Place order of the table within that
    // second is an attempt of its own, never one that replaces the first unseen.
    attempt.id = postattempts::idOf(attempt.kind, attempt.time, attempt.saleKey) + QLatin1Char('|')
        + postattempts::newSaleId();
    attempt.place = deskList.empty() ? QString() : deskList.front().deskName.value_or(QString());
    attempt.amountCents
        = postattempts::centsIn(Json{{"total", DeskCommonHandler::getOrderParamTotalAmount(lines)}}, "total")
              .value_or(0);
    placeorder::keepPlaced(attempt, reads, placed, numbers);
    attempt.extra["goods"] = std::move(goods);
    attempt.extra["desks"] = std::move(desks);
    // The dishes this one sends again are its own now: an earlier one of the table keeps only
    // the rest, and ends when none is left, so no look-up prints a dish this one prints.
    const QSet<QString> now(placed.begin(), placed.end());
    for (postattempts::Attempt& earlier : postattempts::unknownHere()) {
        if (earlier.kind != attempt.kind || earlier.saleKey != attempt.saleKey || earlier.id == attempt.id)
            continue;
        const QStringList before = placeorder::placedIn(earlier.extra);
        QStringList rest;
        for (const QString& id : before)
            if (!now.contains(id))
                rest << id;
        if (rest.isEmpty()) {
            postattempts::end(earlier.id);
        } else if (rest.size() < before.size()) {
            narrowPlaced(earlier, rest);
            postattempts::hold(std::move(earlier));
        }
    }
    postattempts::hold(attempt);
    return attempt.id;
}

void DeskShopCartController::printFoundPlace(DeskShopCartController* cart, const postattempts::Attempt& attempt,
                                             const postattempts::LookUp& found)
{
    // Whichever road learns first that it was saved prints it, through the kitchen's record of
    // the table: the list's Look up may still be on its way when a read finds the same order.
    // Only what the back office holds as ordered goes to the kitchen, in the quantity it holds.
    const QStringList ordered = placeorder::placedIn(found.order);
    for (DeskModel& desk : keptDesksOf(attempt, QSet<QString>(ordered.begin(), ordered.end()))) {
        if (!desk.id)
            continue;
        std::vector<GoodsBean>& lines = *desk.makeOrderGoods;
        // The attempt itself tells this till placed them (one kept by an older till included).
        tablekitchen::placed(*desk.id, lines);
        for (GoodsBean& line : lines)
            if (const std::optional<double> held = placeorder::heldOf(found.order, *line.addMaterialId))
                line.number = std::min(line.number.value_or(0.0), *held);
        std::vector<GoodsBean> due = tablekitchen::due(*desk.id, lines);
        if (due.empty())
            continue;
        tablekitchen::sent(*desk.id, due);
        desk.makeOrderGoods = std::move(due);
        namePreOrder(desk, found.order);
        if (cart && cart->singleDeskMakeOrderPrint)
            cart->singleDeskMakeOrderPrint(desk, QString(), false);
        else
            MakeOrderPrintService().singleDeskMakeOrderPrint(desk, QString(), false);
    }
}

QCoro::Task<QString> DeskShopCartController::finishFoundPlace(postattempts::Attempt attempt, postattempts::LookUp found,
                                                              QWidget* context)
{
    Q_UNUSED(context);
    DeskShopCartController* cart = current();
    printFoundPlace(cart, attempt, found);
    // The table open meanwhile shows its dishes as the back office holds them: ordered.
    if (cart && !cart->deskList.empty() && cart->placeOrderKey() == attempt.saleKey)
        startDetached(cart->readVisit(), cart, QStringLiteral("readVisit"));
    co_return QString();
}

void DeskShopCartController::finishPlacesRead(qint64 tableId, bool fictitious,
                                              const std::vector<DeskOrderModel>& orders)
{
    placeorder::OrderedDishes ordered;
    for (const DeskOrderModel& order : orders)
        if (order.isDelete.value_or(-1) >= 0)
            for (const OrderDetail& detail : order.details.value_or(std::vector<OrderDetail>{}))
                if (detail.addMaterialId && detail.updateType != 2 && detail.updateType != 3)
                    placeorder::addOrdered(ordered, *detail.addMaterialId, order.id.value_or(0),
                                           order.tableId.value_or(0), detail.count.value_or(0.0));
    // A read that shows a held order's dishes ordered learns it was saved, as its look-up
    // would: its kitchen tickets print now, not at some later look-up. A dish not there yet
    // tells nothing for sure; the look-up still decides that.
    QString told;
    for (const postattempts::Attempt& attempt : postattempts::unknownHere()) {
        if (attempt.kind != postattempts::Kind::placeOrder || !placeorder::toldByRead(attempt, tableId, fictitious))
            continue;
        const postattempts::LookUp found = placeorder::foundIn(attempt, ordered);
        if (found.found != postattempts::Found::booked)
            continue;
        postattempts::end(attempt.id);
        printFoundPlace(this, attempt, found);
        showFoundOrdered(found);
        told = unknownattempts::lookUpText(attempt, found);
    }
    if (!told.isEmpty())
        ToastMan::show(told, dialogContext.data());
}

void DeskShopCartController::showFoundOrdered(const postattempts::LookUp& found)
{
    const QStringList placed = placeorder::placedIn(found.order);
    bool moved = false;
    for (DeskModel& desk : deskList) {
        if (!desk.orderGroups)
            continue;
        std::vector<GoodsBean> ordered;
        for (DeskOrderType& group : *desk.orderGroups)
            if (group.isDelete.value_or(-1) == -1 && group.goods)
                std::erase_if(*group.goods, [&](GoodsBean& line) {
                    if (!line.addMaterialId || !placed.contains(*line.addMaterialId))
                        return false;
                    ordered.push_back(std::move(line));
                    return true;
                });
        if (ordered.empty())
            continue;
        std::erase_if(*desk.orderGroups, [](const DeskOrderType& g) {
            return g.isDelete.value_or(-1) == -1 && (!g.goods || g.goods->empty());
        });
        // As the table's next read shows them: on the pre-order that holds them, ordered, and
        // seen here, so no save takes them for dishes of this till's own to send again.
        const std::optional<qint64> preOrder
            = placeorder::preOrderOf(found.order, *ordered.front().addMaterialId, desk.id);
        auto group = std::find_if(desk.orderGroups->begin(), desk.orderGroups->end(),
                                  [](const DeskOrderType& g) { return g.isDelete.value_or(-1) == 0; });
        if (group == desk.orderGroups->end()) {
            DeskOrderType fresh = DeskOrderType::creadDeskType(desk);
            fresh.id = preOrder;
            fresh.isDelete = 0;
            desk.orderGroups->push_back(std::move(fresh));
            group = desk.orderGroups->end() - 1;
        }
        if (!group->goods)
            group->goods = std::vector<GoodsBean>{};
        for (GoodsBean& line : ordered) {
            _visit.see(desk.id.value_or(0), *line.addMaterialId);
            line.orderStatus = 0;
            line.deskOrderId = group->id;
            group->goods->push_back(std::move(line));
        }
        moved = true;
    }
    if (moved)
        update();
}

QSet<QString> DeskShopCartController::heldDishes() const
{
    QSet<QString> ids;
    for (const postattempts::Attempt& attempt : heldPlaces())
        for (const QString& id : placeorder::placedIn(attempt.extra))
            ids.insert(id);
    return ids;
}

void DeskShopCartController::showHeldDishes()
{
    // A joint group's dishes were sent as each table's share; they are not put back as lines.
    if (const DeskModel* current = curDesk(); !current || current->isRelation == 1)
        return;
    QSet<QString> inCart = lineIdsInCart();
    // The dishes of a Place order whose fate is unknown stay on the table as not yet ordered:
    // the next Place order sends them again, and the back office keeps each once by its id.
    bool shown = false;
    for (const postattempts::Attempt& attempt : heldPlaces()) {
        const QStringList placed = placeorder::placedIn(attempt.extra);
        for (const DeskModel& kept : keptDesksOf(attempt, QSet<QString>(placed.begin(), placed.end()))) {
            auto desk
                = std::find_if(deskList.begin(), deskList.end(), [&](const DeskModel& d) { return d.id == kept.id; });
            if (desk == deskList.end())
                continue;
            // Never read here as saved: a save must not take them for dishes removed elsewhere.
            for (const QString& id : placed)
                _visit.unsee(desk->id.value_or(0), id);
            for (GoodsBean line : *kept.makeOrderGoods) {
                if (line.commodityExtraType == 2 || inCart.contains(*line.addMaterialId))
                    continue;
                inCart.insert(*line.addMaterialId);
                line.orderStatus = -1;
                unOrderedGroup(*desk).goods->push_back(std::move(line));
                shown = true;
            }
        }
    }
    if (shown)
        update();
}

QCoro::Task<> DeskShopCartController::lookUpHeldPlaces()
{
    const std::vector<postattempts::Attempt> held = heldPlaces();
    if (held.empty())
        co_return;
    QPointer<DeskShopCartController> self(this);
    const DeskOrderVisit::Stamp stamp = stampOfOpen();
    showLoading();
    QString told;
    for (const postattempts::Attempt& attempt : held) {
        const postattempts::LookUp found = co_await postattempts::lookUp(attempt);
        // Found saved, its tickets print; still unknown, the cart's mark stays and a new Place
        // order asks first.
        if (found.found == postattempts::Found::booked)
            printFoundPlace(self.data(), attempt, found);
        told = unknownattempts::lookUpText(attempt, found);
    }
    if (!self || !lands(stamp))
        co_return;
    hideLoading();
    ToastMan::show(told, dialogContext.data());
}

void DeskShopCartController::openDeskOrder(const DeskModel& desk, Callback callback, bool read)
{
    auto open
        = [](QPointer<DeskShopCartController> self, DeskModel table, Callback done, bool andRead) -> QCoro::Task<> {
        const DeskOrderVisit::Stamp stamp = self->stampOfOpen();
        co_await self->lookUpHeldPlaces();
        // Left meanwhile: the table open now has its own opening.
        if (!self || !self->lands(stamp))
            co_return;
        if (andRead) {
            co_await self->readAndReport(std::move(table), std::move(done));
            if (self && self->lands(stamp))
                self->showHeldDishes();
            co_return;
        }
        self->showHeldDishes();
        if (done)
            done(true);
    };
    startDetached(open(this, desk, std::move(callback), read), this, QStringLiteral("openDeskOrder"));
}

void DeskShopCartController::placeOrder()
{
    if (!_visit.isRead()) {
        whenRead([this] { placeOrder(); });
        return;
    }
    if (!begin())
        return;
    const std::vector<postattempts::Attempt> held = heldPlaces();
    if (held.empty()) {
        commitPlaced();
        return;
    }
    // The held dishes still in the cart go with this order; those taken out stay with the held one.
    QSet<QString> waiting;
    for (const DeskModel& desk : deskList)
        for (const DeskOrderType& group : desk.orderGroups.value_or(std::vector<DeskOrderType>{}))
            if (group.isDelete.value_or(-1) == -1)
                for (const GoodsBean& line : group.goods.value_or(std::vector<GoodsBean>{}))
                    if (line.addMaterialId)
                        waiting.insert(*line.addMaterialId);
    const QSet<QString> heldIds = heldDishes();
    const bool sendsHeld
        = std::all_of(heldIds.begin(), heldIds.end(), [&](const QString& id) { return waiting.contains(id); });
    const QString questionKey
        = sendsHeld ? QStringLiteral("str_place_order_ask_held_sends") : QStringLiteral("str_place_order_ask_held");
    auto ask = [](QPointer<DeskShopCartController> self, postattempts::Attempt earlier, QString key) -> QCoro::Task<> {
        QPointer<QWidget> context = self->dialogContext;
        const QString question
            = Messages::text(key, {earlier.place, earlier.time, unknownattempts::goodsText(earlier)});
        const bool go = co_await CommonDialogHandler::confirm(context.data(), question);
        if (!self)
            co_return;
        if (go)
            self->commitPlaced();
        else
            self->finish();
    };
    startDetached(ask(this, held.front(), questionKey), this, QStringLiteral("askBeforePlacing"));
}
