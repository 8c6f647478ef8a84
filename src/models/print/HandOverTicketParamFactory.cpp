/*
 * Turns the numeric shift record into the texts of a hand-over ticket. Amounts go through a money
 * formatter, counts become digits, and three amounts are computed as the difference of two record
 * values. Names and the hand-over time come from the arguments, so nothing here reads the login
 * state.
 */
#include "models/print/HandOverTicketParamFactory.h"

#include "utils/ArithmeticComputor.h"
#include "utils/DateFormatUtil.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"

// The result is negative when b exceeds a, as nothing here clamps it: 20 less 50 gives -30.
QString HandOverTicketParamFactory::difference(std::optional<double> a, std::optional<double> b)
{
    return NumberUtil::money(ArithmeticComputor::subtract(a.value_or(0.0), b.value_or(0.0)));
}

QString HandOverTicketParamFactory::count(std::optional<qint64> value)
{
    return SafeUtil::intToString(value, QStringLiteral("0"));
}

HandOverTicketPrintParam HandOverTicketParamFactory::fromHandOverInfo(const HandOverInfoModel& r,
                                                                      const std::optional<QString>& shopName,
                                                                      const std::optional<QString>& cashierName,
                                                                      const QDateTime& handOverTime)
{
    HandOverTicketPrintParam p;
    p.shopName = shopName;
    p.cashierName = cashierName;
    p.orderNumber = count(r.orderCount);
    p.orderTotalAmount = NumberUtil::moneyOrNone(r.orderTotalAmount);
    p.returnOrderNumber = count(r.refundCount);
    p.returnOrderTotalAmount = NumberUtil::moneyOrNone(r.refundAmount);
    p.realReceiveAmount = NumberUtil::moneyOrNone(r.orderPaidAmount);
    // Holds onceCardDiscount alone; the times-card reduction has its own ticket field below.
    p.preferentialAmount = NumberUtil::moneyOrNone(r.onceCardDiscount);
    p.cashPayAmount = NumberUtil::moneyOrNone(r.cashPayAmount);
    // Cash from sales is all cash less the cash part of recharges: 500 with 120 recharged prints
    // 380.00.
    p.cashSaleAmount = difference(r.cashPayAmount, r.rechargeCaseAmount);
    p.mobilePayAmount = NumberUtil::moneyOrNone(r.mobilePayAmount);
    // The same split for mobile payment; it holds only while mobilePayAmount includes
    // rechargePhoneAmount.
    p.mobileSaleAmount = difference(r.mobilePayAmount, r.rechargePhoneAmount);
    p.mobilePayOfficialAmount = NumberUtil::moneyOrNone(r.officialAmount);
    p.mobilePayPersonalAmount = NumberUtil::moneyOrNone(r.personalAmount);
    p.cardPayAmount = NumberUtil::moneyOrNone(r.cardPayAmount);
    p.storedValuePayAmount = NumberUtil::moneyOrNone(r.balancePayAmount);
    p.signBillPayAmount = NumberUtil::moneyOrNone(r.creditPayAmount);
    p.rechargeCount = count(r.rechargeCount);
    p.rechargeTotalAmount = NumberUtil::moneyOrNone(r.rechargeTotalAmount);
    p.rechargeAmount = NumberUtil::moneyOrNone(r.rechargeAmount);
    // The part of the recharge total beyond rechargeAmount: 200 less 180 gives 20.00.
    p.rechargePreferentialAmount = difference(r.rechargeTotalAmount, r.rechargeAmount);
    p.rechargeGiveAmount = NumberUtil::moneyOrNone(r.givenBalance);
    p.rechargeCaseAmount = NumberUtil::moneyOrNone(r.rechargeCaseAmount);
    p.rechargePhoneAmount = NumberUtil::moneyOrNone(r.rechargePhoneAmount);
    // Copied as text without reformatting; an absent sign-in time becomes an empty text, so the
    // field is set all the same.
    p.goToWorkTime = r.signinTime.value_or(QString());
    p.handOverTime = DateFormatUtil::formatDateTime(handOverTime);
    // What the shift kept and handed over: none entered is 0.00, never a blank.
    p.reserveAmount = NumberUtil::money(r.pettyCash.value_or(0.0));
    p.phoneWeChatPayAmount = NumberUtil::moneyOrNone(r.phoneWechatpayAmount);
    p.phoneAliPayAmount = NumberUtil::moneyOrNone(r.phoneAlipayAmount);
    // The record calls the WeChat face amount just facePayAmount; the Alipay one is a separate
    // value.
    p.faceWeChatPayAmount = NumberUtil::moneyOrNone(r.facePayAmount);
    p.faceAliPayAmount = NumberUtil::moneyOrNone(r.faceAlipayAmount);
    p.timesCardBuyAmount = NumberUtil::moneyOrNone(r.saleTimesAmount);
    p.timesCardNumber = count(r.timesCardCount);
    p.timesCardPreferentialAmount = NumberUtil::moneyOrNone(r.timesPreAmount);
    p.timesCardPaidAmount = NumberUtil::moneyOrNone(r.timesPayAmount);
    p.handoverAmount = NumberUtil::money(r.handoverAmount.value_or(0.0));
    // thanksText and takeOutPaidAmount are not filled here and keep their defaults.
    return p;
}
