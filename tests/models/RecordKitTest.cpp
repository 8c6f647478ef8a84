/*
 * These tests pin the reading and writing rules of records that list their members in a fields()
 * template. Each test turns JSON text into a record with fromJson, or a built record into JSON
 * with toJson, and checks the values, the key order and the number form. A wrong value anywhere
 * fails the whole record and reports the path to it. The visitor passed to fields() does the work,
 * so the order of calls inside it is the order of the written keys. The same listing also drives
 * toLogString.
 */
#include "models/RecordKitCode.h" // the records below are the test's own
#include "support/JsonBuilders.h"

#include <gtest/gtest.h>

namespace {

enum class Shade { light, dark };

} // namespace

// Written at global scope, where Shade is still reachable by its plain name because members of an
// unnamed namespace are visible in the enclosing scope. The texts match by exact case: "dark"
// reads, "Dark" fails the record.
KORVANE_ENUM_NAMES(Shade, {Shade::light, "light"}, {Shade::dark, "dark"})

namespace {

struct Inner {
    std::optional<qint64> id;
    std::optional<QString> name;
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
    }
};

struct Probe {
    std::optional<qint64> number;
    std::optional<double> amount;
    std::optional<QString> text;
    std::optional<bool> flag;
    std::optional<Shade> shade;
    std::optional<std::vector<Inner>> inners;
    std::optional<std::vector<qint64>> ids;
    std::optional<Inner> inner;
    Json raw;
    // Not optional, so it can't hold null, yet a value of the wrong kind such as 2.0 still fails
    // the record.
    qint64 attribute = 7;
    std::optional<double> discount = 100.0;
    std::optional<QString> password;
    template <class V>
    void fields(V& v)
    {
        v("number", number);
        v("amount", amount);
        v("text", text);
        v("flag", flag);
        v("shade", shade);
        v("inners", inners);
        v("ids", ids);
        v("inner", inner);
        v("raw", raw);
        v("attribute", attribute);
        v("discount", discount);
        // The mark acts on the log text only; toJson writes the real value.
        v("password", password, rk::masked);
    }
};

using testutil::j;

TEST(RecordKit, KindRulesFailOrAcceptTheWholeRecord)
{
    struct Case {
        const char* json;
        bool ok;
        // Path to the refused value: list positions count from zero in brackets and nested names
        // follow a dot, so 2.5 in the second of the inners gives "inners[1].id".
        const char* failKey;
    };
    const Case cases[] = {
        {R"({"number": 1})", true, ""},
        {R"({"number": 1.0})", false, "number"},
        {R"({"number": "1"})", false, "number"},
        {R"({"number": true})", false, "number"},
        {R"({"number": 18446744073709551615})", false, "number"},
        {R"({"amount": 1})", true, ""},
        {R"({"amount": 1.0})", true, ""},
        {R"({"amount": "1.0"})", false, "amount"},
        {R"({"text": "a"})", true, ""},
        {R"({"text": 5})", false, "text"},
        {R"({"flag": false})", true, ""},
        {R"({"flag": 1})", false, "flag"},
        {R"({"flag": "true"})", false, "flag"},
        {R"({"shade": "dark"})", true, ""},
        {R"({"shade": "Dark"})", false, "shade"},
        {R"({"shade": 1})", false, "shade"},
        {R"({"inners": [{"id": 1}, {"id": 2.5}]})", false, "inners[1].id"},
        {R"({"inners": [{"id": 1}, 3]})", false, "inners[1]"},
        {R"({"inners": {"id": 1}})", false, "inners"},
        {R"({"ids": [1, 2, null]})", false, "ids[2]"},
        {R"({"ids": [1, 2.0]})", false, "ids[1]"},
        {R"({"inner": []})", false, "inner"},
        {R"({"inner": {"name": 3}})", false, "inner.name"},
        {R"({"raw": {"any": [1, "x"]}, "unknownKey": 1})", true, ""},
        {R"({"attribute": 2.0})", false, "attribute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Fresh for each case, so a key left by an earlier failure can't satisfy a later check.
        ReadError err;
        auto r = fromJson<Probe>(j(c.json), &err);
        EXPECT_EQ(r.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(err.key, c.failKey);
        }
    }
}

TEST(RecordKit, NotAnObjectFailsWithoutThrowing)
{
    for (const char* text : {"[]", "3", "\"x\"", "null"}) {
        ReadError err;
        EXPECT_FALSE(fromJson<Probe>(j(text), &err).has_value()) << text;
        EXPECT_FALSE(err.reason.empty());
    }
    // A single object isn't taken as a list of one.
    EXPECT_FALSE(listFromJson<Inner>(j(R"({"id": 1})")).has_value());
}

TEST(RecordKit, AbsentAndNullReplaceDefaultsExceptPlainFields)
{
    auto r = fromJson<Probe>(j(R"({"discount": null, "attribute": null})"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->discount.has_value()); // built as 100.0, an absent/null key gives null
    EXPECT_EQ(r->attribute, 7); // a plain field keeps its default
    EXPECT_TRUE(r->raw.is_null());
    EXPECT_FALSE(r->number.has_value());
}

TEST(RecordKit, WritesEveryKeyInOrderWithNumberKinds)
{
    Probe p;
    p.number = 3;
    p.amount = 100.0;
    p.shade = Shade::dark;
    p.inners = std::vector<Inner>{Inner{1, QStringLiteral("a")}};
    const Json out = toJson(p);
    // Comparing the text rather than the values also pins the order and the number form: 3 stays
    // "3", 100.0 keeps its ".0", and unset optionals are written as null instead of being left
    // out.
    EXPECT_EQ(out.dump(),
              R"({"number":3,"amount":100.0,"text":null,"flag":null,"shade":"dark",)"
              R"("inners":[{"id":1,"name":"a"}],"ids":null,"inner":null,"raw":null,)"
              R"("attribute":7,"discount":100.0,"password":null})");
    EXPECT_EQ(fromJson<Probe>(j(R"({"amount": 1.0})"))->amount, 1.0);
}

TEST(RecordKit, CopyReadsBackTheWrittenForm)
{
    Probe p;
    p.inners = std::vector<Inner>{Inner{1, QStringLiteral("a")}};
    p.raw = j(R"({"k": [1, 2.5]})");
    Probe c = copyOf(p);
    // Probe has no equality operator, so the two are compared through their JSON.
    EXPECT_EQ(toJson(c), toJson(p));
    (*c.inners)[0].name = QStringLiteral("b");
    EXPECT_EQ(*(*p.inners)[0].name, QStringLiteral("a"));
}

TEST(RecordKit, LogStringMasksMarkedFields)
{
    Probe p;
    p.password = QStringLiteral("s3cret");
    const QString log = toLogString(p);
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"password\":\"***\"")));
    EXPECT_EQ(toJson(p)["password"], "s3cret");
}

struct Renamed {
    std::optional<qint64> total;
    std::optional<double> price;
    template <class V>
    void fields(V& v)
    {
        // The first name is used for reading and the second for writing: "totalSizes": 4 comes in
        // and "total":4 goes out.
        v(rk::Key{"totalSizes", "total"}, total);
        v("price", price, rk::readWith(rk::decimalOrNumericText));
    }
};

TEST(RecordKit, CustomKeysAndLenientReadings)
{
    auto r = fromJson<Renamed>(j(R"({"totalSizes": 4, "price": "12.5"})"));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r->total, 4);
    EXPECT_EQ(*r->price, 12.5);
    EXPECT_EQ(toJson(*r).dump(), R"({"total":4,"price":12.5})");
    EXPECT_FALSE(fromJson<Renamed>(j(R"({"price": true})")).has_value());
    // Text that is no number leaves the price null and the record still reads, unlike true just
    // above, which fails the whole record.
    EXPECT_FALSE(fromJson<Renamed>(j(R"({"price": "abc"})"))->price.has_value());
}

} // namespace
