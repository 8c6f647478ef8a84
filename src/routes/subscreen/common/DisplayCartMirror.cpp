/*
 * Rebuilds the cart from host messages and decides whether each one fits on top of the last. A
 * whole cart sets the cart number, the sequence and the line ids; a change is then checked and
 * worked into _message and _keys side by side. Entry i of _keys always belongs to line i while
 * _keyed is true. Any refusal goes through lost, after which only a whole cart with ids makes
 * changes possible again.
 */
#include "routes/subscreen/common/DisplayCartMirror.h"

#include "models/subscreen/ShopCartOrderInfoMessage.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// Where key stands among keys; keys.size() when it is not there.
std::size_t mirrorIndexOf(const std::vector<std::string>& keys, const std::string& key)
{
    return std::size_t(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

// An empty array passes, which an empty cart or a change that removes nothing needs.
bool isKeyList(const Json& value)
{
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& key) { return key.is_string(); });
}

} // namespace

void DisplayCartMirror::reset()
{
    _cart = 0;
    _sequence = 0;
    _keyed = false;
    _keys.clear();
    _message = Json();
}

// The cart number and sequence stay, but with _keyed false the next change is refused whatever its
// number.
void DisplayCartMirror::replace(const Json& message)
{
    _message = message;
    _keyed = false;
    _keys.clear();
}

// _message is kept, so message() still gives the last cart held while the whole one is awaited.
DisplayCartMirror::Result DisplayCartMirror::lost(QString error)
{
    _keyed = false;
    _keys.clear();
    return {Outcome::needWhole, std::move(error)};
}

DisplayCartMirror::Result DisplayCartMirror::apply(const Json& feed)
{
    // A missing field reads as null and fails the kind test. Both branches below read cart and seq
    // without testing them again.
    if (!feed.is_object() || !feed.value("cart", Json()).is_number_unsigned()
        || !feed.value("seq", Json()).is_number_integer())
        return lost(QStringLiteral("dispatchCartChange: no cart or number"));
    return feed.contains("message") ? applyWhole(feed) : applyChanges(feed);
}

DisplayCartMirror::Result DisplayCartMirror::applyWhole(const Json& feed)
{
    const Json& message = feed["message"];
    ReadError error;
    const std::optional<ShopCartOrderInfoMessage> cart = fromJson<ShopCartOrderInfoMessage>(message, &error);
    if (!cart)
        return lost(QStringLiteral("dispatchCartChange: wrong kind at message.") + QString::fromStdString(error.key));
    const Json& keys = feed.value("keys", Json());
    const std::size_t lines = cart->commodities ? cart->commodities->size() : 0;
    _message = message;
    _cart = feed["cart"].get<quint64>();
    _sequence = feed["seq"].get<qint64>();
    // A cart whose ids do not fit is still taken and shown, but cannot be changed line by line: 3
    // lines with 2 keys leave _keyed false.
    _keyed = isKeyList(keys) && keys.size() == lines && message["commodities"].is_array();
    _keys.clear();
    if (_keyed)
        for (const Json& key : keys)
            _keys.push_back(key.get<std::string>());
    return {};
}

DisplayCartMirror::Result DisplayCartMirror::applyChanges(const Json& feed)
{
    // After sequence 7 only 8 from the same cart is accepted; a repeated 7 or a jump to 9 is lost,
    // with no error text.
    if (!_keyed || feed["cart"].get<quint64>() != _cart || feed["seq"].get<qint64>() != _sequence + 1)
        return lost(QString());
    const Json& removed = feed.value("removed", Json());
    const Json& lines = feed.value("lines", Json());
    const Json& head = feed.value("head", Json());
    ReadError error;
    if (!isKeyList(removed) || !lines.is_array() || !feed.value("count", Json()).is_number_unsigned()
        || !fromJson<ShopCartOrderInfoMessage>(head, &error))
        return lost(QStringLiteral("dispatchCartChange: wrong kind at ") + QString::fromStdString(error.key));
    // Every line is checked before the first edit, so a malformed one leaves _message untouched.
    for (const Json& put : lines) {
        if (!put.is_object() || !put.value("key", Json()).is_string() || !put.value("at", Json()).is_number_unsigned()
            || !fromJson<SettleOrderGoodsInfo>(put.value("line", Json()), &error))
            return lost(QStringLiteral("dispatchCartChange: wrong kind at lines.") + QString::fromStdString(error.key));
    }
    Json& commodities = _message["commodities"];
    // Erases the id and its line at the same place to keep both lists in step. An unknown id is no
    // error, as a new line passes through here too.
    const auto drop = [&](const std::string& key) {
        const std::size_t at = mirrorIndexOf(_keys, key);
        if (at == _keys.size())
            return;
        _keys.erase(_keys.begin() + std::ptrdiff_t(at));
        commodities.erase(commodities.begin() + std::ptrdiff_t(at));
    };
    for (const Json& key : removed)
        drop(key.get<std::string>());
    // Changed lines are taken out before any goes in, so places refer to the final order. With A,
    // B, C, removing B and putting C at 0 leaves A, then gives C, A.
    for (const Json& put : lines)
        drop(put["key"].get<std::string>());
    // The lines come by their places, lowest first: each goes where it ends up.
    for (const Json& put : lines) {
        // A place past the end appends.
        const std::size_t at = std::min(put["at"].get<std::size_t>(), _keys.size());
        _keys.insert(_keys.begin() + std::ptrdiff_t(at), put["key"].get<std::string>());
        commodities.insert(commodities.begin() + std::ptrdiff_t(at), put["line"]);
    }
    // The host's count is the final test that both sides hold the same number of lines.
    if (_keys.size() != feed["count"].get<std::size_t>())
        return lost(QStringLiteral("dispatchCartChange: the lines do not add up"));
    // The lines were settled above, so head must not overwrite them. Fields that head leaves out
    // keep their values.
    for (const auto& [key, value] : head.items())
        if (key != "commodities")
            _message[key] = value;
    _sequence = feed["seq"].get<qint64>();
    return {};
}
