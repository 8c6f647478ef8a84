/*
 * Computes what a sale, recharge or refund costs, keeps those amounts consistent while inputs
 * change, and chooses the pay mode. init() freezes the opening goods totals, runs the first
 * recompute, subscribes to member points and the sale's cart, then picks the mode. Later events
 * lead back to updateSettlementInfo(), which caps points, calls computePaidAmount() for taxes,
 * wipe-zero and line averages, then derives discounts and change before notifying views and the
 * customer display. One process-wide pointer names the current controller, and one process-wide
 * sink can replace the native display channel. Once the order is marked saved, recomputing stops.
 */
#include "routes/cashier/settlement/SettlementController.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/MobilePayConfigurationService.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kSettlementControllerPlace = QStringLiteral("SettlementController");

// The QPointer does not own the controller and turns null when the object is destroyed, so
// current() cannot hand out a dangling pointer.
QPointer<SettlementController>& registered()
{
    static QPointer<SettlementController> controller;
    return controller;
}

SettlementController::SubScreenSink& subScreenSink()
{
    static SettlementController::SubScreenSink sink;
    return sink;
}

// An unset amount counts as zero in the sums, while the optional itself stays unset for code that
// tells the two apart.
double amountOrZero(const std::optional<double>& value)
{
    return value.value_or(0.0);
}

std::optional<double> twoDecimals(double value)
{
    return NumberUtil::roundDoubleWithTwoDecimal(value);
}

// Multiplying by one leaves the amount as it is; the call is there for its scale argument of 2,
// which brings sums of finer parts back to cents.
double atScale2(double value)
{
    return ArithmeticComputor::multiply(value, 1.0, 2);
}

// Fifteen significant digits hide binary noise in the log: 0.1 + 0.2 prints as 0.3.
QString number(double value)
{
    return QString::number(value, 'g', 15);
}
} // namespace

SettlementController::SettlementController(SettleInfoParam order, QObject* parent)
    : QObject(parent)
    , settleInfoParam(std::move(order))
{
    // The sale key is settled in three steps: the key handed over wins, then the cart's key for a
    // cashier order, then a newly made one. An order without a type is not equal to cashier here,
    // so it goes straight to the new key.
    if (settleInfoParam.saleKey.isEmpty()) {
        const ShopCartSeam* cart = settleInfoParam.orderType == OrderType::cashier ? cartOfSale() : nullptr;
        settleInfoParam.saleKey = cart ? cart->saleKey() : QString();
    }
    if (settleInfoParam.saleKey.isEmpty())
        settleInfoParam.saleKey = postattempts::visitSale(postattempts::newSaleId());
}

SettlementController::~SettlementController()
{
    // Runs while this is still a full SettlementController, so the cart signal is cut before the
    // members its slot uses are destroyed.
    onClose();
    // A newer settlement may have registered itself already; clearing without this test would
    // unregister that one.
    if (registered() == this)
        registered() = nullptr;
}

SettlementController* SettlementController::current()
{
    return registered();
}

void SettlementController::setCurrent(SettlementController* controller)
{
    // The pointer is stored before onInit() runs, so code reached from there already finds this
    // controller through current(). Ownership stays with the caller.
    registered() = controller;
    if (controller)
        controller->onInit();
}

void SettlementController::setSubScreenSink(SubScreenSink sink)
{
    // An empty function tests false in sendMessage2SubScreen(), which is how passing none brings
    // the native channel back.
    subScreenSink() = std::move(sink);
}

void SettlementController::onInit()
{
    deskModel = settleInfoParam.deskModel;
}

void SettlementController::onClose()
{
    // Disconnecting a connection that was never made or is already cut does nothing, so this may
    // run before init() and again from the destructor.
    QObject::disconnect(_cartWatch);
}

MemberController* SettlementController::memberController() const
{
    return MemberController::current();
}

MobilePayConfigurationService* SettlementController::mobilePayConfigurationService() const
{
    const GlobalController* global = GlobalController::current();
    return global ? global->mobilePayConfigurationService() : nullptr;
}

bool SettlementController::taxesOn() const
{
    // Stored value is taxed when it is spent: a recharge carries no tax of its own.
    if (settleInfoParam.orderType == OrderType::memberRecharge)
        return false;
    // Without a loaded configuration no tax is charged.
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->isRate;
}

void SettlementController::init(QWidget* context)
{
    // Stored before the first check because the toast for an empty order already needs it.
    _context = context;
    // An order without lines stops here: no amounts are computed, no signals are connected and the
    // pay mode keeps its initial cash.
    if (!settleInfoParam.goodsBeans || settleInfoParam.goodsBeans->empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_jsddycspwk")), _context);
        return;
    }
    numberPlate = settleInfoParam.numberPlate;
    isRefund = settleInfoParam.isRefund();
    // A refund takes its amount from the order handed over and leaves both goods totals at 0,
    // since its branch of updateSettlementInfo() does not read them.
    if (isRefund) {
        originalTotalAmount = settleInfoParam.refundAmount.value_or(0.0);
    } else {
        // These totals are the fixed base for later recomputes. updateSettlementInfo() does not
        // renew them from the lines, which is what lets onCartVersion() detect a re-pricing.
        originalGoodsTotalAmount = computeOriginalGoodsTotalAmount();
        originalTotalAmount = computeOriginalTotalAmount();
        goodsTotalAmount = computeGoodsTotalAmount();
    }
    updateSettlementInfo();
    // Points chosen on the member card while the page is open count at once, cart or not.
    if (MemberController* member = memberController(); member && !isRefund)
        connect(member, &MemberController::pointDeductionAmountChanged, this, [this] { updateSettlementInfo(); });
    if (settleInfoParam.orderType == OrderType::cashier)
        watchCart();
    // Has to follow updateSettlementInfo(), because the choice of mode looks at paidAmount.
    initPaymentMode();
}

ShopCartSeam* SettlementController::cartOfSale() const
{
    return settleInfoParam.industryMode == IndustryMode::retail ? ShopCartSeam::retailCart()
                                                                : ShopCartSeam::tableCart();
}

void SettlementController::watchCart()
{
    if (ShopCartSeam* cart = cartOfSale())
        _cartWatch = connect(cart, &ShopCartSeam::versionChanged, this, &SettlementController::onCartVersion);
}

void SettlementController::onCartVersion()
{
    // The cart is looked up again on each signal instead of being kept from watchCart(), so no
    // stored pointer can outlive it.
    const ShopCartSeam* cart = cartOfSale();
    if (!cart || _saved)
        return;
    // The lines are replaced, so average prices written to the old ones are gone until
    // updateSettlementInfo() below writes them again.
    settleInfoParam.goodsBeans = cart->findSettleGoodsList();
    // A cart emptied by the payment itself is not a re-pricing.
    const bool emptied = settleInfoParam.goodsBeans->empty();
    // Both callbacks run before the recompute, so inputs they change on this controller are
    // counted in the same pass.
    if (onCartChanged)
        onCartChanged();
    if (onCartChangedAfter)
        onCartChangedAfter();
    updateSettlementInfo();
    // The totals were taken when the settlement opened; re-priced lines must not be paid
    // against them.
    if (!emptied
        && (centsOf(computeGoodsTotalAmount()) != centsOf(goodsTotalAmount)
            || centsOf(computeOriginalGoodsTotalAmount()) != centsOf(originalGoodsTotalAmount)))
        emit cartRepriced();
}

void SettlementController::initPaymentMode()
{
    // Stays empty when nothing was stored or the stored name matches no mode; cash is then the
    // starting point.
    std::optional<PaymentMode> remembered;
    if (const std::optional<QString> name = SpUtil::getString(PrefKeys::lastTimeSettlePayMode))
        remembered = enumFromName<PaymentMode>(name->toStdString());
    PaymentMode mode = remembered.value_or(PaymentMode::cash);
    const OrderType type = settleInfoParam.orderType.value_or(OrderType::cashier);
    if (isRefund) {
        // A missing pay way becomes -1, which matches none of the literal pay ways tested below.
        const qint64 payWay = settleInfoParam.originalPayWay.value_or(-1);
        const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
        const bool originRefund = config && config->isOriginRefund;
        // The order of these cases matters: an explicit wish for cash beats the original pay way,
        // and ways 5 and 10 go back to stored value whatever isOriginRefund says. That switch
        // decides for mobile ways alone. Way 7 returns to the signed bill, and what is left is
        // refunded in cash.
        if (settleInfoParam.openOnCash) {
            mode = PaymentMode::cash;
            settleInfoParam.refundType = 3;
            settleInfoParam.isOriginalRefund = false;
        } else if (payWay == 5 || payWay == 10) {
            mode = PaymentMode::storedValue;
            settleInfoParam.refundType = 4;
            settleInfoParam.isOriginalRefund = true;
        } else if (originRefund && OrderCommonHandler::isMobileWay(payWay)) {
            mode = PaymentMode::mobile;
            settleInfoParam.refundType = OrderCommonHandler::mobileRefundType(payWay, settleInfoParam.paySoft);
            settleInfoParam.isOriginalRefund = true;
        } else if (payWay == 7) {
            mode = PaymentMode::signBill;
            settleInfoParam.refundType = 5;
            settleInfoParam.isOriginalRefund = true;
        } else {
            mode = PaymentMode::cash;
            settleInfoParam.refundType = 3;
            settleInfoParam.isOriginalRefund = false;
        }
    } else if (type == OrderType::memberRecharge || type == OrderType::purchaseTimesCard) {
        // A recharge or a times-card purchase does not start on stored value or a signed bill,
        // even when the last sale ended on one.
        if (mode == PaymentMode::storedValue || mode == PaymentMode::signBill)
            mode = PaymentMode::cash;
    } else if (remembered) {
        // A remembered mode is kept only if it can still be used: mobile needs canUseMobilePay(),
        // card needs a loaded configuration with shopCardFlag 1 or 2.
        const MobilePayConfigurationService* pay = mobilePayConfigurationService();
        if (mode == PaymentMode::mobile && !canUseMobilePay())
            mode = PaymentMode::cash;
        if (mode == PaymentMode::card) {
            const bool cardOn = pay && pay->mobilePayConfiguration
                && (pay->mobilePayConfiguration->shopCardFlag == 1 || pay->mobilePayConfiguration->shopCardFlag == 2);
            if (!cardOn)
                mode = PaymentMode::cash;
        }
        // With nothing to pay, for example after points covered the goods, there is no amount to
        // charge, so the page opens on cash.
        if (centsOf(paidAmount) == 0)
            mode = PaymentMode::cash;
    }
    _paymentMode = mode;
    SpUtil::putString(PrefKeys::lastTimeSettlePayMode, QString::fromLatin1(enumName(mode)));
}

void SettlementController::setupPaymentMode(PaymentMode mode, qint64 payWay)
{
    // Compared before the assignment so that paymentModeChanged is emitted for a real change.
    // Choosing the same mode again still refreshes the refund type, the stored preference and the
    // amounts, since payWay may differ.
    const bool modeChanged = _paymentMode != mode;
    _paymentMode = mode;
    if (isRefund) {
        if (mode == PaymentMode::mobile) {
            // The sale's own wallet; a sale not paid by mobile names none.
            settleInfoParam.refundType = OrderCommonHandler::mobileRefundType(payWay, settleInfoParam.paySoft);
            settleInfoParam.isOriginalRefund = true;
        } else if (mode == PaymentMode::storedValue) {
            settleInfoParam.refundType = 4;
            settleInfoParam.isOriginalRefund = true;
        } else {
            settleInfoParam.refundType = 3;
            settleInfoParam.isOriginalRefund = false;
        }
    }
    SpUtil::putString(PrefKeys::lastTimeSettlePayMode, QString::fromLatin1(enumName(mode)));
    if (modeChanged)
        emit paymentModeChanged(mode);
    updateSettlementInfo();
}

void SettlementController::updateSettlementInfo(bool needUpdate)
{
    // The return comes before any field is written or message sent, so late cart or member signals
    // leave the paid figures and the customer display alone.
    if (_saved)
        return;
    if (isRefund) {
        discountAmount = 0.0;
        paidAmount = twoDecimals(originalTotalAmount);
        totalDiscountAmount = 0.0;
        collectionAmount = 0.0;
        changeAmount = 0.0;
    } else {
        // Points never take off more than the reductions left to pay.
        const double chosen = chosenPoints();
        // The reduction in force caps the points: with goods of 20.00, a reduction of 15.00 and
        // 8.00 chosen, the room is 5.00 and 5.00 is deducted. The member's own choice is not
        // altered, so a smaller reduction later gives the points back.
        const double room = pointsRoom();
        pointDeductionAmount = centsOf(chosen) > centsOf(room) ? room : chosen;
        discountAmount = twoDecimals(computeDiscountAmount());
        // Comes before the receivable and the total discount, because computePaidAmount() sets
        // both tax amounts and may rewrite the wipe-zero they are built from.
        paidAmount = twoDecimals(computePaidAmount());
        // The receivable carries the taxes charged, not those of the list prices: less the
        // discounts it is what is paid.
        if (taxesOn())
            originalTotalAmount = atScale2(
                ArithmeticComputor::addWithThreeParams(originalGoodsTotalAmount, goodsTaxesAmount, orderTaxesAmount));
        // Read after the wipe-zero is final. Goods of 10.00 wiped to zero give a receivable of
        // 10.00, a discount of 10.00 and 0.00 paid.
        totalDiscountAmount = twoDecimals(computeTotalDiscountAmount());
        if (!collectionAmount || !collectionTyped)
            collectionAmount = paidAmount;
        // Needs both the new paidAmount and the received amount that may just have followed it;
        // any earlier it would show the change of the previous state.
        changeAmount = twoDecimals(computeCashChangeAmount());
    }
    if (needUpdate) {
        // The version is raised before the signals, so a slot reading dataVersion() sees the same
        // number the signal carries.
        ++_dataVersion;
        if (MLog::isEnabled())
            MLog::d(kSettlementControllerPlace, QStringLiteral("updateSettlementInfo"),
                    QStringLiteral("dataVersion ::: ") + QString::number(_dataVersion));
        emit changed();
        emit dataVersionChanged(_dataVersion);
    }
    // Sent even when needUpdate is false: that flag silences the views, not the customer display.
    sendMessage2SubScreen();
}

double SettlementController::computeGoodsTotalAmount() const
{
    // Each line is brought to cents before it is added, so the total equals the sum of the line
    // amounts shown: three lines of 0.333 at quantity 1 give 0.99, not 1.00.
    double total = 0.0;
    if (settleInfoParam.goodsBeans)
        for (const GoodsBean& line : *settleInfoParam.goodsBeans)
            total = ArithmeticComputor::add(
                total, ArithmeticComputor::multiply(amountOrZero(line.sellPrice), amountOrZero(line.number), 2));
    return total;
}

double SettlementController::computeOriginalGoodsTotalAmount() const
{
    double total = 0.0;
    if (settleInfoParam.goodsBeans)
        for (const GoodsBean& line : *settleInfoParam.goodsBeans)
            total = ArithmeticComputor::add(
                total, ArithmeticComputor::multiply(line.priceBeforeDiscount(), amountOrZero(line.number), 2));
    return total;
}

double SettlementController::computeOriginalTotalAmount()
{
    // Built from the prices before discount, so with taxes on this is the list-price figure.
    // updateSettlementInfo() then replaces it with one using the taxes actually charged.
    const double goods = computeOriginalGoodsTotalAmount();
    if (!taxesOn())
        return atScale2(goods);
    double lineTaxes = 0.0;
    if (settleInfoParam.goodsBeans)
        for (GoodsBean& line : *settleInfoParam.goodsBeans)
            lineTaxes = ArithmeticComputor::add(lineTaxes, GoodsCommonHandler::computeGoodsTaxAmount(line, true));
    return atScale2(
        ArithmeticComputor::addWithThreeParams(goods, lineTaxes, GoodsCommonHandler::computeOrderTaxesAmount(goods)));
}

double SettlementController::computeDiscountAmount() const
{
    return ArithmeticComputor::subtract(originalGoodsTotalAmount, goodsTotalAmount);
}

double SettlementController::computeTotalDiscountAmount() const
{
    // Four separate reductions add up here: 10.00 off the line prices, 5.00 off the whole order,
    // 0.50 wiped and 2.00 in points make 17.50.
    return ArithmeticComputor::add(ArithmeticComputor::addWithThreeParams(computeDiscountAmount(),
                                                                          amountOrZero(wholeOrderReduceAmount),
                                                                          amountOrZero(moLingAmount)),
                                   amountOrZero(pointDeductionAmount));
}

double SettlementController::computeBeforeWholeOrderReduceAndDiscount() const
{
    return ArithmeticComputor::subtract(goodsTotalAmount, amountOrZero(pointDeductionAmount));
}

bool SettlementController::offersReductions() const
{
    return !isRefund && settleInfoParam.orderType.value_or(OrderType::cashier) != OrderType::memberRecharge;
}

double SettlementController::pointsRoom() const
{
    // The wipe-zero is left out on purpose: it comes off after the points, so it must not shrink
    // their room.
    return std::max(ArithmeticComputor::subtract(goodsTotalAmount, amountOrZero(wholeOrderReduceAmount)), 0.0);
}

double SettlementController::chosenPoints() const
{
    // Points pay for goods: a recharge or any other order pays its whole amount and leaves
    // the deduction for the next sale.
    const MemberController* member = memberController();
    if (!member || settleInfoParam.orderType.value_or(OrderType::cashier) != OrderType::cashier)
        return 0.0;
    // Rounded to cents first, so the comparison with the room and the later proportion work on the
    // same money value.
    return amountOrZero(twoDecimals(member->pointDeductionAmount()));
}

std::optional<double> SettlementController::pointsToDeduct() const
{
    const MemberController* member = memberController();
    const double chosen = chosenPoints();
    // None is returned, rather than zero, when there is no member, no points chosen or no money
    // taken for them. It also keeps the division below from dividing by zero.
    if (!member || !member->pointDeduction() || chosen <= 0.0)
        return std::nullopt;
    // Worked case: 500 points chosen for 5.00, but only 3.00 fitted the room, so 500 × 3.00 / 5.00
    // = 300 points are posted, at scale 0 because points are whole.
    const double points = double(*member->pointDeduction());
    const double taken = amountOrZero(pointDeductionAmount);
    if (centsOf(taken) >= centsOf(chosen))
        return points;
    // Cut to the room left: the member spends points only for what they take off.
    return ArithmeticComputor::multiply(ArithmeticComputor::divide(ArithmeticComputor::multiply(points, taken), chosen),
                                        1.0, 0);
}

qint64 SettlementController::centsOf(std::optional<double> value)
{
    // Amounts are compared as integers since equal sums of doubles may differ in their last bits.
    // 12.34 becomes 1234, and an unset amount equals 0.00.
    return std::llround(ArithmeticComputor::multiply(value.value_or(0.0), 100.0, 0));
}

double SettlementController::computeCashChangeAmount() const
{
    // Not clamped: 50.00 received against 80.00 to pay gives -30.00, the amount still short.
    return ArithmeticComputor::subtract(amountOrZero(collectionAmount), amountOrZero(paidAmount));
}

double SettlementController::computePaidAmount()
{
    // Whatever was set from outside, a recharge is paid as handed over.
    if (!offersReductions()) {
        // The remembered ask is cleared together with the amount; if it were kept, it could be
        // written back into moLingAmount further down.
        wholeOrderReduceAmount.reset();
        moLingAmount.reset();
        _wipeZeroAsked.reset();
    }
    // The wipe-zero rounds what the customer pays: it comes off last, after the taxes of the
    // amount before it, so a key takes exactly its face off.
    const double beforeKey = ArithmeticComputor::subtract(
        goodsTotalAmount,
        ArithmeticComputor::add(amountOrZero(wholeOrderReduceAmount), amountOrZero(pointDeductionAmount)));
    // Both taxes start from zero on every pass, because the line taxes are accumulated and would
    // otherwise grow with each recompute.
    goodsTaxesAmount = 0.0;
    orderTaxesAmount = 0.0;
    if (taxesOn()) {
        // First of two price passes: the averages here leave out the wipe-zero, so that the taxes
        // belong to the amount before it. updateOrderGoodsAveragePrice() below writes the final
        // averages with it included.
        setAveragePrices(proportionAfter(0.0));
        if (settleInfoParam.goodsBeans)
            for (GoodsBean& line : *settleInfoParam.goodsBeans)
                goodsTaxesAmount
                    = ArithmeticComputor::add(goodsTaxesAmount, GoodsCommonHandler::computeGoodsTaxAmount(line));
        // Taxes are money: cents, and never below 0.
        orderTaxesAmount = atScale2(GoodsCommonHandler::computeOrderTaxesAmount(std::max(beforeKey, 0.0)));
    }
    const double left = std::max(
        atScale2(ArithmeticComputor::addWithThreeParams(beforeKey, goodsTaxesAmount, orderTaxesAmount)), 0.0);
    _beforeWipeZero = left;
    // A wipe-zero set from outside is a new ask; the one shown for the last ask keeps that ask.
    if (centsOf(moLingAmount) != centsOf(_wipeZeroShown))
        _wipeZeroAsked = moLingAmount;
    // Compares the ask with the amount including taxes. With goods of 10.00 and tax of 0.60, an
    // ask of 5.00 leaves 5.60 to pay, while an ask of 20.00 wipes the sale. An ask of zero does
    // not count as a wipe, even when nothing is left.
    const bool wipedToZero = centsOf(_wipeZeroAsked) > 0 && centsOf(_wipeZeroAsked) >= centsOf(left);
    if (wipedToZero) {
        // Nothing is paid, so no tax is collected: the wipe-zero takes what the goods had left,
        // whichever came first, the points or the key.
        goodsTaxesAmount = 0.0;
        orderTaxesAmount = 0.0;
        // The tax entries of the lines are cleared along with the two totals, so that lines and
        // totals agree on no tax.
        if (settleInfoParam.goodsBeans)
            for (GoodsBean& line : *settleInfoParam.goodsBeans)
                if (line.taxList)
                    for (TaxBean& tax : *line.taxList)
                        tax.rateAmount = 0.0;
        // In the 10.00 example the shown wipe-zero becomes 10.00, not the 20.00 asked or the 10.60
        // with tax, since the tax is no longer part of the receivable.
        moLingAmount = std::max(atScale2(beforeKey), 0.0);
    } else {
        moLingAmount = _wipeZeroAsked;
    }
    // Kept for the next pass: while moLingAmount still equals this 10.00, the ask of 20.00 stands
    // and the sale stays wiped. Setting 3.00 from outside differs from it and becomes the new ask.
    _wipeZeroShown = moLingAmount;
    const double wipeZero = amountOrZero(moLingAmount);
    // Must run after moLingAmount is final, because the proportion is computed from that field.
    updateOrderGoodsAveragePrice();
    const double result = wipedToZero ? 0.0 : std::max(atScale2(ArithmeticComputor::subtract(left, wipeZero)), 0.0);
    if (MLog::isEnabled())
        MLog::d(kSettlementControllerPlace, QStringLiteral("computePaidAmount"),
                QStringLiteral("goodsTotalAmount = %1, wholeOrderReduceAmount = %2, moLingAmount = %3, "
                               "goodsTaxesAmount = %4, orderTaxesAmount = %5, paidAmount = %6")
                    .arg(number(goodsTotalAmount), number(amountOrZero(wholeOrderReduceAmount)), number(wipeZero),
                         number(goodsTaxesAmount), number(orderTaxesAmount), number(result)));
    return result;
}

double SettlementController::proportionAfter(double wipeZero) const
{
    // A goods total of zero would be a division by zero; a share of 1 leaves the selling prices
    // unchanged.
    if (!settleInfoParam.goodsBeans || settleInfoParam.goodsBeans->empty() || goodsTotalAmount == 0.0)
        return 1.0;
    return ArithmeticComputor::divide(goodsLeftAfter(wipeZero), goodsTotalAmount);
}

double SettlementController::goodsLeftAfter(double wipeZero) const
{
    const double taken = ArithmeticComputor::addWithThreeParams(amountOrZero(wholeOrderReduceAmount), wipeZero,
                                                                amountOrZero(pointDeductionAmount));
    // With taxes on, a wipe-zero can take more than the goods: no line goes below 0.
    return std::max(ArithmeticComputor::subtract(goodsTotalAmount, taken), 0.0);
}

double SettlementController::computeGoodsAverageProportion() const
{
    return proportionAfter(amountOrZero(moLingAmount));
}

void SettlementController::updateOrderGoodsAveragePrice()
{
    setAveragePrices(computeGoodsAverageProportion());
}

void SettlementController::setAveragePrices(double proportion)
{
    if (!settleInfoParam.goodsBeans)
        return;
    // The same share applies to every line: 20.00 off goods of 100.00 gives 0.8, so a price of
    // 12.50 averages 10.00. Four decimals keep the rounding error small when the price is
    // multiplied by a quantity.
    for (GoodsBean& line : *settleInfoParam.goodsBeans)
        line.averagePrice = ArithmeticComputor::multiply(amountOrZero(line.sellPrice), proportion, 4);
}

SettleInfoMessage SettlementController::buildSettleInfoMessage(bool showSettleInfo, const DisplayCodes& codes) const
{
    SettleInfoMessage::Input in;
    in.isRefund = isRefund;
    in.payMode = _paymentMode;
    const MemberController* member = memberController();
    // A logged-in state alone is not enough, as the member record may be absent; phone and points
    // then stay unset.
    if (member && member->isMemberLogin() && member->memberInfo()) {
        in.memberPhone = member->memberInfo()->phone;
        in.memberPoint = member->memberInfo()->point;
    }
    in.totalAmount = originalTotalAmount;
    in.amountToPay = amountOrZero(paidAmount);
    in.preferential = amountOrZero(totalDiscountAmount);
    in.receivedAmount = amountOrZero(collectionAmount);
    in.changeAmount = amountOrZero(changeAmount);
    in.settlementOpen = showSettleInfo;
    SettleInfoMessage message = SettleInfoMessage::build(in);
    // Payment codes are for collecting money, so a refund's message does not take them over even
    // if the caller passes some.
    if (!isRefund) {
        message.mobilePayType = codes.mobilePayType;
        message.wtPayCodeImageUrl = codes.wtPayCodeImageUrl;
        message.merchantWechatPayCodeImageUrl = codes.merchantWechatPayCodeImageUrl;
        message.merchantAliPayCodeImageUrl = codes.merchantAliPayCodeImageUrl;
    }
    return message;
}

void SettlementController::sendMessage2SubScreen(bool showSettleInfo, const DisplayCodes& codes)
{
    const SubScreenMessage message = SubScreenMessage::settle(buildSettleInfoMessage(showSettleInfo, codes));
    // A set sink takes the message instead of the native channel, not in addition to it, and skips
    // the log entry as well.
    if (subScreenSink()) {
        subScreenSink()(message);
        return;
    }
    if (MLog::isEnabled())
        MLog::d(kSettlementControllerPlace, QStringLiteral("sendMessage2SubScreen"),
                QStringLiteral("发送结算消息到客显屏服务 : jsonString = ") + message.encode());
    startDetached(
        NativeMethodChannel::getInstance().sendSubScreenMessage(QStringLiteral("sendMessage"), toJson(message)), this,
        QStringLiteral("sendMessage2SubScreen"));
}

bool SettlementController::canUseMobilePay() const
{
    const MobilePayConfigurationService* pay = mobilePayConfigurationService();
    return pay && pay->canUseMobilePay();
}

void SettlementController::setSettleFinished(bool value)
{
    // Setting the same value again emits nothing, so a view that writes the flag from its own slot
    // does not loop.
    if (_settleFinished == value)
        return;
    _settleFinished = value;
    emit settleFinishedChanged(value);
}

void SettlementController::setRefundMember(std::optional<MemberInfoBean> member)
{
    _refundMember = std::move(member);
    // Emitted on every call, without comparing to the old member, so clearing or repeating a
    // lookup also refreshes the views.
    emit refundMemberChanged();
}

void SettlementController::setEnableMemberOperation(bool value)
{
    if (_enableMemberOperation == value)
        return;
    _enableMemberOperation = value;
    emit enableMemberOperationChanged(value);
}

bool SettlementController::enablePrintTicketSwitch()
{
    // A preference that was never stored, or comes back empty, reads as off, so printing has to be
    // switched on explicitly.
    return SpUtil::getBool(PrefKeys::settlePagePrintTicketSwitch, false).value_or(false);
}

bool SettlementController::enablePrintLabelSwitch()
{
    return SpUtil::getBool(PrefKeys::settlePagePrintLabelSwitch, false).value_or(false);
}

void SettlementController::updatePrintTicketSwitch(bool on)
{
    SpUtil::putBool(PrefKeys::settlePagePrintTicketSwitch, on);
}

void SettlementController::updatePrintLabelSwitch(bool on)
{
    SpUtil::putBool(PrefKeys::settlePagePrintLabelSwitch, on);
}

#include "moc_SettlementController.cpp"
