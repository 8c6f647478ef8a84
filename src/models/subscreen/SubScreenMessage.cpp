/*
 * Wraps a cart or settlement record in a code-and-message envelope, turns the envelope into JSON
 * text, and takes such text apart again. The code written by cart or settle is what decode later
 * uses to choose the payload's record type, so both sides must agree on it.
 */
#include "models/subscreen/SubScreenMessage.h"

#include "models/RecordKitCode.h"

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

SubScreenMessage::Decoded SubScreenMessage::decode(const QString& text)
{
    Decoded out;
    auto json = rk::parse(text);
    // Leaving early returns the untouched result, whose kind is still ignored.
    if (!json || !json->is_object())
        return out;
    auto envelope = fromJson<SubScreenMessage>(*json);
    if (!envelope || !envelope->code)
        return out;
    switch (*envelope->code) {
    case cartChanged:
        if (envelope->message.is_null())
            return out;
        // Assigns and tests in one step: kind changes only after the payload was read, so kind
        // cart guarantees that out.cart holds a value.
        if ((out.cart = fromJson<ShopCartOrderInfoMessage>(envelope->message)))
            out.kind = Decoded::Kind::cart;
        return out;
    case settleChanged:
        if (envelope->message.is_null())
            return out;
        if ((out.settle = fromJson<SettleInfoMessage>(envelope->message)))
            out.kind = Decoded::Kind::settle;
        return out;
    // The message is not looked at for this code, so whatever payload came along has no effect.
    case shopChanged: out.kind = Decoded::Kind::shopChanged; return out;
    default: return out;
    }
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(SubScreenMessage);
