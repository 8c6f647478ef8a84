#pragma once
// The cart as the customer display holds it, fed by the host's "dispatchCartChange": the
// whole cart with each line's local id, or what changed since the message before it (lines
// that came or changed with their place, ids of lines gone, the other fields). A change is
// applied only on top of the message just before it from the same cart; otherwise, or when a
// change does not read, the mirror waits for the whole cart again. A 901 handed over as a
// display envelope replaces the cart as it is, without ids.
#include "utils/Json.h"

#include <QString>

#include <nlohmann/json.hpp> // the cart is held by value

#include <string>
#include <vector>

class DisplayCartMirror {
public:
    enum class Outcome { applied, needWhole };
    struct Result {
        Outcome outcome = Outcome::applied;
        // Why a message was not taken; empty when it only came out of turn.
        QString error;
    };

    Result apply(const Json& feed);
    // A 901 payload received whole.
    void replace(const Json& message);
    // The cart payload (a ShopCartOrderInfoMessage object); null before the first.
    const Json& message() const { return _message; }
    void reset();

private:
    Result applyWhole(const Json& feed);
    Result applyChanges(const Json& feed);
    Result lost(QString error);

    quint64 _cart = 0;
    qint64 _sequence = 0;
    bool _keyed = false; // the lines' ids are known and in step with the lines
    std::vector<std::string> _keys;
    Json _message;
};
