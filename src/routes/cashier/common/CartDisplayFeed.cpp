/*
 * Builds the messages that keep a customer display in step with one cart, either the whole cart or
 * the changes alone. Line events gather as two sets of local ids, which the next message of either
 * kind empties. A whole message records the total of each line, and later change messages adjust
 * those records, so the sum follows the display without going through the cart again. A caller has
 * to check changesReady() before choosing changes(), because changes() itself doesn't test whether
 * the ids are usable.
 */
#include "routes/cashier/common/CartDisplayFeed.h"

#include "utils/ArithmeticComputor.h"

#include <algorithm>
#include <atomic>

#include <nlohmann/json.hpp>

namespace {

QString feedLineKey(const GoodsBean* line)
{
    return line->addMaterialId.value_or(QString());
}

quint64 nextFeedCart()
{
    // The first cart gets 1; the atomic counter keeps numbers distinct even if carts are made on
    // several threads.
    static std::atomic<quint64> carts{0};
    return ++carts;
}

} // namespace

CartDisplayFeed::CartDisplayFeed() : _cart(nextFeedCart()) { }

void CartDisplayFeed::lineChanged(const QString& key)
{
    // An id sits in one set at most, so a line removed and put back before the next message goes
    // out as a change.
    _removed.remove(key);
    _changed.insert(key);
}

void CartDisplayFeed::lineRemoved(const QString& key)
{
    _changed.remove(key);
    _removed.insert(key);
}

bool CartDisplayFeed::changesReady() const
{
    // An empty id among the changes names no line the display could replace, so it forces the
    // whole cart.
    return !_wholeNeeded && _keyed && !(_changed.isEmpty() && _removed.isEmpty()) && !_changed.contains(QString());
}

Json CartDisplayFeed::whole(const std::vector<const GoodsBean*>& lines, const ShopCartOrderInfoMessage& message)
{
    // The full cart already contains whatever was pending, so the flag and both sets start afresh.
    _wholeNeeded = false;
    _changed.clear();
    _removed.clear();
    _shownTotals.clear();
    _shownTotals.reserve(qsizetype(lines.size()));
    Json keys = Json::array();
    _keyed = message.commodities && message.commodities->size() == lines.size();
    for (std::size_t i = 0; i < lines.size() && _keyed; ++i) {
        const QString key = feedLineKey(lines[i]);
        // The first empty or repeated id ends the loop and makes the cart unkeyed.
        _keyed = !key.isEmpty() && !_shownTotals.contains(key);
        _shownTotals.insert(key, (*message.commodities)[i].totalPrice.value_or(0.0));
        keys.push_back(key.toStdString());
    }
    _shownTotal = message.totalAmount.value_or(0.0);
    if (!_keyed)
        _shownTotals.clear();
    Json out = Json::object();
    out["cart"] = _cart;
    out["seq"] = ++_sequence;
    // Without an id for each line the display cannot take changes: it gets the whole cart each time.
    out["keys"] = _keyed ? std::move(keys) : Json();
    out["message"] = toJson(message);
    return out;
}

Json CartDisplayFeed::changes(const std::vector<const GoodsBean*>& lines, ShopCartOrderInfoMessage head)
{
    struct Put {
        std::size_t at;
        const GoodsBean* line;
    };
    std::vector<Put> puts;
    for (const QString& key : std::as_const(_changed)) {
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&key](const GoodsBean* line) { return line->addMaterialId == key; });
        if (found != lines.end())
            puts.push_back({std::size_t(found - lines.begin()), *found});
        else
            _removed.insert(key); // changed, then gone before this message
    }
    // The set has no order; ascending places let each line go in after those before it.
    std::sort(puts.begin(), puts.end(), [](const Put& a, const Put& b) { return a.at < b.at; });

    Json removed = Json::array();
    for (const QString& key : std::as_const(_removed)) {
        const auto shown = _shownTotals.constFind(key);
        // A line that came and went between two messages was never shown, so there is nothing to
        // remove or subtract.
        if (shown == _shownTotals.constEnd())
            continue;
        _shownTotal = ArithmeticComputor::subtract(_shownTotal, shown.value());
        _shownTotals.erase(shown);
        removed.push_back(key.toStdString());
    }
    Json put = Json::array();
    for (const Put& p : puts) {
        const SettleOrderGoodsInfo info = SettleOrderGoodsInfo::fromGoods(*p.line);
        const QString key = feedLineKey(p.line);
        const double total = info.totalPrice.value_or(0.0);
        // Swaps the line's old total for the new: with a sum of 30, a line going from 10 to 12
        // gives 30 - 10 + 12 = 32. A new line has an old total of 0.
        _shownTotal
            = ArithmeticComputor::add(ArithmeticComputor::subtract(_shownTotal, _shownTotals.value(key, 0.0)), total);
        _shownTotals.insert(key, total);
        put.push_back(Json{{"key", key.toStdString()}, {"at", p.at}, {"line", toJson(info)}});
    }
    _changed.clear();
    _removed.clear();

    head.commodities.reset();
    if (!head.totalAmount)
        head.totalAmount = _shownTotal;
    Json out = Json::object();
    out["cart"] = _cart;
    out["seq"] = ++_sequence;
    out["count"] = lines.size();
    out["removed"] = std::move(removed);
    out["lines"] = std::move(put);
    out["head"] = toJson(head);
    return out;
}
