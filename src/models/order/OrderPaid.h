#pragma once
// One reading of an order's "isPay" wherever the till reads it. Only an explicit 0 is unpaid: an
// order saved before its money was taken (card, mobile) says so. 1, or no word at all, is paid,
// as the back office books a sale paid unless it says otherwise.
#include "utils/Json.h"

#include <QtGlobal>

#include <optional>

namespace orderpaid {

bool isPaid(std::optional<qint64> isPay);
// The "isPay" of an order record as sent: a number, a boolean or a number as text.
bool isPaid(const Json& order);
// The flag a status text is chosen by: 1 paid, 0 not.
qint64 flagOf(std::optional<qint64> isPay);

} // namespace orderpaid
