#pragma once
// Reading a record straight from JSON text: the parser's events fill the record's fields as
// they come, so no tree of the whole text is built (an order of 500 lines is read about as fast
// as the text is parsed). Included by the .cpp that names a record in RECORD_TEXT_CODE(T).
//
// The result is the one fromJson gives for the parsed text. The events take the common road
// only: a record with its own reading or an afterRead hook, a field with its own reading and
// a Json field are read from a small tree of their own value; anything else (a failure, a key
// given twice in one object, a text nested too deep or not JSON) reads the whole text through
// the tree again, so failures and their keys are exactly those of fromJson.
#include "models/RecordKitCode.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace rk::detail {

class TextReader;

// One parser event: a plain value or the start of an object or an array.
struct TextEvent {
    enum Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Decimal, Text, Object, Array };
    Kind kind = Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double decimal = 0;
    std::string* text = nullptr;

    bool container() const { return kind == Object || kind == Array; }
    Json plainValue() const; // the value of a plain event, as the tree would hold it
};

// Takes the value of one C++ type at an address, from events or from a tree.
class ValueSink {
public:
    virtual ~ValueSink() = default;
    // false stops the common road (the text is then read through the tree).
    virtual bool take(TextReader& reader, void* at, const TextEvent& event) const = 0;
    // The value read from its own tree (value null when the key is absent).
    virtual bool fromTree(void* at, const Json* value) const = 0;
};

// A sink whose values are always read from their own tree.
class TreeSink : public ValueSink {
public:
    bool take(TextReader& reader, void* at, const TextEvent& event) const override;
};

// How a list of one element type grows.
struct ListOps {
    void* (*append)(void* list);
    void (*clear)(void* list);
    const ValueSink* element;
    bool nullElement; // a null element is read (optional or Json elements)
};

// A record type's keyed fields: where each sits in the record and what reads it.
struct RecordTable {
    struct Field {
        std::ptrdiff_t offset = 0;
        const char* key = nullptr; // null: not read
        std::unique_ptr<ValueSink> sink;
        // What takes the key's value and where (the record itself for a key shared by fields).
        const ValueSink* onKey = nullptr;
        std::ptrdiff_t onKeyOffset = 0;
    };
    KeyIndex index;
    std::vector<Field> fields;
    std::vector<std::unique_ptr<ValueSink>> shared;

    void finish(); // links keys read by several fields, once every field is in
};

// Takes the parser's events of one text and routes them to the sinks.
class TextReader {
public:
    // Reads the record of text into out: the whole text, or the value of key in its top object.
    static bool read(std::string_view text, const char* key, const ValueSink& record, void* out);

    void beginRecord(void* at, const RecordTable& table);
    void beginList(void* at, const ListOps& ops);
    // The value that starts with event is gathered into a tree, then given to then->fromTree.
    void beginTree(void* at, const ValueSink& then, const TextEvent& event);

    // The parser's interface.
    bool null();
    bool boolean(bool value);
    bool number_integer(std::int64_t value);
    bool number_unsigned(std::uint64_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t size);
    bool key(std::string& key);
    bool end_object();
    bool start_array(std::size_t size);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& token, const std::exception& error);

    struct Frame;
    TextReader(const char* key, const ValueSink& record, void* out);
    ~TextReader();

private:
    bool value(const TextEvent& event);
    bool end(bool object);
    bool enter();

    std::vector<Frame> _frames;
    std::vector<std::uint8_t> _seen; // per field of the records being read, innermost last
    const char* _key;
    const ValueSink& _record;
    void* _out;
    int _depth = 0;
    bool _done = false;
};

template <class T>
const ValueSink& sinkOf();
template <class T>
const RecordTable& recordTableOf();

template <class T>
bool takeValue(TextReader& reader, T& out, const TextEvent& event)
{
    if constexpr (IsOptional<T>::value) {
        if (event.kind == TextEvent::Null) {
            out.reset();
            return true;
        }
        out.emplace();
        return takeValue(reader, *out, event);
    } else if constexpr (std::is_same_v<T, Json> || HasReadJson<T> || HasAfterRead<T>) {
        if (!event.container()) {
            const Json plain = event.plainValue();
            return readValue(plain, out, nullptr);
        }
        reader.beginTree(&out, sinkOf<T>(), event);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = event.boolean;
        return event.kind == TextEvent::Boolean;
    } else if constexpr (std::is_integral_v<T>) {
        if (event.kind == TextEvent::Unsigned
            && event.unsignedInteger <= std::uint64_t(std::numeric_limits<T>::max())) {
            out = static_cast<T>(event.unsignedInteger);
            return true;
        }
        const std::int64_t i = event.integer;
        out = static_cast<T>(i);
        return event.kind == TextEvent::Integer && i >= std::int64_t(std::numeric_limits<T>::min())
            && (i < 0 || std::uint64_t(i) <= std::uint64_t(std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        switch (event.kind) {
        case TextEvent::Integer: out = static_cast<T>(event.integer); return true;
        case TextEvent::Unsigned: out = static_cast<T>(event.unsignedInteger); return true;
        case TextEvent::Decimal: out = static_cast<T>(event.decimal); return true;
        default: return false;
        }
    } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, std::string>) {
        if (event.kind != TextEvent::Text)
            return false;
        if constexpr (std::is_same_v<T, QString>)
            out = QString::fromStdString(*event.text);
        else
            out = *event.text;
        return true;
    } else if constexpr (NamedEnum<T>) {
        if (event.kind != TextEvent::Text)
            return false;
        auto e = enumFromName<T>(*event.text);
        if (e)
            out = *e;
        return e.has_value();
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        static const ListOps ops{[](void* list) -> void* { return &static_cast<T*>(list)->emplace_back(); },
                                 [](void* list) { static_cast<T*>(list)->clear(); }, &sinkOf<Item>(),
                                 IsOptional<Item>::value || std::is_same_v<Item, Json>};
        if (event.kind != TextEvent::Array)
            return false;
        reader.beginList(&out, ops);
        return true;
    } else if constexpr (Record<T>) {
        if (event.kind != TextEvent::Object)
            return false;
        reader.beginRecord(&out, recordTableOf<T>());
        return true;
    } else {
        static_assert(sizeof(T) == 0, "record kit: unsupported field type");
    }
}

// A value of type T wherever it sits: a list element, the record at the top.
template <class T>
class ValueSinkOf : public ValueSink {
public:
    bool take(TextReader& reader, void* at, const TextEvent& event) const override
    {
        return takeValue(reader, *static_cast<T*>(at), event);
    }
    bool fromTree(void* at, const Json* value) const override
    {
        return value && readValue(*value, *static_cast<T*>(at), nullptr);
    }
};

template <class T>
const ValueSink& sinkOf()
{
    static const ValueSinkOf<T> sink;
    return sink;
}

// One keyed field of a record with its options, read as Reader reads it.
template <class F, class... Opts>
class FieldSink : public ValueSink {
public:
    FieldSink(const char* key, const Opts&... opts) : _key(key), _opts(opts...) { }

    bool take(TextReader& reader, void* at, const TextEvent& event) const override
    {
        if constexpr (anyOf<IsReadWith, Opts...> || std::is_same_v<F, Json>) {
            if (event.container()) {
                reader.beginTree(at, *this, event);
                return true;
            }
            const Json plain = event.plainValue();
            return fromTree(at, &plain);
        } else {
            if (event.kind == TextEvent::Null)
                return fromTree(at, nullptr);
            if constexpr (readsInPlace<F> && !HasAfterRead<F>)
                *static_cast<F*>(at) = F{}; // read as a whole new record, as the tree reading does
            return takeValue(reader, *static_cast<F*>(at), event);
        }
    }
    bool fromTree(void* at, const Json* value) const override
    {
        return std::apply(
            [&](const Opts&... opts) { return readField(_key, value, *static_cast<F*>(at), nullptr, opts...); }, _opts);
    }

private:
    const char* _key;
    std::tuple<Opts...> _opts;
};

struct TableCollector {
    RecordTable& table;
    const char* base;
    template <class F, class... Opts>
    void operator()(Key key, F& field, const Opts&... opts)
    {
        table.index.add(key.read);
        RecordTable::Field entry;
        entry.offset = reinterpret_cast<const char*>(&field) - base;
        entry.key = key.read;
        entry.sink = std::make_unique<FieldSink<F, Opts...>>(key.read, opts...);
        table.fields.push_back(std::move(entry));
    }
};

template <class T>
const RecordTable& recordTableOf()
{
    static const RecordTable table = [] {
        RecordTable built;
        auto probe = std::make_unique<T>();
        TableCollector collect{built, reinterpret_cast<const char*>(probe.get())};
        probe->fields(collect);
        built.finish();
        return built;
    }();
    return table;
}

} // namespace rk::detail

// Reads a record from JSON text: the whole text, or the value of key in the text's top object
// (an answer's "data"). The same result as fromJson on the parsed text; never throws.
template <class T>
std::optional<T> fromJsonText(std::string_view text, const char* key, ReadError* err)
{
    try {
        T out{};
        if (rk::detail::TextReader::read(text, key, rk::detail::sinkOf<T>(), &out))
            return out;
    } catch (const std::exception&) {
        // read through the tree below, which reports it
    }
    rk::ParseFailure why = rk::ParseFailure::None;
    const std::optional<Json> tree = rk::parse(text, &why);
    if (!tree) {
        rk::detail::setFail(err, "(text)", rk::failureText(why).toStdString().c_str());
        return std::nullopt;
    }
    if (!key)
        return fromJson<T>(*tree, err);
    const auto it = tree->is_object() ? tree->find(key) : tree->end();
    return fromJson<T>(it == tree->end() ? Json() : *it, err);
}

// Compiles reading record T from JSON text here, once (next to RECORD_KIT_CODE(T)).
#define RECORD_TEXT_CODE(T) template std::optional<T> fromJsonText<T>(std::string_view, const char*, ReadError*)
