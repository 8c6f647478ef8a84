/*
 * Lists the order kinds, their JSON names and which of them are refunds.
 */
#pragma once
// The kinds of order handed to settlement.
#include "enums/EnumNames.h"

enum class OrderType { cashier, refundByGoods, refundByOrder, memberRecharge, purchaseTimesCard, consumeTimesCard };

// A new kind needs an entry here, or enumName gives "" for it and enumFromName can't find it.
KORVANE_ENUM_NAMES(OrderType, {OrderType::cashier, "cashier"}, {OrderType::refundByGoods, "refundByGoods"},
                   {OrderType::refundByOrder, "refundByOrder"}, {OrderType::memberRecharge, "memberRecharge"},
                   {OrderType::purchaseTimesCard, "purchaseTimesCard"},
                   {OrderType::consumeTimesCard, "consumeTimesCard"})

constexpr bool isRefundOrder(OrderType t)
{
    // A new refund kind must be added to this test.
    return t == OrderType::refundByGoods || t == OrderType::refundByOrder;
}
