#pragma once
// What the demo back office checks before it takes back goods of a sale: only a sale that was
// paid, returns until all of it went back, never more of a line than is left of it (weights to
// the gram), never more money than the sale took less what went back before, stored value back
// only as far as the sale used it, and only a pay way the sale's own pay way allows. The same
// marks go on the sale when the return is saved.
#include "utils/Json.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace demorefundrules {

// Why the return body of sale is refused, in the words the till shows; none when it may be
// saved. sale: the sold order as the history holds it, none when its number is unknown.
std::optional<QString> refusal(const std::optional<Json>& sale, const Json& body);

// The saved return (isOrder false) of an accepted body, with its id, number and lines; each
// line carries "refundCount", "refundPrice" and "returnTotalPrice".
Json returnOf(const Json& body, const Json& sale, qint64 id, qint64& nextLineId);

// The sale marked returned: "isRefund" 1, "refundAmount" (all returns so far) and each returned
// line's "refundCount".
void markSale(Json& sale, const Json& saved);

// The stored value that goes back to the sale's member: none when the return pays nothing
// back into stored value.
struct StoredValueBack {
    qint64 memberId = 0;
    double balance = 0;
    double gift = 0;
};
std::optional<StoredValueBack> storedValueBack(const Json& sale, const Json& saved);

} // namespace demorefundrules
