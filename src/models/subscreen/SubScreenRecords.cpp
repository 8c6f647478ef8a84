/*
 * Fills the records shown on the customer display and moves them in and out of their JSON
 * envelope. Goods lines become display lines, which are summed into a cart message; settlement
 * input becomes a settlement message with separate rules for refunds, cash and other payments.
 * Either message is then wrapped with its code and encoded, and decode reverses this by choosing
 * the record type from the code.
 */
#include "models/subscreen/SubScreenMessage.h"

#include "utils/ArithmeticComputor.h"

SettleOrderGoodsInfo SettleOrderGoodsInfo::fromGoods(const GoodsBean& line)
{
    SettleOrderGoodsInfo info;
    info.name = line.name;
    info.price = line.sellPrice;
    info.count = line.number;
    // A missing price or count counts as 0.0, so totalPrice is set even when price or count stays
    // null. A price of 2.5 and a count of 4 give 10.0.
    info.totalPrice = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), line.number.value_or(0.0));
    info.type = line.type;
    info.imageUrl = line.resUrl;
    return info;
}

ShopCartOrderInfoMessage ShopCartOrderInfoMessage::build(const Input& in)
{
    ShopCartOrderInfoMessage m;
    m.memberPhone = in.memberPhone;
    m.point = in.memberPoint;
    m.commodities = std::vector<SettleOrderGoodsInfo>{};
    double total = 0.0;
    for (const GoodsBean& line : in.lines) {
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

// Refunds take an early exit with negated amounts; sales go on to fill in the member and the money
// received.
SettleInfoMessage SettleInfoMessage::build(const Input& in)
{
    SettleInfoMessage m;
    m.payType = displayPayTypeOf(in.payMode);
    m.isAdShowSettleView = in.settlementOpen;
    if (in.isRefund) {
        // Subtracting from zero turns the sign: a refund of 12.5 is shown as -12.5.
        m.totalAmount = ArithmeticComputor::subtract(0.0, in.totalAmount);
        m.paidAmount = ArithmeticComputor::subtract(0.0, ArithmeticComputor::multiply(in.amountToPay, 1.0, 2));
        m.preferential = 0.0;
        // Returns before memberPhone, point, collection and change are assigned, so a refund
        // message keeps their initial values.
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
        // Without cash the amount received is taken to be the amount paid: paying 20.0 shows 20.0
        // collected and 0.0 change, whatever receivedAmount and changeAmount hold.
        m.collection = m.paidAmount;
        m.change = 0.0;
    }
    return m;
}

SubScreenMessage SubScreenMessage::cart(const ShopCartOrderInfoMessage& payload)
{
    SubScreenMessage m;
    m.code = cartChanged;
    m.message = toJson(payload);
    return m;
}

SubScreenMessage SubScreenMessage::settle(const SettleInfoMessage& payload)
{
    SubScreenMessage m;
    m.code = settleChanged;
    m.message = toJson(payload);
    return m;
}

QString SubScreenMessage::encode() const
{
    return rk::dumpQ(toJson(*this));
}

// Each failed check returns out as it stands, so a caller should test kind before reading cart or
// settle.
SubScreenMessage::Decoded SubScreenMessage::decode(const QString& text)
{
    Decoded out;
    auto json = rk::parse(text);
    if (!json || !json->is_object())
        return out;
    auto envelope = fromJson<SubScreenMessage>(*json);
    if (!envelope || !envelope->code)
        return out;
    switch (*envelope->code) {
    case cartChanged:
        if (envelope->message.is_null())
            return out;
        if ((out.cart = fromJson<ShopCartOrderInfoMessage>(envelope->message)))
            out.kind = Decoded::Kind::cart;
        return out;
    case settleChanged:
        if (envelope->message.is_null())
            return out;
        if ((out.settle = fromJson<SettleInfoMessage>(envelope->message)))
            out.kind = Decoded::Kind::settle;
        return out;
    case shopChanged:
        out.kind = Decoded::Kind::shopChanged;
        return out;
    default:
        return out;
    }
}
