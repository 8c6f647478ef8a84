#pragma once
// The customer-display envelope: {"code", "message"}, one JSON text per change.
#include "models/RecordKit.h"
#include "models/subscreen/SettleInfoMessage.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct SubScreenMessage {
    static constexpr qint64 cartChanged = 901;
    static constexpr qint64 settleChanged = 902;
    static constexpr qint64 shopChanged = 903;

    std::optional<qint64> code;
    // The payload as JSON: a cart for 901, a settlement for 902, nothing for 903. Kept untyped
    // until the code says what it holds.
    Json message;

    static SubScreenMessage cart(const ShopCartOrderInfoMessage& payload);
    static SubScreenMessage settle(const SettleInfoMessage& payload);
    // The JSON text handed to the display.
    QString encode() const;

    // What the display makes of one received text.
    struct Decoded {
        enum class Kind { ignored, cart, settle, shopChanged };
        Kind kind = Kind::ignored;
        std::optional<ShopCartOrderInfoMessage> cart;
        std::optional<SettleInfoMessage> settle;
    };
    // Text that is not a JSON object, a code or a field of the wrong kind, a payload of the
    // wrong shape: the message is ignored as a whole. 901 and 902 without a payload and unknown
    // codes are ignored too; 903 needs no payload.
    static Decoded decode(const QString& text);

    template <class V>
    void fields(V& v)
    {
        v("code", code);
        v("message", message);
    }
};
