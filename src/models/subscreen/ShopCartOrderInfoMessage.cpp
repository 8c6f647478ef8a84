#include "models/subscreen/ShopCartOrderInfoMessage.h"

#include "utils/ArithmeticComputor.h"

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
