// Reading a record straight from its text gives what reading the parsed text gives: the same
// fields, the same failures with the same keys.
#include "GoldenRecords.h"
#include "models/RecordTextCode.h" // the records below are the test's own
#include "models/order/OrderDetailBean.h"

#include <gtest/gtest.h>

namespace {

enum class Tint { pale, deep };

} // namespace

KORVANE_ENUM_NAMES(Tint, {Tint::pale, "pale"}, {Tint::deep, "deep"})

namespace {

// Mixes an optional without a default, an optional with one and a plain field, since absent and
// null keys are treated differently for them.
struct Leaf {
    std::optional<qint64> id;
    std::optional<QString> name = QStringLiteral("unnamed");
    qint64 rank = 3;
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
        v("rank", rank);
    }
};

// Checks its fields once read, and sees the whole object.
struct Checked {
    std::optional<qint64> low;
    std::optional<qint64> high;
    template <class V>
    void fields(V& v)
    {
        v("low", low);
        v("high", high);
    }
    // Gets the object as well as the fields, so it can refuse on a key that is no field: "refuse"
    // counts by its presence, whatever its value. The order check needs both ends: low 3 with high
    // 2 fails, low 5 alone passes.
    bool afterRead(const Json& obj, ReadError* err)
    {
        if (obj.contains("refuse") || (low && high && *low > *high)) {
            // The caller may pass no error. Only the reason is set here; the key is left to the
            // reader around it.
            if (err)
                err->reason = "not in order";
            return false;
        }
        return true;
    }
};

// Read by its own reading entirely: a bare number or an object with "n".
struct OwnRead {
    qint64 n = 0;
    static std::optional<OwnRead> readJson(const Json& j, ReadError*)
    {
        // The contains() test must come first, because [] on a const object needs the key to
        // exist. It is also false for anything but an object, so 5 and {"m": 1} both end as
        // nullopt.
        if (!j.contains("n") || !j["n"].is_number_integer())
            return std::nullopt;
        return OwnRead{j["n"].get<qint64>()};
    }
    Json writeJson(bool) const { return Json{{"n", n}}; }
};

// Gathers the field kinds in one record, so that a single comparison of the written form covers
// them together, including lists of lists, raw JSON and nested records with their own checks.
struct Every {
    std::optional<qint64> number;
    std::optional<double> amount;
    std::optional<QString> text;
    std::optional<std::string> raw;
    std::optional<bool> flag;
    std::optional<Tint> tint;
    std::optional<int> small;
    std::optional<quint16> tiny;
    std::optional<float> ratio;
    std::optional<std::vector<Leaf>> leaves;
    // The elements are optional, so [1, null, 3] reads. The lists inside grid are not, so [[1],
    // null] fails.
    std::optional<std::vector<std::optional<qint64>>> holes;
    std::optional<std::vector<std::vector<qint64>>> grid;
    std::optional<std::vector<Json>> anything;
    std::optional<Leaf> leaf;
    Leaf plainLeaf{9, QStringLiteral("built"), 8};
    Json blob;
    std::optional<Checked> checked;
    std::optional<std::vector<Checked>> checks;
    std::optional<OwnRead> own;
    std::optional<double> price;
    std::optional<double> priceAgain;
    std::optional<double> discount = 100.0;
    double sum = 0;
    qint64 plain = 7;
    std::optional<QString> writeOnly;
    template <class V>
    void fields(V& v)
    {
        v("number", number);
        v("amount", amount);
        v("text", text);
        v("raw", raw);
        v("flag", flag);
        v("tint", tint);
        v("small", small);
        v("tiny", tiny);
        v("ratio", ratio);
        v("leaves", leaves);
        v("holes", holes);
        v("grid", grid);
        v("anything", anything);
        v("leaf", leaf);
        v("plainLeaf", plainLeaf);
        v("blob", blob);
        v("checked", checked);
        v("checks", checks);
        v("own", own);
        // One key feeds two fields and both must accept its value. 4.5 suits both, while "12.5"
        // suits only this lenient one, so the strict field after it fails the record.
        v("price", price, rk::readWith(rk::decimalOrNumericText));
        v("price", priceAgain);
        v("discount", discount);
        // Lets null through for a plain double by putting 0.0 in its place; text such as "1" is
        // still refused.
        v("sum", sum, rk::orDefault(0.0));
        v("plain", plain);
        // There is no name to read from, so input under "writeOnly" is not taken up; the second
        // name serves writing alone.
        v(rk::Key{nullptr, "writeOnly"}, writeOnly);
    }
};

// Both ways of reading are reduced to this, so they can be compared without an equality operator
// on the record: its JSON text stands for all the written fields, and key and reason describe a
// failure.
struct Outcome {
    bool read = false;
    std::string written;
    std::string key;
    std::string reason;
};

// The reference way: parses the whole text, steps to the value under key, or stays at the root
// when key is null, and reads the record from that value.
Outcome fromTree(const std::string& text, const char* key)
{
    Outcome out;
    ReadError err;
    const std::optional<Json> tree = rk::parse(text);
    // Text that doesn't parse gives an empty key and reason here, while fromJsonText reports
    // "(text)" and "not JSON". The two outcomes are therefore comparable only for valid JSON, and
    // broken texts have their own test.
    if (!tree)
        return out;
    const Json* at = &*tree;
    // Stands in when the key is missing, so the reader sees null and fails as it does for a null
    // record. It must outlive the pointer that may refer to it.
    const Json none;
    if (key)
        at = tree->is_object() && tree->contains(key) ? &(*tree)[key] : &none;
    const auto r = fromJson<Every>(*at, &err);
    return {r.has_value(), r ? rk::dump(toJson(*r)) : std::string(), err.key, err.reason};
}

// The direct way: text and key go to fromJsonText together, and only the result is turned into
// JSON for the comparison.
Outcome fromText(const std::string& text, const char* key)
{
    ReadError err;
    const auto r = fromJsonText<Every>(text, key, &err);
    return {r.has_value(), r ? rk::dump(toJson(*r)) : std::string(), err.key, err.reason};
}

TEST(RecordText, ReadsWhatTheTreeReads)
{
    // The number cases sit at the edges of each type: 18446744073709551615 is too large for qint64
    // but fits a double, 65535 is the highest quint16 and 65536 is one past it, and 4294967296
    // doesn't fit a 32-bit int. Duplicate keys matter because a reader going through the text
    // meets the first value before the last: 1.5 then 2 must read, 1 then 2.5 must fail.
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {R"({})", true},
        {R"({"number": 1, "amount": 2, "text": "ä\n", "raw": "r", "flag": true, "tint": "deep", "small": -5,
            "tiny": 65535, "ratio": 0.5, "unknown": {"a": [1, {"b": null}]}, "sum": null, "plain": null})",
         true},
        {R"({"amount": 18446744073709551615, "ratio": -3, "number": -9223372036854775808})", true},
        {R"({"leaves": [{"id": 1}, {"name": null, "rank": 4}, {}], "holes": [1, null, 3], "grid": [[1], [], [2]]})",
         true},
        {R"({"anything": [null, 1, 2.5, "x", [true], {"k": {"l": []}}], "blob": {"z": 1, "a": [1.0]}})", true},
        {R"({"blob": 3, "leaf": {"id": 2}, "plainLeaf": {"id": 4}, "leaves": []})", true},
        {R"({"plainLeaf": null, "leaf": null, "blob": null, "discount": null})", true},
        {R"({"checked": {"low": 1, "high": 2, "extra": 0}, "checks": [{"low": 5}, {}]})", true},
        {R"({"own": {"n": 12}, "price": 4.5, "discount": 80})", true},
        {R"({"sum": 12.25, "plain": 11, "writeOnly": "kept out"})", true},
        {R"({"unknown": 1, "unknown": 2})", true},
        {R"({"number": 1.5, "number": 2})", true}, // a key given twice keeps its last value
        {R"({"number": 1.0})", false},
        {R"({"number": 18446744073709551615})", false},
        {R"({"small": 4294967296})", false},
        {R"({"tiny": -1})", false},
        {R"({"tiny": 65536})", false},
        {R"({"text": 5, "flag": 1})", false},
        {R"({"tint": "Deep"})", false},
        {R"({"leaves": [{"id": 1}, {"id": 2.5}]})", false},
        {R"({"leaves": [{"id": 1}, 3]})", false},
        {R"({"grid": [[1], null]})", false},
        {R"({"holes": {"a": 1}})", false},
        {R"({"leaf": []})", false},
        {R"({"plainLeaf": {"rank": "x"}})", false},
        {R"({"checked": {"low": 3, "high": 2}})", false},
        {R"({"checks": [{"low": 1}, {"refuse": 0}]})", false},
        {R"({"own": {"m": 1}})", false},
        {R"({"own": 5})", false},
        {R"({"price": "12.5"})", false}, // read by its own reading, but not as a plain decimal
        {R"({"price": true})", false},
        {R"({"sum": "1"})", false},
        {R"({"number": 1, "number": 2.5})", false},
        {R"({"leaf": {"id": 1, "id": "x"}})", false},
        {R"([])", false},
        {R"(null)", false},
        {R"("text")", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        SCOPED_TRACE(text);
        const Outcome tree = fromTree(text, nullptr);
        const Outcome read = fromText(text, nullptr);
        // Ties the reference to the table, so the two ways can't agree on a wrong answer about
        // whether the text reads.
        EXPECT_EQ(tree.read, c.read);
        EXPECT_EQ(read.read, tree.read);
        EXPECT_EQ(read.written, tree.written);
        EXPECT_EQ(read.key, tree.key);
        EXPECT_EQ(read.reason, tree.reason);
        // the same record as an answer's data
        const std::string answer = R"({"code": 0, "msg": [1, {"x": 2}], "data": )" + text + "}";
        // The wrapped text makes the direct reader pass over a number and a nested list before it
        // reaches the record. Every outcome must again match the tree, even for cases such as []
        // or null as the data.
        const Outcome tree2 = fromTree(answer, "data");
        const Outcome read2 = fromText(answer, "data");
        EXPECT_EQ(read2.read, tree2.read);
        EXPECT_EQ(read2.written, tree2.written);
        EXPECT_EQ(read2.key, tree2.key);
        EXPECT_EQ(read2.reason, tree2.reason);
    }
}

TEST(RecordText, AnswersWithoutARecordAndTextsNotReadFail)
{
    struct Case {
        // An owned string rather than a literal, because the deeply nested case is put together at
        // run time.
        std::string text;
        const char* key;
        // Empty when the record itself is missing or is no object, "(text)" when the text as a
        // whole is refused. A field inside the record is named without the outer key: "number",
        // not "data.number".
        const char* failKey;
        const char* reason;
    } cases[] = {
        {R"({"code": 0})", "data", "", "expected object"},
        {R"({"code": 0, "data": null})", "data", "", "expected object"},
        {R"({"code": 0, "data": [{"number": 1}]})", "data", "", "expected object"},
        {R"([{"data": {}}])", "data", "", "expected object"},
        {R"({"data": {"number": 1}, "data": {"number": 2.5}})", "data", "number", "expected integer"},
        {R"({"number": 1)", nullptr, "(text)", "not JSON"},
        {R"({"number": 1} x)", nullptr, "(text)", "not JSON"},
        {"", nullptr, "(text)", "not JSON"},
        {R"({"anything": )" + std::string(100, '[') + std::string(100, ']') + "}", nullptr, "(text)",
         "nesting deeper than 64"},
    };
    for (const auto& c : cases) {
        // The nested case is over two hundred characters long, so the trace shows only the start
        // of each text.
        SCOPED_TRACE(c.text.substr(0, 60));
        ReadError err;
        EXPECT_FALSE(fromJsonText<Every>(c.text, c.key, &err).has_value());
        EXPECT_EQ(err.key, c.failKey);
        EXPECT_EQ(err.reason, c.reason);
    }
    // The error argument can be left out.
    const auto last = fromJsonText<Every>(R"({"data": {"number": 1}, "data": {"number": 2}})", "data");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number, 2); // a key given twice keeps its last value, as in the tree
}

TEST(RecordText, OrderDetailsReadFromTheAnswerAsFromTheTree)
{
    const Json fixture = golden::loadFixture("order_records.json");
    const Json& order = fixture.at("OrderDetailBean");
    // Wraps the fixture's order the way an answer carries it, with other keys ahead of "data".
    const std::string answer = rk::dump(Json{{"code", 0}, {"msg", "ok"}, {"data", order}});
    ReadError err;
    const auto read = fromJsonText<OrderDetailBean>(answer, "data", &err);
    ASSERT_TRUE(read) << err.key << " " << err.reason;
    EXPECT_EQ(rk::dump(toJson(*read)), rk::dump(toJson(*fromJson<OrderDetailBean>(order))));
    // Compares text with text, so the fixture has to hold every key that the record writes, in the
    // same order and with the same number form. A field added to the record needs its key in the
    // fixture too.
    EXPECT_EQ(rk::dump(toJson(*read)), rk::dump(order));
}

} // namespace
