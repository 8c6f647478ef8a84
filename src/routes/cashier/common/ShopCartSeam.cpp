/*
 * Shares between the carts a registry, the sums over a line and its add-ons, and the way to the
 * customer display. A cart's message is built from pointers to its lines and then goes to a sink,
 * if one is given, or to the native channel. On the native path the cart must be on screen and
 * first becomes the display's writer, a pointer shared by all carts, so that a change of writer
 * forces a whole message. Sends are started detached, and nothing here waits for them.
 */
#include "routes/cashier/common/ShopCartSeam.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"
#include "utils/UidGenerator.h"

#include <QHash>

#include <nlohmann/json.hpp>

namespace {

// Holds plain pointers, so a cart has to be out of this map before it is gone; the destructor sees
// to that, and find() then gives null for its number.
QHash<int, ShopCartSeam*>& registry()
{
    static QHash<int, ShopCartSeam*> carts;
    return carts;
}

// The cart whose messages the customer display shows: the last one that sent.
QPointer<ShopCartSeam>& displayWriter()
{
    // A QPointer, so a writer that has been destroyed reads as null instead of as a stale address.
    static QPointer<ShopCartSeam> writer;
    return writer;
}

// The display goes back to its welcome: the sale it showed went with its cart (a logout, an
// unbind, a change of shop), and no other cart has sent since.
void showDisplayWelcome()
{
    Json envelope = toJson(SubScreenMessage::cart(ShopCartOrderInfoMessage{}));
    startDetached(
        NativeMethodChannel::getInstance().sendSubScreenMessage(QStringLiteral("sendMessage"), std::move(envelope)),
        nullptr, QStringLiteral("showDisplayWelcome"));
}

// The one add-on rule of the carts: only a main line (commodityExtraType 1) carries add-ons,
// each counted per unit of the line.
template <class Visit>
void forEachAddOnOfLine(const GoodsBean& line, Visit visit)
{
    // An add-on with number 3 on a line of 2 is visited with 6. Lines of another type, or without
    // add-ons, are passed over.
    if (line.commodityExtraType != 1 || !line.chargings)
        return;
    for (const GoodsBean& addOn : *line.chargings)
        visit(addOn, ShopCartSeam::addOnQuantity(addOn, line));
}

} // namespace

ShopCartSeam::ShopCartSeam(QObject* parent) : QObject(parent)
{
    // The lambda makes a virtual call when the signal comes, after construction, so a derived
    // cart's own message is sent.
    connect(this, &ShopCartSeam::numberPlateChanged, this, [this] { sendMessage2SubScreen(); });
    // Queued: the carts first take the tab's member in or set it aside, then the display is told.
    if (GlobalController* global = GlobalController::current())
        connect(
            global, &GlobalController::currentMenuTabIndexChanged, this, [this](int index) { onTabShown(index); },
            Qt::QueuedConnection);
}

ShopCartSeam::~ShopCartSeam()
{
    // The writer still points here, because QPointer is cleared in the QObject destructor, which
    // runs after this one. A cart that is not the writer leaves the display alone.
    if (displayWriter() == this)
        showDisplayWelcome();
    auto& carts = registry();
    // The cart does not know its number and may stand under several, so the whole map is searched.
    // erase() hands back the next entry, which keeps the loop valid.
    for (auto it = carts.begin(); it != carts.end();) {
        if (it.value() == this)
            it = carts.erase(it);
        else
            ++it;
    }
}

SubScreenMessage ShopCartSeam::buildSubScreenMessage() const
{
    // This local list has to live until the message is built, since refsOf() takes addresses into
    // it.
    const std::vector<GoodsBean> shown = lines();
    DisplaySale sale;
    sale.numberPlate = numberPlate();
    sale.salesman = salesman();
    return displayMessageOf(refsOf(shown), sale);
}

void ShopCartSeam::sendMessage2SubScreen()
{
    sendToSubScreen(buildSubScreenMessage(), {});
}

void ShopCartSeam::resendWholeToSubScreen()
{
    // Marked before the send, because sendLinesToSubScreen() asks the feed whether changes alone
    // will do.
    displayFeed.wholeNeeded();
    sendMessage2SubScreen();
}

void ShopCartSeam::setGoodsActivityChanged(bool value)
{
    if (_goodsActivityChanged == value)
        return;
    // Stored before the signal, so a slot that reads the flag back sees the new value.
    _goodsActivityChanged = value;
    emit goodsActivityChangedChanged(value);
}

void ShopCartSeam::setNumberPlate(const QString& plate)
{
    if (_numberPlate == plate)
        return;
    _numberPlate = plate;
    emit numberPlateChanged(plate);
}

void ShopCartSeam::showLoading() const
{
    if (loadingProxy)
        loadingProxy->showLoading();
}

void ShopCartSeam::hideLoading() const
{
    if (loadingProxy)
        loadingProxy->hideLoading();
}

double ShopCartSeam::addOnQuantity(const GoodsBean& addOn, const GoodsBean& line)
{
    // A missing number on either side counts as 0, so the add-on then costs nothing.
    return ArithmeticComputor::multiply(addOn.number.value_or(0.0), line.number.value_or(0.0));
}

double ShopCartSeam::lineAmountAt(const GoodsBean& line, const UnitPrice& price)
{
    // Each product is rounded to cents before it is added. A line and two add-ons, each priced
    // 0.333 with quantity 1, come to 0.33 + 0.33 + 0.33 = 0.99, where rounding the sum once would
    // give 1.00.
    double sum = ArithmeticComputor::multiply(price(line), line.number.value_or(0.0), 2);
    if (line.chargings)
        for (const GoodsBean& addOn : *line.chargings)
            sum = ArithmeticComputor::add(sum,
                                          ArithmeticComputor::multiply(price(addOn), addOnQuantity(addOn, line), 2));
    return sum;
}

double ShopCartSeam::addOnTaxesAt(const GoodsBean& line, const UnitPrice& price)
{
    double taxes = 0.0;
    if (!line.chargings)
        return taxes;
    for (const GoodsBean& addOn : *line.chargings) {
        if (!addOn.taxList || addOn.taxList->empty())
            continue;
        // The rates are handed over as a copy, so the line's own list stays as it is.
        std::optional<std::vector<TaxBean>> rates = addOn.taxList;
        taxes = ArithmeticComputor::add(
            taxes, GoodsCommonHandler::computeTaxesAmount(rates, price(addOn), addOnQuantity(addOn, line)));
    }
    return taxes;
}

std::vector<GoodsBean> ShopCartSeam::withAddOnCopies(std::vector<GoodsBean> mains)
{
    // Gathered apart, because growing mains inside the loop would invalidate the line being read.
    // With lines A and B, where A carries x, the result is A, B, x.
    std::vector<GoodsBean> copies;
    for (const GoodsBean& line : mains)
        forEachAddOnOfLine(line, [&copies](const GoodsBean& addOn, double quantity) {
            // The copy gets the total quantity; the add-on inside its main line keeps its number
            // per unit.
            GoodsBean copy = copyOf(addOn);
            copy.number = quantity;
            copies.push_back(std::move(copy));
        });
    mains.insert(mains.end(), std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    return mains;
}

std::vector<const GoodsBean*> ShopCartSeam::refsOf(const std::vector<GoodsBean>& lines)
{
    // The pointers hold only while the source vector lives and is not resized.
    std::vector<const GoodsBean*> refs;
    refs.reserve(lines.size());
    for (const GoodsBean& line : lines)
        refs.push_back(&line);
    return refs;
}

ShopCartOrderInfoMessage ShopCartSeam::displayHeadOf(const DisplaySale& sale)
{
    ShopCartOrderInfoMessage m;
    const MemberController* member = MemberController::current();
    // Phone and points are filled in only with a member logged in and the record present;
    // otherwise both fields stay as the message starts them.
    if (member && member->isMemberLogin() && member->memberInfo()) {
        m.memberPhone = member->memberInfo()->phone;
        m.point = member->memberInfo()->point;
    }
    if (sale.salesman)
        m.waiterName = sale.salesman->assistantStaff;
    m.cardNumber = sale.numberPlate;
    m.deskNumber = sale.deskName;
    // May be none here; displayPayloadOf() then puts the sum of the entries in its place.
    m.totalAmount = sale.amountToPay;
    return m;
}

SubScreenMessage ShopCartSeam::displayMessageOf(const std::vector<const GoodsBean*>& lines, const DisplaySale& sale)
{
    return SubScreenMessage::cart(displayPayloadOf(lines, sale));
}

ShopCartOrderInfoMessage ShopCartSeam::displayPayloadOf(const std::vector<const GoodsBean*>& lines,
                                                        const DisplaySale& sale)
{
    ShopCartOrderInfoMessage m = displayHeadOf(sale);
    // Set even for a cart without lines, so the message carries an empty list and not a missing
    // one.
    m.commodities = std::vector<SettleOrderGoodsInfo>{};
    m.commodities->reserve(lines.size());
    double total = 0.0;
    // Lines and add-ons both enter through here, so the running total covers exactly the entries
    // listed.
    const auto push = [&m, &total](SettleOrderGoodsInfo info) {
        total = ArithmeticComputor::add(total, info.totalPrice.value_or(0.0));
        m.commodities->push_back(std::move(info));
    };
    for (const GoodsBean* line : lines)
        push(SettleOrderGoodsInfo::fromGoods(*line, !sale.listAddOns));
    if (sale.listAddOns) {
        // Read in place, not copied: this runs on every change of the cart.
        for (const GoodsBean* line : lines)
            forEachAddOnOfLine(*line, [&push](const GoodsBean& addOn, double quantity) {
                // The count and the total are overwritten for the whole line: an add-on at 1.50
                // with quantity 6 is listed as 6 and 9.00.
                SettleOrderGoodsInfo info = SettleOrderGoodsInfo::fromGoods(addOn);
                info.count = quantity;
                info.totalPrice = ArithmeticComputor::multiply(addOn.sellPrice.value_or(0.0), quantity);
                push(std::move(info));
            });
    }
    // The amount to pay wins over the sum, as taxes and points are not in the entries.
    m.totalAmount = sale.amountToPay.value_or(total);
    return m;
}

void ShopCartSeam::becomeDisplayWriter()
{
    if (displayWriter() == this)
        return;
    displayWriter() = this;
    // Another cart's message may have replaced what this cart sent last, so marked changes would
    // have nothing to build on.
    displayFeed.wholeNeeded();
    // The channel keeps the callback beyond this call and perhaps beyond the cart; the guarded
    // pointer turns a late resync into the welcome.
    QPointer<ShopCartSeam> self(this);
    NativeMethodChannel::getInstance().setSubScreenResync([self] {
        if (self)
            self->resendWholeToSubScreen();
        else
            showDisplayWelcome();
    });
}

void ShopCartSeam::setShownOnScreen(bool shown)
{
    if (_shownOnScreen == shown)
        return;
    _shownOnScreen = shown;
    if (shown) {
        sendMessage2SubScreen();
    } else if (displayWriter() == this) {
        // Given up before the welcome, so that the destructor does not send a second one and the
        // next message from this cart claims the display again, whole.
        displayWriter() = nullptr;
        showDisplayWelcome();
    }
}

bool ShopCartSeam::onScreen() const
{
    if (!_shownOnScreen)
        return false;
    const GlobalController* global = GlobalController::current();
    // Only the table cart is tied to its tab. Any other cart passes once it is marked as shown,
    // and so does the table cart when there is no global controller.
    return this != tableCart() || !global || global->currentMenuTabIndex() == kRestaurantTabIndex;
}

void ShopCartSeam::onTabShown(int index)
{
    const GlobalController* global = GlobalController::current();
    // Another turn came meanwhile; the last one is told.
    if (global && global->currentMenuTabIndex() != index)
        return;
    // Compares with the registered carts, so a cart that is not registered does not react to a tab
    // switch.
    const bool mine
        = (index == kRestaurantTabIndex && this == tableCart()) || (index == kRetailTabIndex && this == retailCart());
    if (!mine)
        return;
    if (onScreen()) {
        sendMessage2SubScreen();
    } else if (displayWriter() && displayWriter() != this) {
        // The table map: no sale on the screen, the welcome on the display.
        displayWriter() = nullptr;
        showDisplayWelcome();
    }
}

void ShopCartSeam::sendToSubScreen(SubScreenMessage message, const SubScreenSink& sink)
{
    // The meta object names the derived class, so the log tells which cart sent the message.
    const QString place = QString::fromLatin1(metaObject()->className());
    if (MLog::isEnabled())
        MLog::d(place, QStringLiteral("sendMessage2SubScreen"), rk::dumpQ(MLog::maskJson(toJson(message))));
    // A sink gets the message whether or not the cart is on screen, and the display's writer stays
    // as it was.
    if (sink) {
        sink(message);
        return;
    }
    if (!onScreen())
        return;
    becomeDisplayWriter();
    // The payload moves into the envelope rather than being copied: it holds every line.
    Json envelope = toJson(SubScreenMessage{message.code, nullptr});
    envelope["message"] = std::move(message.message);
    startDetached(
        NativeMethodChannel::getInstance().sendSubScreenMessage(QStringLiteral("sendMessage"), std::move(envelope)),
        this, QStringLiteral("sendMessage2SubScreen"));
}

void ShopCartSeam::sendLinesToSubScreen(const std::vector<GoodsBean>& lines, const DisplaySale& sale,
                                        const SubScreenSink& sink)
{
    if (sink) {
        sendToSubScreen(displayMessageOf(refsOf(lines), sale), sink);
        return;
    }
    if (!onScreen())
        return;
    // Has to come before changesReady(): taking over from another cart calls for a whole message,
    // and the choice below must see that.
    becomeDisplayWriter();
    const std::vector<const GoodsBean*> refs = refsOf(lines);
    Json feed;
    // Changes need just the head of the message; the payload with an entry for each line is built
    // only for a whole one.
    if (displayFeed.changesReady()) {
        feed = displayFeed.changes(refs, displayHeadOf(sale));
    } else {
        feed = displayFeed.whole(refs, displayPayloadOf(refs, sale));
    }
    if (MLog::isEnabled())
        MLog::d(QString::fromLatin1(metaObject()->className()), QStringLiteral("sendMessage2SubScreen"),
                rk::dumpQ(MLog::maskJson(feed)));
    startDetached(
        NativeMethodChannel::getInstance().sendSubScreenMessage(QStringLiteral("sendCartChange"), std::move(feed)),
        this, QStringLiteral("sendMessage2SubScreen"));
}

void ShopCartSeam::bumpVersion()
{
    // Counted before the signal, so a slot that calls version() gets the new number.
    ++_version;
    emit versionChanged(_version);
}

QCoro::Task<std::optional<GoodsBean>> ShopCartSeam::prepareLine(GoodsBean goods, QPointer<QWidget> context,
                                                                bool zeroMeansOne)
{
    // The work is done on a copy with an id of its own, so the same goods added twice can be told
    // apart by removeOneByLocalId().
    GoodsBean copy = copyOf(goods);
    copy.addMaterialId = UidGenerator::getInstance().generateUid();
    copy.commodityExtraType = 1;
    GoodsCommonHandler::initSingleGoodsInfo(copy);
    GoodsCommonHandler::updateCommoditySalePrice(copy);
    // Goods of type 2 need a positive number: 0.35 is kept, while none, 0 or a negative one opens
    // the dialog. This may suspend, which is why goods and context are taken by value.
    if (copy.type == 2) {
        if (!copy.number || *copy.number <= 0) {
            const GoodsBean shown = copy;
            const std::optional<double> weight = co_await StockGoodsWeightDialog::show(context.data(), shown, false);
            if (!weight)
                co_return std::nullopt;
            copy.number = *weight;
        }
    } else if (!copy.number || (zeroMeansOne && *copy.number == 0)) {
        // Reached for a missing number, or for 0 when zeroMeansOne; a given 3 is left alone.
        copy.number = 1.0;
    }
    co_return copy;
}

void ShopCartSeam::registerCart(int navigatorId, ShopCartSeam* cart)
{
    if (cart)
        registry().insert(navigatorId, cart);
    else
        registry().remove(navigatorId);
}

ShopCartSeam* ShopCartSeam::find(int navigatorId)
{
    return registry().value(navigatorId, nullptr);
}

ShopCartSeam* ShopCartSeam::saleCart()
{
    // Without a global controller the tab is unknown and the retail cart is taken.
    const GlobalController* global = GlobalController::current();
    if (global && global->currentMenuTabIndex() == kRestaurantTabIndex)
        return tableCart();
    return retailCart();
}

#include "moc_ShopCartSeam.cpp"
