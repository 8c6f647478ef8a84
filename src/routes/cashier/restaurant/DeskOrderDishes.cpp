// Work on ticked dishes of the table cart: served marks, returns, deletions, the edit of one
// dish, and cancelling the table's whole order.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "models/desk/CrossOutParam.h"
#include "routes/base/AwaitCallback.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/goods/GoodsEditAfterService.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"
#include "routes/common/UnpaidOrders.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

const QString kDeskOrderDishesPlace = QStringLiteral("DeskShopCartController");

// A line without an orderStatus is not ordered: an empty optional never equals 0.
bool ordered(const GoodsBean& line)
{
    return line.orderStatus == 0;
}

// An unset alreadyCount counts as 0, so a dish whose mark was taken back by sendCrossOut reads as
// not served.
bool served(const GoodsBean& line)
{
    return line.alreadyCount.value_or(0.0) != 0.0;
}

// Hands each ticked line to fn by reference, so fn can change the cart's own line. It must not add
// or remove lines of the group being walked, since that would break the running loop. A line whose
// isSelect is unset is passed over.
template <class Fn>
void forEachTicked(DeskModel& desk, Fn fn)
{
    if (!desk.orderGroups)
        return;
    for (DeskOrderType& group : *desk.orderGroups)
        if (group.goods)
            for (GoodsBean& line : *group.goods)
                if (line.isSelect == true)
                    fn(line);
}

} // namespace

// Gathers the ticked lines of all tables in deskList, not just the open one. They are copies:
// changing them leaves the cart as it was. The const_cast is there because forEachTicked takes a
// mutable table; this lambda only reads.
std::vector<GoodsBean> DeskShopCartController::selectedLines() const
{
    std::vector<GoodsBean> out;
    for (const DeskModel& desk : deskList)
        forEachTicked(const_cast<DeskModel&>(desk), [&out](const GoodsBean& line) { out.push_back(line); });
    return out;
}

// The empty check is needed because all_of is true for an empty list. One line already served is
// enough to refuse the whole selection.
bool DeskShopCartController::isCanCrossOut() const
{
    const std::vector<GoodsBean> ticked = selectedLines();
    return !ticked.empty() && std::all_of(ticked.begin(), ticked.end(), ordered)
        && std::none_of(ticked.begin(), ticked.end(),
                        [](const GoodsBean& l) { return l.alreadyCount.value_or(0) > 0; });
}

// Asks for every ticked line to be served, so a mixed selection passes neither test: with counts 2
// and unset, the 2 fails isCanCrossOut and the unset one fails here.
bool DeskShopCartController::isCanCrossOutCancel() const
{
    const std::vector<GoodsBean> ticked = selectedLines();
    return !ticked.empty() && std::all_of(ticked.begin(), ticked.end(), ordered)
        && std::all_of(ticked.begin(), ticked.end(), served);
}

// Gives a copy of the one ticked dish, or nothing in batch mode, with no or several ticks, or when
// its orderStatus is 1. A status of 0, -1 or unset passes.
std::optional<GoodsBean> DeskShopCartController::getEditSelectedGoods() const
{
    if (isBatch)
        return std::nullopt;
    std::vector<GoodsBean> ticked = selectedLines();
    if (ticked.size() != 1 || ticked.front().orderStatus == 1)
        return std::nullopt;
    return std::move(ticked.front());
}

bool DeskShopCartController::isCanEditGoods() const
{
    return getEditSelectedGoods().has_value();
}

// Refused for a table with isRelation 1, whatever its status.
bool DeskShopCartController::isCanRomoveOrder() const
{
    const DeskModel& current = getCurDesk();
    if (deskList.empty() || current.isRelation == 1)
        return false;
    return current.status == 2 || current.status == 3;
}

// Kind 1 marks the ticked dishes as served, any other kind takes the mark back. The callback gets
// false for an empty selection or a failed request; when begin() refuses, it is not called at all.
void DeskShopCartController::crossOutDeskGoods(Callback callback, int kind)
{
    std::vector<GoodsBean> chosen = selectedLines();
    if (chosen.empty()) {
        ToastMan::show(Messages::text(kind == 1 ? QStringLiteral("str_desk_goods_cross_out_goods_empty")
                                                : QStringLiteral("str_desk_goods_cross_out_cancel_goods_empty")),
                       dialogContext.data());
        if (callback)
            callback(false);
        return;
    }
    if (!begin())
        return;
    // finish() comes before the retry is queued because the retry runs this method from the top
    // and calls begin() again. The ticks are then gathered anew.
    if (!_visit.isRead()) {
        finish();
        whenRead([this, callback, kind] { crossOutDeskGoods(callback, kind); });
        return;
    }
    startDetached(sendCrossOut(std::move(callback), kind, std::move(chosen)), this, QStringLiteral("crossOut"));
}

// Changes the cart only after the server has accepted the marks. The arguments are taken by value
// because the coroutine runs on after crossOutDeskGoods has returned.
QCoro::Task<> DeskShopCartController::sendCrossOut(Callback callback, int kind, std::vector<GoodsBean> chosen)
{
    // The controller can be destroyed while the request is on its way, so members are touched
    // after the await only once self is found alive.
    QPointer<DeskShopCartController> self(this);
    showLoading();
    const auto mode = kind == 1 ? CrossOutGoodsParam::markServed : CrossOutGoodsParam::takeBackMark;
    Json body = Json::array();
    for (const CrossOutParam& order : CrossOutParam::fromLines(chosen, mode))
        body.push_back(toJson(order));
    const deskrequests::Answer answer = co_await deskrequests::postJson(QStringLiteral("OrderPre/alreadyDetail"), body);
    if (!self)
        co_return;
    // Done before the outcome is looked at, so a failed request also ends what begin() started.
    hideLoading();
    finish();
    if (!answer.ok()) {
        MLog::d(kDeskOrderDishesPlace, QStringLiteral("crossOutDeskGoods"), answer.error->toString());
        ToastMan::show(answer.error->messageText(), dialogContext.data());
        if (callback)
            callback(false);
        co_return;
    }
    // The chosen lines are copies, so the cart's own ticked lines are walked again. For a dish
    // with number 3, kind 1 leaves alreadyCount 3 and cancelAlreadyCount unset; another kind
    // leaves them the other way round.
    for (DeskModel& desk : deskList)
        forEachTicked(desk, [kind](GoodsBean& line) {
            if (kind == 1) {
                line.alreadyCount = line.number;
                line.cancelAlreadyCount.reset();
            } else {
                line.alreadyCount.reset();
                line.cancelAlreadyCount = line.number;
            }
        });
    // Must follow the loop, which finds its lines by their ticks.
    cleanAllGoodsSelectStatus(true);
    if (callback)
        callback(true);
}

// Returns positions rather than tables, so that removeAllGoods can apply them to its copy of
// deskList. With isRelation 1 every table is concerned, else just the current one. An index out of
// range falls back to 0, as in unOrderBodies: with three tables, 2 stays 2, while -1 or 5 gives 0.
std::vector<std::size_t> DeskShopCartController::concernedTables() const
{
    std::vector<std::size_t> out;
    if (deskList.empty())
        return out;
    if (getCurDesk().isRelation == 1) {
        for (std::size_t i = 0; i < deskList.size(); ++i)
            out.push_back(i);
        return out;
    }
    const std::size_t index
        = _curDeskIndex >= 0 && std::size_t(_curDeskIndex) < deskList.size() ? std::size_t(_curDeskIndex) : 0;
    out.push_back(index);
    return out;
}

// Saves the changed copy of the tables; the cart takes the copy only once the server has it,
// then reads the table back.
QCoro::Task<bool> DeskShopCartController::saveCopy(std::vector<DeskModel> copy)
{
    QPointer<DeskShopCartController> self(this);
    std::vector<MakeDeskOrderParam> bodies = unOrderBodies(copy);
    // Both flags are false so that runSave does not read the table back itself: that read has to
    // come after the copy is taken over below.
    const SaveResult saved = co_await runSave(std::move(bodies), false, false);
    if (!self)
        co_return false;
    if (!saved.saved) {
        update();
        co_return false;
    }
    // Tables are matched by id, not by position, as deskList may have changed during the wait.
    // handleType and makeOrderGoods have to come from the copy: applyRead fills orderGroups from
    // the server but not these two.
    for (DeskModel& desk : deskList)
        for (DeskModel& changed : copy)
            if (desk.id == changed.id) {
                desk.orderGroups = changed.orderGroups;
                desk.handleType = changed.handleType;
                desk.makeOrderGoods = changed.makeOrderGoods;
            }
    // A failed read-back was toasted; the save stands, so its tickets still follow.
    co_await runRead(getCurDesk());
    if (!self)
        co_return false;
    update();
    co_return true;
}

// The add-ons get the same mark and reason because a save sends them as lines of their own, next
// to their dish.
void DeskShopCartController::markReturned(GoodsBean& line, const QString& reason)
{
    line.updateType = 3;
    line.returnReason = reason;
    if (line.chargings)
        for (GoodsBean& item : *line.chargings) {
            item.updateType = 3;
            item.returnReason = reason;
        }
}

// An empty result makes removeAllGoods stop before anything is changed or sent.
QCoro::Task<std::optional<QString>> DeskShopCartController::askReturnReason()
{
    QPointer<QWidget> context = dialogContext;
    const QString title = Messages::text(QStringLiteral("str_tuicai"));
    const QString hint = Messages::text(QStringLiteral("str_tcyybcgesgz"));
    co_return co_await RefundOrderDialog::askReason(context.data(), title, title, hint);
}

// Kind 1 returns the ticked dishes: they stay in their groups, marked with the reason, and are
// printed after the save. Any other kind erases ticked lines that were not ordered yet. Both work
// on a copy, so a failed save leaves the cart's dishes untouched.
QCoro::Task<> DeskShopCartController::removeAllGoods(int kind)
{
    QPointer<DeskShopCartController> self(this);
    if (kind == 2 && refusesHeldDishes(selectedLines()))
        co_return;
    // runSave refuses a cart that has not read its order, so the read is secured before the
    // cashier is asked for anything.
    const bool read = co_await ensureRead();
    if (!self || !read)
        co_return;
    std::vector<DeskModel> copy = deskList;
    QString reason;
    if (kind == 1) {
        const std::optional<QString> asked = co_await askReturnReason();
        if (!self || !asked)
            co_return;
        reason = *asked;
        // Copied again because the cart may have changed while the dialog was open.
        copy = deskList;
        for (std::size_t index : concernedTables()) {
            DeskModel& desk = copy[index];
            // Emptied first, so that it holds the dishes returned this time and none from an
            // earlier order.
            desk.makeOrderGoods = std::vector<GoodsBean>{};
            desk.handleType = 3;
            forEachTicked(desk, [&](GoodsBean& line) {
                // Marked before it is pushed: push_back copies the line, and the copy would
                // otherwise lack the mark and the reason.
                markReturned(line, reason);
                desk.makeOrderGoods->push_back(line);
            });
        }
    } else {
        for (std::size_t index : concernedTables()) {
            DeskModel& desk = copy[index];
            if (desk.orderGroups)
                for (DeskOrderType& group : *desk.orderGroups)
                    if (group.goods)
                        std::erase_if(*group.goods, [](const GoodsBean& line) {
                            // An unset orderStatus counts as -1. A ticked line with status 0
                            // stays, even if it shares the group with erased ones.
                            return line.isSelect == true && line.orderStatus.value_or(-1) == -1;
                        });
        }
    }
    const bool ok = co_await saveCopy(std::move(copy));
    if (!self || !ok || kind != 1)
        co_return;
    // Reached only after a successful save, so no return ticket is printed for dishes the server
    // still holds as ordered.
    if (getCurDesk().isRelation == 1) {
        printDesks(deskList, reason);
    } else if (singleDeskMakeOrderPrint) {
        if (const DeskModel* current = curDesk())
            singleDeskMakeOrderPrint(*current, reason, false);
    }
}

// Cancels the order on the server, then frees the table. The callback receives isSuccess and
// refundReason, but is not called when the cashier backs out of a dialog, so the caller must cope
// with no result.
QCoro::Task<> DeskShopCartController::deleteDeskOrder(std::function<void(const QVariantMap&)> callback)
{
    QPointer<DeskShopCartController> self(this);
    QPointer<QWidget> context = dialogContext;
    // A card or mobile order saved unpaid for the table stays unpaid on the back office once
    // the table's order is cancelled: the cashier is told first.
    const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::ofTable(getCurDesk().id.value_or(0));
    if (unpaid) {
        const bool goOn
            = co_await unpaidorders::mayEndSale(context.data(), unpaid->saleKey, "str_unpaid_order_ask_clear_table");
        if (!self || !goOn)
            co_return;
    }
    const std::optional<QString> asked = co_await RefundOrderDialog::askReason(
        context.data(), Messages::text(QStringLiteral("str_cdyy")), Messages::text(QStringLiteral("str_chedan")),
        Messages::text(QStringLiteral("str_cdyybcgersgz")));
    if (!self || !asked)
        co_return;
    const QString reason = *asked;
    // A copy, since the table is still needed after further awaits, during which the cart may
    // change.
    const DeskModel current = getCurDesk();
    QVariantMap result{{QStringLiteral("isSuccess"), false}, {QStringLiteral("refundReason"), reason}};
    if (!current.id || !Global::getShopId()) {
        if (callback)
            callback(result);
        co_return;
    }
    showLoading();
    // Only numbers go into the path.
    const QString path = QStringLiteral("OrderPre/delete/%1/%2").arg(*Global::getShopId()).arg(*current.id);
    const deskrequests::Answer deleted = co_await deskrequests::patch(path);
    if (!self)
        co_return;
    if (!deleted.ok()) {
        hideLoading();
        MLog::d(kDeskOrderDishesPlace, QStringLiteral("deleteDeskOrder"), deleted.error->toString());
        ToastMan::show(deleted.error->messageText(), dialogContext.data());
        if (callback)
            callback(result);
        co_return;
    }
    // Forgotten only now: had the deletion failed, the unpaid order would still have to be known.
    if (unpaid)
        unpaidorders::forgetSale(unpaid->saleKey);
    // The table map reads the tables again once the cart page closes: the table must be free
    // by then. The order is gone whatever the status answer says (a failure was toasted).
    const std::function<void(Callback)> freeTable = [self](Callback done) {
        // done is called even when the cart is gone, or the await below would never end.
        if (self)
            self->editeDeskStatus(true, 1, done);
        else
            done(false);
    };
    co_await awaitCallback<bool>(freeTable);
    if (!self)
        co_return;
    result[QStringLiteral("isSuccess")] = true;
    if (callback)
        callback(result);
}

void DeskShopCartController::cancelOrder()
{
    // Checked before begin(), so there is nothing to finish when the call is put off until the
    // order is read.
    if (!_visit.isRead()) {
        whenRead([this] { cancelOrder(); });
        return;
    }
    if (!begin())
        return;
    QPointer<DeskShopCartController> self(this);
    // The cart is a parameter and not a capture: captures live in the lambda object, which is gone
    // once cancelOrder returns, while parameters are copied into the coroutine's own frame.
    auto run = [](QPointer<DeskShopCartController> cart) -> QCoro::Task<> {
        std::optional<QVariantMap> outcome;
        // Capturing outcome by reference works because this frame waits until deleteDeskOrder has
        // ended.
        std::function<void(const QVariantMap&)> keep = [&outcome](const QVariantMap& m) { outcome = m; };
        co_await cart->deleteDeskOrder(keep);
        if (!cart)
            co_return;
        cart->finish();
        // No outcome means the cashier backed out; isSuccess false means the order was not
        // deleted. Either way the page stays open.
        if (!outcome || !outcome->value(QStringLiteral("isSuccess")).toBool())
            co_return;
        if (DeskModel* current = cart->curDesk()) {
            // Set before printing, because the printer callback is handed this table.
            current->handleType = 4;
            if (cart->singleDeskMakeOrderPrint)
                cart->singleDeskMakeOrderPrint(*current, outcome->value(QStringLiteral("refundReason")).toString(),
                                               false);
        }
        cart->popRestaurant(1);
    };
    startDetached(run(self), this, QStringLiteral("cancelOrder"));
}

// Works on a copy of the ticked dish. The cart's line is not written here: the edited dish goes to
// doEditAfterRestaurant, and closing the editor without a result changes nothing.
QCoro::Task<> DeskShopCartController::editSelectedGoods()
{
    std::optional<GoodsBean> line = getEditSelectedGoods();
    if (!line || refusesHeldDishes({*line}))
        co_return;
    QPointer<DeskShopCartController> self(this);
    QPointer<QWidget> context = dialogContext;
    // The goods are read again first: a dish read back from the server carries its add-on
    // choices but not the goods' add-on groups, which the editor offers.
    const std::optional<GoodsBean> edited
        = co_await GoodsInfoPage::open(context.data(), IndustryMode::restaurant, *line, true);
    if (!self || !edited)
        co_return;
    GoodsEditAfterService service(context.data());
    co_await service.doEditAfterRestaurant(*edited);
}
