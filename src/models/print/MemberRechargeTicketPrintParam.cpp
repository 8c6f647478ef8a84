#include "models/print/MemberRechargeTicketPrintParam.h"

#include "models/RecordKitCode.h"
#include "utils/NumberUtil.h"

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(MemberRechargeTicketPrintParam);

void MemberRechargeTicketPrintParam::takeNonCashPayment(std::optional<double> paid, std::optional<double> fee)
{
    paidAmount = NumberUtil::moneyOrNone(paid);
    // A fee of 0.00 was not charged: no line for it.
    commission = fee && NumberUtil::money(fee) != NumberUtil::money(0.0) ? NumberUtil::moneyOrNone(fee) : std::nullopt;
}
