#pragma once
// Readings for the print records' "integer (number)" fields: any JSON number is taken
// and cut to its integer part; other kinds fail the record.
#include "models/RecordKit.h"

namespace printnum {

bool intFromNumber(const Json* value, std::optional<qint64>& out);
bool intListFromNumbers(const Json* value, std::optional<std::vector<qint64>>& out);

} // namespace printnum
