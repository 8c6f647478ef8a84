/*
 * Does the record kit's work that does not depend on the record type: lenient number readings,
 * matching JSON keys to fields, range and depth checks, and masking of log texts. For matching,
 * KeyIndex gathers the keys through add, then FieldSlots looks up each entry of an object and
 * leaves one value pointer per field. For a log, note collects masked texts and hideIn replaces
 * their other occurrences. Depth, slots and the current collector are kept per thread, and the
 * objects that manage them must end in reverse order of their making.
 */
#include "models/RecordKitCode.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>

namespace rk {

namespace {

std::optional<double> parseDecimalText(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // The whole text must be used up: "12.5" gives 12.5, while "12.5x" stops at the x and gives
    // none.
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
    // Text counts as null here even when it holds a number, so "12.5" gives null and true.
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
    // An unsigned value above the qint64 maximum, such as 9223372036854775808, would turn negative
    // in the conversion below.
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
        // A JSON integer too large for qint64 fails the reading, whereas the same digits given as
        // text only give null.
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
// Field slots of the records being read on this thread, innermost last.
thread_local std::vector<const Json*> fieldSlotStack;
} // namespace

namespace {
std::size_t keyHash(std::string_view key)
{
    std::uint32_t h = 2166136261u; // FNV-1a
    for (const char c : key)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}
} // namespace

// Probes slot by slot from the key's hash and stops at a match or a free slot, so the table must
// always keep a free one. The mask replaces a modulo because the size is a power of two: 16, then
// doubled.
std::uint32_t KeyIndex::firstOf(std::string_view key) const
{
    if (_table.empty())
        return none;
    const std::size_t mask = _table.size() - 1;
    for (std::size_t i = keyHash(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = _table[i];
        if (slot.field == none)
            return none;
        if (slot.key == key)
            return slot.field;
    }
}

void KeyIndex::grow()
{
    std::vector<Slot> old = std::move(_table);
    _table.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const std::size_t mask = _table.size() - 1;
    for (const Slot& slot : old) {
        if (slot.field == none)
            continue;
        // A slot's place depends on the mask, so the old entries are placed anew instead of copied
        // across.
        std::size_t i = keyHash(slot.key) & mask;
        while (_table[i].field != none)
            i = (i + 1) & mask;
        _table[i] = slot;
    }
}

void KeyIndex::add(const char* key)
{
    const auto field = static_cast<std::uint32_t>(keys.size());
    keys.push_back(key);
    nextSame.push_back(none);
    // A field without a key still takes a number, which keeps later fields aligned with their
    // slots, but no lookup finds it.
    if (!key)
        return;
    const std::string_view name(key);
    // Fields sharing a key are chained behind the first: for keys a, b, a, nextSame[0] becomes 2,
    // and one JSON value serves both fields.
    if (const std::uint32_t first = firstOf(name); first != none) {
        std::uint32_t last = first;
        while (nextSame[last] != none)
            last = nextSame[last];
        nextSame[last] = field;
        return;
    }
    std::size_t used = 0;
    for (const Slot& slot : _table)
        used += slot.field != none;
    // With 16 slots, the ninth distinct key gives 18 > 16 and doubles the table to 32.
    if ((used + 1) * 2 > _table.size())
        grow(); // at most half full, so a miss ends soon
    const std::size_t mask = _table.size() - 1;
    std::size_t i = keyHash(name) & mask;
    while (_table[i].field != none)
        i = (i + 1) & mask;
    _table[i] = Slot{name, field};
}

// Nested records share one vector, each starting at its own _base: under an outer record with 5
// fields, the inner one starts at 5. Growing may move the storage, so slots are found by index.
// The slots point into obj, which must outlive them.
FieldSlots::FieldSlots(const KeyIndex& index, const Json::object_t& obj)
    : _index(index)
    , _stack(&fieldSlotStack)
    , _base(fieldSlotStack.size())
{
    std::vector<const Json*>& stack = *_stack;
    stack.resize(_base + index.keys.size(), nullptr);
    for (const auto& [key, value] : obj) {
        for (std::uint32_t f = index.firstOf(key); f != KeyIndex::none; f = index.nextSame[f]) {
            if (!stack[_base + f])
                stack[_base + f] = &value;
        }
    }
}

FieldSlots::~FieldSlots()
{
    // Cuts off everything from _base up, so an inner record's slots must be gone before the outer
    // one ends.
    _stack->resize(_base);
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
    // The asking guard has already counted itself, so exactly kMaxJsonDepth levels pass.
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
        // A negative value needs only the lower bound; cast to unsigned, -1 would become huge and
        // fail the upper one.
        fits = i >= min && (i < 0 || static_cast<std::uint64_t>(i) <= max);
    }
    if (!fits)
        setFail(err, std::string(), "integer out of range");
    return fits;
}

} // namespace detail

namespace detail {

namespace {

thread_local LogSecrets* g_collecting = nullptr;
// A masked text this short (a code, a flag) is not looked for elsewhere.
constexpr std::size_t kShortestLogSecret = 4;

// Only a text equal to a kept one as a whole is replaced; a longer text that contains it stays.
void hideTexts(Json& value, const std::vector<std::string>& texts, int depth)
{
    if (value.is_string()) {
        if (std::find(texts.begin(), texts.end(), value.get_ref<const std::string&>()) != texts.end())
            value = maskText();
    } else if (value.is_structured() && depth < kMaxJsonDepth) {
        for (Json& item : value)
            hideTexts(item, texts, depth + 1);
    }
}

} // namespace

// Collectors may nest: the newest receives the notes, and its end hands collecting back to the one
// before.
LogSecrets::LogSecrets() : _outer(g_collecting)
{
    g_collecting = this;
}

LogSecrets::~LogSecrets()
{
    g_collecting = _outer;
}

void LogSecrets::note(const Json& plain)
{
    // Without a collector on this thread the call does nothing.
    if (g_collecting && plain.is_string() && plain.get_ref<const std::string&>().size() >= kShortestLogSecret)
        g_collecting->_texts.push_back(plain.get<std::string>());
}

void LogSecrets::hideIn(Json& value) const
{
    if (!_texts.empty())
        hideTexts(value, _texts, 0);
}

} // namespace detail

const std::string& maskText()
{
    static const std::string m = "***";
    return m;
}

} // namespace rk
