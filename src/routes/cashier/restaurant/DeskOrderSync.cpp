// The table cart's side of the server's pre-orders: save bodies, saving, reading back.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/BookedGoods.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/restaurant/KeptDeskLines.h"
#include "routes/common/ServiceFeedback.h"
#include "routes/common/UnpaidOrders.h"
#include "utils/DateFormatUtil.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

const QString kDeskOrderSyncPlace = QStringLiteral("DeskShopCartController");

// The lines of a group followed by their add-on lines.
void appendGroup(std::vector<GoodsBean>& body, std::vector<GoodsBean>* lines, std::vector<GoodsBean>* also = nullptr)
{
    if (!lines)
        return;
    std::vector<GoodsBean> addOns = DeskShopCartController::getAssociatedChildGoodsList(*lines);
    const std::vector<GoodsBean>* parts[] = {lines, &addOns};
    for (const std::vector<GoodsBean>* part : parts) {
        body.insert(body.end(), part->begin(), part->end());
        if (also)
            also->insert(also->end(), part->begin(), part->end());
    }
}

bool hasState(const DeskModel& desk, qint64 state)
{
    return desk.orderGroups && std::any_of(desk.orderGroups->begin(), desk.orderGroups->end(), [state](const auto& g) {
               return g.isDelete.value_or(-1) == state;
           });
}

} // namespace

std::vector<GoodsBean> DeskShopCartController::getAssociatedChildGoodsList(std::vector<GoodsBean>& lines)
{
    std::vector<GoodsBean> out;
    for (GoodsBean& line : lines) {
        if (line.commodityExtraType != 1 || !line.chargings)
            continue;
        for (GoodsBean& item : *line.chargings) {
            item.commodityExtraType = 2;
            item.type = 8;
            out.push_back(item);
        }
    }
    return out;
}

MakeDeskOrderParam DeskShopCartController::createMakeOrderParams(DeskModel& desk, int type, int state,
                                                                 const std::optional<std::vector<GoodsBean>>& addGoods)
{
    MakeDeskOrderParam body;
    body.shopId = Global::getShopId();
    if (saleMan) {
        body.salesmanId = saleMan->id;
        body.salesman = saleMan->assistantStaff;
    }
    body.areaId = desk.areaId;
    body.areaName = desk.areaName;
    body.tableId = desk.id;
    body.deskName = desk.deskName;
    body.createTime = DateFormatUtil::formatStringNow();
    body.peopleNum = desk.dinersNum.value_or(0) == 0 ? desk.capacity : desk.dinersNum;
    body.fictitiousId = desk.relationDesk;
    body.isFictitious = desk.isRelation == 1;
    if (!desk.makeOrderGoods)
        desk.makeOrderGoods = std::vector<GoodsBean>{};
    std::vector<GoodsBean> lines;
    std::vector<GoodsBean> extra = addGoods.value_or(std::vector<GoodsBean>{});
    if (type == 1) {
        bool metOrdered = false;
        desk.makeOrderGoods->clear();
        body.isDelete = 0;
        if (desk.orderGroups)
            for (DeskOrderType& group : *desk.orderGroups) {
                const qint64 groupState = group.isDelete.value_or(-1);
                if (groupState == 1)
                    continue;
                if (groupState == 0) {
                    metOrdered = true;
                    appendGroup(lines, group.goods ? &*group.goods : nullptr);
                } else {
                    appendGroup(lines, group.goods ? &*group.goods : nullptr, &*desk.makeOrderGoods);
                }
            }
        if (!extra.empty())
            appendGroup(lines, &extra, &*desk.makeOrderGoods);
        desk.handleType = metOrdered ? 2 : 1;
    } else if (type == 2 && (state == 0 || state == -1)) {
        body.isDelete = state;
        if (desk.orderGroups)
            for (DeskOrderType& group : *desk.orderGroups)
                if (group.isDelete.value_or(-1) == state)
                    appendGroup(lines, group.goods ? &*group.goods : nullptr);
        if (state == -1 && !extra.empty())
            appendGroup(lines, &extra);
    } else {
        return body;
    }
    body.totalPrice = DeskCommonHandler::getOrderParamTotalAmount(lines);
    body.details = OrderDetail::convertDetaisList(lines);
    return body;
}

std::vector<MakeDeskOrderParam> DeskShopCartController::unOrderBodies(std::vector<DeskModel>& desks)
{
    std::vector<MakeDeskOrderParam> bodies;
    if (desks.empty())
        return bodies;
    const std::size_t index = _curDeskIndex >= 0 && std::size_t(_curDeskIndex) < desks.size() ? _curDeskIndex : 0;
    DeskModel& current = desks[index];
    if (current.isRelation == 1) {
        for (DeskModel& desk : desks) {
            if (!desk.orderGroups || desk.orderGroups->empty())
                continue;
            // After a read-back a table has at most one ordered group: one ordered body.
            for (int state : {0, -1}) {
                if (state == 0 && !hasState(desk, 0))
                    continue;
                MakeDeskOrderParam body = createMakeOrderParams(desk, 2, state);
                if (body.details && !body.details->empty())
                    bodies.push_back(std::move(body));
            }
        }
        return bodies;
    }
    if (hasState(current, 0))
        bodies.push_back(createMakeOrderParams(current, 2, 0));
    bodies.push_back(createMakeOrderParams(current, 2, -1));
    return bodies;
}

void DeskShopCartController::makeUnOrder(std::vector<DeskModel> desks, Callback callback, bool isBack,
                                         bool needGetDeskOrder)
{
    makeDeskOrder(unOrderBodies(desks), std::move(callback), isBack, needGetDeskOrder);
}

void DeskShopCartController::submitUnOrder(Callback callback)
{
    makeUnOrder(deskList, std::move(callback), false, false);
}

void DeskShopCartController::makeDeskOrder(std::vector<MakeDeskOrderParam> bodies, Callback callback, bool isBack,
                                           bool needGetDeskOrder)
{
    startDetached(saveAndReport(std::move(bodies), std::move(callback), isBack, needGetDeskOrder), this,
                  QStringLiteral("makeDeskOrder"));
}

QCoro::Task<> DeskShopCartController::saveAndReport(std::vector<MakeDeskOrderParam> bodies, Callback callback,
                                                    bool isBack, bool needGetDeskOrder)
{
    QPointer<DeskShopCartController> self(this);
    const SaveResult result = co_await runSave(std::move(bodies), isBack, needGetDeskOrder);
    // Another table open by now: what was asked on the table left goes no further.
    if (!self || result.elsewhere)
        co_return;
    // A failed save stays on the page, so nothing taken there is lost.
    if (callback)
        callback(result.ok);
    if (!self)
        co_return;
    if (result.readBack)
        update();
    if (result.saved && isBack)
        popRestaurant(1);
}

QCoro::Task<DeskShopCartController::SaveResult> DeskShopCartController::runSave(std::vector<MakeDeskOrderParam> bodies,
                                                                                bool isBack, bool needGetDeskOrder,
                                                                                bool placing)
{
    QPointer<DeskShopCartController> self(this);
    _lostBeforePost = false;
    const DeskOrderVisit::Stamp stamp = stampOfOpen();
    // The order is written only from a cart that read it: else dishes it holds would be taken
    // for dishes deleted here.
    if (!_visit.isRead()) {
        ToastMan::show(Messages::text(QStringLiteral("str_table_order_unread_refused")), dialogContext.data());
        co_return SaveResult{};
    }
    showLoading();
    // Lines this terminal sends of its own, remembered as seen once saved.
    QHash<qint64, QSet<QString>> own;
    for (const MakeDeskOrderParam& body : bodies)
        for (const OrderDetail& detail : body.details.value_or(std::vector<OrderDetail>{}))
            if (detail.addMaterialId)
                own[body.tableId.value_or(0)].insert(*detail.addMaterialId);

    // Another terminal may have changed the table since this one read it.
    std::vector<DeskOrderModel> server;
    QSet<QPair<qint64, bool>> reads;
    for (const MakeDeskOrderParam& body : bodies) {
        const bool fictitious = body.isFictitious == true;
        reads.insert({fictitious ? body.fictitiousId.value_or(0) : body.tableId.value_or(0), fictitious});
    }
    std::vector<std::pair<QPair<qint64, bool>, std::vector<DeskOrderModel>>> readOrders;
    for (const auto& read : reads) {
        const DeskOrderVisit::Stamp readStamp{stamp.serial, read.first};
        std::optional<std::vector<DeskOrderModel>> found = co_await readPreOrders(readStamp, read.second);
        if (!self)
            co_return SaveResult{};
        // Another table open by now: nothing is sent for this one.
        if (!lands(stamp))
            co_return SaveResult{false, false, false, true};
        if (!found) {
            hideLoading();
            _lostBeforePost = true;
            co_return SaveResult{};
        }
        readOrders.emplace_back(read, *found);
        for (DeskOrderModel& order : *found)
            if (std::none_of(server.begin(), server.end(), [&](const DeskOrderModel& o) { return o.id == order.id; }))
                server.push_back(std::move(order));
    }
    mergeWithServer(bodies, server);

    const Json sent = MakeDeskOrderParam::bodyOf(bodies);
    const QString text = rk::dumpQ(sent);
    MLog::d(kDeskOrderSyncPlace, QStringLiteral("makeDeskOrder"), QStringLiteral("下单操作==== = ") + text);
    // Held before it goes out: a Place order whose answer is lost may be in the kitchen's queue.
    const QString attemptId = placing ? holdPlaceAttempt(bodies, sent) : QString();
    // The read also tells the fate of a held Place order (leaving the table saves first): found
    // saved, its tickets print now. The dishes this save places again are its own already.
    for (const auto& [read, orders] : readOrders)
        finishPlacesRead(read.first, read.second, orders);
    const deskrequests::Answer answer = co_await deskrequests::post(QStringLiteral("OrderPre/save"), text);
    if (!attemptId.isEmpty()) {
        // Only its own answer, saved or refused, ends it; else it is looked up later.
        if (answer.ok() || RequestOutcome::fateOf(*answer.error) == RequestOutcome::Fate::refused)
            postattempts::end(attemptId);
        else
            postattempts::markUnknown(attemptId);
    }
    if (!self)
        co_return SaveResult{};
    // Sent for a table no longer open: its answer changes nothing on screen (a held Place order
    // stays listed).
    if (!lands(stamp))
        co_return SaveResult{answer.ok(), false, answer.ok(), true};
    if (!answer.ok()) {
        hideLoading();
        _answerLost = answer.unknown();
        MLog::d(kDeskOrderSyncPlace, QStringLiteral("makeDeskOrder"),
                QStringLiteral("下单操作失败 = ") + answer.error->toString());
        ToastMan::show(answer.error->messageText(), dialogContext.data());
        co_return SaveResult{};
    }
    MLog::d(kDeskOrderSyncPlace, QStringLiteral("makeDeskOrder"),
            QStringLiteral("下单操作成功 = ") + rk::dumpQ(answer.data.value_or(Json())));
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        _visit.see(it.key(), it.value());
    if (isBack || !needGetDeskOrder) {
        hideLoading();
        co_return SaveResult{true, false, true};
    }
    const bool read = co_await runRead(getCurDesk(), false);
    if (!self)
        co_return SaveResult{};
    if (!lands(stamp))
        co_return SaveResult{true, false, true, true};
    co_return SaveResult{true, read, read};
}

QCoro::Task<std::optional<std::vector<DeskOrderModel>>>
DeskShopCartController::readPreOrders(DeskOrderVisit::Stamp stamp, bool fictitious)
{
    QPointer<DeskShopCartController> self(this);
    Json query{{"shopId", Global::getShopId().value_or(0)}, {"tableId", stamp.tableId}, {"isFictitious", fictitious}};
    const deskrequests::Answer answer = co_await deskrequests::get(QStringLiteral("OrderPre/find"), query);
    if (!self)
        co_return std::nullopt;
    // The answer of a table left since is nobody's on screen: no toast, nothing marked.
    if (!lands(stamp))
        co_return std::nullopt;
    if (!answer.ok()) {
        _answerLost = answer.unknown();
        MLog::d(kDeskOrderSyncPlace, QStringLiteral("getDeskOrder"), answer.error->toString());
        ToastMan::show(answer.error->messageText(), dialogContext.data());
        co_return std::nullopt;
    }
    MLog::d(kDeskOrderSyncPlace, QStringLiteral("getDeskOrder"), rk::dumpQ(answer.data.value_or(Json())));
    const Json& data = *answer.data;
    if (data.is_null() || (data.is_array() && data.empty()))
        co_return std::vector<DeskOrderModel>{};
    ReadError error;
    std::optional<std::vector<DeskOrderModel>> orders = listFromJson<DeskOrderModel>(data, &error);
    if (orders)
        for (const DeskOrderModel& order : *orders)
            if (!DeskOrderModel::convertGoods(order, &error)) {
                orders.reset();
                break;
            }
    if (!orders) {
        // An answer that cannot be read is a failed read: nothing is replaced.
        const auto failure = std::make_exception_ptr(std::runtime_error(error.key + ": " + error.reason));
        servicefeedback::report(kDeskOrderSyncPlace, QStringLiteral("getDeskOrder"), failure,
                                servicefeedback::ToastOther::Generic);
        co_return std::nullopt;
    }
    co_return orders;
}

void DeskShopCartController::takeBooked(const std::vector<GoodsBean>& booked)
{
    // Counted before the order left the till's unpaid ones or after: its dishes are gone either way.
    std::vector<GoodsBean> shown;
    for (const GoodsBean* line : settleLines())
        shown.push_back(*line);
    if (booked.empty() || bookedgoods::without(std::move(shown), booked).empty()) {
        paySuccess();
        return;
    }
    update();
    startDetached(readVisit(), this, QStringLiteral("takeBooked"));
}

void DeskShopCartController::getDeskOrder(const DeskModel& desk, Callback callback)
{
    startDetached(readAndReport(desk, std::move(callback)), this, QStringLiteral("getDeskOrder"));
}

QCoro::Task<> DeskShopCartController::readAndReport(DeskModel desk, Callback callback)
{
    QPointer<DeskShopCartController> self(this);
    const DeskOrderVisit::Stamp stamp = _visit.stamp(desk.id.value_or(0));
    // The visit's first read keeps what is added meanwhile; a later one (a table moved or joined)
    // reads the order as the server holds it.
    bool read = false;
    if (!_visit.isRead()) {
        read = co_await readVisit();
    } else {
        read = co_await runRead(std::move(desk));
        if (self && read && lands(stamp))
            restoreKeptLines();
    }
    // Another table open by now: the callback was the one left.
    if (!self || !lands(stamp))
        co_return;
    if (callback)
        callback(read);
    // A failed read shows the table as unread, not as free.
    if (self)
        update();
}

QCoro::Task<bool> DeskShopCartController::runRead(DeskModel desk, bool show, bool keepUnsaved)
{
    QPointer<DeskShopCartController> self(this);
    if (show)
        showLoading();
    const bool fictitious = desk.isRelation == 1;
    const DeskOrderVisit::Stamp stamp = _visit.stamp(desk.id.value_or(0));
    std::optional<std::vector<DeskOrderModel>> orders = co_await readPreOrders(stamp, fictitious);
    if (!self)
        co_return false;
    // The answer of a table left since fills no other: the overlay up now is the open table's.
    if (!lands(stamp))
        co_return false;
    hideLoading();
    if (!orders)
        co_return false;
    _visit.markRead();
    // Taken as the answer lands: a dish added while the read was on its way is kept too.
    std::vector<GoodsBean> unsaved = keepUnsaved ? unsavedLines() : std::vector<GoodsBean>{};
    finishPlacesRead(desk.id.value_or(0), fictitious, *orders);
    applyRead(fictitious, *orders);
    if (keepUnsaved)
        keepLines(std::move(unsaved));
    co_return true;
}

void DeskShopCartController::applyRead(bool fictitious, const std::vector<DeskOrderModel>& orders)
{
    if (orders.empty())
        return; // nothing on the server: the local groups stay
    for (const DeskOrderModel& order : orders)
        MLog::d(kDeskOrderSyncPlace, QStringLiteral("getDeskOrder"),
                QStringLiteral("table %1 state %2 id %3")
                    .arg(order.tableId.value_or(0))
                    .arg(order.isDelete.value_or(-1))
                    .arg(order.id.value_or(0)));
    if (fictitious) {
        std::map<qint64, std::vector<DeskOrderModel>> byTable;
        for (const DeskOrderModel& order : orders)
            byTable[order.tableId.value_or(0)].push_back(order);
        for (auto& [tableId, list] : byTable)
            list = deskrequests::mergeByState(list);
        for (const DeskModel& table : deskList)
            rememberRead(table,
                         byTable.count(table.id.value_or(0)) ? byTable[table.id.value_or(0)]
                                                             : std::vector<DeskOrderModel>{});
        orderGroupRelation(byTable);
        printDue();
        return;
    }
    const std::vector<DeskOrderModel> merged = deskrequests::mergeByState(orders);
    if (DeskModel* current = curDesk()) {
        rememberRead(*current, merged);
        current->orderGroups = DeskOrderType::covertOrderModels(merged).value_or(std::vector<DeskOrderType>{});
        forgetEarlierPartysUnpaid(*current);
    }
    printDue();
}

std::vector<GoodsBean> DeskShopCartController::unsavedLines() const
{
    std::vector<GoodsBean> unsaved;
    for (const DeskModel& desk : deskList)
        for (const DeskOrderType& group : desk.orderGroups.value_or(std::vector<DeskOrderType>{}))
            if (group.isDelete.value_or(-1) == -1)
                for (const GoodsBean& line : group.goods.value_or(std::vector<GoodsBean>{}))
                    if (!line.deskOrderId)
                        unsaved.push_back(line);
    return unsaved;
}

QSet<QString> DeskShopCartController::lineIdsInCart() const
{
    QSet<QString> inCart;
    for (const DeskModel& desk : deskList)
        for (const DeskOrderType& group : desk.orderGroups.value_or(std::vector<DeskOrderType>{}))
            for (const GoodsBean& line : group.goods.value_or(std::vector<GoodsBean>{}))
                if (line.addMaterialId)
                    inCart.insert(*line.addMaterialId);
    return inCart;
}

void DeskShopCartController::keepLines(std::vector<GoodsBean> unsaved)
{
    const QSet<QString> inCart = lineIdsInCart();
    for (GoodsBean& line : unsaved) {
        if (line.addMaterialId && inCart.contains(*line.addMaterialId))
            continue;
        for (DeskModel& desk : deskList)
            if (desk.id == line.tableId) {
                unOrderedGroup(desk).goods->push_back(std::move(line));
                break;
            }
    }
}

void DeskShopCartController::forgetEarlierPartysUnpaid(const DeskModel& desk)
{
    const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::ofTable(desk.id.value_or(0));
    if (!unpaid || unpaid->saleKey == saleKey())
        return;
    // The table was cleared and opened again elsewhere: its order now is another party's, with
    // nothing checked out. The earlier party's order stays unpaid on the back office.
    const std::vector<DeskOrderType>& groups = *desk.orderGroups;
    if (std::none_of(groups.begin(), groups.end(), [](const DeskOrderType& g) { return g.isDelete == 1; }))
        unpaidorders::forgetSale(unpaid->saleKey);
}

void DeskShopCartController::restoreKeptLines()
{
    const std::optional<qint64> user = Global::getUserId();
    const std::optional<qint64> shop = Global::getShopId();
    for (DeskModel& desk : deskList) {
        std::vector<GoodsBean> kept = KeptDeskLines::take(desk, user, shop);
        if (kept.empty())
            continue;
        std::vector<GoodsBean>& lines = *unOrderedGroup(desk).goods;
        // Those shown since the opening are in the cart already (or were deleted here).
        for (GoodsBean& line : kept)
            if (!line.addMaterialId || !_visit.addedHere(*line.addMaterialId)) {
                if (line.addMaterialId)
                    _visit.added(*line.addMaterialId);
                lines.push_back(std::move(line));
            }
    }
}

void DeskShopCartController::orderGroupRelation(const std::map<qint64, std::vector<DeskOrderModel>>& byTable)
{
    for (DeskModel& desk : deskList) {
        std::vector<DeskOrderType> groups;
        const auto found = byTable.find(desk.id.value_or(0));
        if (found != byTable.end())
            for (const DeskOrderModel& order : found->second)
                if (std::optional<DeskOrderType> group = DeskOrderType::covert(order))
                    groups.push_back(std::move(*group));
        desk.orderGroups = std::move(groups);
    }
}

void DeskShopCartController::rememberRead(const DeskModel& desk, const std::vector<DeskOrderModel>& orders)
{
    QSet<QString> seen;
    for (const DeskOrderModel& order : orders)
        for (const OrderDetail& detail : order.details.value_or(std::vector<OrderDetail>{}))
            if (detail.addMaterialId)
                seen.insert(*detail.addMaterialId);
    _visit.setSeen(desk.id.value_or(0), std::move(seen));
}
