// The confirm actions of the table operations page: join, change of table and merge of orders.
#include "routes/cashier/restaurant/TableOperationPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/MergeOrderTipsDialog.h"
#include "routes/cashier/restaurant/TableOperationRequests.h"

#include <nlohmann/json.hpp>

namespace {

// Fewer than two tables chosen: the toast for none or for one; true when refused.
bool refuseShortChoice(const std::vector<DeskModel>& chosen, const char* oneKey, QWidget* context)
{
    // Two is the least any of the three operations works with: the callers read entries 0 and 1,
    // or join the whole list.
    if (chosen.size() >= 2)
        return false;
    ToastMan::show(Messages::text(chosen.empty() ? QStringLiteral("str_qxzzt") : QString::fromLatin1(oneKey)), context);
    return true;
}

} // namespace

// The task runs at once up to its first wait, so startSubmit has already set _submitting when this
// returns, and a second tap ends at the check below.
void TableOperationPage::submitOperationService()
{
    if (_submitting)
        return; // a confirm is already running
    switch (_modeCode) {
    case Join: startDetached(submitRelationDesk(), this, QStringLiteral("submitRelationDesk")); break;
    case Change: startDetached(submitChangeDesk(), this, QStringLiteral("submitChangeDesk")); break;
    case MergeOrders: startDetached(submitMergeOrder(), this, QStringLiteral("submitMergeOrder")); break;
    default: break;
    }
}

void TableOperationPage::finishWith(const QString& successKey)
{
    // The toast hangs on the navigator because this page is about to be popped. Without a
    // navigator it falls back to the page, and nothing is popped.
    Navigator* nav = Navigator::of(this);
    ToastMan::show(Messages::text(successKey), nav ? static_cast<QWidget*>(nav) : this);
    // _submitting stays set: the page leaves once.
    if (nav)
        nav->pop(1);
}

bool TableOperationPage::startSubmit(const char* oneKey)
{
    // Refusal comes before the flag and the overlay are touched, so the page stays ready for
    // another tap.
    if (refuseShortChoice(_operationList, oneKey, this))
        return false;
    _submitting = true;
    showLoading();
    return true;
}

// Success leaves _submitting set, so no second confirm can start before finishWith pops the page.
bool TableOperationPage::answered(const deskrequests::Answer& answer)
{
    hideLoading();
    if (answer.ok())
        return true;
    _submitting = false;
    ToastMan::show(answer.error->messageText(), this);
    return false;
}

QCoro::Task<> TableOperationPage::submitRelationDesk()
{
    if (!startSubmit("str_dinner_table_relation_desk_number_exception"))
        co_return;
    // The ids keep the order of tapping, so the first chosen table becomes the "id" of the join.
    std::vector<qint64> ids;
    for (const DeskModel& d : _operationList)
        ids.push_back(d.id.value_or(0));
    Json body = tableops::relationBody(ids, tableops::kJoinStatus);
    QPointer<TableOperationPage> self(this);
    const deskrequests::Answer answer = co_await tableops::editStatus(std::move(body));
    // The pointer is tested first: answered is a member call and must not run on a page destroyed
    // during the wait.
    if (!self || !answered(answer))
        co_return;
    finishWith(QStringLiteral("str_dinner_table_relation_desk_success"));
}

QCoro::Task<> TableOperationPage::submitChangeDesk()
{
    if (!startSubmit("str_dinner_table_changed_desk_need_choice_in_desk"))
        co_return;
    // Entry 0 is the table being left and entry 1 the one moved to. They are copied so that the
    // waits below do not depend on the page's list.
    const DeskModel out = _operationList[0];
    const DeskModel in = _operationList[1];
    QPointer<TableOperationPage> self(this);
    // The out table's order, read first for the change-table tickets.
    const tableops::OrdersRead read = co_await tableops::queryDeskOrders(out, this);
    if (!self)
        co_return;
    // queryDeskOrders has already shown its toast, so only the overlay and the flag are reset; no
    // change has been requested yet.
    if (!read.ok) {
        hideLoading();
        _submitting = false;
        co_return;
    }
    const deskrequests::Answer answer = co_await tableops::changeDesk(out, in);
    if (!self || !answered(answer))
        co_return;
    tableops::printChangeTickets(tableops::changeTicketDesk(out, read.orders), in);
    finishWith(QStringLiteral("str_dinner_table_changed_desk_success"));
}

QCoro::Task<> TableOperationPage::submitMergeOrder()
{
    if (!startSubmit("str_dinner_table_merge_order_need_choice_in_desk"))
        co_return;
    const DeskModel out = _operationList[0];
    const DeskModel in = _operationList[1];
    QPointer<TableOperationPage> self(this);
    const tableops::OrdersRead outOrders = co_await tableops::queryDeskOrders(out, this);
    if (!self)
        co_return;
    // A failed read stops here: it must not pass for a table without paid orders.
    tableops::OrdersRead inOrders;
    // The second table is read only after a good first read. Otherwise inOrders keeps its default
    // ok of false and the joint check below ends the confirm.
    if (outOrders.ok)
        inOrders = co_await tableops::queryDeskOrders(in, this);
    if (!self)
        co_return;
    // The overlay goes before the dialog opens, while _submitting stays set so that the confirm
    // button does nothing behind it.
    hideLoading();
    if (!outOrders.ok || !inOrders.ok) {
        _submitting = false;
        co_return;
    }
    // One paid order on either side is enough to refuse the merge.
    if (tableops::holdsPaidOrder(outOrders.orders) || tableops::holdsPaidOrder(inOrders.orders)) {
        _submitting = false;
        ToastMan::show(Messages::text(QStringLiteral("str_dinner_table_merge_order_exist_pay_order")), this);
        co_return;
    }
    const std::optional<int> confirmed = co_await MergeOrderTipsDialog::show(this);
    if (!self)
        co_return;
    // A dialog closed without a result gives an empty optional, which also differs from 1 and so
    // counts as a refusal.
    if (confirmed != 1) {
        _submitting = false;
        co_return;
    }
    // The overlay was taken down for the dialog and comes back for the request; answered removes
    // it again.
    showLoading();
    const deskrequests::Answer answer = co_await tableops::consolidateOrders(out, in);
    if (!self || !answered(answer))
        co_return;
    finishWith(QStringLiteral("str_dinner_table_merge_order_success"));
}
