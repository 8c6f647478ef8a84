// Texts and records nested past the depth limit are refused; joining add-on lines stays linear.
#include "models/GoodsModel.h"
#include "models/RecordKit.h"
#include "models/desk/DeskOrderModel.h"

#include <gtest/gtest.h>

namespace {

// Builds depth arrays inside each other with nothing in the innermost, so 2 gives "[[]]" and the
// count of opening brackets is the nesting depth.
std::string nestedArrays(int depth)
{
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

TEST(NestingLimit, ParseRefusesTextsDeeperThanTheLimitOrTooLong)
{
    // The long run of '[' without any ']' must be TooDeep rather than NotJson: the limit has to
    // stop the reader before it reaches the missing end.
    struct Case {
        std::string text;
        bool read;
        rk::ParseFailure why;
    } cases[] = {
        {"7", true, rk::ParseFailure::None},
        {nestedArrays(rk::kMaxJsonDepth), true, rk::ParseFailure::None},
        {nestedArrays(rk::kMaxJsonDepth + 1), false, rk::ParseFailure::TooDeep},
        {std::string(100000, '['), false, rk::ParseFailure::TooDeep},
        {nestedArrays(100000), false, rk::ParseFailure::TooDeep},
        {"[1,2", false, rk::ParseFailure::NotJson},
        {"[1] x", false, rk::ParseFailure::NotJson},
        {"", false, rk::ParseFailure::NotJson},
    };
    for (const auto& c : cases) {
        rk::ParseFailure why = rk::ParseFailure::None;
        EXPECT_EQ(rk::parse(c.text, &why).has_value(), c.read) << c.text.substr(0, 20);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 20);
    }
    // A '1' followed by spaces would be a valid number, so the length, one byte over the limit, is
    // the sole reason left for refusing it.
    QByteArray huge(rk::kMaxJsonTextBytes + 1, ' ');
    huge[0] = '1';
    rk::ParseFailure why = rk::ParseFailure::None;
    EXPECT_FALSE(rk::parse(huge, &why));
    EXPECT_EQ(why, rk::ParseFailure::TooLarge);
}

// A goods value nested through "chargings", built in code (no text limit applies).
Json nestedGoods(int depth)
{
    // Works from the inside out: the innermost goods get id depth and the outermost id 0.
    // nestedGoods(1) gives {"id":0,"chargings":[{"id":1}]}. The moves keep each step from copying
    // the whole tree built so far.
    Json goods = {{"id", depth}};
    for (int i = depth - 1; i >= 0; --i) {
        Json outer = {{"id", i}};
        outer["chargings"] = Json::array();
        outer["chargings"].push_back(std::move(goods));
        goods = std::move(outer);
    }
    return goods;
}

TEST(NestingLimit, RecursiveRecordsReadUpToTheLimitOnly)
{
    // Each goods level is a record and a list: two levels of nesting.
    auto shallow = fromJson<GoodsBean>(nestedGoods(20));
    ASSERT_TRUE(shallow);
    int depth = 0;
    // Follows the first add-on of each level. The innermost goods have no "chargings", so 20 steps
    // mean that no level was lost.
    for (const GoodsBean* g = &*shallow; g->chargings && !g->chargings->empty(); g = &g->chargings->front())
        ++depth;
    EXPECT_EQ(depth, 20);

    ReadError err;
    EXPECT_FALSE(fromJson<GoodsBean>(nestedGoods(2000), &err));
    EXPECT_EQ(err.reason, "nested too deep");
    // rfind with position 0 tests for a prefix: the key must be a path that starts at the
    // outermost goods, while the exact level of the refusal stays open.
    EXPECT_EQ(err.key.rfind("chargings[0].chargings[0]", 0), 0u);
    // The reader's depth count is back to zero afterwards.
    EXPECT_TRUE(fromJson<GoodsBean>(nestedGoods(20)));
}

Json orderLine(qint64 id, int kind, std::optional<std::string> addMaterialId, const Json& links)
{
    Json j = {{"commodityId", id}, {"commodityType", kind}};
    if (addMaterialId)
        j["addMaterialId"] = *addMaterialId;
    // "sunId" carries the links as JSON text inside a string, not as a nested array. Null links
    // leave the key out altogether.
    if (!links.is_null())
        j["sunId"] = rk::dump(links);
    return j;
}

std::vector<GoodsBean> convert(const Json& details)
{
    auto model = fromJson<DeskOrderModel>(Json{{"id", 1}, {"details", details}});
    // ASSERT_* can't be used in a function that returns a value, so a failure here is recorded and
    // an empty list returned; the callers' size checks then stop the test before they index into
    // it.
    EXPECT_TRUE(model);
    auto lines = model ? DeskOrderModel::convertGoods(*model) : std::nullopt;
    EXPECT_TRUE(lines);
    return lines ? *lines : std::vector<GoodsBean>{};
}

TEST(NestingLimit, AddOnsLinkOnceToTheMainLineNamingThem)
{
    constexpr int n = 1000;
    // Every main line names its own add-on.
    Json details = Json::array();
    for (int i = 0; i < n; ++i)
        details.push_back(
            orderLine(i, 1, std::nullopt, Json::array({Json{{"addMaterialId", "a" + std::to_string(i)}}})));
    for (int i = n - 1; i >= 0; --i)
        details.push_back(orderLine(n + i, 2, "a" + std::to_string(i), nullptr));
    auto lines = convert(details);
    ASSERT_EQ(lines.size(), std::size_t(n));
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(lines[i].chargings) << i;
        ASSERT_EQ(lines[i].chargings->size(), 1u) << i;
        EXPECT_EQ(lines[i].chargings->front().id, n + i);
    }

    // Every main line names the same id, every add-on bears it: each add-on hangs once, under
    // the first main line.
    details = Json::array();
    for (int i = 0; i < n; ++i)
        details.push_back(orderLine(i, 1, std::nullopt, Json::array({Json{{"addMaterialId", "x"}}})));
    for (int i = 0; i < n; ++i)
        details.push_back(orderLine(n + i, 2, "x", nullptr));
    lines = convert(details);
    ASSERT_EQ(lines.size(), std::size_t(n));
    ASSERT_TRUE(lines[0].chargings);
    EXPECT_EQ(lines[0].chargings->size(), std::size_t(n));
    // The last add-on in the input, id 1999, must also be the last one under the main line.
    EXPECT_EQ(lines[0].chargings->back().id, 2 * n - 1);
    for (int i = 1; i < n; ++i)
        EXPECT_FALSE(lines[i].chargings) << i;

    // Relation items and add-ons without an id link to nothing.
    details = Json::array();
    for (int i = 0; i < n; ++i)
        details.push_back(orderLine(i, 1, std::nullopt, Json::array({Json::object(), Json{{"addMaterialId", ""}}})));
    // Odd add-ons bear an empty id and even ones have no id key. Two empty ids must not count as a
    // match, and a result of n lines leaves no room for add-ons as lines of their own.
    for (int i = 0; i < n; ++i)
        details.push_back(orderLine(n + i, 2, i % 2 ? std::optional<std::string>("") : std::nullopt, nullptr));
    lines = convert(details);
    ASSERT_EQ(lines.size(), std::size_t(n));
    for (const GoodsBean& l : lines)
        EXPECT_FALSE(l.chargings);
}

} // namespace
