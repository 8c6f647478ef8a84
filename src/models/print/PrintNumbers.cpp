/*
 * Reads JSON numbers into 64-bit integers, singly or as a list, through the shared helper cut.
 * Null or a missing value succeeds and leaves none, while a value that cannot be cut returns
 * false.
 */
#include "models/print/PrintNumbers.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace printnum {

namespace {
bool cut(const Json& v, qint64& out)
{
    if (v.is_number_integer()) {
        const std::optional<qint64> i = rk::int64Of(v);
        if (i)
            out = *i;
        return i.has_value();
    }
    if (v.is_number_float()) {
        // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        const double d = std::trunc(v.get<double>());
        // The limit lies just under 2^63 (about 9.22e18), beyond which the cast is undefined.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            return false;
        out = static_cast<qint64>(d);
        return true;
    }
    return false;
}
} // namespace

bool intFromNumber(const Json* value, std::optional<qint64>& out)
{
    out.reset();
    if (!value || value->is_null())
        return true;
    qint64 i = 0;
    if (!cut(*value, i))
        return false;
    out = i;
    return true;
}

bool intListFromNumbers(const Json* value, std::optional<std::vector<qint64>>& out)
{
    out.reset();
    if (!value || value->is_null())
        return true;
    if (!value->is_array())
        return false;
    // Filled aside, so a bad element leaves out empty, not half filled.
    std::vector<qint64> list;
    list.reserve(value->size());
    for (const auto& el : *value) {
        qint64 i = 0;
        if (!cut(el, i))
            return false;
        list.push_back(i);
    }
    out = std::move(list);
    return true;
}

} // namespace printnum
