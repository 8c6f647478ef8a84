/*
 * Builds the cart message for the customer display. One overload forwards the input's own lines to
 * the other, which turns each line into a display record and adds up their totals.
 */
#include "models/subscreen/ShopCartOrderInfoMessage.h"

#include "models/RecordKitCode.h"
#include "utils/ArithmeticComputor.h"

ShopCartOrderInfoMessage ShopCartOrderInfoMessage::build(const Input& in)
{
    return build(in, in.lines);
}

// Reads only the lines argument; in.lines is ignored here. Lines of 2 x 3.5 and 1 x 4.0 give a
// totalAmount of 11.0.
ShopCartOrderInfoMessage ShopCartOrderInfoMessage::build(const Input& in, const std::vector<GoodsBean>& lines)
{
    ShopCartOrderInfoMessage m;
    m.memberPhone = in.memberPhone;
    m.point = in.memberPoint;
    // Set before the loop, so an empty cart carries an empty list instead of null.
    m.commodities = std::vector<SettleOrderGoodsInfo>{};
    m.commodities->reserve(lines.size());
    double total = 0.0;
    for (const GoodsBean& line : lines) {
        SettleOrderGoodsInfo info = SettleOrderGoodsInfo::fromGoods(line);
        total = ArithmeticComputor::add(total, info.totalPrice.value_or(0.0));
        m.commodities->push_back(std::move(info));
    }
    m.totalAmount = total;
    m.deskNumber = in.deskName;
    m.waiterName = in.waiterName;
    m.cardNumber = in.numberPlate.value_or(QString());
    return m;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(ShopCartOrderInfoMessage);
