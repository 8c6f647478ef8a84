#pragma once
// The text fields an order line is sent with, built from a cart line.
#include "models/CashierModel.h"
#include "models/GoodsModel.h"

namespace linetexts {

// Taste ids joined by "," (no trailing comma); null for no tastes.
std::optional<QString> tastes(const std::optional<std::vector<qint64>>& ids);
// The add-on choices as JSON text; null when there are none.
std::optional<QString> relationItems(const std::optional<std::vector<ChargingRelationItem>>& items);
// valueId / name of the chosen value of each practice group that has values, joined by ",";
// null without practice groups, "" when no value is chosen.
std::optional<QString> chosenPracticeIds(const std::optional<std::vector<PracticeBean>>& groups);
std::optional<QString> chosenPracticeNames(const std::optional<std::vector<PracticeBean>>& groups);

} // namespace linetexts
