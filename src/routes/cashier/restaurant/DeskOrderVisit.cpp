// One visit of a table: its order read before anything is written to it, and the kitchen told
// what the order holds that it has not had yet.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/TableKitchen.h"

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
    startDetached(readKeepingUnsaved(), this, QStringLiteral("readAgain"));
}

QCoro::Task<bool> DeskShopCartController::ensureRead()
{
    if (_visitRead || deskList.empty())
        co_return true;
    QPointer<DeskShopCartController> self(this);
    co_await readKeepingUnsaved();
    if (!self)
        co_return false;
    if (_visitRead)
        co_return true;
    ToastMan::show(Messages::text(QStringLiteral("str_table_order_unread_refused")), dialogContext.data());
    co_return false;
}

void DeskShopCartController::whenRead(std::function<void()> next)
{
    if (_visitRead) {
        next();
        return;
    }
    auto read = [](QPointer<DeskShopCartController> self, std::function<void()> then) -> QCoro::Task<> {
        const bool ok = co_await self->ensureRead();
        if (self && ok)
            then();
    };
    startDetached(read(this, std::move(next)), this, QStringLiteral("whenRead"));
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
    if (!current || !singleDeskMakeOrderPrint)
        return;
    const bool joint = current->isRelation == 1;
    const std::vector<DeskModel> desks = joint ? deskList : std::vector<DeskModel>{*current};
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
