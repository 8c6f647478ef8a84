/*
 * Keeps the goods lines of one retail sale in goodsList, newest first by operationTime, and tells
 * the views and the customer display when they change. Goods arrive through coroutines that await
 * prepareLine and then merge into or insert a line, or in bulk from a parked order; these paths
 * end in update(), which emits changed(), bumps the version and sends the display message. _saleId
 * ties the lines to one sale and is replaced when the cart is emptied, parked or partly booked.
 * Member signals pass through onMemberChanged() to a server query whose answer re-prices the
 * lines. The coroutines can outlive the cart, so each holds a QPointer and checks it after
 * resuming.
 */
#include "routes/cashier/retail/ShopCartForRetailController.h"

#include "languagepack/Punctuation.h"
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "http/HttpError.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/BookedGoods.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/member/MemberController.h"
#include "routes/user/HandOverChains.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

const QString kShopCartForRetailControllerPlace = QStringLiteral("ShopCartForRetailController");

// A function-local static is built on first use, and returning it by reference lets
// setSubScreenSink() replace the one sink that every cart sends through.
ShopCartForRetailController::SubScreenSink& subScreenSink()
{
    static ShopCartForRetailController::SubScreenSink sink;
    return sink;
}

// Two missing values count as equal, while a missing value and 0.0 differ. The comparison is
// exact, with no tolerance, so any difference in the stored doubles makes the numbers differ.
bool sameNumber(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// Takes over the server's price for one line and recomputes its discount. With a price before
// discount of 10, a newPrice of 8 and a number of 3, off is 2 and disscountAmount becomes 6.
void applyServerPrice(GoodsBean& line, const GoodsBean& record)
{
    line.newPrice = record.newPrice;
    // An edited price survives the re-pricing; otherwise a record without newPrice sends the line
    // back to its originalSellPrice. The discount below is worked out in both cases, so it must
    // come after this choice.
    if (line.isPriceEdit != true)
        line.sellPrice = record.newPrice ? record.newPrice : line.originalSellPrice;
    const double off = ArithmeticComputor::subtract(line.priceBeforeDiscount(), line.sellPrice.value_or(0.0));
    line.disscountAmount = ArithmeticComputor::multiply(off, line.number.value_or(0.0));
}

} // namespace

ShopCartForRetailController::ShopCartForRetailController(QObject* parent)
    : ShopCartSeam(parent)
    , _saleId(postattempts::newSaleId())
{
    if (CashierConfigurationService* config = CashierConfigurationService::getCacheInstance())
        _shoppingGuideEnabled = config->enableDaogou();
    if (MemberController* member = MemberController::current()) {
        // The login state and member id are recorded before the signals are connected, so that
        // onMemberChanged() has something to compare the first signal with. Either of the first
        // two signals may report the same change, and that comparison lets only one of them start
        // a price query.
        _member = member;
        _pricedMemberLogin = member->isMemberLogin();
        _pricedMemberId = member->memberInfo() ? member->memberInfo()->id : std::nullopt;
        connect(member, &MemberController::isMemberLoginChanged, this, [this] { onMemberChanged(); });
        connect(member, &MemberController::changed, this, [this] { onMemberChanged(); });
        connect(member, &MemberController::pointDeductionAmountChanged, this, [this] {
            // Points shown while a table's sale is on screen are the table's.
            if (holdsShownMember())
                update();
        });
    }
}

// With no sale cart registered at all, the member shown counts as this cart's; only a different
// cart holding the sale makes this false.
bool ShopCartForRetailController::holdsShownMember() const
{
    const ShopCartSeam* sale = saleCart();
    return !sale || sale == this;
}

ShopCartForRetailController* ShopCartForRetailController::current()
{
    // The cast also gives null when the registered cart is of another class, so callers need only
    // the one null check.
    return qobject_cast<ShopCartForRetailController*>(retailCart());
}

void ShopCartForRetailController::setCurrent(ShopCartForRetailController* cart)
{
    registerCart(kRetailNavigatorId, cart);
}

void ShopCartForRetailController::setSubScreenSink(SubScreenSink sink)
{
    subScreenSink() = std::move(sink);
}

void ShopCartForRetailController::installHooks()
{
    // The hooks look up current() each time they run instead of capturing a cart, so they stay
    // valid when the page's cart is replaced or gone. Without a cart the switch is ignored, the
    // check answers false and the goods list is empty.
    CashierConfigurationService::setShoppingGuideSwitchSink([](bool on) {
        if (ShopCartForRetailController* cart = current())
            cart->setShoppingGuideEnabled(on);
    });
    WorkBenchHandOver::setCartChecks(
        [] {
            const ShopCartForRetailController* cart = current();
            return cart && !cart->isEmpty();
        },
        {});
    WorkBenchHandOver::setRetailCartGoods([] {
        QStringList goods;
        if (const ShopCartForRetailController* cart = current())
            for (const GoodsBean& line : cart->goodsList)
                goods << punctuation::times(
                    line.name.value_or(QString()),
                    NumberUtil::formatDoubleNumber(line.number.value_or(0.0), 3, false).value_or(QStringLiteral("0")));
        return goods;
    });
}

// Gives the clock time or one more than the newest line's time, whichever is larger, so a clock
// set back cannot put a new line below older ones. With lines at 1000 and 1005 and the clock at
// 1003, the result is 1006.
qint64 ShopCartForRetailController::nextOperationTime() const
{
    // Strictly after every line, so the newest line sorts first even within a millisecond.
    qint64 time = Clock::nowMs();
    for (const GoodsBean& line : goodsList)
        time = std::max(time, line.operationTime.value_or(0) + 1);
    return time;
}

// Finds the first line the new goods can be added to: same id, sell price, remark, practice
// selection and associated selection. The pointer leads into goodsList, so it is valid only until
// the list is next inserted into, erased from or reordered.
GoodsBean* ShopCartForRetailController::mergeCandidate(GoodsBean& copy)
{
    // Two missing ids would compare equal in the loop below, so goods without an id are turned
    // away here and get a line of their own.
    if (!copy.id)
        return nullptr;
    for (GoodsBean& line : goodsList) {
        if (line.id != copy.id)
            continue;
        if (!sameNumber(line.sellPrice, copy.sellPrice) || line.remark != copy.remark)
            continue;
        if (GoodsCommonHandler::createGoodsPracticeSelectedIdsValue(line)
            != GoodsCommonHandler::createGoodsPracticeSelectedIdsValue(copy))
            continue;
        if (GoodsCommonHandler::createGoodsAssociatedSelectedIdsValue(line)
            != GoodsCommonHandler::createGoodsAssociatedSelectedIdsValue(copy))
            continue;
        return &line;
    }
    return nullptr;
}

QCoro::Task<> ShopCartForRetailController::add(GoodsBean goods)
{
    QPointer<ShopCartForRetailController> self(this);
    std::optional<GoodsBean> copy = co_await prepareLine(std::move(goods), dialogContext, false);
    // The cart may have been destroyed while prepareLine was pending, and an empty copy means
    // there is no line to add. Members may be touched only after this check.
    if (!self || !copy)
        co_return;
    // Goods of type 2 skip the merge and always get a new line, even when an identical one is in
    // the cart.
    if (copy->type != 2) {
        if (GoodsBean* line = mergeCandidate(*copy)) {
            // The new time has to be later than every line's, this one's old time included, so
            // that the sort() below agrees with the move to the front.
            line->operationTime = nextOperationTime();
            line->number = ArithmeticComputor::add(line->number.value_or(0.0), copy->number.value_or(0.0));
            GoodsCommonHandler::updateGoodsTaxAmount(*line);
            // Now the newest line: to the top, the others keeping their order. Moved over the
            // lines above it in one pass (a rotate would swap each of them).
            const auto at = goodsList.begin() + (line - goodsList.data());
            // The id is read before the move: once the lines have shifted, the pointer no longer
            // refers to the merged line. With lines A, B, C and a merge into C, the order becomes
            // C, A, B and the pointer's slot holds B.
            displayFeed.lineChanged(line->addMaterialId.value_or(QString()));
            GoodsBean top = std::move(*at);
            std::move_backward(goodsList.begin(), at, std::next(at));
            goodsList.front() = std::move(top);
            sort();
            update();
            co_return;
        }
    }
    copy->operationTime = nextOperationTime();
    GoodsCommonHandler::updateGoodsTaxAmount(*copy);
    displayFeed.lineChanged(copy->addMaterialId.value_or(QString()));
    // The newest line goes on top: one move of each line below, not a rotate.
    goodsList.insert(goodsList.begin(), std::move(*copy));
    sort();
    update();
}

QCoro::Task<> ShopCartForRetailController::addScanCode(GoodsBean goods)
{
    QPointer<ShopCartForRetailController> self(this);
    std::optional<GoodsBean> copy = co_await prepareLine(std::move(goods), dialogContext, false);
    if (!self || !copy)
        co_return;
    copy->operationTime = nextOperationTime();
    displayFeed.lineChanged(copy->addMaterialId.value_or(QString()));
    goodsList.insert(goodsList.begin(), std::move(*copy));
    sort();
    update();
}

// All the lines get one shared time, later than those already in the cart. Because sort() keeps
// equal times in their existing order, the batch ends up on top in the order it was given.
void ShopCartForRetailController::addBatch(std::vector<GoodsBean> lines, QString saleId)
{
    // A parked order taken up is its own sale again.
    _saleId = saleId.isEmpty() ? postattempts::newSaleId() : std::move(saleId);
    const qint64 time = nextOperationTime();
    for (GoodsBean& line : lines) {
        line.operationTime = time;
        goodsList.push_back(std::move(line));
    }
    sort();
    update();
}

void ShopCartForRetailController::removeOneByLocalId(const QString& addMaterialId)
{
    if (addMaterialId.isEmpty())
        return;
    const auto it = std::find_if(goodsList.begin(), goodsList.end(),
                                 [&](const GoodsBean& line) { return line.addMaterialId == addMaterialId; });
    if (it == goodsList.end())
        return;
    // The display feed is told before the erase, because addMaterialId may be a reference into the
    // very line being removed.
    displayFeed.lineRemoved(addMaterialId);
    goodsList.erase(it);
    // The last line gone takes its sale with it: the next goods are another customer's.
    if (goodsList.empty()) {
        clean();
        return;
    }
    sort();
    update();
}

// Overwrites the whole line, operationTime included, but leaves it in its place: sort() is not run
// here, so a different time moves the line only at the next sort.
void ShopCartForRetailController::updateOneByLocalId(const GoodsBean& line)
{
    if (!line.addMaterialId || line.addMaterialId->isEmpty())
        return;
    GoodsBean* found = GoodsCommonHandler::findGoodsByLocalId(goodsList, line.addMaterialId);
    if (!found)
        return;
    *found = line;
    displayFeed.lineChanged(*line.addMaterialId);
    update();
}

// Restores newest-first order with as little moving as possible. Equal times do not count as out
// of order, and both ways of sorting below keep them in their existing sequence.
void ShopCartForRetailController::sort()
{
    const auto newerFirst = [](const GoodsBean& a, const GoodsBean& b) {
        return a.operationTime.value_or(0) > b.operationTime.value_or(0);
    };
    const auto unsorted = std::is_sorted_until(goodsList.begin(), goodsList.end(), newerFirst);
    if (unsorted == goodsList.end())
        return;
    // Lines come one at a time: a single line out of place is moved, not the whole cart sorted.
    if (std::next(unsorted) == goodsList.end()) {
        // upper_bound finds the first line older than the last one, and the rotate puts the last
        // line just before it. Times 9, 7, 5, 8 become 9, 8, 7, 5.
        const auto to = std::upper_bound(goodsList.begin(), unsorted, *unsorted, newerFirst);
        std::rotate(to, unsorted, goodsList.end());
        return;
    }
    std::stable_sort(goodsList.begin(), goodsList.end(), newerFirst);
}

void ShopCartForRetailController::update()
{
    // A deduction worth more than the goods cannot stand; clearing it comes back here. Only
    // while this cart's sale is the one going on: one chosen for a table is the table's.
    if (MemberController* member = MemberController::current(); member && saleCart() == this) {
        const double deduction = member->pointDeductionAmount();
        if (deduction > 0.0 && deduction > getGoodsTotalAmount()) {
            member->setPointDeduction(std::nullopt, 0.0);
            // Clearing the deduction on the connected controller has already run a nested update()
            // through its signal, so going on would notify everyone twice. Another controller is
            // not connected to this cart, so then the notifications below are still due. For
            // example, a deduction of 50 against goods of 30 is cleared here.
            if (member == _member)
                return;
        }
    }
    emit changed();
    bumpVersion();
    sendMessage2SubScreen();
}

QString ShopCartForRetailController::saleKey() const
{
    return postattempts::cartSale(_saleId);
}

void ShopCartForRetailController::clean()
{
    // The sale id changes before update() runs, so whatever reads saleKey() during the
    // notifications already sees the new sale.
    _saleId = postattempts::newSaleId();
    goodsList.clear();
    shopSaleMan.reset();
    setNumberPlate(QString());
    resetVersion();
    update();
}

// Takes the booked goods out of the cart. If nothing is left, the sale ends through paySuccess();
// otherwise the remaining lines stay under a new sale id.
void ShopCartForRetailController::takeBooked(const std::vector<GoodsBean>& booked)
{
    std::vector<GoodsBean> left = bookedgoods::without(goodsList, booked);
    if (left.empty()) {
        paySuccess();
        return;
    }
    // Compares the old lines with what is left, so it has to run before goodsList is replaced. A
    // line of 3 cut to 1 is reported as changed, one no longer in the list as removed, and an
    // untouched one not at all.
    for (const GoodsBean& line : goodsList) {
        const QString id = line.addMaterialId.value_or(QString());
        const auto kept = std::find_if(left.begin(), left.end(),
                                       [&](const GoodsBean& l) { return l.addMaterialId == line.addMaterialId; });
        if (kept == left.end())
            displayFeed.lineRemoved(id);
        else if (!sameNumber(kept->number, line.number))
            displayFeed.lineChanged(id);
    }
    goodsList = std::move(left);
    // The numbers may have gone down, so the tax amounts kept on the lines are worked out again
    // before update() shows them.
    for (GoodsBean& line : goodsList)
        GoodsCommonHandler::updateGoodsTaxAmount(line);
    // The sale booked is over: what stays is a sale of its own.
    _saleId = postattempts::newSaleId();
    update();
}

std::vector<GoodsBean> ShopCartForRetailController::findSettleGoodsList() const
{
    return withAddOnCopies(goodsList);
}

ShopCartSeam::DisplaySale ShopCartForRetailController::displaySale()
{
    DisplaySale sale;
    sale.numberPlate = _numberPlate;
    sale.salesman = shopSaleMan;
    // The customer reads the figure the till shows.
    sale.amountToPay = getOrderPaidAmount();
    return sale;
}

SubScreenMessage ShopCartForRetailController::buildSubScreenMessage() const
{
    // The amounts only refresh what the lines keep of their own taxes.
    return displayMessageOf(refsOf(goodsList), const_cast<ShopCartForRetailController*>(this)->displaySale());
}

void ShopCartForRetailController::sendMessage2SubScreen()
{
    sendLinesToSubScreen(goodsList, displaySale(), subScreenSink());
}

// Main line ids are added as they come and may repeat, while an add-on's id is added only if not
// yet present. Two lines of goods 7 with add-ons 7 and 9 give 7, 7, 9. A line without code is left
// out, but its add-ons are still asked for.
std::vector<qint64> ShopCartForRetailController::activityQueryIds() const
{
    std::vector<qint64> ids;
    // Scanned lines are asked too: a member changing mid-sale re-prices every line, so one cart
    // never holds the same goods at two prices. A typed or label price stays (applyServerPrice).
    for (const GoodsBean& line : goodsList)
        if (line.isNoCode != true)
            ids.push_back(line.id.value_or(0));
    for (const GoodsBean& line : goodsList) {
        if (!line.chargings)
            continue;
        for (const GoodsBean& addOn : *line.chargings) {
            const qint64 id = addOn.id.value_or(0);
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    }
    return ids;
}

// An empty vector means the server answered and no main line's price changed; nullopt means
// nothing was asked, the request failed, or the answer was dropped.
QCoro::Task<std::optional<std::vector<GoodsBean>>> ShopCartForRetailController::queryGoodsActivityInfo()
{
    std::vector<qint64> ids = activityQueryIds();
    if (ids.empty())
        co_return std::nullopt;
    QPointer<ShopCartForRetailController> self(this);
    std::optional<std::vector<GoodsBean>> changedLines;
    // The member is noted before the wait so that the answer can be matched with whoever is
    // current when it arrives.
    const std::optional<qint64> askedFor = GoodsService::pricedMemberId();
    try {
        QCoro::Task<std::vector<GoodsBean>> request = GoodsService::queryGoodsByIds(std::move(ids));
        const std::vector<GoodsBean> serverGoods = co_await std::move(request);
        if (!self)
            co_return std::nullopt;
        // Prices asked for a member who has gone since are nobody's: the change asks again.
        if (askedFor != GoodsService::pricedMemberId())
            co_return std::nullopt;
        changedLines = checkGoodsActivityInfo(serverGoods);
        // The rows show each line's tax on its average price: worked out at the new prices
        // before they are drawn again.
        if (!changedLines->empty())
            goodsTaxesOf(getGoodsTotalAmount());
    } catch (const HttpError& error) {
        MLog::d(kShopCartForRetailControllerPlace, QStringLiteral("queryGoodsActivityInfo"), error.toString());
        if (self)
            ToastMan::show(error.messageText(), self->dialogContext.data());
    } catch (const std::exception& e) {
        MLog::d(kShopCartForRetailControllerPlace, QStringLiteral("queryGoodsActivityInfo"),
                QString::fromUtf8(e.what()));
    }
    // Reached after a failed request too: the lines keep their old prices, changedLines is still
    // nullopt, and the views are refreshed all the same.
    if (!self)
        co_return std::nullopt;
    update();
    co_return changedLines;
}

// Changes the lines without announcing it, so the caller has to run update() afterwards. The
// records hold pointers into serverGoods, which must stay alive and unchanged during the call.
std::vector<GoodsBean> ShopCartForRetailController::checkGoodsActivityInfo(const std::vector<GoodsBean>& serverGoods)
{
    std::vector<GoodsBean> changedLines;
    std::vector<const GoodsBean*> records; // first record of each id, in answer order
    for (const GoodsBean& record : serverGoods) {
        const bool seen
            = std::any_of(records.begin(), records.end(), [&](const GoodsBean* r) { return r->id == record.id; });
        if (!seen)
            records.push_back(&record);
    }
    for (const GoodsBean* record : records) {
        // Every line of the goods is re-priced, scanned ones too, except lines without code.
        for (GoodsBean& line : goodsList) {
            if (line.id != record->id || line.isNoCode == true)
                continue;
            // Only a newPrice that differs from the line's touches its prices and puts a copy in
            // the result. The activity fields below are copied regardless, since an activity can
            // change while the price stays the same.
            if (!sameNumber(line.newPrice, record->newPrice)) {
                applyServerPrice(line, *record);
                changedLines.push_back(line);
            }
            line.activityId = record->activityId;
            line.activityName = record->activityName;
            line.activityType = record->activityType;
        }
    }
    // Add-ons are re-priced in a second pass over all lines, including those without code that the
    // first pass skips. An add-on whose price was edited, or whose id is not in the answer, stays
    // as it is. Add-on changes are not part of the returned list.
    for (GoodsBean& line : goodsList) {
        if (!line.chargings)
            continue;
        for (GoodsBean& addOn : *line.chargings) {
            if (addOn.isPriceEdit == true)
                continue;
            const auto found
                = std::find_if(records.begin(), records.end(), [&](const GoodsBean* r) { return r->id == addOn.id; });
            if (found == records.end())
                continue;
            addOn.newPrice = (*found)->newPrice;
            addOn.sellPrice = addOn.newPrice ? addOn.newPrice : addOn.originalSellPrice;
            const double off = ArithmeticComputor::subtract(addOn.priceBeforeDiscount(), addOn.sellPrice.value_or(0.0));
            addOn.disscountAmount = ArithmeticComputor::multiply(off, addOn.number.value_or(0.0));
        }
    }
    return changedLines;
}

void ShopCartForRetailController::onMemberChanged()
{
    const MemberController* member = MemberController::current();
    // Another sale's member shown, or this sale's shown again, or a member of a table's sale:
    // this sale's member is the same.
    if (!member || member->isSwitchingSale() || !holdsShownMember())
        return;
    const bool login = member->isMemberLogin();
    // Logged out, the id is taken as missing whatever member info remains, so a logout always
    // compares as different from a logged-in member.
    const std::optional<qint64> id = login && member->memberInfo() ? member->memberInfo()->id : std::nullopt;
    if (login == _pricedMemberLogin && id == _pricedMemberId)
        return;
    // Recorded before the empty-cart check: goods added later belong to this member, and a
    // repeated signal for the same member must not start a query then.
    _pricedMemberLogin = login;
    _pricedMemberId = id;
    if (goodsList.empty())
        return;
    startDetached(recheckForMember(), this, QStringLiteral("memberChanged"));
}

QCoro::Task<> ShopCartForRetailController::recheckForMember()
{
    QPointer<ShopCartForRetailController> self(this);
    showLoading();
    // The result is not needed here, because the query applies the prices and runs update()
    // itself. The cart may be gone afterwards, hence the check before hideLoading().
    co_await queryGoodsActivityInfo();
    if (self)
        hideLoading();
}

void ShopCartForRetailController::setShoppingGuideEnabled(bool value)
{
    // An unchanged value emits nothing, so the signal stands for a real switch.
    if (_shoppingGuideEnabled == value)
        return;
    _shoppingGuideEnabled = value;
    emit shoppingGuideEnabledChanged(value);
}

// Sends the customer display its message directly instead of going through update(), so changed()
// is not emitted here.
void ShopCartForRetailController::setShopSaleMan(std::optional<ShopSaleManBean> man)
{
    shopSaleMan = std::move(man);
    sendMessage2SubScreen();
}

// Copies the sale into a parked order and empties the cart only once the store has accepted it.
// The copy must be complete before clean(), which resets the lines, salesman, plate and sale id.
bool ShopCartForRetailController::park()
{
    HangOrderCart parked;
    parked.lines = goodsList;
    if (shopSaleMan) {
        parked.waiterId = shopSaleMan->id;
        parked.waiterName = shopSaleMan->assistantStaff;
    }
    parked.numberCard = numberPlate();
    const MemberController* member = MemberController::current();
    // Without a logged-in member and its info, the order is parked with no member id or phone.
    if (member && member->isMemberLogin() && member->memberInfo()) {
        parked.memberId = member->memberInfo()->id;
        parked.memberPhone = member->memberInfo()->phone;
    }
    // Parked, it stays its sale: taken up again, a post held for it is still its own.
    parked.saleId = _saleId;
    if (!HangOrderService().hangOrder(parked))
        return false;
    clean();
    return true;
}

#include "moc_ShopCartForRetailController.cpp"
