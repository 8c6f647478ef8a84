/*
 * Collects the lines of a stock-in, posts them as one record and keeps that record's body until
 * its outcome is known. add() stamps and sorts lines into goodsList; wareHouseGoods() builds the
 * body from them and post() sends it. While _keptBody is set the cart is held, so add() and
 * clean() refuse and a further stock-in can only repeat the kept body. The same body is stored
 * through postattempts, from where followOwner() restores it when the shop changes or the program
 * starts anew. instance() and existing() both run followOwner() first, so callers see the cart of
 * the current shop.
 */
#include "routes/setting/management/StockCartForRetailController.h"

#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/HeldAttempt.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/setting/management/StockInRequests.h"
#include "routes/setting/management/WareHouseDialog.h"
#include "routes/user/HandOverChains.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/NumberUtil.h"
#include "utils/UidGenerator.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace {

// The QPointer turns null when qApp deletes the cart, so existing() then reports none instead of a
// dangling pointer.
QPointer<StockCartForRetailController>& stockCartInstance()
{
    static QPointer<StockCartForRetailController> cart;
    return cart;
}

} // namespace

StockCartForRetailController::StockCartForRetailController(QObject* parent) : QObject(parent)
{
    // A look-up from the list of unknown posts ended the held attempt: the lines are free again.
    connect(postattempts::Notifier::instance(), &postattempts::Notifier::changed, this, [this] {
        // The notifier speaks for all attempts; only the disappearance of this cart's own one may
        // release it.
        if (_heldId.isEmpty() || postattempts::find(_heldId))
            return;
        // Remembered before _heldId is cleared, because finishFound() needs it to tell whether the
        // booked record is the one whose lines are still in the cart.
        _releasedId = _heldId;
        _keptBody.reset();
        _heldId.clear();
        update();
    });
}

// Works after the notifier's handler has released the cart: clean() would refuse one that is still
// held. If the ids differ, the lines belong to something else and stay; the success toast is shown
// either way.
QCoro::Task<QString> StockCartForRetailController::finishFound(postattempts::Attempt attempt, postattempts::LookUp,
                                                               QWidget* context)
{
    // The held cart is that record, booked: nothing of it is to be posted again.
    if (StockCartForRetailController* cart = existing(); cart && cart->_releasedId == attempt.id)
        cart->clean();
    ToastMan::show(Messages::text(QStringLiteral("str_sptjrkcg")), context);
    co_return QString();
}

StockCartForRetailController::~StockCartForRetailController() = default;

StockCartForRetailController* StockCartForRetailController::instance()
{
    if (!stockCartInstance())
        stockCartInstance() = new StockCartForRetailController(qApp);
    stockCartInstance()->followOwner();
    return stockCartInstance();
}

StockCartForRetailController* StockCartForRetailController::existing()
{
    if (stockCartInstance())
        stockCartInstance()->followOwner();
    return stockCartInstance();
}

// Moves the cart from one shop to another. Lines that were held leave with their shop, whose
// stored attempt is not ended here; lines not held stay unless the new shop has a held attempt,
// whose lines then replace them.
void StockCartForRetailController::followOwner()
{
    const std::optional<qint64> now = Global::getShopId();
    if (_shop == now)
        return;
    // Read before _keptBody is reset, since it decides whether the present lines belong to the old
    // shop's post.
    const bool wasHeld = _keptBody.has_value();
    _shop = now;
    _keptBody.reset();
    _heldId.clear();
    if (wasHeld)
        goodsList.clear();
    const std::optional<postattempts::Attempt> held
        = postattempts::ofSale(postattempts::pageSale(postattempts::Kind::stockIn));
    // Only an attempt carrying the integer type that storeHeld() writes can be restored, as
    // keptBody() compares against that type.
    if (held && held->extra.is_object() && held->extra.value("type", Json()).is_number_integer()) {
        const Json lines = held->extra.value("lines", Json::array());
        std::vector<GoodsBean> restored;
        // A line that cannot be read is skipped. This changes only what the cart shows: a repeat
        // sends the stored body, not one rebuilt from these lines.
        for (const Json& line : lines.is_array() ? lines : Json::array())
            if (std::optional<GoodsBean> read = fromJson<GoodsBean>(line))
                restored.push_back(std::move(*read));
        _keptBody = held->body;
        _keptType = held->extra["type"].get<int>();
        _heldId = held->id;
        goodsList = std::move(restored);
    }
    _version = 0;
    update();
}

// Writes the kept body together with what is needed to show the cart again. The lines are stored
// beside the body because followOwner() rebuilds goodsList from them and not from the posted
// record.
void StockCartForRetailController::storeHeld()
{
    if (!_keptBody)
        return;
    Json lines = Json::array();
    for (const GoodsBean& line : goodsList)
        lines.push_back(toJson(line));
    postattempts::Attempt attempt;
    attempt.kind = postattempts::Kind::stockIn;
    attempt.saleKey = postattempts::pageSale(attempt.kind);
    // The time comes from the body itself and not from the clock, so posting the kept body again
    // asks for an id with the same time. A missing or non-text createTime gives an empty one.
    const Json time = _keptBody->is_object() ? _keptBody->value("createTime", Json()) : Json();
    attempt.time = time.is_string() ? QString::fromStdString(time.get<std::string>()) : QString();
    // _heldId is set here, which is why post() reads it only after this call.
    attempt.id = _heldId = postattempts::idOf(attempt.kind, attempt.time, attempt.saleKey);
    attempt.path = QStringLiteral("CommInventoryRecord/save");
    attempt.body = *_keptBody;
    attempt.amountCents = postattempts::centsIn(attempt.body, "totalPrice").value_or(0);
    attempt.extra = Json{{"type", _keptType}, {"lines", std::move(lines)}};
    postattempts::hold(std::move(attempt));
}

void StockCartForRetailController::installHooks()
{
    // Only the second check is filled. It goes through existing(), so the shop is brought up to
    // date before the lines are looked at.
    WorkBenchHandOver::setCartChecks({}, [] {
        const StockCartForRetailController* cart = existing();
        return cart && !cart->isEmpty();
    });
}

// With the clock at 1000 and lines stamped 1000 and 1001, the result is 1002. The order thus also
// survives a clock that was set back.
qint64 StockCartForRetailController::nextOperationTime() const
{
    // Strictly after every line, so a line added within the same millisecond still sorts first.
    qint64 time = Clock::nowMs();
    for (const GoodsBean& line : goodsList)
        time = std::max(time, line.operationTime.value_or(0) + 1);
    return time;
}

// Prepares a copy of the goods and appends it at once or after the quantity question. The uid
// given here is what the cart list later uses to match a line with its row, so two adds of the
// same goods stay two lines.
QCoro::Task<> StockCartForRetailController::add(GoodsBean goods)
{
    if (heldattempt::refuse(held(), dialogContext))
        co_return;
    GoodsBean copy = copyOf(goods);
    copy.addMaterialId = UidGenerator::getInstance().generateUid();
    copy.commodityExtraType = 1;
    GoodsCommonHandler::initSingleGoodsInfo(copy);
    GoodsCommonHandler::updateCommoditySalePrice(copy);
    // Type 2 with a positive number already has its quantity from the scale; a zero or missing
    // weight still leads to the question.
    const bool weighedWithWeight = copy.type == 2 && copy.number.value_or(0.0) > 0.0;
    if (weighedWithWeight) {
        append(std::move(copy));
        co_return;
    }
    // The cart and the dialog's parent may both go away while the question is open, so neither is
    // held by a raw pointer across the wait.
    QPointer<StockCartForRetailController> self(this);
    QPointer<QWidget> context = dialogContext;
    StockGoodsWeightDialog::ScanSink onScan = scanSink;
    // A count and not a flag, because adds can overlap: with two questions open, closing one
    // leaves 1 and the closing signal waits for the other.
    ++_askingQuantity;
    emit askingQuantityChanged(true);
    const std::optional<double> number = co_await StockGoodsWeightDialog::show(context, copy, true, onScan);
    if (!self)
        co_return;
    // Checked a second time because a post may have started to hold the cart while the question
    // was open; a line added then would be missing from the kept body.
    if (number && !heldattempt::refuse(held(), dialogContext)) {
        copy.number = *number;
        append(std::move(copy));
    }
    // Told after the line is in: scans kept meanwhile come after it.
    if (--_askingQuantity == 0)
        emit askingQuantityChanged(false);
}

// The stamp is taken before the line joins the list, so it is compared with the older lines only
// and sort() puts the new one first.
void StockCartForRetailController::append(GoodsBean line)
{
    line.operationTime = nextOperationTime();
    goodsList.push_back(std::move(line));
    sort();
    update();
}

// Listeners learn of changes to goodsList through this signal, so code that alters the public list
// directly has to call it too.
void StockCartForRetailController::update()
{
    ++_version;
    emit changed();
}

void StockCartForRetailController::sort()
{
    // Descending by time; a line without one counts as 0 and goes to the end. Equal times keep
    // their present order.
    std::stable_sort(goodsList.begin(), goodsList.end(), [](const GoodsBean& a, const GoodsBean& b) {
        return a.operationTime.value_or(0) > b.operationTime.value_or(0);
    });
}

// post() and finishFound() rely on the hold being released before they call this. The version
// restarts, and update() leaves it at 1.
void StockCartForRetailController::clean()
{
    if (heldattempt::refuse(held(), dialogContext))
        return;
    goodsList.clear();
    _version = 0;
    update();
}

std::vector<GoodsBean> StockCartForRetailController::findSettleGoodsList() const
{
    // Grows a copy while the loop reads goodsList, so inserting cannot invalidate the iteration.
    // Lines A and B, where A has add-on x, give A, B, x.
    std::vector<GoodsBean> entries = goodsList;
    for (const GoodsBean& line : goodsList) {
        if (line.chargings)
            entries.insert(entries.end(), line.chargings->begin(), line.chargings->end());
    }
    return entries;
}

// Counts distinct goods, not lines: ids 5, 5 and 9 give 2. Lines without an id count together as
// one, and add-ons are left out.
int StockCartForRetailController::getGoodsType() const
{
    std::set<qint64> ids;
    for (const GoodsBean& line : goodsList)
        ids.insert(line.id.value_or(0));
    return int(ids.size());
}

namespace {

// Calls fn for each line and then for the add-ons of every line, as the record lists them,
// without copying the lines.
template <class Fn>
void forEachStockEntry(const std::vector<GoodsBean>& lines, Fn fn)
{
    for (const GoodsBean& line : lines)
        fn(line);
    for (const GoodsBean& line : lines)
        if (line.chargings)
            for (const GoodsBean& addOn : *line.chargings)
                fn(addOn);
}

} // namespace

// Add-ons count with their own stored number, not multiplied by that of their line: a line of 2
// with an add-on of 1 gives 3.
double StockCartForRetailController::getGoodsNumber() const
{
    double total = 0.0;
    forEachStockEntry(
        goodsList, [&](const GoodsBean& entry) { total = ArithmeticComputor::add(total, entry.number.value_or(0.0)); });
    return total;
}

QString StockCartForRetailController::goodsNumberText() const
{
    // One weighed entry, even an add-on, switches the whole total to the weighed format.
    bool weighed = false;
    forEachStockEntry(goodsList, [&weighed](const GoodsBean& entry) { weighed = weighed || entry.isWeighed(); });
    return NumberUtil::formatDoubleNumber(getGoodsNumber(), 3, weighed).value_or(QString());
}

double StockCartForRetailController::getTotalBuyAmount()
{
    if (goodsList.empty())
        return 0.0;
    double total = 0.0;
    // Add-ons cost extra by their own number: 4 at 2.50 with an add-on of 3 at 1.00 gives 13.00.
    forEachStockEntry(goodsList, [&](const GoodsBean& entry) {
        total = ArithmeticComputor::add(
            total, ArithmeticComputor::multiply(entry.commodityCost.value_or(0.0), entry.number.value_or(0.0)));
    });
    _cachedBuyAmount = total;
    return total;
}

// Each call takes a new createTime, and so describes a new record. To repeat a post, send the kept
// body; building it again here could book the stock twice.
StockMakeOrderParam StockCartForRetailController::createStockParam(std::vector<GoodsBean> entries, int type,
                                                                   const QString& remark)
{
    StockMakeOrderParam::Input in;
    in.shopId = Global::getShopId();
    in.userId = Global::getUserId();
    in.userName = Global::getUserName();
    in.hqId = Global::getHqId();
    in.remarks = remark;
    in.status = type;
    in.today = Clock::today();
    in.settleLines = std::move(entries);
    // Counts cart lines only, while settleLines also holds the add-ons: two lines with one add-on
    // give a count of 2 and three entries.
    in.cartLineCount = qint64(goodsList.size());
    in.macNo = Global::getDeviceIdWithBase64Encode();
    in.createTime = AttemptTime::next();
    return StockMakeOrderParam::make(in);
}

// Gives the body only for the type it was posted with, so a different button does not pick up the
// wrong record.
std::optional<Json> StockCartForRetailController::keptBody(int type) const
{
    if (!_keptBody || _keptType != type)
        return std::nullopt;
    return _keptBody;
}

// Leads to one of three ends: a toast for an empty cart, the offer to repeat a held post, or the
// dialog followed by a new post. A held cart does not reach the dialog, so its type and remark
// cannot change between tries.
QCoro::Task<> StockCartForRetailController::wareHouseGoods()
{
    QPointer<StockCartForRetailController> self(this);
    QPointer<QWidget> context = dialogContext;
    const std::vector<GoodsBean> entries = findSettleGoodsList();
    if (entries.empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), context);
        co_return;
    }
    if (_keptBody) {
        // The last post may be booked: the only way on is sending it again.
        const bool again
            = co_await CommonDialogHandler::confirm(context, Messages::text(QStringLiteral("str_attempt_send_again")));
        // The hold may have ended while the question was open; then there is nothing left to
        // repeat. The body is passed as a copy, since post() assigns it back to _keptBody.
        if (self && again && _keptBody)
            co_await post(*_keptBody);
        co_return;
    }
    const std::optional<WareHouseResult> result = co_await WareHouseDialog::show(context);
    // Type 0 counts as no choice. _keptBody is checked again because another post may have begun
    // while the dialog was open, and its body must not be overwritten.
    if (!self || !result || result->type == 0 || _keptBody)
        co_return;
    // Set before post(), whose storeHeld() saves the type along with the body.
    _keptType = result->type;
    co_await post(toJson(createStockParam(entries, result->type, result->remark)));
}

// Sends the body until it is answered, the cashier declines, or the cart no longer holds it. Each
// turn sends the kept body unchanged, so the createTime stays the same across tries.
QCoro::Task<> StockCartForRetailController::post(Json body)
{
    QPointer<StockCartForRetailController> self(this);
    QPointer<QWidget> context = dialogContext;
    _keptBody = std::move(body);
    // Held before it goes out: a crash or a logout meanwhile leaves it held for the shop.
    storeHeld();
    // Copies, because followOwner() can change _shop and _heldId while the request is under way;
    // the answer must still reach the attempt it belongs to.
    const std::optional<std::optional<qint64>> shop = _shop;
    const QString id = _heldId;
    for (;;) {
        showLoading();
        // Lives in this coroutine through the wait, so a reset of _keptBody meanwhile does not
        // touch what is being sent.
        const Json sending = *_keptBody;
        const RequestOutcome outcome = co_await stockin::saveRecord(sending);
        if (!self)
            co_return;
        hideLoading();
        // Only its own answer ends it: booked or refused. Else it stays held, unknown.
        const RequestOutcome::Fate fate = outcome.fate();
        // Both fates leave the attempt stored, but only unknown goes on to the question below;
        // notProcessed returns with the cart still held.
        const bool open = fate == RequestOutcome::Fate::unknown || fate == RequestOutcome::Fate::notProcessed;
        if (open)
            postattempts::markUnknown(id);
        else
            postattempts::end(id);
        // Another shop meanwhile: the answer settles only the save it was for.
        if (_shop != shop || fate == RequestOutcome::Fate::notProcessed)
            co_return;
        if (open) {
            // Not known whether it was booked: say so at once and offer the same save again.
            // Declined, the cart stays held and the next stock-in asks the same.
            const QString question = Messages::text(QStringLiteral("str_attempt_send_again"));
            const bool again = co_await CommonDialogHandler::confirm(context, question);
            // A look-up can release the cart while the question is open; sending again would then
            // repeat a save that is already settled.
            if (!self || !again || !_keptBody)
                co_return;
            continue;
        }
        // Booked or refused: either way the server has answered for these lines.
        _keptBody.reset();
        _heldId.clear();
        if (outcome.ok) {
            ToastMan::show(Messages::text(QStringLiteral("str_sptjrkcg")), context);
            clean();
            co_return;
        }
        outcome.toastFailure(context);
        co_return;
    }
}

void StockCartForRetailController::showLoading() const
{
    if (loadingProxy)
        loadingProxy->showLoading();
}

void StockCartForRetailController::hideLoading() const
{
    if (loadingProxy)
        loadingProxy->hideLoading();
}

#include "moc_StockCartForRetailController.cpp"
