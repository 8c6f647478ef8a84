/*
 * Holds the open restaurant table, or joint group of tables, in deskList and edits its order
 * lines: adding, selecting, replacing and removing dishes. Most edits end in update(), which
 * recounts the dishes, bumps the version, emits changed() and then sends the customer screen a
 * fresh message. That order matters, because the recount also refreshes the _collectsUnpaid flag
 * that the settling lines are picked by. setCurrent() publishes one cart to the goods-edit service
 * through hooks. The cart also follows the member login, so that a change of the table's member
 * starts a new pricing, while a member of a sale on another tab does not.
 */
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "models/RecordKit.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/goods/GoodsEditAfterService.h"
#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {

const QString kDeskShopCartControllerPlace = QStringLiteral("DeskShopCartController");

// One sink shared by all carts. As a function-local static it is built on first use, so it can be
// set before a cart exists.
DeskShopCartController::SubScreenSink& subScreenSink()
{
    static DeskShopCartController::SubScreenSink sink;
    return sink;
}

// Lines with updateType 2 or 3 stay in their group but are left out of both the dish count and the
// lines to settle.
bool isCurrentLine(const GoodsBean& line)
{
    return line.updateType != 2 && line.updateType != 3;
}

// Walks the lines of one table, with the group each sits in.
template <class Desk, class Fn>
void forEachLine(Desk& desk, Fn fn)
{
    // Missing groups or goods count as empty. The callback gets references into the vectors being
    // walked, so it may change a line but must not add or remove lines or groups.
    if (!desk.orderGroups)
        return;
    for (auto& group : *desk.orderGroups) {
        if (!group.goods)
            continue;
        for (auto& line : *group.goods)
            fn(group, line);
    }
}

} // namespace

DeskShopCartController::DeskShopCartController(QObject* parent) : ShopCartSeam(parent)
{
    if (MemberController* member = MemberController::current()) {
        _member = member;
        // Remember who is logged in at the start, so that the first signal for the same member
        // does not set off a new pricing.
        _pricedMemberId = member->loggedInId();
        // Another member's card read over the first changes no login state: changed() tells.
        connect(member, &MemberController::isMemberLoginChanged, this, [this] { onMemberLoginChanged(); });
        connect(member, &MemberController::changed, this, [this] { onMemberLoginChanged(); });
        connect(member, &MemberController::pointDeductionAmountChanged, this, [this] {
            // Points of another sale, shown while the table's are set aside, are not the table's.
            if (!_tableMemberAside)
                update();
        });
        if (GlobalController* global = GlobalController::current()) {
            _onTableTab = global->currentMenuTabIndex() == kRestaurantTabIndex;
            connect(global, &GlobalController::currentMenuTabIndexChanged, this,
                    [this](int index) { onTabChanged(index); });
        }
    }
    // Kept as a replaceable callable. The hook in setCurrent() tests that it is set before calling
    // it.
    singleDeskMakeOrderPrint = [](const DeskModel& desk, std::optional<QString> reason, bool isEdit) {
        MakeOrderPrintService().singleDeskMakeOrderPrint(desk, std::move(reason), isEdit);
    };
}

DeskShopCartController* DeskShopCartController::current()
{
    return qobject_cast<DeskShopCartController*>(tableCart());
}

// Makes the given cart the one that current() and the hooks find. Passing null unregisters it and
// installs empty hooks, so the goods-edit service is left without callbacks into a table cart.
void DeskShopCartController::setCurrent(DeskShopCartController* cart)
{
    registerCart(kTableNavigatorId, cart);
    if (!cart) {
        GoodsEditAfterService::installRestaurantHooks({});
        return;
    }
    // The hooks look the cart up on each use, so a replaced cart is never reached through them.
    GoodsEditAfterService::RestaurantHooks hooks;
    hooks.desks = []() -> std::vector<DeskModel>* {
        DeskShopCartController* table = current();
        return table ? &table->deskList : nullptr;
    };
    // With no cart there is nothing to submit, yet the caller still gets its answer: done is
    // called with false.
    hooks.submitUnOrder = [](std::function<void(bool)> done) {
        if (DeskShopCartController* table = current())
            table->submitUnOrder(std::move(done));
        else if (done)
            done(false);
    };
    hooks.singleDeskMakeOrderPrint = [](const DeskModel& desk, std::optional<QString> text, bool isEdit) {
        DeskShopCartController* table = current();
        if (table && table->singleDeskMakeOrderPrint)
            table->singleDeskMakeOrderPrint(desk, std::move(text), isEdit);
    };
    GoodsEditAfterService::installRestaurantHooks(std::move(hooks));
}

void DeskShopCartController::setSubScreenSink(SubScreenSink sink)
{
    subScreenSink() = std::move(sink);
}

// An index outside deskList falls back to the first table, and with no tables a shared empty desk
// is returned, so callers always get a reference. It points into deskList and does not outlive a
// change of that list.
const DeskModel& DeskShopCartController::getCurDesk() const
{
    static const DeskModel noDesk;
    if (_curDeskIndex < 0 || std::size_t(_curDeskIndex) >= deskList.size())
        return deskList.empty() ? noDesk : deskList.front();
    return deskList[std::size_t(_curDeskIndex)];
}

// Names the sale by table and party, so that two parties at one table in turn get different keys.
// For table 12 with orders 61 and 57 the text passed on is "12/order 57"; before an order has an
// id it is "12/opened " and the table's stime.
QString DeskShopCartController::saleKey() const
{
    const DeskModel& desk = getCurDesk();
    if (!desk.id)
        return {};
    // The smallest id is taken, not the first met, so neither the order of the groups nor a later
    // order with a higher id changes the key. Groups still at -1 are not placed and are skipped.
    std::optional<qint64> first;
    for (const DeskOrderType* group : getDeskOrderList())
        if (group->id && group->isDelete != -1 && (!first || *group->id < *first))
            first = group->id;
    const QString party = first ? QStringLiteral("order ") + QString::number(*first)
                                : QStringLiteral("opened ") + desk.stime.value_or(QString());
    return postattempts::tableSale(QString::number(*desk.id) + QLatin1Char('/') + party);
}

// Same fallback as getCurDesk(), but with no tables it gives null, which callers must test before
// writing.
DeskModel* DeskShopCartController::curDesk()
{
    if (deskList.empty())
        return nullptr;
    if (_curDeskIndex < 0 || std::size_t(_curDeskIndex) >= deskList.size())
        return &deskList.front();
    return &deskList[std::size_t(_curDeskIndex)];
}

QCoro::Task<> DeskShopCartController::add(GoodsBean goods)
{
    MLog::d(kDeskShopCartControllerPlace, QStringLiteral("add"),
            goods.name.value_or(QString()) + QStringLiteral(" x ") + QString::number(goods.number.value_or(0.0)));
    // The cart can be destroyed while prepareLine() is awaited, so members are touched afterwards
    // only once this pointer is seen to be set. An empty copy means there is no line to add.
    QPointer<DeskShopCartController> self(this);
    std::optional<GoodsBean> copy = co_await prepareLine(std::move(goods), dialogContext, true);
    if (!self || !copy)
        co_return;
    GoodsCommonHandler::updateGoodsOperationTime(*copy);
    addGoodsToOrderList(std::move(*copy));
}

void DeskShopCartController::addGoodsToOrderList(GoodsBean line)
{
    // The number, table and status are filled in before the tax is worked out and the line is
    // moved into its group, since the tax must see the final quantity. In a joint group deskList
    // also holds the virtual table, hence the minus one: 4 entries give 3 portions.
    DeskModel* desk = curDesk();
    if (!desk)
        return;
    // A joint group's virtual table: one portion for each member table (a weighed goods keeps
    // its weight); placing the order gives each member table its portion.
    if (line.type != GoodsBean::typeWeighed && desk->isRelationDeskFlag == true)
        line.number = double(deskList.size() - 1);
    line.tableId = desk->id;
    line.tableName = desk->deskName;
    // -1 is the not-yet-ordered state, the same value findLine() and getGoodsNumber() assume when
    // a status is missing.
    line.orderStatus = -1;
    if (line.addMaterialId)
        _visit.added(*line.addMaterialId);
    GoodsCommonHandler::updateGoodsTaxAmount(line);
    unOrderedGroup(*desk).goods->push_back(std::move(line));
    update();
}

// Finds the group that new dishes go into, creating the group and its goods vector when missing,
// so goods can be dereferenced on return. The reference is into orderGroups and ends with the next
// group added there.
DeskOrderType& DeskShopCartController::unOrderedGroup(DeskModel& desk)
{
    if (!desk.orderGroups)
        desk.orderGroups = std::vector<DeskOrderType>{};
    DeskOrderType* target = nullptr;
    // Searched from the back so that the latest open group wins. A group without isDelete counts
    // as not ordered, like one at -1.
    for (auto it = desk.orderGroups->rbegin(); it != desk.orderGroups->rend(); ++it)
        if (!it->isDelete || *it->isDelete == -1) {
            target = &*it;
            break;
        }
    if (!target) {
        DeskOrderType group = DeskOrderType::creadDeskType(desk);
        group.isDelete = -1;
        desk.orderGroups->push_back(std::move(group));
        target = &desk.orderGroups->back();
    }
    if (!target->goods)
        target->goods = std::vector<GoodsBean>{};
    return *target;
}

std::vector<GoodsBean> DeskShopCartController::lines() const
{
    std::vector<GoodsBean> out;
    for (const DeskOrderType* group : getDeskOrderList())
        if (group->goods)
            out.insert(out.end(), group->goods->begin(), group->goods->end());
    return out;
}

namespace {

// The line of a table with that state and local id, in the first group of that state.
GoodsBean* findLine(DeskModel& desk, std::optional<qint64> state, const std::optional<QString>& localId)
{
    if (!desk.orderGroups)
        return nullptr;
    // A missing state reads as -1 on both sides. Only the first group of the wanted state is
    // searched; if the line is not there, later groups of that state are not tried.
    const qint64 wanted = state.value_or(-1);
    for (DeskOrderType& group : *desk.orderGroups) {
        if (group.isDelete.value_or(-1) != wanted)
            continue;
        return group.goods ? GoodsCommonHandler::findGoodsByLocalId(*group.goods, localId) : nullptr;
    }
    return nullptr;
}

// A group with no goods counts as fully selected, and a line whose isSelect is unset counts as not
// selected.
bool allSelected(const DeskOrderType& group)
{
    if (!group.goods)
        return true;
    return std::all_of(group.goods->begin(), group.goods->end(),
                       [](const GoodsBean& line) { return line.isSelect == true; });
}

} // namespace

// Outside batch mode selection is exclusive: every mark on all tables is cleared first, then this
// line is set. In batch mode the other marks stay, and the group's or table's select-all mark is
// worked out again from its lines. A plain table finds the line by its two indexes; the joint view
// uses groupIndex for the table, then the line's status and local id.
void DeskShopCartController::selectGoods(int groupIndex, int lineIndex, const GoodsBean& line, bool selected,
                                         bool batch)
{
    DeskModel* desk = curDesk();
    if (!desk) {
        update();
        return;
    }
    if (!batch)
        cleanAllGoodsSelectStatus(false);
    if (desk->isRelationDeskFlag != true) {
        if (desk->orderGroups && groupIndex >= 0 && std::size_t(groupIndex) < desk->orderGroups->size()) {
            DeskOrderType& group = (*desk->orderGroups)[std::size_t(groupIndex)];
            if (group.goods && lineIndex >= 0 && std::size_t(lineIndex) < group.goods->size()) {
                (*group.goods)[std::size_t(lineIndex)].isSelect = selected;
                if (batch)
                    group.isSelect = allSelected(group);
            }
        }
    } else if (groupIndex >= 0 && std::size_t(groupIndex) < deskList.size()) {
        // Joint-group view: the index is a table's place in deskList.
        DeskModel& table = deskList[std::size_t(groupIndex)];
        // A hit proves that table.orderGroups is set, which is why the loop below dereferences it
        // without a test.
        if (GoodsBean* found = findLine(table, line.orderStatus, line.addMaterialId)) {
            found->isSelect = selected;
            if (batch)
                for (DeskOrderType& group : *table.orderGroups)
                    if (group.isDelete.value_or(-1) == line.orderStatus.value_or(-1)) {
                        // Taken from the first group of the line's state, the same group
                        // findLine() searched. With two of three lines selected the table's mark
                        // goes off; selecting the third turns it on.
                        table.isSelectAll = allSelected(group);
                        break;
                    }
        }
    }
    update();
}

// The index means a group of the current table when table is false, and a place in deskList when
// it is true. In the second case the table, its groups and all their lines are marked together, so
// the three levels agree.
void DeskShopCartController::selectAll(int index, bool selected, bool table)
{
    if (!table) {
        DeskModel* desk = curDesk();
        if (desk && desk->orderGroups && index >= 0 && std::size_t(index) < desk->orderGroups->size()) {
            DeskOrderType& group = (*desk->orderGroups)[std::size_t(index)];
            group.isSelect = selected;
            if (group.goods)
                for (GoodsBean& line : *group.goods)
                    line.isSelect = selected;
        }
    } else if (index >= 0 && std::size_t(index) < deskList.size()) {
        DeskModel& desk = deskList[std::size_t(index)];
        desk.isSelectAll = selected;
        if (desk.orderGroups)
            for (DeskOrderType& group : *desk.orderGroups)
                group.isSelect = selected;
        forEachLine(desk, [selected](DeskOrderType&, GoodsBean& line) { line.isSelect = selected; });
    }
    update();
}

void DeskShopCartController::setExpand(int index, bool open, bool table)
{
    if (!table) {
        DeskModel* desk = curDesk();
        if (desk && desk->orderGroups && index >= 0 && std::size_t(index) < desk->orderGroups->size())
            (*desk->orderGroups)[std::size_t(index)].isExpand = open;
    } else if (index >= 0 && std::size_t(index) < deskList.size()) {
        deskList[std::size_t(index)].isExpand = open;
    }
    MLog::d(kDeskShopCartControllerPlace, QStringLiteral("setExpand"),
            QString::number(index) + (open ? " open" : " closed"));
    update();
}

// Pass false when more changes follow, as selectGoods() does, so that the views hear of one
// finished change and not of the cleared state in between.
void DeskShopCartController::cleanAllGoodsSelectStatus(bool notify)
{
    for (DeskModel& desk : deskList) {
        desk.isSelectAll = false;
        if (desk.orderGroups)
            for (DeskOrderType& group : *desk.orderGroups)
                group.isSelect = false;
        forEachLine(desk, [](DeskOrderType&, GoodsBean& line) { line.isSelect = false; });
    }
    if (notify)
        update();
}

// Overwrites the line in each group of each table that holds this local id, so copies in a joint
// group stay alike. An empty id replaces nothing, but update() still runs.
void DeskShopCartController::updateOneByLocalId(const GoodsBean& line)
{
    if (line.addMaterialId && !line.addMaterialId->isEmpty())
        for (DeskModel& desk : deskList)
            if (desk.orderGroups)
                for (DeskOrderType& group : *desk.orderGroups)
                    if (group.goods)
                        if (GoodsBean* found = GoodsCommonHandler::findGoodsByLocalId(*group.goods, line.addMaterialId))
                            *found = line;
    update();
}

void DeskShopCartController::removeOneByLocalId(const QString& addMaterialId)
{
    // Without this test an empty id would match, and erase, lines whose own local id is an empty
    // string.
    if (addMaterialId.isEmpty())
        return;
    // The erase stands before the "|| removed" so that it runs in every group. The other way
    // round, the first hit would short-circuit the rest and leave lines with the same id behind.
    bool removed = false;
    for (DeskModel& desk : deskList)
        if (desk.orderGroups)
            for (DeskOrderType& group : *desk.orderGroups)
                if (group.goods)
                    removed = std::erase_if(*group.goods,
                                            [&](const GoodsBean& l) { return l.addMaterialId == addMaterialId; })
                            > 0
                        || removed;
    if (removed)
        update();
}

void DeskShopCartController::update()
{
    // Counted first: the views read the new figures when they hear of the change.
    goodsNumber = getGoodsNumber();
    bumpVersion();
    emit changed();
    MLog::d(kDeskShopCartControllerPlace, QStringLiteral("update"),
            QStringLiteral("version %1, goods %2").arg(version()).arg(goodsNumber));
    sendMessage2SubScreen();
}

// Recounts everything from zero on each call, so the counters cannot drift from the lines. It
// returns the dish total for the badge figure and, as a side effect, refreshes the four counters
// and _collectsUnpaid.
double DeskShopCartController::getGoodsNumber()
{
    selectOrderedGoodsCount = 0;
    selectUnOrderGoodsCount = 0;
    unOrderGoodsCount = 0;
    orderedGoodsCount = 0;
    if (deskList.empty())
        return 0;
    const std::optional<qint64> firstId = deskList.front().id;
    _collectsUnpaid = checkedOutUnpaid();
    double count = 0;
    for (const DeskOrderType* group : std::as_const(*this).getDeskOrderList()) {
        if (!group->goods)
            continue;
        for (const GoodsBean& line : *group->goods) {
            // Lines already checked out are left out, unless their order was saved unpaid and the
            // money is still to be collected.
            if ((line.orderStatus == 1 && !_collectsUnpaid) || !isCurrentLine(line))
                continue;
            // Lines of the first table add their quantity; type 2 lines and lines of other tables
            // add 1 each. A line of 3 portions and a type 2 line of 1.25 therefore give 3 + 1 = 4.
            if (line.tableId == firstId && line.type != 2)
                count = ArithmeticComputor::add(count, line.number.value_or(0.0));
            else
                count = ArithmeticComputor::add(count, 1.0);
            // Dishes of an order saved unpaid count as ordered: they wait for their money.
            const qint64 state = line.orderStatus == 1 ? 0 : line.orderStatus.value_or(-1);
            if (state == -1)
                ++unOrderGoodsCount;
            // Only state 0 goes to the ordered counter; a selected line in another state counts as
            // not ordered.
            if (line.isSelect == true)
                ++(state == 0 ? selectOrderedGoodsCount : selectUnOrderGoodsCount);
            if (state == 0)
                ++orderedGoodsCount;
        }
    }
    return count;
}

// True when a checked-out group with dishes is shown and an unpaid order is kept under this sale's
// key. Both are needed, since a checked-out group alone may be paid already.
bool DeskShopCartController::checkedOutUnpaid() const
{
    // Read only for a table shown checked out: the kept orders are not read on every dish.
    const std::vector<const DeskOrderType*> groups = getDeskOrderList();
    const bool checkedOut = std::any_of(groups.begin(), groups.end(), [](const DeskOrderType* group) {
        return group->isDelete == 1 && group->goods && !group->goods->empty();
    });
    return checkedOut && unpaidorders::of(saleKey()).has_value();
}

// Gives pointers into deskList, so they must be used before the list or its lines change. It
// relies on _collectsUnpaid from the last getGoodsNumber() and does not look it up again.
std::vector<const GoodsBean*> DeskShopCartController::settleLines() const
{
    std::vector<const GoodsBean*> lines;
    for (const DeskOrderType* group : getDeskOrderList()) {
        if ((group->isDelete == 1 && !_collectsUnpaid) || !group->goods)
            continue;
        for (const GoodsBean& line : *group->goods)
            if (isCurrentLine(line))
                lines.push_back(&line);
    }
    return lines;
}

// Copies the lines, so the result stays valid when the cart changes later, unlike the pointers
// from settleLines().
std::vector<GoodsBean> DeskShopCartController::findSettleGoodsList() const
{
    std::vector<GoodsBean> list;
    for (const GoodsBean* line : settleLines())
        list.push_back(*line);
    return withAddOnCopies(std::move(list));
}

SubScreenMessage DeskShopCartController::buildSubScreenMessage() const
{
    DisplaySale sale;
    sale.numberPlate = _numberPlate;
    sale.salesman = saleMan;
    sale.listAddOns = true;
    // curDesk() and getOrderPaidAmount() are not const, so this const method needs a mutable
    // pointer to call them.
    auto* self = const_cast<DeskShopCartController*>(this);
    if (const DeskModel* desk = self->curDesk())
        sale.deskName = desk->deskName;
    // The customer reads the figure the pane shows: taxes in, points deduction off.
    sale.amountToPay = self->getOrderPaidAmount();
    return displayMessageOf(settleLines(), sale);
}

void DeskShopCartController::sendMessage2SubScreen()
{
    sendToSubScreen(buildSubScreenMessage(), subScreenSink());
}

void DeskShopCartController::paySuccess()
{
    // The ids come from deskList, so each table has to be ended before the list is cleared.
    for (const DeskModel& desk : deskList)
        if (desk.id)
            tablekitchen::end(*desk.id);
    deskList.clear();
    popRestaurant(1);
}

void DeskShopCartController::popRestaurant(int result)
{
    if (dialogContext)
        PaneNavigator::popIn(dialogContext.data(), kRestaurantNavigatorId, result);
}

void DeskShopCartController::setShowDinerKeyBoard(bool value)
{
    if (_isShowDinerKeyBoard == value)
        return;
    _isShowDinerKeyBoard = value;
    emit isShowDinerKeyBoardChanged(value);
}

// Replaces the tables on show. The visit and the flags of the previous table are reset before
// showKeptLines(), so that what it puts back belongs to the new visit, and the count comes last to
// include it.
void DeskShopCartController::openTables(std::vector<DeskModel> tables)
{
    setCurDeskIndex(0);
    deskList = std::move(tables);
    // A new visit: nothing is known of the order until it is read again, and no answer or tap
    // of the table left acts on this one.
    _visit.open();
    _busy = false;
    _answerLost = false;
    _lostBeforePost = false;
    showKeptLines();
    // Counted again at once: the cart page draws its counts before the table's order is read.
    update();
}

void DeskShopCartController::setCurDeskIndex(int index)
{
    if (_curDeskIndex == index)
        return;
    _curDeskIndex = index;
    emit curDeskIndexChanged(index);
}

// Two signals can report one login, so the member's id decides: only an id different from the last
// priced one starts a new pricing. Logging out gives no id, which also counts as a change.
void DeskShopCartController::onMemberLoginChanged()
{
    // Another sale's member shown, or this table's shown again, or a member of the sale on
    // another tab: the table's member is the same.
    if ((_member && _member->isSwitchingSale()) || _tableMemberAside)
        return;
    const std::optional<qint64> id = _member ? _member->loggedInId() : std::nullopt;
    if (id == _pricedMemberId)
        return;
    // Stored before the task starts, so that a second signal for the same login finds the ids
    // equal and stops above.
    _pricedMemberId = id;
    startDetached(updateGoodsInfoWithMemberLoginStatusChanged(), this, QStringLiteral("memberLoginChanged"));
}

// Leaving or entering the tables tab swaps the member on show with the one set aside; moves
// between two other tabs do nothing.
void DeskShopCartController::onTabChanged(int index)
{
    const bool onTables = index == kRestaurantTabIndex;
    if (onTables == _onTableTab || !_member)
        return;
    _onTableTab = onTables;
    // Set before the exchange, so that a signal raised while the table's member is being put away
    // is already ignored by onMemberLoginChanged().
    _tableMemberAside = !onTables;
    _asideMember = _member->exchangeSale(std::move(_asideMember));
}

void DeskShopCartController::endTableMember()
{
    if (!_member)
        return;
    // While another tab is open the table's member sits in _asideMember and the controller holds
    // another sale's. Dropping the stored one ends the table's member without logging the other
    // out.
    if (_tableMemberAside)
        _asideMember = {};
    else
        _member->logout();
}

#include "moc_DeskShopCartController.cpp"
