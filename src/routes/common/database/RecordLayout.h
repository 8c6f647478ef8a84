#pragma once
// Record body layout shared by every entity: a field-count byte, then for each field its
// number byte and its typed value. Entities list their fields once:
//   template <class Self, class V> static void fields(Self& s, V&& v) { v(0, "orderId", s.orderId); ... }
#include "routes/common/database/BinaryReader.h"
#include "routes/common/database/BinaryWriter.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace store {

namespace detail {

inline const char* kindName(const StoreValue& v)
{
    static const char* names[] = {"null", "integer", "real", "boolean", "text", "list of integers", "list of texts"};
    return names[v.index()];
}

struct FieldWriter {
    BinaryWriter& w;
    void operator()(uint8_t no, const char*, const std::optional<std::string>& v)
    {
        w.writeByte(no);
        w.writeString(v);
    }
    void operator()(uint8_t no, const char*, const std::optional<int64_t>& v)
    {
        w.writeByte(no);
        w.writeInt(v);
    }
    void operator()(uint8_t no, const char*, const std::optional<double>& v)
    {
        w.writeByte(no);
        w.writeDoubleValue(v);
    }
    void operator()(uint8_t no, const char*, const std::optional<bool>& v)
    {
        w.writeByte(no);
        w.writeBool(v);
    }
    void operator()(uint8_t no, const char*, const std::optional<std::vector<int64_t>>& v)
    {
        w.writeByte(no);
        w.writeIntList(v);
    }
    void operator()(uint8_t no, const char*, const std::optional<std::vector<std::string>>& v)
    {
        w.writeByte(no);
        w.writeStringList(v);
    }
};

struct FieldReader {
    const std::array<std::optional<StoreValue>, 256>& table;

    template <class T>
    void operator()(uint8_t no, const char* name, std::optional<T>& out)
    {
        out.reset();
        const auto& slot = table[no];
        if (!slot || std::holds_alternative<std::monostate>(*slot))
            return;
        if (const T* v = std::get_if<T>(&*slot)) {
            out = *v;
            return;
        }
        throw RecordReadError(RecordReadError::Kind::Type,
                              std::string("Field ") + name + " holds a value of kind " + kindName(*slot) + ".");
    }
};

inline std::string formatDouble(double d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Shortest text that reads back to the same double.
    for (int prec = 1; prec <= 17; ++prec) {
        char tmp[64];
        std::snprintf(tmp, sizeof tmp, "%.*g", prec, d);
        if (std::strtod(tmp, nullptr) == d) {
            std::snprintf(buf, sizeof buf, "%s", tmp);
            break;
        }
    }
    std::string s = buf;
    if (s.find_first_of(".eEn") == std::string::npos)
        s += ".0";
    return s;
}

struct FieldPrinter {
    std::string& out;
    bool first = true;

    void begin(const char* name)
    {
        if (!first)
            out += ", ";
        first = false;
        out += name;
        out += ": ";
    }
    static std::string text(const std::string& v) { return v; }
    static std::string text(int64_t v) { return std::to_string(v); }
    static std::string text(double v) { return formatDouble(v); }
    static std::string text(bool v) { return v ? "true" : "false"; }
    template <class T>
    static std::string text(const std::vector<T>& list)
    {
        std::string s = "[";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i)
                s += ", ";
            s += text(list[i]);
        }
        return s + "]";
    }
    template <class T>
    void operator()(uint8_t, const char* name, const std::optional<T>& v)
    {
        begin(name);
        out += v ? text(*v) : std::string("null");
    }
};

} // namespace detail

// Writes the record body: the full field count, then every field, nulls included.
template <class E>
void writeRecord(BinaryWriter& w, const E& e)
{
    w.writeByte(static_cast<uint8_t>(E::kFieldCount));
    E::fields(e, detail::FieldWriter{w});
}

// Reads a record body: missing field numbers give null, unknown ones are ignored,
// a value of another kind than its field fails the read.
template <class E>
E readRecord(BinaryReader& r)
{
    const uint8_t count = r.readByte();
    std::array<std::optional<StoreValue>, 256> table;
    for (int i = 0; i < count; ++i) {
        const uint8_t no = r.readByte();
        table[no] = r.readValue();
    }
    E e;
    E::fields(e, detail::FieldReader{table});
    return e;
}

// Log text: "Name{field: value, ...}".
template <class E>
std::string recordToString(const E& e, const char* name)
{
    std::string out = name;
    out += "{";
    E::fields(e, detail::FieldPrinter{out});
    out += "}";
    return out;
}

} // namespace store
