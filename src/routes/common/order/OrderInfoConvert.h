#pragma once
// Conversions between the lines of an order and the cart line GoodsBean. Pure field copies.
#include "models/GoodsModel.h"
#include "models/order/OrderInfoGoodsBean.h"
#include "models/order/RefundDetailsEntity.h"

class OrderInfoConvert {
public:
    // A line of a saved order as a cart line (the goods a refund by goods hands to
    // settlement). No member discount means 100; the ids in "wayValueId" mark the practice
    // values chosen.
    static GoodsBean convertOrderInfoGoodsBean2GoodsBean(const OrderInfoGoodsBean& line);
    // A cart line as one line of the refund body. A no-code line goes back as goods id 0
    // with an empty barcode; practices, add-ons and tastes travel as texts.
    static RefundDetailsEntity convertGoodsBean2RefundDetailsEntity(const GoodsBean& goods);
};
