#pragma once
// The made-up order history of the demo shop (Korvane Coffee Riverside, shop 101).
#include "utils/Json.h"

#include <QDate>
#include <QString>

#include <nlohmann/json.hpp>

namespace demoorderseeds {

// Orders of the seven days up to today (over 25: every pay way, table, plate, self-service,
// recharge, add-ons, taxes, weighed goods and a partly returned sale with its return) and a
// few older ones, each with "createName" cashier.
Json history(const QDate& today, const QString& cashier);

} // namespace demoorderseeds
