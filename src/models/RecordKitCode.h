#pragma once
// The record kit's code: the generic reading and writing that models/RecordKit.h declares.
// Included by the .cpp that compiles a record's reading and writing (RECORD_KIT_CODE) and by
// code reading or writing records of its own; everything else includes RecordKit.h only.
#include "models/RecordKit.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace rk::detail {

template <class T>
concept HasReadJson = requires(const Json& j, ReadError* e)
{
    {
        T::readJson(j, e)
        } -> std::same_as<std::optional<T>>;
};
template <class T>
concept HasWriteJson = requires(const T& t)
{
    {
        t.writeJson(true)
        } -> std::same_as<Json>;
};
template <class T>
concept HasAfterRead = requires(T& t, const Json& j, ReadError* e)
{
    {
        t.afterRead(j, e)
        } -> std::same_as<bool>;
};
template <class T>
concept HasAfterWrite = requires(const T& t, Json& j)
{
    t.afterWrite(j);
};

template <class O>
struct IsDefaultOpt : std::false_type {
};
template <class D>
struct IsDefaultOpt<DefaultOpt<D>> : std::true_type {
};
template <class O>
struct IsReadWith : std::false_type {
};
template <class F>
struct IsReadWith<ReadWithOpt<F>> : std::true_type {
};
template <class O>
struct IsWriteWith : std::false_type {
};
template <class F>
struct IsWriteWith<WriteWithOpt<F>> : std::true_type {
};

template <template <class> class Pred, class... Opts>
inline constexpr bool anyOf = (Pred<std::remove_cvref_t<Opts>>::value || ...);

template <template <class> class Pred, class First, class... Rest>
const auto& pick(const First& first, const Rest&... rest)
{
    if constexpr (Pred<std::remove_cvref_t<First>>::value)
        return first;
    else
        return pick<Pred>(rest...);
}

// Failures are reported leaf first; each level puts its own key in front on the way out, so
// a successful read builds no path text at all.
inline void setFail(ReadError* err, const std::string& key, const char* reason)
{
    if (err) {
        err->key = key;
        err->reason = reason;
    }
}

inline void prefixKey(ReadError* err, const std::string& segment)
{
    if (!err)
        return;
    if (err->key.empty())
        err->key = segment;
    else if (err->key[0] == '[')
        err->key = segment + err->key;
    else
        err->key = segment + "." + err->key;
}

// Counts the lists and records being read on this thread, so a recursive record
// ("chargings") stops at the JSON depth limit however its value was built.
class DepthGuard {
public:
    DepthGuard();
    ~DepthGuard();
    bool ok(ReadError* err) const; // false, with err set, deeper than the limit
};

// A JSON integer within [min, max]; err says why not.
bool integerFits(const Json& v, std::int64_t min, std::uint64_t max, ReadError* err);

template <class T>
bool readValue(const Json& v, T& out, ReadError* err);

template <class T>
bool readList(const Json& v, T& out, ReadError* err);

// Fresh: out is a default-built record nobody else sees, so it is read in place (a failed read
// leaves it half filled for the caller to drop); otherwise it is replaced only by a whole record.
template <class T, bool Fresh = false>
bool readRecordInto(const Json& j, T& out, ReadError* err);

template <class T>
inline constexpr bool readsInPlace = Record<T> && !HasReadJson<T>;

template <class T>
Json writeValue(const T& value, bool forLog);

template <class T>
Json writeRecord(const T& record, bool forLog);

// The read keys of a record type in field order, gathered once per type, and the field each key
// belongs to: reading a record then costs one lookup per key the answer holds, not a scan of the
// answer per field (records list many fields an answer leaves out).
struct KeyIndex {
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::vector<const char*> keys; // per field, in fields() order; null where the field is not read
    std::vector<std::uint32_t> nextSame; // field -> the next field read from the same key, or none

    void add(const char* key);
    // The first field read from key, or none.
    std::uint32_t firstOf(std::string_view key) const;

private:
    // Open addressing on a short hash: keys are few and short, and every answer key is looked up.
    struct Slot {
        std::string_view key;
        std::uint32_t field = none;
    };
    std::vector<Slot> _table;
    void grow();
};

struct KeyCollector {
    KeyIndex& index;
    template <class F, class... Opts>
    void operator()(Key key, F&, const Opts&...)
    {
        index.add(key.read);
    }
};

template <class T>
const KeyIndex& keyIndexOf()
{
    static const KeyIndex index = [] {
        KeyIndex built;
        auto probe = std::make_unique<T>();
        KeyCollector collect{built};
        probe->fields(collect);
        return built;
    }();
    return index;
}

// The values of one record's fields, found before its fields are read. Slots of every record being
// read on this thread sit in one growing list (records nest), so a record costs no allocation.
class FieldSlots {
public:
    FieldSlots(const KeyIndex& index, const Json::object_t& obj);
    ~FieldSlots();
    FieldSlots(const FieldSlots&) = delete;
    FieldSlots& operator=(const FieldSlots&) = delete;

    // The value of field i when it was read under that key; otherwise the caller looks itself.
    bool knows(std::size_t i, const char* key) const { return i < _index.keys.size() && _index.keys[i] == key; }
    const Json* at(std::size_t i) const { return (*_stack)[_base + i]; }

private:
    const KeyIndex& _index;
    std::vector<const Json*>* _stack; // this thread's; nested records may move its storage
    std::size_t _base;
};

// One keyed field from its value (null when the key is absent), with the field's options.
template <class F, class... Opts>
bool readField(const char* key, const Json* value, F& field, ReadError* err, const Opts&... opts)
{
    if constexpr (anyOf<IsReadWith, Opts...>) {
        if (pick<IsReadWith>(opts...).fn(value, field))
            return true;
        setFail(err, key, "value not accepted");
        return false;
    } else {
        if (!value || value->is_null()) {
            if constexpr (anyOf<IsDefaultOpt, Opts...>)
                field = pick<IsDefaultOpt>(opts...).value;
            else if constexpr (IsOptional<F>::value)
                field.reset();
            else if constexpr (std::is_same_v<F, Json>)
                field = nullptr;
            // other plain fields keep the value they were built with
            return true;
        }
        if (readValue(*value, field, err))
            return true;
        prefixKey(err, key);
        return false;
    }
}

struct Reader {
    const Json::object_t& obj;
    ReadError* err;
    const FieldSlots* found = nullptr;
    bool ok = true;
    std::size_t hint = 0; // keys usually arrive in field order: look there first
    std::size_t fieldNo = 0; // the ordinal of the next field read

    const Json* lookUp(std::size_t i, const char* key)
    {
        if (found && found->knows(i, key))
            return found->at(i);
        return find(key);
    }

    const Json* find(const char* key)
    {
        const std::size_t n = obj.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (hint + k) % n;
            const auto& entry = *(obj.begin() + static_cast<std::ptrdiff_t>(i));
            if (entry.first == key) {
                hint = i + 1;
                return &entry.second;
            }
        }
        return nullptr;
    }

    template <class F, class... Opts>
    void operator()(Key key, F& field, const Opts&... opts)
    {
        const std::size_t ordinal = fieldNo++;
        if (!ok || !key.read)
            return;
        ok = readField(key.read, lookUp(ordinal, key.read), field, err, opts...);
    }
};

struct Writer {
    Json::object_t& out; // keys are unique per record, so they are appended without a lookup
    bool forLog;

    void put(const char* key, Json value) { out.emplace_back(key, std::move(value)); }

    template <class F, class... Opts>
    void operator()(Key key, const F& field, const Opts&... opts)
    {
        if (!key.write)
            return;
        if constexpr ((std::is_same_v<Opts, MaskedOpt> || ...)) {
            if (forLog) {
                bool isNull = false;
                if constexpr (IsOptional<F>::value)
                    isNull = !field.has_value();
                else if constexpr (std::is_same_v<F, Json>)
                    isNull = field.is_null();
                if (!isNull)
                    LogSecrets::note(writeValue(field, false));
                put(key.write, isNull ? Json(nullptr) : Json(maskText()));
                return;
            }
        }
        if constexpr (anyOf<IsWriteWith, Opts...>)
            put(key.write, pick<IsWriteWith>(opts...).fn(field));
        else
            put(key.write, writeValue(field, forLog));
    }
};

template <class T>
bool readValue(const Json& v, T& out, ReadError* err)
{
    if constexpr (IsOptional<T>::value) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        out.emplace();
        bool read = false;
        if constexpr (readsInPlace<typename T::value_type>)
            read = readRecordInto<typename T::value_type, true>(v, *out, err);
        else
            read = readValue(v, *out, err);
        if (!read) {
            out.reset();
            return false;
        }
        return true;
    } else if constexpr (std::is_same_v<T, Json>) {
        out = v;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) {
            setFail(err, std::string(), "expected boolean");
            return false;
        }
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!integerFits(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), err))
            return false;
        out = v.is_number_unsigned() ? static_cast<T>(v.get<std::uint64_t>()) : static_cast<T>(v.get<std::int64_t>());
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) {
            setFail(err, std::string(), "expected number");
            return false;
        }
        out = v.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, std::string>) {
        if (!v.is_string()) {
            setFail(err, std::string(), "expected text");
            return false;
        }
        if constexpr (std::is_same_v<T, QString>)
            out = QString::fromStdString(v.get_ref<const std::string&>());
        else
            out = v.get<std::string>();
        return true;
    } else if constexpr (NamedEnum<T>) {
        if (!v.is_string()) {
            setFail(err, std::string(), "expected enumeration name");
            return false;
        }
        auto e = enumFromName<T>(v.get_ref<const std::string&>());
        if (!e) {
            setFail(err, std::string(), "unknown enumeration name");
            return false;
        }
        out = *e;
        return true;
    } else if constexpr (IsVector<T>::value) {
        return readList(v, out, err);
    } else if constexpr (Record<T> || HasReadJson<T>) {
        return readRecordInto(v, out, err);
    } else {
        static_assert(sizeof(T) == 0, "record kit: unsupported field type");
    }
}

template <class T>
bool readList(const Json& v, T& out, ReadError* err)
{
    if (!v.is_array()) {
        setFail(err, std::string(), "expected list");
        return false;
    }
    const DepthGuard depth;
    if (!depth.ok(err))
        return false;
    T list;
    list.reserve(v.size());
    std::size_t i = 0;
    for (const auto& el : v) {
        if (el.is_null() && !IsOptional<typename T::value_type>::value
            && !std::is_same_v<typename T::value_type, Json>) {
            setFail(err, "[" + std::to_string(i) + "]", "null element");
            return false;
        }
        bool read = false;
        if constexpr (readsInPlace<typename T::value_type>)
            read = readRecordInto<typename T::value_type, true>(el, list.emplace_back(), err);
        else
            read = readValue(el, list.emplace_back(), err);
        if (!read) {
            prefixKey(err, "[" + std::to_string(i) + "]");
            return false;
        }
        ++i;
    }
    out = std::move(list);
    return true;
}

template <class T, bool Fresh>
bool readRecordInto(const Json& j, T& out, ReadError* err)
{
    if (!j.is_object()) {
        setFail(err, std::string(), "expected object");
        return false;
    }
    const DepthGuard depth;
    if (!depth.ok(err))
        return false;
    if constexpr (HasReadJson<T>) {
        auto r = T::readJson(j, err);
        if (!r)
            return false;
        out = std::move(*r);
        return true;
    } else {
        std::unique_ptr<T> own;
        T* rec = &out;
        if constexpr (!Fresh) {
            own = std::make_unique<T>(); // off the stack: records nest
            rec = own.get();
        }
        const Json::object_t& obj = j.template get_ref<const Json::object_t&>();
        const FieldSlots values(keyIndexOf<T>(), obj);
        Reader reader{obj, err, &values};
        rec->fields(reader);
        if (!reader.ok)
            return false;
        if constexpr (HasAfterRead<T>) {
            if (!rec->afterRead(j, err)) {
                if (err && err->reason.empty())
                    err->reason = "record not accepted";
                return false;
            }
        }
        if constexpr (!Fresh)
            out = std::move(*rec);
        return true;
    }
}

template <class T>
Json writeRecord(const T& record, bool forLog)
{
    if constexpr (HasWriteJson<T>) {
        return record.writeJson(forLog);
    } else {
        Json out = Json::object();
        Writer w{out.get_ref<Json::object_t&>(), forLog};
        const_cast<T&>(record).fields(w); // the writer only reads the fields
        if constexpr (HasAfterWrite<T>)
            record.afterWrite(out);
        return out;
    }
}

template <class T>
Json writeValue(const T& value, bool forLog)
{
    if constexpr (IsOptional<T>::value) {
        return value ? writeValue(*value, forLog) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, QString>) {
        return Json(value.toStdString());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (NamedEnum<T>) {
        return Json(enumName(value));
    } else if constexpr (IsVector<T>::value) {
        Json arr = Json::array();
        for (const auto& el : value)
            arr.push_back(writeValue(el, forLog));
        return arr;
    } else if constexpr (Record<T> || HasWriteJson<T>) {
        return writeRecord(value, forLog);
    } else {
        static_assert(sizeof(T) == 0, "record kit: unsupported field type");
    }
}

} // namespace rk::detail

// Reads a record from a JSON object; none (with the failing key in err) when any field has the
// wrong kind or the value is not an object. Never throws.
template <class T>
std::optional<T> fromJson(const Json& j, ReadError* err)
{
    try {
        T out{};
        if (!rk::detail::readRecordInto<T, true>(j, out, err))
            return std::nullopt;
        return out;
    } catch (const std::exception& e) {
        rk::detail::setFail(err, "(record)", e.what());
        return std::nullopt;
    }
}

// Reads a JSON array of records; one bad element fails the whole list (its index is in err).
template <class T>
std::optional<std::vector<T>> listFromJson(const Json& array, ReadError* err)
{
    try {
        std::vector<T> out;
        if (!rk::detail::readValue(array, out, err))
            return std::nullopt;
        return out;
    } catch (const std::exception& e) {
        rk::detail::setFail(err, "(list)", e.what());
        return std::nullopt;
    }
}

// Reads one key of an object into a field with the kit's kind rules (for afterRead hooks and
// readJson overrides); an absent key or null leaves the field untouched and succeeds.
template <class F>
bool readKey(const Json& obj, const char* key, F& field, ReadError* err)
{
    try {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null())
            return true;
        if (rk::detail::readValue(*it, field, err))
            return true;
        rk::detail::prefixKey(err, key);
        return false;
    } catch (const std::exception& e) {
        rk::detail::setFail(err, key, e.what());
        return false;
    }
}

// Writes every keyed field in declaration order, nulls included.
template <class T>
Json toJson(const T& record)
{
    return rk::detail::writeValue(record, false);
}

template <class T>
Json listToJson(const std::vector<T>& records)
{
    return rk::detail::writeValue(records, false);
}

// A private copy: the record's written form read back. Fields without a key come back empty.
template <class T>
T copyOf(const T& record)
{
    auto copy = fromJson<T>(toJson(record));
    Q_ASSERT_X(copy.has_value(), "copyOf", "a record must read back its own written form");
    return copy ? std::move(*copy) : T{};
}

// The written form for the log, with passwords, tokens, phones and payment codes masked.
template <class T>
QString toLogString(const T& record)
{
    rk::detail::LogSecrets secrets;
    Json written = rk::detail::writeValue(record, true);
    secrets.hideIn(written);
    return rk::dumpQ(written);
}

// Compiles the kit's reading and writing of record T here, once; every other file that reads or
// writes a T calls this copy. Written at namespace scope in the record's own .cpp.
#define RECORD_KIT_CODE(T)                                                                                             \
    template std::optional<T> fromJson<T>(const Json&, ReadError*);                                                    \
    template std::optional<std::vector<T>> listFromJson<T>(const Json&, ReadError*);                                   \
    template Json toJson<T>(const T&);                                                                                 \
    template Json toJson<std::vector<T>>(const std::vector<T>&);                                                       \
    template Json toJson<std::optional<T>>(const std::optional<T>&);                                                   \
    template Json listToJson<T>(const std::vector<T>&);                                                                \
    template T copyOf<T>(const T&);                                                                                    \
    template QString toLogString<T>(const T&);                                                                         \
    template QString toLogString<std::vector<T>>(const std::vector<T>&)
