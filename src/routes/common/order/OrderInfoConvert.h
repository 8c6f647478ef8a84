#pragma once
// Conversions between the lines of an order and the cart line GoodsBean. Pure field copies.
#include "models/GoodsModel.h"
#include "models/order/RefundDetailsEntity.h"

class OrderInfoConvert {
public:
    // A cart line as one line of the refund body. A no-code line goes back as goods id 0
    // with an empty barcode; practices, add-ons and tastes travel as texts.
    static RefundDetailsEntity convertGoodsBean2RefundDetailsEntity(const GoodsBean& goods);
};
