#include "models/print/HandOverTicketParamFactory.h"

#include "utils/ArithmeticComputor.h"
#include "utils/DateFormatUtil.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"

std::optional<QString> HandOverTicketParamFactory::amount(std::optional<double> value)
{
    return NumberUtil::formatDoubleNumber(value, 2, true);
}

QString HandOverTicketParamFactory::difference(std::optional<double> a, std::optional<double> b)
{
    return amount(ArithmeticComputor::subtract(a.value_or(0.0), b.value_or(0.0))).value_or(QStringLiteral("0.00"));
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
    p.orderTotalAmount = amount(r.orderTotalAmount);
    p.returnOrderNumber = count(r.refundCount);
    p.returnOrderTotalAmount = amount(r.refundAmount);
    p.realReceiveAmount = amount(r.orderPaidAmount);
    p.preferentialAmount = amount(r.onceCardDiscount);
    p.cashPayAmount = amount(r.cashPayAmount);
    p.cashSaleAmount = difference(r.cashPayAmount, r.rechargeCaseAmount);
    p.mobilePayAmount = amount(r.mobilePayAmount);
    p.mobileSaleAmount = difference(r.mobilePayAmount, r.rechargePhoneAmount);
    p.mobilePayOfficialAmount = amount(r.officialAmount);
    p.mobilePayPersonalAmount = amount(r.personalAmount);
    p.cardPayAmount = amount(r.cardPayAmount);
    p.storedValuePayAmount = amount(r.balancePayAmount);
    p.signBillPayAmount = amount(r.creditPayAmount);
    p.rechargeCount = count(r.rechargeCount);
    p.rechargeTotalAmount = amount(r.rechargeTotalAmount);
    p.rechargeAmount = amount(r.rechargeAmount);
    p.rechargePreferentialAmount = difference(r.rechargeTotalAmount, r.rechargeAmount);
    p.rechargeGiveAmount = amount(r.givenBalance);
    p.rechargeCaseAmount = amount(r.rechargeCaseAmount);
    p.rechargePhoneAmount = amount(r.rechargePhoneAmount);
    p.goToWorkTime = r.signinTime.value_or(QString());
    p.handOverTime = DateFormatUtil::formatDateTime(handOverTime);
    p.reserveAmount = amount(r.pettyCash);
    p.phoneWeChatPayAmount = amount(r.phoneWechatpayAmount);
    p.phoneAliPayAmount = amount(r.phoneAlipayAmount);
    p.faceWeChatPayAmount = amount(r.facePayAmount);
    p.faceAliPayAmount = amount(r.faceAlipayAmount);
    p.timesCardBuyAmount = amount(r.saleTimesAmount);
    p.timesCardNumber = count(r.timesCardCount);
    p.timesCardPreferentialAmount = amount(r.timesPreAmount);
    p.timesCardPaidAmount = amount(r.timesPayAmount);
    p.handoverAmount = amount(r.handoverAmount);
    return p;
}
