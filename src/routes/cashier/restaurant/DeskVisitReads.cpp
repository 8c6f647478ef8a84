// The reads of a visit of a table: its order read (once at a time) before anything is written to
// it, an answer landing only on the visit it was asked for, and the kitchen told what the order
// holds that it has not had yet.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/AwaitCallback.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/restaurant/KeptDeskLines.h"

#include <QSet>

namespace {

// The dishes a table's order holds: its ordered and checked-out groups.
std::vector<GoodsBean> heldOnOrder(const DeskModel& desk)
{
    std::vector<GoodsBean> held;
    for (const DeskOrderType& group : desk.orderGroups.value_or(std::vector<DeskOrderType>{}))
        if (group.isDelete.value_or(-1) >= 0 && group.goods)
            held.insert(held.end(), group.goods->begin(), group.goods->end());
    return held;
}

} // namespace

void DeskShopCartController::readAgain()
{
    startDetached(readVisit(), this, QStringLiteral("readAgain"));
}

DeskOrderVisit::Stamp DeskShopCartController::stampOfOpen() const
{
    return _visit.stamp(getCurDesk().id.value_or(0));
}

bool DeskShopCartController::lands(const DeskOrderVisit::Stamp& stamp) const
{
    std::vector<qint64> open;
    open.reserve(deskList.size());
    for (const DeskModel& desk : deskList)
        if (desk.id)
            open.push_back(*desk.id);
    return _visit.holds(stamp, open);
}

QCoro::Task<bool> DeskShopCartController::readUnderWay(bool waiting)
{
    std::function<void(std::function<void(bool)>)> start = [this, waiting](std::function<void(bool)> done) {
        _visit.whenReadEnds(std::move(done), waiting);
        if (waiting)
            update(); // the cart says the tap waits
    };
    co_return co_await awaitCallback<bool>(std::move(start));
}

QCoro::Task<bool> DeskShopCartController::readVisit()
{
    QPointer<DeskShopCartController> self(this);
    // One read of the table's order at a time: a second waits for the first.
    if (_visit.isReading())
        co_return co_await readUnderWay(false);
    const DeskOrderVisit::Stamp stamp = stampOfOpen();
    const bool first = !_visit.isRead();
    if (first) {
        _visit.startRead();
        update(); // "reading", not "could not be read"
    }
    const bool read = co_await runRead(getCurDesk(), true, true);
    if (!self)
        co_return false;
    if (!lands(stamp)) {
        // Another table is open now; this visit's read (when the table only moved) ends unread.
        if (first && _visit.opened(stamp))
            _visit.endRead(false);
        co_return false;
    }
    if (read)
        restoreKeptLines();
    if (first)
        _visit.endRead(read);
    update(); // read, or still unread: the notice follows
    co_return read;
}

QCoro::Task<std::optional<std::vector<DeskOrderModel>>> DeskShopCartController::readOpenOrder()
{
    if (deskList.empty())
        co_return std::nullopt;
    QPointer<DeskShopCartController> self(this);
    const DeskOrderVisit::Stamp stamp = stampOfOpen();
    const bool fictitious = getCurDesk().isRelation == 1;
    std::optional<std::vector<DeskOrderModel>> orders = co_await readPreOrders(stamp, fictitious);
    if (!self || !lands(stamp))
        co_return std::nullopt;
    co_return orders;
}

QCoro::Task<bool> DeskShopCartController::ensureRead()
{
    if (_visit.isRead() || deskList.empty())
        co_return true;
    QPointer<DeskShopCartController> self(this);
    const DeskOrderVisit::Stamp stamp = stampOfOpen();
    // One read at a time: the tap waits for the read on its way (started now when none is), and
    // the cart says so.
    if (!_visit.isReading())
        startDetached(readVisit(), this, QStringLiteral("readVisit"));
    bool read = _visit.isRead();
    if (_visit.isReading())
        read = co_await readUnderWay(true);
    if (!self || !lands(stamp))
        co_return false;
    if (read && _visit.isRead())
        co_return true;
    ToastMan::show(Messages::text(QStringLiteral("str_table_order_unread_refused")), dialogContext.data());
    co_return false;
}

void DeskShopCartController::whenRead(std::function<void()> next)
{
    if (_visit.isRead()) {
        next();
        return;
    }
    auto read = [](QPointer<DeskShopCartController> self, DeskOrderVisit::Stamp stamp,
                   std::function<void()> then) -> QCoro::Task<> {
        const bool ok = co_await self->ensureRead();
        // Only on the table it was tapped on.
        if (self && ok && self->lands(stamp))
            then();
    };
    startDetached(read(this, stampOfOpen(), std::move(next)), this, QStringLiteral("whenRead"));
}

void DeskShopCartController::showKeptLines()
{
    const std::optional<qint64> user = Global::getUserId();
    const std::optional<qint64> shop = Global::getShopId();
    for (DeskModel& desk : deskList)
        for (GoodsBean& line : KeptDeskLines::peek(desk, user, shop)) {
            if (line.addMaterialId)
                _visit.added(*line.addMaterialId);
            line.orderStatus = -1;
            unOrderedGroup(desk).goods->push_back(std::move(line));
        }
}

bool DeskShopCartController::refusesHeldDishes(const std::vector<GoodsBean>& lines) const
{
    const QSet<QString> held = heldDishes();
    if (held.isEmpty())
        return false;
    const bool any = std::any_of(lines.begin(), lines.end(), [&](const GoodsBean& line) {
        return line.addMaterialId && held.contains(*line.addMaterialId);
    });
    if (any)
        ToastMan::show(Messages::text(QStringLiteral("str_table_dish_fate_unknown")), dialogContext.data());
    return any;
}

void DeskShopCartController::printDue(bool sentOnly)
{
    const DeskModel* current = curDesk();
    if (!current)
        return;
    const bool joint = current->isRelation == 1;
    printDueOf(joint ? deskList : std::vector<DeskModel>{*current}, sentOnly);
}

void DeskShopCartController::printDueOf(const std::vector<DeskModel>& desks, bool sentOnly)
{
    if (!singleDeskMakeOrderPrint)
        return;
    for (const DeskModel& desk : desks) {
        if (desk.isRelationDeskFlag == true || !desk.id)
            continue;
        const std::vector<GoodsBean> held
            = sentOnly ? desk.makeOrderGoods.value_or(std::vector<GoodsBean>{}) : heldOnOrder(desk);
        std::vector<GoodsBean> due = tablekitchen::due(*desk.id, held);
        if (due.empty())
            continue;
        const auto mains = std::count_if(held.begin(), held.end(), &tablekitchen::isDish);
        DeskModel ticket = desk;
        // Dishes the kitchen had of this order before make the ticket an addition to it.
        // Sent only: the save set the kind, knowing what the table held already.
        if (!sentOnly)
            ticket.handleType = std::size_t(mains) > due.size() ? 2 : 1;
        ticket.makeOrderGoods = due;
        tablekitchen::sent(*desk.id, due);
        singleDeskMakeOrderPrint(ticket, QString(), false);
    }
}
