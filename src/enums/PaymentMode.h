#pragma once
// Pay modes of a settlement; the bare name is what the last-used mode preference stores.
#include "enums/EnumNames.h"

#include <cstdint>
#include <optional>

enum class PaymentMode { cash, mobile, storedValue, card, signBill };

KORVANE_ENUM_NAMES(PaymentMode, {PaymentMode::cash, "cash"}, {PaymentMode::mobile, "mobile"},
                   {PaymentMode::storedValue, "storedValue"}, {PaymentMode::card, "card"},
                   {PaymentMode::signBill, "signBill"})

// "payWay" code of a saved order.
constexpr int payWayOf(PaymentMode m)
{
    switch (m) {
    case PaymentMode::cash: return 1;
    case PaymentMode::mobile: return 2;
    case PaymentMode::storedValue: return 5;
    case PaymentMode::card: return 6;
    case PaymentMode::signBill: return 7;
    }
    return 1;
}

// The pay mode of a saved order's "payWay" code; none for a code no mode here pays with.
constexpr std::optional<PaymentMode> paymentModeOfWay(std::optional<std::int64_t> way)
{
    for (PaymentMode m :
         {PaymentMode::cash, PaymentMode::mobile, PaymentMode::storedValue, PaymentMode::card, PaymentMode::signBill})
        if (way == payWayOf(m))
            return m;
    return std::nullopt;
}

// "payType" shown by the customer display.
constexpr int displayPayTypeOf(PaymentMode m)
{
    switch (m) {
    case PaymentMode::cash: return 1;
    case PaymentMode::mobile: return 2;
    case PaymentMode::storedValue: return 3;
    case PaymentMode::card: return 5;
    case PaymentMode::signBill: return 4;
    }
    return 1;
}
