/*
 * Converts a JSON value to an optional whole number, with the result telling a null (true, out
 * empty) from an unusable value (false).
 */
#include "models/setting/WholeNumberReading.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace settingjson {

bool wholeNumber(const Json* value, std::optional<qint64>& out)
{
    // Cleared first, so no earlier value survives a null or a failure.
    out.reset();
    if (!value || value->is_null())
        return true;
    if (value->is_number_integer()) {
        out = rk::int64Of(*value);
        return out.has_value();
    }
    if (value->is_number_float()) {
        // NaN, infinities and out-of-range values must be refused before the cast, which is
        // undefined for them; -2^63 itself fits.
        const double d = std::trunc(value->get<double>());
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return false;
        out = static_cast<qint64>(d);
        return true;
    }
    return false;
}

} // namespace settingjson
