#include "models/RecordKitCode.h"

#include <QByteArray>

#include <charconv>

namespace rk {

namespace {

std::optional<double> parseDecimalText(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return d;
}

std::optional<qint64> parseIntegerText(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    qint64 i = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return i;
}

} // namespace

bool textAsNullDecimal(const Json* value, std::optional<double>& out)
{
    if (!value || value->is_null() || value->is_string()) {
        out.reset();
        return true;
    }
    if (!value->is_number())
        return false;
    out = value->get<double>();
    return true;
}

bool decimalOrNumericText(const Json* value, std::optional<double>& out)
{
    out.reset();
    if (!value || value->is_null())
        return true;
    if (value->is_number()) {
        out = value->get<double>();
        return true;
    }
    if (value->is_string()) {
        out = parseDecimalText(value->get_ref<const std::string&>());
        return true;
    }
    return false;
}

std::optional<qint64> int64Of(const Json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    if (value.is_number_unsigned()
        && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return value.get<qint64>();
}

bool integerOrNumericText(const Json* value, std::optional<qint64>& out)
{
    out.reset();
    if (!value || value->is_null())
        return true;
    if (value->is_number_integer()) {
        out = int64Of(*value);
        return out.has_value();
    }
    if (value->is_string()) {
        out = parseIntegerText(value->get_ref<const std::string&>());
        return true;
    }
    return false;
}

bool numberOrZero(const Json* value, Json& out)
{
    if (!value || value->is_null()) {
        out = 0;
        return true;
    }
    if (!value->is_number())
        return false;
    out = *value;
    return true;
}

namespace detail {

namespace {
thread_local int readDepth = 0;
}

DepthGuard::DepthGuard()
{
    ++readDepth;
}

DepthGuard::~DepthGuard()
{
    --readDepth;
}

bool DepthGuard::ok(ReadError* err) const
{
    if (readDepth <= kMaxJsonDepth)
        return true;
    setFail(err, std::string(), "nested too deep");
    return false;
}

bool integerFits(const Json& v, std::int64_t min, std::uint64_t max, ReadError* err)
{
    if (!v.is_number_integer()) {
        setFail(err, std::string(), "expected integer");
        return false;
    }
    bool fits = false;
    if (v.is_number_unsigned()) {
        fits = v.get<std::uint64_t>() <= max;
    } else {
        const auto i = v.get<std::int64_t>();
        fits = i >= min && (i < 0 || static_cast<std::uint64_t>(i) <= max);
    }
    if (!fits)
        setFail(err, std::string(), "integer out of range");
    return fits;
}

} // namespace detail

const std::string& maskText()
{
    static const std::string m = "***";
    return m;
}

} // namespace rk
