#pragma once
// Field-by-field reading for answers that must be used even when the server sends a value of
// an unexpected kind: such a value leaves its field empty and its key path is collected, while
// the rest of the record (nested records and list elements included) is read as usual.
// Only the kit's public reading is used, one field at a time.
#include "models/RecordKitCode.h"

#include <QStringList>

namespace lenient {

template <class T>
void readInto(const Json& obj, T& record, const std::string& path, QStringList* unread);

namespace detail {

// The kit's own kind traits.
using rk::detail::IsOptional;
using rk::detail::IsVector;
using rk::detail::Record;

// A one-field record, so a single value goes through the kit's own kind rules.
template <class F>
struct Probe {
    F value{};
    template <class V>
    void fields(V& v)
    {
        v("value", value);
    }
};

inline void note(QStringList* unread, const std::string& path)
{
    if (unread)
        unread->append(QString::fromStdString(path));
}

inline std::string join(const std::string& base, const char* key)
{
    return base.empty() ? std::string(key) : base + "." + key;
}

template <class F>
void clear(F& field)
{
    if constexpr (IsOptional<F>::value)
        field.reset();
    else if constexpr (std::is_same_v<F, Json>)
        field = nullptr;
    // plain fields keep the value they were built with
}

template <class R>
bool readRecord(const Json& v, R& out, const std::string& path, QStringList* unread)
{
    if (!v.is_object())
        return false;
    // The strict reading first, so a record's own reading rules apply when it is sound.
    if (auto strict = fromJson<R>(v)) {
        out = std::move(*strict);
        return true;
    }
    out = R{};
    readInto(v, out, path, unread);
    return true;
}

template <class F>
void readField(const Json& v, F& field, const std::string& path, QStringList* unread)
{
    if constexpr (IsOptional<F>::value && Record<typename F::value_type>) {
        typename F::value_type rec{};
        if (readRecord(v, rec, path, unread)) {
            field = std::move(rec);
        } else {
            note(unread, path);
            field.reset();
        }
        return;
    } else if constexpr (IsOptional<F>::value && IsVector<typename F::value_type>::value) {
        using List = typename F::value_type;
        using Item = typename List::value_type;
        if constexpr (Record<Item>) {
            if (!v.is_array()) {
                note(unread, path);
                field.reset();
                return;
            }
            List list;
            std::size_t i = 0;
            for (const auto& el : v) {
                const std::string p = path + "[" + std::to_string(i++) + "]";
                Item item{};
                if (readRecord(el, item, p, unread))
                    list.push_back(std::move(item));
                else
                    note(unread, p);
            }
            field = std::move(list);
            return;
        }
    }
    auto probe = fromJson<Probe<F>>(Json{{"value", v}});
    if (probe) {
        field = std::move(probe->value);
    } else {
        note(unread, path);
        clear(field);
    }
}

struct Visitor {
    const Json& obj;
    const std::string& path;
    QStringList* unread;

    template <class F, class... Opts>
    void operator()(rk::Key key, F& field, const Opts&...)
    {
        if (!key.read)
            return;
        auto it = obj.find(key.read);
        if (it == obj.end() || it->is_null()) {
            clear(field);
            return;
        }
        readField(*it, field, join(path, key.read), unread);
    }
};

} // namespace detail

template <class T>
void readInto(const Json& obj, T& record, const std::string& path, QStringList* unread)
{
    if (!obj.is_object()) {
        detail::note(unread, path.empty() ? std::string("(record)") : path);
        return;
    }
    detail::Visitor visitor{obj, path, unread};
    record.fields(visitor);
}

// Never fails and never throws; unreadable values leave their fields empty.
template <class T>
T read(const Json& obj, QStringList* unread = nullptr)
{
    T record{};
    try {
        readInto(obj, record, std::string(), unread);
    } catch (const std::exception&) {
        detail::note(unread, "(record)");
    }
    return record;
}

} // namespace lenient
