/*
 * Turns the state of a settlement into the customer display's message, with one path for refunds
 * and one for sales.
 */
#include "models/subscreen/SettleInfoMessage.h"

#include "models/RecordKitCode.h"
#include "utils/ArithmeticComputor.h"

SettleInfoMessage SettleInfoMessage::build(const Input& in)
{
    SettleInfoMessage m;
    m.payType = displayPayTypeOf(in.payMode);
    m.isAdShowSettleView = in.settlementOpen;
    // Returns early, so member data, collection and change stay null: a refund of 12.5 shows -12.5
    // as total and paid.
    if (in.isRefund) {
        m.totalAmount = ArithmeticComputor::subtract(0.0, in.totalAmount);
        // Multiplying by 1.0 serves only to bring the amount to 2 decimals.
        m.paidAmount = ArithmeticComputor::subtract(0.0, ArithmeticComputor::multiply(in.amountToPay, 1.0, 2));
        m.preferential = 0.0;
        return m;
    }
    m.memberPhone = in.memberPhone;
    m.point = in.memberPoint;
    m.totalAmount = in.totalAmount;
    m.paidAmount = ArithmeticComputor::multiply(in.amountToPay, 1.0, 2);
    m.preferential = ArithmeticComputor::multiply(in.preferential, 1.0, 2);
    if (in.payMode == PaymentMode::cash) {
        m.collection = in.receivedAmount;
        m.change = in.changeAmount;
    } else {
        // Other modes take exactly the amount due, so nothing is left to give back.
        m.collection = m.paidAmount;
        m.change = 0.0;
    }
    return m;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(SettleInfoMessage);
