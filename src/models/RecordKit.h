#pragma once
// Record kit: one generic JSON reader and writer for every record.
//
// A record is a plain struct that lists its keyed fields once, in the order they are written:
//
//   struct TaxBean {
//       std::optional<qint64> id;                 // integer: JSON integer only (1.0 fails)
//       std::optional<QString> taxName;           // text: JSON string only
//       std::optional<double> taxRate;            // decimal: any JSON number
//       std::optional<bool> enabled;              // boolean: true/false only
//       std::optional<OrderType> orderType;       // enum (EnumNames): by name
//       std::optional<std::vector<PracticeBean>> practices; // list of records (or of values)
//       std::optional<OtherRecord> nested;        // nested record: a JSON object
//       Json raw;                                 // untyped value kept as is (absent -> null)
//       qint64 attribute = 0;                     // not optional: absent or null keeps the default
//       template <class V> void fields(V& v) { v("id", id); v("taxName", taxName); ... }
//   };
//
//   std::optional<TaxBean> t = fromJson<TaxBean>(json, &err);  // never throws; err.key names the path
//   Json j = toJson(tax);            // every key in order, nulls included
//   TaxBean c = copyOf(tax);         // read back its own written form
//   QString s = toLogString(user);   // fields marked rk::masked come out as "***"
//
// Reading: an absent key or JSON null gives null; a value of the wrong JSON kind fails the whole
// record. Unknown keys are ignored. Fields not listed in fields() are neither written nor read.
//
// Per-field options, given after the field: v("key", field, opt...)
//   rk::orDefault(x)      absent or null gives x instead of null
//   rk::readWith(f)       own reading: bool f(const Json* value, Field& out), value null when absent;
//                         return false to fail the record (e.g. a number given as text)
//   rk::writeWith(f)      own writing: Json f(const Field&)
//   rk::masked            replaced by "***" in toLogString (passwords, tokens, phones, pay codes)
// Key names: v(rk::Key{"readKey", "writeKey"}, field); a null name skips that direction.
//
// Record-level hooks, found when the record declares them:
//   bool afterRead(const Json& obj, ReadError* err)   runs after the fields were read
//   void afterWrite(Json& obj) const                  runs after the fields were written
//   static std::optional<T> readJson(const Json&, ReadError*)   replaces reading entirely
//   Json writeJson(bool forLog) const                           replaces writing entirely
// Inside a record that has its own static fromJson, call the kit as ::fromJson<T>(...).
//
// This header only declares the kit, so including a record costs little. The reading and
// writing of each record is compiled once, in the record's own .cpp, which includes
// "models/RecordKitCode.h" and names the record in RECORD_KIT_CODE(T). A record defined
// elsewhere (a test's own) includes RecordKitCode.h where it is read or written.
#include "enums/EnumNames.h"
#include "utils/JsonText.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Where and why a reading failed: key is the path, e.g. "taxList[1].rate".
struct ReadError {
    std::string key;
    std::string reason;
};

namespace rk {

struct Key {
    const char* read;
    const char* write;
    Key(const char* k) : read(k), write(k) { }
    Key(const char* r, const char* w) : read(r), write(w) { }
};

template <class D>
struct DefaultOpt {
    D value;
};
template <class D>
DefaultOpt<D> orDefault(D value)
{
    return {std::move(value)};
}

template <class F>
struct ReadWithOpt {
    F fn;
};
template <class F>
ReadWithOpt<F> readWith(F fn)
{
    return {std::move(fn)};
}

template <class F>
struct WriteWithOpt {
    F fn;
};
template <class F>
WriteWithOpt<F> writeWith(F fn)
{
    return {std::move(fn)};
}

struct MaskedOpt { };
inline constexpr MaskedOpt masked{};

// A JSON integer that fits a qint64; none for any other kind or a larger unsigned value.
std::optional<qint64> int64Of(const Json& value);

// Ready-made lenient readings.
// A JSON text gives null; any number is taken as a decimal; other kinds fail.
bool textAsNullDecimal(const Json* value, std::optional<double>& out);
// A number, or a text holding a decimal number ("12.5"); an unparsable text gives null.
bool decimalOrNumericText(const Json* value, std::optional<double>& out);
// An integer, or a text holding an integer ("12"); an unparsable text gives null.
bool integerOrNumericText(const Json* value, std::optional<qint64>& out);
// Any JSON number kept as it is (an integer stays an integer); absent or null gives integer 0.
bool numberOrZero(const Json* value, Json& out);

const std::string& maskText();

namespace detail {

// While a record is written for the log: the texts of its masked fields, hidden afterwards
// wherever else they stand too (a recharge's line is named after the member's phone). One
// collects on its thread from its making to its end.
class LogSecrets {
public:
    LogSecrets();
    ~LogSecrets();
    LogSecrets(const LogSecrets&) = delete;
    LogSecrets& operator=(const LogSecrets&) = delete;
    // A masked field's value as written plainly: kept by the collecting one, when a text.
    static void note(const Json& plain);
    // Every text of value that is one kept, masked.
    void hideIn(Json& value) const;

private:
    LogSecrets* _outer;
    std::vector<std::string> _texts;
};

template <class T>
struct IsOptional : std::false_type {
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
};

template <class T>
struct IsVector : std::false_type {
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
};

struct AnyVisitor {
    template <class... A>
    void operator()(A&&...)
    {
    }
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, AnyVisitor& v)
{
    t.fields(v);
};

} // namespace detail
} // namespace rk

// Reads a record from a JSON object; none (with the failing key in err) when any field has the
// wrong kind or the value is not an object. Never throws.
template <class T>
std::optional<T> fromJson(const Json& j, ReadError* err = nullptr);

// Reads a record from JSON text: the whole text, or the value of key in the text's top object
// (an answer's "data"), without building the text's tree; the same result as fromJson on the
// parsed text. Compiled where the record's .cpp names it in RECORD_TEXT_CODE (RecordTextCode.h).
template <class T>
std::optional<T> fromJsonText(std::string_view text, const char* key = nullptr, ReadError* err = nullptr);
// The same for the value of key, in one pass that also gives the top object's other keys; none
// whenever that pass reads no record (see RecordTextCode.h).
template <class T>
std::optional<T> fromJsonTextAndRest(std::string_view text, const char* key, Json& others);

// Reads a JSON array of records; one bad element fails the whole list (its index is in err).
template <class T>
std::optional<std::vector<T>> listFromJson(const Json& array, ReadError* err = nullptr);

// Reads one key of an object into a field with the kit's kind rules (for afterRead hooks and
// readJson overrides); an absent key or null leaves the field untouched and succeeds.
template <class F>
bool readKey(const Json& obj, const char* key, F& field, ReadError* err = nullptr);

// Writes every keyed field in declaration order, nulls included.
template <class T>
Json toJson(const T& record);

template <class T>
Json listToJson(const std::vector<T>& records);

// A private copy: the record's written form read back. Fields without a key come back empty.
template <class T>
T copyOf(const T& record);

// The written form for the log, with passwords, tokens, phones and payment codes masked.
template <class T>
QString toLogString(const T& record);
