// Placing a table's order, its status, settling it, and leaving the cart: the saves before
// leaving and the cancellation of a joint group.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/restaurant/KeptDeskLines.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/common/PostAttempts.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kDeskOrderCommitPlace = QStringLiteral("DeskShopCartController");

DeskShopCartController::SettlementOpener& settlementOpener()
{
    static DeskShopCartController::SettlementOpener opener;
    return opener;
}

qint64 dinersOf(const DeskModel& desk)
{
    return desk.dinersNum.value_or(0) == 0 ? desk.capacity.value_or(0) : *desk.dinersNum;
}

Json optionalId(const std::optional<qint64>& id)
{
    return id ? Json(*id) : Json();
}

// A weighed line's share cut (not rounded) to 3 decimals, so the shares never add up to
// more than the line.
double weightShareOf(double quantity, std::size_t members)
{
    const double share = ArithmeticComputor::divide(quantity, double(members));
    return std::trunc(ArithmeticComputor::multiply(share, 1000.0)) / 1000.0;
}

// What member table `member` of `members` receives of a joint line: a weighed line by the
// number of tables, the last taking the rest; a counted line in whole units, the first tables
// one more while the units last (2 over 3 tables: 1, 1 and none).
double jointShareOf(const GoodsBean& line, std::size_t member, std::size_t members)
{
    const double quantity = line.number.value_or(0.0);
    const bool last = member + 1 >= members;
    if (line.type == 2) {
        const double share = weightShareOf(quantity, members);
        return last ? ArithmeticComputor::subtract(quantity, ArithmeticComputor::multiply(share, double(members - 1)))
                    : share;
    }
    const double whole = std::floor(quantity);
    const double each = std::floor(whole / double(members));
    const double left = whole - each * double(members);
    double share = each + (double(member) < left ? 1.0 : 0.0);
    // A fraction of a counted line (not made by the till) stays with the last table.
    if (last)
        share = ArithmeticComputor::add(share, ArithmeticComputor::subtract(quantity, whole));
    return share;
}

// The group's own record in a joint save: an ordered pre-order without lines.
MakeDeskOrderParam groupRecordBody(DeskShopCartController& cart, DeskModel& desk)
{
    MakeDeskOrderParam body = cart.createMakeOrderParams(desk, 1, 0);
    body.details = std::vector<OrderDetail>{};
    return body;
}

// A member table's share of the joint lines, booked on that table.
std::vector<GoodsBean> memberShare(const DeskShopCartController& cart, const DeskModel& desk, std::size_t member)
{
    std::vector<GoodsBean> shares = cart.getRelationDeskGoods(member);
    for (GoodsBean& line : shares) {
        line.tableId = desk.id;
        line.tableName = desk.deskName;
    }
    return shares;
}

// The dishes just placed (each table's lines sent to the kitchen), as a look-up that found them
// ordered names them.
postattempts::LookUp placedLinesOf(const std::vector<DeskModel>& desks)
{
    Json placed = Json::array();
    for (const DeskModel& desk : desks)
        for (const GoodsBean& line : desk.makeOrderGoods.value_or(std::vector<GoodsBean>{}))
            if (line.addMaterialId)
                placed.push_back(line.addMaterialId->toStdString());
    postattempts::LookUp found;
    found.found = postattempts::Found::booked;
    found.order = Json{{"placed", std::move(placed)}};
    return found;
}

// Whether the tables' ordered groups hold a dish each table just sent.
bool showsSentOrdered(const std::vector<DeskModel>& desks)
{
    for (const DeskModel& desk : desks) {
        QSet<QString> ordered;
        for (const DeskOrderType& group : desk.orderGroups.value_or(std::vector<DeskOrderType>{}))
            if (group.isDelete.value_or(-1) >= 0)
                for (const GoodsBean& line : group.goods.value_or(std::vector<GoodsBean>{}))
                    if (line.addMaterialId)
                        ordered.insert(*line.addMaterialId);
        for (const GoodsBean& line : desk.makeOrderGoods.value_or(std::vector<GoodsBean>{}))
            if (line.addMaterialId && ordered.contains(*line.addMaterialId))
                return true;
    }
    return false;
}

} // namespace

void DeskShopCartController::setSettlementOpener(SettlementOpener opener)
{
    settlementOpener() = std::move(opener);
}

bool DeskShopCartController::begin()
{
    if (_busy)
        return false;
    _busy = true;
    return true;
}

std::vector<GoodsBean> DeskShopCartController::getRelationDeskGoods(std::size_t member) const
{
    std::vector<GoodsBean> out;
    if (deskList.size() < 2 || deskList.front().isRelationDeskFlag != true || !deskList.front().orderGroups)
        return out;
    const std::size_t members = deskList.size() - 1;
    // Every not-ordered line of the virtual table, also those added after its first order.
    for (const DeskOrderType& group : *deskList.front().orderGroups) {
        if (group.isDelete.value_or(-1) != -1 || !group.goods)
            continue;
        for (const GoodsBean& line : *group.goods) {
            const double share = jointShareOf(line, member, members);
            // A table that receives none of a line gets no line for it.
            if (share == 0.0)
                continue;
            GoodsBean copy = line;
            copy.number = share;
            out.push_back(std::move(copy));
        }
    }
    return out;
}

void DeskShopCartController::commitOrder(Callback callback)
{
    runCommit({}, std::move(callback), {});
}

void DeskShopCartController::runCommit(std::function<void()> onSaved, Callback onStatus, Callback onSaveFailed)
{
    const DeskModel* current = curDesk();
    if (!current) {
        if (onSaveFailed)
            onSaveFailed(false);
        return;
    }
    std::vector<MakeDeskOrderParam> bodies;
    if (current->isRelation == 1) {
        std::size_t member = 0;
        for (DeskModel& desk : deskList) {
            if (desk.isRelationDeskFlag == true) {
                bodies.push_back(groupRecordBody(*this, desk));
                continue;
            }
            bodies.push_back(createMakeOrderParams(desk, 1, 0, memberShare(*this, desk, member++)));
        }
    } else {
        bodies.push_back(createMakeOrderParams(*curDesk(), 1, 0));
    }
    // What goes to the order as ordered is the kitchen's once the order holds it.
    for (const DeskModel& desk : deskList)
        if (desk.id && desk.isRelationDeskFlag != true && (current->isRelation == 1 || &desk == current))
            tablekitchen::placed(*desk.id, desk.makeOrderGoods.value_or(std::vector<GoodsBean>{}));
    startDetached(commitAndReport(std::move(bodies), std::move(onSaved), std::move(onStatus), std::move(onSaveFailed)),
                  this, QStringLiteral("makeDeskOrder"));
}

QCoro::Task<> DeskShopCartController::commitAndReport(std::vector<MakeDeskOrderParam> bodies,
                                                      std::function<void()> onSaved, Callback onStatus,
                                                      Callback onSaveFailed)
{
    QPointer<DeskShopCartController> self(this);
    // The tables it places, as sent: their dishes are the kitchen's even when another table is
    // open by the time the save is answered.
    const DeskModel* current = curDesk();
    const std::vector<DeskModel> placing = !current ? std::vector<DeskModel>{}
        : current->isRelation == 1                  ? deskList
                                                    : std::vector<DeskModel>{*current};
    const SaveResult result = co_await runSave(std::move(bodies), false, true, true);
    if (!self)
        co_return;
    if (result.elsewhere) {
        if (result.saved)
            printDueOf(placing, true);
        co_return;
    }
    if (result.readBack)
        update();
    if (!result.saved) {
        // The save's failure was shown; the cart stays as it was.
        if (onSaveFailed)
            onSaveFailed(false);
        co_return;
    }
    // Its own answer says it was saved, even when the read after it got none: the kitchen gets
    // the dishes now (a read prints what the order holds that the kitchen has not had), and the
    // lines show ordered, so no later tap sends or prints them again. The ticket names the order
    // that holds them: without it, the table is read once more.
    bool readBack = result.readBack;
    if (!readBack) {
        readBack = co_await runRead(getCurDesk(), false);
        if (!self)
            co_return;
        if (readBack)
            update();
    }
    // A read that does not show the dishes sent tells nothing of them: the save's answer does.
    if (!readBack || !showsSentOrdered(deskList))
        printDue(true);
    if (onSaved)
        onSaved();
    if (!self)
        co_return;
    if (!readBack)
        showFoundOrdered(placedLinesOf(deskList));
    editeDeskStatus(false, 3, std::move(onStatus));
}

void DeskShopCartController::editeDeskStatus(bool showLoadingOverlay, int status, Callback callback)
{
    const DeskModel* current = curDesk();
    if (!current) {
        if (callback)
            callback(false);
        return;
    }
    Json body;
    if (current->isRelation == 1) {
        // A group's tables keep the diners they were given: their seats are not diners, and a
        // group that was never asked has none.
        Json list = Json::array();
        for (const DeskModel& desk : deskList)
            if (desk.isRelationDeskFlag != true)
                list.push_back(
                    Json{{"id", optionalId(desk.id)}, {"status", status}, {"dinersNum", desk.dinersNum.value_or(0)}});
        body = Json{{"status", 10}, {"dinersNum", 0}, {"list", std::move(list)}};
    } else {
        body = Json{{"id", optionalId(current->id)}, {"status", status}, {"dinersNum", dinersOf(*current)}};
    }
    startDetached(sendDeskStatus(showLoadingOverlay, std::move(body), std::move(callback)), this,
                  QStringLiteral("editeDeskStatus"));
}

QCoro::Task<> DeskShopCartController::sendDeskStatus(bool showLoadingOverlay, Json body, Callback callback)
{
    QPointer<DeskShopCartController> self(this);
    if (showLoadingOverlay)
        showLoading();
    const QString path = QStringLiteral("EsShopDesk/editStatus");
    const Json query = Json::object();
    const std::optional<Json> payload = std::move(body);
    const deskrequests::Answer answer = co_await deskrequests::put(path, query, payload);
    if (!self)
        co_return;
    if (showLoadingOverlay)
        hideLoading();
    if (!answer.ok()) {
        _answerLost = answer.unknown();
        _lostBeforePost = false;
        MLog::d(kDeskOrderCommitPlace, QStringLiteral("editeDeskStatus"), answer.error->toString());
        ToastMan::show(answer.error->messageText(), dialogContext.data());
    }
    if (callback)
        callback(answer.ok());
}

void DeskShopCartController::askAfterLostAnswer(std::function<void()> again)
{
    if (!_answerLost) {
        _lostBeforePost = false;
        return;
    }
    _answerLost = false;
    // Only the table's read before the save went unanswered, and no earlier Place order of the
    // table waits on its fate: nothing was sent, and the question says so rather than that the
    // order may be saved.
    const bool nothingSent = std::exchange(_lostBeforePost, false) && heldPlaces().empty();
    const char* question = nothingSent ? "str_place_order_not_sent_check" : "str_place_order_not_confirmed_check";
    // As after a sale's save: the cashier checks again (the table is read first, so nothing is
    // ordered twice) or leaves it for later; never a silent end.
    auto ask = [](QPointer<DeskShopCartController> self, std::function<void()> retry,
                  const char* questionKey) -> QCoro::Task<> {
        QPointer<QWidget> context = self ? self->dialogContext : nullptr;
        const bool checkAgain = co_await postattempts::askToCheckAgain(context.data(), questionKey);
        if (self && checkAgain)
            retry();
    };
    startDetached(ask(this, std::move(again), question), this, QStringLiteral("askAfterLostAnswer"));
}

void DeskShopCartController::commitPlaced()
{
    _answerLost = false;
    QPointer<DeskShopCartController> self(this);
    // Checking again places the same dishes at once: asking about the order it checks would
    // ask about itself.
    const std::function<void()> again = [self] {
        if (self && self->begin())
            self->commitPlaced();
    };
    // A failed status change was toasted; the cart stays, and a second tap changes only the
    // status (its lines are ordered and print nothing again).
    const Callback placed = [self, again](bool ok) {
        if (!self)
            return;
        self->finish();
        if (ok)
            self->popRestaurant(1);
        else
            self->askAfterLostAnswer(again);
    };
    runCommit({}, placed, [self, again](bool) {
        if (!self)
            return;
        self->finish();
        self->askAfterLostAnswer(again);
    });
}

void DeskShopCartController::settle()
{
    const DeskModel* current = curDesk();
    if (!current)
        return;
    if (current->isRelation == 1 && current->isRelationDeskFlag != true) {
        ToastMan::show(Messages::text(QStringLiteral("str_qzltzjxjs")), dialogContext.data());
        return;
    }
    if (!_visit.isRead()) {
        whenRead([this] { settle(); });
        return;
    }
    if (!begin())
        return;
    _answerLost = false;
    getGoodsNumber(); // the counters as the cart stands now
    QPointer<DeskShopCartController> self(this);
    const Callback pay = [self](bool ok) {
        if (!self)
            return;
        self->finish();
        if (!ok) {
            self->askAfterLostAnswer([self] { self->settle(); });
            return;
        }
        std::vector<GoodsBean> goods = self->findSettleGoodsList();
        if (goods.empty()) {
            ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), self->dialogContext.data());
            return;
        }
        startDetached(self->orderPay(std::move(goods)), self.data(), QStringLiteral("orderPay"));
    };
    if (unOrderGoodsCount < 1) {
        pay(true);
        return;
    }
    // Lines not yet ordered are ordered first, and get their kitchen ticket as a placed
    // order does: nothing else sends them to the kitchen.
    runCommit({}, pay, [self](bool) {
        if (!self)
            return;
        self->finish();
        self->askAfterLostAnswer([self] { self->settle(); });
    });
}

void DeskShopCartController::printDesks(const std::vector<DeskModel>& desks, const std::optional<QString>& reason)
{
    if (!singleDeskMakeOrderPrint)
        return;
    for (const DeskModel& desk : desks)
        if (desk.isRelationDeskFlag != true)
            singleDeskMakeOrderPrint(desk, reason, false);
}

QCoro::Task<> DeskShopCartController::orderPay(std::vector<GoodsBean> goods)
{
    QPointer<DeskShopCartController> self(this);
    SettleInfoParam order;
    order.industryMode = IndustryMode::restaurant;
    order.orderType = OrderType::cashier;
    order.saleManInfo = saleMan;
    if (!_numberPlate.isEmpty())
        order.numberPlate = _numberPlate;
    order.goodsBeans = goods;
    order.deskModel = getCurDesk();
    order.saleKey = saleKey();
    // A joint group seats the diners of its tables.
    if (order.deskModel->isRelationDeskFlag == true) {
        qint64 diners = 0;
        for (const DeskModel& desk : deskList)
            if (desk.isRelationDeskFlag != true)
                diners += desk.dinersNum.value_or(0);
        order.deskModel->dinersNum = diners;
    }
    if (settlementOpener())
        settlementOpener()(dialogContext.data(), order);
    showLoading();
    const std::optional<std::vector<GoodsBean>> changed = co_await queryGoodsActivityInfo(std::move(goods));
    if (!self)
        co_return;
    hideLoading();
    if (changed && !changed->empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_bfsphdbgqcxjs")), dialogContext.data());
        setGoodsActivityChanged(true);
    }
}

bool DeskShopCartController::checkDeskContainUnSaveUnOrderGoods() const
{
    const DeskModel current = getCurDesk();
    const auto unsaved = [](const DeskModel& desk) {
        if (!desk.orderGroups)
            return false;
        for (const DeskOrderType& group : *desk.orderGroups)
            if (group.goods)
                for (const GoodsBean& line : *group.goods)
                    if (!line.deskOrderId)
                        return true;
        return false;
    };
    if (current.isRelation == 1)
        return std::any_of(deskList.begin(), deskList.end(), unsaved);
    return unsaved(current);
}

void DeskShopCartController::goBackCheck(Callback callback, bool isBack)
{
    // A table whose order could not be read is left without writing to it: the dishes added
    // here wait on this till and come back when the table is next read.
    if (!_visit.isRead() && isBack) {
        restoreKeptLines(); // those kept at an earlier unread visit stay kept with these
        KeptDeskLines::keep(deskList, Global::getUserId(), Global::getShopId());
        if (callback)
            callback(true);
        popRestaurant(1);
        return;
    }
    if (checkDeskContainUnSaveUnOrderGoods()) {
        // A failed save stays in the cart with its toast, so the unsaved lines are not lost.
        makeUnOrder(deskList, std::move(callback), isBack);
        return;
    }
    if (callback)
        callback(true);
    if (isBack)
        popRestaurant(1);
}

void DeskShopCartController::makeUnOrderBeforeCancelDeskRelation(Callback callback)
{
    if (getCurDesk().isRelation != 1) {
        if (callback)
            callback(true);
        return;
    }
    std::vector<MakeDeskOrderParam> bodies;
    std::size_t member = 0;
    for (DeskModel& desk : deskList) {
        if (desk.isRelationDeskFlag == true) {
            bodies.push_back(groupRecordBody(*this, desk));
            continue;
        }
        const bool hasGroups = desk.orderGroups && !desk.orderGroups->empty();
        const bool ordered = hasGroups
            && std::any_of(desk.orderGroups->begin(), desk.orderGroups->end(),
                           [](const DeskOrderType& g) { return g.isDelete.value_or(-1) == 0; });
        if (ordered) {
            MakeDeskOrderParam body = createMakeOrderParams(desk, 2, 0);
            if (body.details && !body.details->empty())
                bodies.push_back(std::move(body));
        }
        MakeDeskOrderParam body = createMakeOrderParams(desk, 2, -1, memberShare(*this, desk, member++));
        if (!hasGroups || (body.details && !body.details->empty()))
            bodies.push_back(std::move(body));
    }
    makeDeskOrder(std::move(bodies), std::move(callback));
}

QCoro::Task<> DeskShopCartController::cancelDeskRelation()
{
    QPointer<DeskShopCartController> self(this);
    const bool hasJointGoods = !getRelationDeskGoods().empty();
    const bool unsaved = checkDeskContainUnSaveUnOrderGoods();
    if (!hasJointGoods && !unsaved) {
        submitCancelDeskRelation();
        co_return;
    }
    if (hasJointGoods) {
        const QString name = deskList.empty() ? QString() : deskList.front().deskName.value_or(QString());
        const QString title = Messages::text(QStringLiteral("str_desk_cancel_desk_relation_hint_title"));
        const QString message
            = Messages::text(QStringLiteral("str_desk_cancel_desk_relation_hint_message"), QStringList{name});
        QPointer<QWidget> context = dialogContext;
        const std::optional<int> answer = co_await RestaurantDialog::show(context.data(), title, message);
        if (!self || answer != 1)
            co_return;
    }
    makeUnOrderBeforeCancelDeskRelation([self](bool ok) {
        if (!self)
            return;
        if (ok)
            self->submitCancelDeskRelation();
        else
            ToastMan::show(Messages::text(QStringLiteral("str_desk_cancel_desk_relation_save_goods_fail")),
                           self->dialogContext.data());
    });
}

void DeskShopCartController::submitCancelDeskRelation()
{
    if (deskList.empty())
        return;
    const Json body{{"id", optionalId(deskList.front().id)}, {"status", 11}, {"dinersNum", 0}};
    QPointer<DeskShopCartController> self(this);
    startDetached(sendDeskStatus(true, body,
                                 [self](bool ok) {
                                     if (self && ok)
                                         self->popRestaurant(1);
                                 }),
                  this, QStringLiteral("submitCancelDeskRelation"));
}

QCoro::Task<bool> DeskShopCartController::clearDeskMemberAsync(DeskModel& desk)
{
    QPointer<DeskShopCartController> self(this);
    const Json query{{"id", optionalId(desk.id)}};
    const deskrequests::Answer answer = co_await deskrequests::put(QStringLiteral("EsShopDesk/clearMember"), query);
    if (!self)
        co_return false;
    if (!answer.ok()) {
        MLog::d(kDeskOrderCommitPlace, QStringLiteral("clearDeskMemberAsync"), answer.error->toString());
        ToastMan::show(answer.error->messageText(), dialogContext.data());
        co_return false;
    }
    desk.memberId.reset();
    desk.memberPhone.reset();
    co_return true;
}
