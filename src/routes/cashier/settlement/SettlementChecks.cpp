// The order body posted on payment and the checks made before paying.
#include "routes/common/PostAttempts.h"
#include "routes/cashier/settlement/SettlementController.h"

#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/UserCheckDialog.h"
#include "routes/common/MobilePayConfigurationService.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/order/RefundShares.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <algorithm>

namespace {
const QString kSettlementChecksPlace = QStringLiteral("SettlementController");

double orZero(const std::optional<double>& value)
{
    return value.value_or(0.0);
}

std::optional<double> twoDecimals(std::optional<double> value)
{
    return NumberUtil::roundDoubleWithTwoDecimal(value);
}

// A line's amount and its unit price for it.
void setLineAmount(OrderGoodsInfoBean& line, double amount)
{
    line.sumPrice = amount;
    line.totalPrice = amount;
    line.averagePrice = RefundShares::unitOf(amount, line.count.value_or(0.0));
}

// The goods lines as sent, each sharing the order-level reductions by the proportion. Each
// line's share is rounded to the cent, so the last line takes what the others leave of the
// goods after the reductions: the lines add up to what was paid for them. Should the others
// leave it less than nothing, the goods left are spread over all lines by their worth.
std::vector<OrderGoodsInfoBean> orderLines(const std::optional<std::vector<GoodsBean>>& goods, double proportion,
                                           double goodsLeft)
{
    std::vector<OrderGoodsInfoBean> lines;
    if (!goods)
        return lines;
    lines.reserve(goods->size());
    for (const GoodsBean& g : *goods) {
        OrderGoodsInfoBean line = OrderGoodsInfoBean::fromGoods(g);
        line.applyAverageProportion(proportion);
        lines.push_back(std::move(line));
    }
    if (lines.empty())
        return lines;
    // Counted in whole cents, so no binary fractions creep into the remainder. With 10.00 left and
    // three lines at 3.33, the others hold 666 and the last gets 1000 - 666 = 334, or 3.34. A
    // single line has no others and takes all that is left.
    qint64 othersCents = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        othersCents += SettlementController::centsOf(lines[i].sumPrice);
    const qint64 leftCents = SettlementController::centsOf(goodsLeft);
    const qint64 lastCents = leftCents - othersCents;
    // The rounded share already fits, so the line keeps the figures applyAverageProportion gave
    // it.
    if (lastCents == SettlementController::centsOf(lines.back().sumPrice))
        return lines;
    // Zero is allowed: the last line may end up costing nothing.
    if (lastCents >= 0) {
        setLineAmount(lines.back(), ArithmeticComputor::divide(lastCents, 100.0));
        return lines;
    }
    // Reached when the rounded shares overshoot: others of 0.03 with 0.02 left would put the last
    // line at -0.01. All lines, the last included, are then set anew, weighted by discountPrice
    // times count; a line missing either weighs 0.
    std::vector<double> worth;
    worth.reserve(lines.size());
    for (const OrderGoodsInfoBean& line : lines)
        worth.push_back(ArithmeticComputor::multiply(line.discountPrice.value_or(0.0), line.count.value_or(0.0), 2));
    const std::vector<double> shares = RefundShares::spread(goodsLeft, worth);
    for (size_t i = 0; i < lines.size(); ++i)
        setLineAmount(lines[i], shares[i]);
    return lines;
}

} // namespace

// Fills in the member, the points and the split of the balance. Without a logged-in member whose
// info is there, the id is left unset and the points go out as 0. The split is made only for a
// cashier sale paid from stored value; otherwise balanceDeduction stays unset, and
// createOrderParams skips its check of the two parts.
void SettlementController::setMemberPart(SettleMakeOrderParam& body, double payAmount)
{
    const MemberController* member = memberController();
    const bool loggedIn = member && member->isMemberLogin() && member->memberInfo();
    if (!loggedIn) {
        body.memberId = std::nullopt;
        body.pointDeduction = 0.0;
        body.pointDeductionAmount = 0.0;
        return;
    }
    body.memberId = member->memberInfo()->id;
    body.customerPhone = member->memberInfo()->phone;
    // What the points took off this sale, which may be less than the member chose.
    body.pointDeduction = pointsToDeduct();
    body.pointDeductionAmount = orZero(pointDeductionAmount);
    if (settleInfoParam.orderType == OrderType::cashier && _paymentMode == PaymentMode::storedValue) {
        const MemberBalancePayAmount split = member->computeMemberBalanceUseAmount(payAmount);
        body.balanceDeduction = split.rechargeBalancePayAmount;
        body.givenBalance = split.giveBalancePayAmount;
    }
}

// Builds the body from the controller's current amounts, with the fee on top. Amounts come first,
// then the member part, which splits the paid amount just set, and the goods lines last. It
// returns nothing, after a toast, when a recharge has no recharge info or the member's balance
// does not cover the amount; the caller must not post then.
std::optional<SettleMakeOrderParam> SettlementController::createOrderParams(std::optional<double> commissionRate)
{
    const OrderType type = settleInfoParam.orderType.value_or(OrderType::cashier);
    const double rate = commissionRate.value_or(0.0);
    SettleMakeOrderParam body;
    body.orderSource = 3;
    body.orderType = SettleMakeOrderParam::orderTypeCode(type);
    body.hqId = Global::getHqId().value_or(0);
    body.shopId = Global::getShopId();
    body.userId = Global::getUserId();

    const double p = computePaidAmount();
    // A paid amount of 100.00 at a rate of 0.02 gives a fee of 2.00 and 102.00 to pay. The same
    // 2.00 is added to totalPrice below, so 110.00 less 10.00 of discounts becomes 112.00 against
    // 102.00.
    const double c = ArithmeticComputor::multiply(p, rate, 2);
    const double payable = ArithmeticComputor::add(p, c);
    body.paidAmount = twoDecimals(payable);
    body.payAmount = body.paidAmount;
    body.commission = c;

    if (type == OrderType::memberRecharge) {
        if (!settleInfoParam.memberRechargeInfo) {
            ToastMan::show(Messages::text(QStringLiteral("str_hyczxxyc")), _context);
            return std::nullopt;
        }
        // A recharge names its member in the recharge info, so the member logged in at the till is
        // not looked at.
        body.memberId = settleInfoParam.memberRechargeInfo->memberId;
        body.customerPhone = settleInfoParam.memberRechargeInfo->memberPhone;
        // Here givenBalance is the gift that comes with the recharge; in setMemberPart it is the
        // part of the payment taken from the given balance.
        body.givenBalance = settleInfoParam.memberRechargeInfo->giveAmount;
        body.pointDeduction = 0.0;
        body.pointDeductionAmount = 0.0;
    } else {
        // The body's own amount is split, so the two parts add up to what is posted as paid.
        setMemberPart(body, orZero(body.paidAmount));
        // Compared in cents, so a stray binary fraction cannot refuse a payment. A split of 20.00
        // and 5.00 against 30.00 is 2500 to 3000 and stops here.
        if (body.balanceDeduction
            && centsOf(ArithmeticComputor::add(*body.balanceDeduction, orZero(body.givenBalance)))
                != centsOf(body.paidAmount)) {
            ToastMan::show(Messages::text(QStringLiteral("str_czyebz")), _context);
            return std::nullopt;
        }
    }

    // The fee is on what is paid, so the receivable less the discounts stays the amount paid.
    body.totalPrice = twoDecimals(ArithmeticComputor::add(originalTotalAmount, c));
    body.priceReduce = twoDecimals(wholeOrderReduceAmount);
    body.payWay = getPayWay(_paymentMode);
    // Received money and change are sent for cash only; the other modes leave both fields unset.
    if (_paymentMode == PaymentMode::cash) {
        body.changes = twoDecimals(changeAmount);
        body.collection = twoDecimals(collectionAmount);
    }
    body.discount = twoDecimals(discountAmount);
    body.createTime = postattempts::newTime();
    body.macNo = Global::getDeviceIdWithBase64Encode();
    body.wipeZero = moLingAmount;
    body.memberDiscount = 0.0;
    if (deskModel)
        body.setTable(*deskModel);
    if (settleInfoParam.saleManInfo) {
        body.salesmanId = settleInfoParam.saleManInfo->id;
        body.salesman = settleInfoParam.saleManInfo->assistantStaff;
    }
    body.number = numberPlate;
    body.rateAmount = taxesOn() ? ArithmeticComputor::add(goodsTaxesAmount, orderTaxesAmount) : 0.0;

    const double proportion = computeGoodsAverageProportion();
    // The lines are made to add up to the goods left after the wipe-zero amount, with the
    // proportion as the first estimate of each share.
    body.detailList = orderLines(settleInfoParam.goodsBeans, proportion, goodsLeftAfter(orZero(moLingAmount)));
    // Guarded because writing out the whole body is wasted work while logging is off.
    if (MLog::isEnabled()) {
        MLog::d(kSettlementChecksPlace, QStringLiteral("createOrderParams"),
                QStringLiteral("paidAmount = %1, originalTotalAmount = %2, goodsTaxesAmount = %3, orderTaxesAmount = "
                               "%4, proportion = %5")
                    .arg(QString::number(payable, 'g', 15), QString::number(originalTotalAmount, 'g', 15),
                         QString::number(goodsTaxesAmount, 'g', 15), QString::number(orderTaxesAmount, 'g', 15),
                         QString::number(proportion, 'g', 15)));
        // The body can hold the customer's phone, so it goes through maskJson before it reaches
        // the log.
        MLog::d(kSettlementChecksPlace, QStringLiteral("createOrderParams"),
                QString::fromStdString(MLog::maskJson(toJson(body)).dump()));
    }
    return body;
}

// Compares what the chosen mode can supply with the amount to pay, in cents, and toasts when it
// falls short. A refund passes at once, as nothing is collected for it.
bool SettlementController::checkCanSettle()
{
    if (isRefund)
        return true;
    const qint64 toPay = centsOf(paidAmount);
    switch (_paymentMode) {
    case PaymentMode::cash:
        // The exact sum is enough: 50.00 received for 50.00 passes, 49.99 does not.
        if (centsOf(collectionAmount) < toPay) {
            ToastMan::show(Messages::text(QStringLiteral("str_shishoubuzu")), _context);
            return false;
        }
        return true;
    case PaymentMode::mobile:
    case PaymentMode::card:
        // These take the amount to pay itself: no received amount is typed for them.
        if (toPay <= 0) {
            ToastMan::show(Messages::text(QStringLiteral("str_shishoubuzu")), _context);
            return false;
        }
        return true;
    case PaymentMode::storedValue: {
        const MemberController* member = memberController();
        // With no member controller the balance counts as 0, which passes only when there is
        // nothing to pay.
        if (centsOf(member ? member->getAvailableBalance() : 0.0) < toPay) {
            ToastMan::show(Messages::text(QStringLiteral("str_czyebz")), _context);
            return false;
        }
        return true;
    }
    // A signed bill collects nothing now, so there is no amount to compare.
    case PaymentMode::signBill: return true;
    }
    return true;
}

// The most an employee may take off, as an amount of money. A maxDiscount above 0 opens the whole
// goods total, whatever its figure; otherwise maxDiscountPrice applies, and 0 when that is unset.
double SettlementController::limitOf(const EmployeeInfoModel& employee) const
{
    if (orZero(employee.maxDiscount) > 0.0)
        return goodsTotalAmount;
    return orZero(employee.maxDiscountPrice);
}

// What is held against an employee's limit: wipe-zero plus the whole-order reduction, so 0.45 and
// 5.00 count as 5.45. Points are not part of it.
double SettlementController::reductions() const
{
    return ArithmeticComputor::add(orZero(moLingAmount), orZero(wholeOrderReduceAmount));
}

// The authoriser needs a limit that covers the whole reduction, not just the part above the
// cashier's own. A boss has no limit, and a reduction equal to the limit passes.
bool SettlementController::checkShouQuanMaxDisscount(const EmployeeInfoModel& employee)
{
    if (employee.isBoss == true)
        return true;
    if (centsOf(reductions()) > centsOf(limitOf(employee))) {
        ToastMan::show(Messages::text(QStringLiteral("str_shouquanshibai")), _context);
        return false;
    }
    return true;
}

// Lets the reductions through when the cashier is a boss or within their own limit; otherwise it
// asks, has a second employee sign in and tests that employee's limit. The controller can be
// destroyed during any wait, so self is tested after each co_await before a member is touched.
// Both dialogs are awaited, so the caller must hold the payment back until the answer is true.
QCoro::Task<bool> SettlementController::checkMaxDisscount(QWidget* context)
{
    QPointer<SettlementController> self(this);
    QPointer<MobilePayConfigurationService> pay(mobilePayConfigurationService());
    // No record of the cashier's own limit: ask once more, and without one the limit is 0.
    if (pay && !pay->userEmployeeInfo) {
        co_await pay->queryUserMaxDiscount();
        if (!self)
            co_return false;
    }
    std::optional<EmployeeInfoModel> own;
    // Read again after the query, since the service may have gone or still have no record.
    if (pay)
        own = pay->userEmployeeInfo;
    if (own && own->isBoss == true)
        co_return true;
    const double limit = own ? limitOf(*own) : 0.0;
    const double taken = reductions();
    if (centsOf(taken) <= centsOf(limit))
        co_return true;

    QString message = Messages::text(QStringLiteral("str_maxDisscountHint"));
    // Each pass fills the first "%s" still standing, so the amount taken goes in before the limit.
    // A translation with fewer placeholders simply shows fewer figures.
    for (const double figure : {taken, limit}) {
        const qsizetype at = message.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            message.replace(at, 2, NumberUtil::money(figure));
    }
    const QStringList labels{Messages::text(QStringLiteral("str_cancel")),
                             Messages::text(QStringLiteral("str_queren"))};
    const std::optional<int> choice = co_await CommonToastDialog::show(context, message, labels);
    if (!self)
        co_return false;
    // Index 0 is the cancel label, so the order of labels matters here.
    if (choice == 0)
        co_return false;
    const std::optional<UserCheckAnswer> answer = co_await UserCheckDialog::show(context);
    if (!self || !answer)
        co_return false;
    // Stays empty when the service is gone, which ends in the same refusal as a failed query.
    std::optional<EmployeeInfoModel> authoriser;
    if (pay)
        authoriser = co_await pay->queryMaxDiscount(answer->userName, answer->password);
    if (!self)
        co_return false;
    if (!authoriser) {
        ToastMan::show(Messages::text(QStringLiteral("str_shouquanshibai")), _context);
        co_return false;
    }
    // The reductions are added up again here, so the authoriser is tested against the amounts as
    // they stand after the dialogs.
    co_return checkShouQuanMaxDisscount(*authoriser);
}

// Replaces the controller's amounts with those of the booked order and then tells the views and
// the second screen. A missing total keeps the present one, while a missing discount, reduction,
// wipe-zero or points amount becomes unset, so nothing from the unsaved state is shown as booked.
void SettlementController::standAsBooked(const Json& booked)
{
    const auto amountIn = [&booked](const char* key) -> std::optional<double> {
        // An absent key, a null and a number written as a string all count as missing.
        const Json value = booked.is_object() ? booked.value(key, Json()) : Json();
        return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
    };
    // A payWay that is missing, not an integer or not known leaves the present mode in place.
    const Json way = booked.is_object() ? booked.value("payWay", Json()) : Json();
    const PaymentMode mode
        = paymentModeOfWay(way.is_number_integer() ? std::optional<qint64>(way.get<qint64>()) : std::nullopt)
              .value_or(_paymentMode);
    // Saved first: a view following the pay mode recomputes nothing over the booked amounts.
    _saved = true;
    originalTotalAmount = amountIn("totalPrice").value_or(originalTotalAmount);
    paidAmount = amountIn("paidAmount");
    // Worked out from the two booked figures set just above: 112.00 less 102.00 gives 10.00.
    totalDiscountAmount = twoDecimals(ArithmeticComputor::subtract(originalTotalAmount, orZero(paidAmount)));
    discountAmount = amountIn("discount");
    wholeOrderReduceAmount = amountIn("priceReduce");
    moLingAmount = amountIn("wipeZero");
    pointDeductionAmount = amountIn("pointDeductionAmount");
    // Without a booked collection the received amount equals the paid one, which agrees with a
    // change of 0.
    collectionAmount = amountIn("collection").value_or(orZero(paidAmount));
    changeAmount = amountIn("changes").value_or(0.0);
    collectionTyped = true;
    // Signalled after the amounts are set, so a listener already reads the booked figures.
    if (_paymentMode != mode) {
        _paymentMode = mode;
        emit paymentModeChanged(mode);
    }
    ++_dataVersion;
    emit changed();
    emit dataVersionChanged(_dataVersion);
    sendMessage2SubScreen();
}
