/*
 * Reads an order's payment flag, typed or as raw JSON, as a yes or no, and falls back to paid for
 * whatever it cannot read.
 */
#include "models/order/OrderPaid.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace orderpaid {

bool isPaid(std::optional<qint64> isPay)
{
    return isPay.value_or(1) != 0;
}

bool isPaid(const Json& order)
{
    if (!order.is_object())
        return true;
    const auto found = order.find("isPay");
    if (found == order.end())
        return true;
    const Json& value = *found;
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.get<qint64>() != 0;
    if (value.is_number())
        return value.get<double>() != 0.0;
    // A text " 0 " trims to 0 and is unpaid; "" or "abc" does not parse, so it counts as paid.
    if (value.is_string()) {
        bool number = false;
        const qint64 flag = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&number);
        return !number || flag != 0;
    }
    // Reached by null, arrays and objects.
    return true;
}

qint64 flagOf(std::optional<qint64> isPay)
{
    return isPaid(isPay) ? 1 : 0;
}

} // namespace orderpaid
