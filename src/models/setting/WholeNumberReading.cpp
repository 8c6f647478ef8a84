#include "models/setting/WholeNumberReading.h"

#include <cmath>

namespace settingjson {

bool wholeNumber(const Json* value, std::optional<qint64>& out)
{
    out.reset();
    if (!value || value->is_null())
        return true;
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return false;
        out = static_cast<qint64>(u);
        return true;
    }
    if (value->is_number_integer()) {
        out = value->get<qint64>();
        return true;
    }
    if (value->is_number_float()) {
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
