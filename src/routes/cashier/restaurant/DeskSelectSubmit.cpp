// The operations of the table selection page: change of table, merge of tables, join.
#include "routes/cashier/restaurant/DeskSelectPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "models/desk/QueryDeskListParam.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/TableListSource.h"
#include "routes/cashier/restaurant/TableOperationRequests.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// The current table comes first, then the chosen ones in the order of their taps: current 7 with 9
// and 4 chosen gives 7, 9, 4. A missing id is sent as 0.
std::vector<qint64> relationIds(const DeskModel& current, const std::vector<DeskModel>& chosen)
{
    std::vector<qint64> ids{current.id.value_or(0)};
    for (const DeskModel& d : chosen)
        ids.push_back(d.id.value_or(0));
    return ids;
}

// The cart's tables of a joint group read from every table of the shop: the group's virtual
// table, then its members in list order. None when the current table or the group's own
// record is not listed.
std::optional<std::vector<DeskModel>> jointGroupOf(qint64 currentId, const std::vector<DeskModel>& listed)
{
    const auto current
        = std::find_if(listed.begin(), listed.end(), [currentId](const DeskModel& d) { return d.id == currentId; });
    if (current == listed.end() || !current->relationDesk)
        return std::nullopt;
    // The group is known by the id of its virtual table, which each member carries in
    // relationDesk; the virtual table's own row is marked by isRelation 3.
    const qint64 groupId = *current->relationDesk;
    const auto record = std::find_if(listed.begin(), listed.end(),
                                     [groupId](const DeskModel& d) { return d.id == groupId && d.isRelation == 3; });
    if (record == listed.end())
        return std::nullopt;
    DeskModel group;
    group.id = groupId;
    group.relationDesk = groupId;
    group.isRelation = 1;
    group.isRelationDeskFlag = true;
    // The name is settled in steps: the generic text, over it the current table's relationName,
    // and over both the name of the group's own row.
    group.deskName = current->relationName.value_or(Messages::text(QStringLiteral("str_dinner_table_relation_desk")));
    if (record->deskName)
        group.deskName = record->deskName;
    // With 7 and 9 pointing to group 50 and marked 1, and row 50 marked 3, the result is 50, 7, 9.
    // Row 50 is not added twice, because the loop takes only rows marked 1.
    std::vector<DeskModel> tables{group};
    for (DeskModel d : listed)
        if (d.relationDesk == groupId && d.isRelation == 1)
            tables.push_back(std::move(d)); // its diners as given: its seats are not diners
    return tables;
}

} // namespace

QCoro::Task<> DeskSelectPage::openForCart(QWidget* context, int mode)
{
    const int result = co_await open(context, mode);
    // Looked up after the wait, since the cart may have been closed or replaced while the page was
    // open. A merge ends with 0 and needs no follow-up here.
    QPointer<DeskShopCartController> cart(DeskShopCartController::current());
    if (result != 1 || !cart)
        co_return;
    if (mode == Change) {
        // The new table carries the old one's status and diners; the server learns them too.
        cart->getDeskOrder(cart->getCurDesk(), [cart](bool) {
            if (cart)
                cart->editeDinerPep(cart->getCurDesk());
        });
    } else if (mode == Join) {
        cart->getDeskOrder(cart->getCurDesk());
    }
}

// Starts the operation of the mode. QCoro tasks run at once up to their first wait, so _submitting
// is set before a second click can arrive. The operations rely on the checks made here: a
// selection that is not empty and a cart that exists.
void DeskSelectPage::onConfirm()
{
    if (_submitting)
        return; // an operation is already running
    if (_selected.empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxzzt")), this);
        return;
    }
    if (!_cart)
        return;
    switch (_modeCode) {
    case Change: startDetached(changeDeskUpdate(), this, QStringLiteral("changeDeskUpdate")); break;
    case MergeTables: startDetached(deskMerge(), this, QStringLiteral("deskMerge")); break;
    case Join: startDetached(deskRelation(), this, QStringLiteral("deskRelation")); break;
    default: break;
    }
}

bool DeskSelectPage::answered(const deskrequests::Answer& answer)
{
    if (answer.ok())
        return true;
    // Only a failure frees the confirm. After success the flag stays set, so a further click does
    // nothing while the page closes.
    _submitting = false;
    ToastMan::show(answer.error->messageText(), this);
    return false;
}

// Adds the check of the cart, which may have gone during the request. In that case the confirm is
// released without a message.
bool DeskSelectPage::answeredForCart(const deskrequests::Answer& answer)
{
    if (!answered(answer))
        return false;
    if (_cart)
        return true;
    _submitting = false;
    return false;
}

QCoro::Task<> DeskSelectPage::changeDeskUpdate()
{
    QPointer<DeskSelectPage> self(this);
    // Both tables are copied before the wait, so a tap or a change of the cart meanwhile does not
    // alter what is applied afterwards.
    const DeskModel current = _cart->getCurDesk();
    DeskModel newDesk = _selected.front();
    _submitting = true;
    const deskrequests::Answer answer = co_await tableops::changeDesk(current, newDesk);
    // self is tested first, because answeredForCart() is a member and must not run on a deleted
    // page.
    if (!self || !answeredForCart(answer))
        co_return;
    // Has to come before the list is replaced: the tickets need the old table while it is still
    // the cart's current one.
    if (DeskModel* old = _cart->curDesk()) {
        old->handleType = 5;
        tableops::printChangeTickets(*old, newDesk);
    }
    // The picked table comes from the list with its own status; it takes over status and diners of
    // the table that was left.
    newDesk.status = current.status;
    newDesk.dinersNum = current.dinersNum;
    _cart->deskList = {newDesk};
    _cart->setCurDeskIndex(0);
    _cart->update();
    closeWith(1);
}

// Merges the chosen tables into the current one. They are marked on a copy, so _selected stays as
// picked when the request fails.
QCoro::Task<> DeskSelectPage::deskMerge()
{
    QPointer<DeskSelectPage> self(this);
    std::vector<DeskModel> chosen = _selected;
    for (DeskModel& d : chosen)
        d.isRelation = 2;
    Json body = tableops::relationBody(relationIds(_cart->getCurDesk(), chosen), tableops::kMergeTablesStatus);
    _submitting = true;
    const deskrequests::Answer answer = co_await tableops::editStatus(std::move(body));
    if (!self || !answeredForCart(answer))
        co_return;
    // Added at the end, so the current table keeps its index: 7 with 9 and 4 becomes 7, 9, 4. The
    // current table is fetched after the insert, since growing the vector can move its elements.
    _cart->deskList.insert(_cart->deskList.end(), chosen.begin(), chosen.end());
    if (DeskModel* current = _cart->curDesk())
        current->isRelation = 2;
    // The cart keeps its order: it is not read again.
    _cart->update();
    closeWith();
}

// Works in two steps, the join and then the reading of the group. When the second fails,
// _joinedTable lets the next confirm repeat the reading alone.
QCoro::Task<> DeskSelectPage::deskRelation()
{
    QPointer<DeskSelectPage> self(this);
    _submitting = true;
    if (!_joinedTable) {
        std::vector<DeskModel> chosen = _selected;
        for (DeskModel& d : chosen)
            d.isRelation = 1;
        const qint64 currentId = _cart->getCurDesk().id.value_or(0);
        Json body = tableops::relationBody(relationIds(_cart->getCurDesk(), chosen), tableops::kJoinStatus);
        const deskrequests::Answer answer = co_await tableops::editStatus(std::move(body));
        // Checks the answer but not the cart: an accepted join has to be remembered even when the
        // cart has gone.
        if (!self || !answered(answer))
            co_return;
        // Joined on the server: a second join would be a second group.
        _joinedTable = currentId;
    }
    const bool joined = co_await doQueryRelationDesks(*_joinedTable);
    if (!self)
        co_return;
    if (!joined) {
        _submitting = false;
        co_return;
    }
    closeWith(1);
}

QCoro::Task<bool> DeskSelectPage::doQueryRelationDesks(qint64 currentId)
{
    QPointer<DeskSelectPage> self(this);
    QueryDeskListParam param;
    param.shopId = Global::getShopId();
    // One large page stands in for paging, as the group's tables may be spread over all areas.
    param.size = 9999;
    param.page = 1;
    showLoading();
    const deskrequests::Answer answer = co_await deskrequests::get(QStringLiteral("EsShopDesk/list"), toJson(param));
    if (!self)
        co_return false;
    // Comes before the answer is examined, so success and failure both end the loading display.
    hideLoading();
    if (!answer.ok()) {
        ToastMan::show(answer.error->messageText(), this);
        _source->paging().onLoadFailure();
        co_return false;
    }
    const std::optional<PageModel> page = PageModel::fromJson(answer.data.value_or(Json()));
    const std::optional<std::vector<DeskModel>> listed
        = page ? page->items<DeskModel>() : std::optional<std::vector<DeskModel>>{};
    if (!listed || listed->empty() || !_cart)
        co_return false;
    std::optional<std::vector<DeskModel>> group = jointGroupOf(currentId, *listed);
    if (!group)
        co_return false;
    // Reached only with a complete group, so a failed reading leaves the cart as it was. Index 0
    // makes the virtual table the current one.
    _cart->deskList = std::move(*group);
    _cart->setCurDeskIndex(0);
    _cart->update();
    co_return true;
}
