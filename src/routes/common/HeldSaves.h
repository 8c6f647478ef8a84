#pragma once
// Saves whose booking is unknown, kept in the preferences under the cashier and the shop that
// sent them: only that cashier, in that shop, finds one again (also after a logout or a
// restart), and nobody else sees or sends it. Each kind of save keeps one at most.
#include "utils/Json.h"

#include <QString>

#include <optional>

namespace heldsaves {

// Who a save belongs to.
struct Owner {
    std::optional<qint64> userId;
    std::optional<qint64> shopId;

    // The cashier logged in now and the shop they are in.
    static Owner current();
    bool operator==(const Owner&) const = default;
};

// The save of kind kept for owner; none when nothing is held.
std::optional<Json> find(const QString& kind, const Owner& owner);
// Keeps save for owner in place of the one before; none forgets it.
void keep(const QString& kind, const Owner& owner, const std::optional<Json>& save);

} // namespace heldsaves
