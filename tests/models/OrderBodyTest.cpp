/*
 * Checks how cart goods, a table and a time are turned into the body of an order. Each line test
 * starts from the same cart line, changes a few fields, converts it with fromGoods and looks at
 * the JSON or the computed prices. Absent values are expected as keys holding null, so the tests
 * tell null, an empty string and a default number apart. The body's own codes for order and table
 * types are checked separately against small tables.
 */
#include "GoldenRecords.h"

#include "models/desk/DeskModel.h"
#include "models/order/SettleMakeOrderParam.h"

#include <gtest/gtest.h>

namespace {

PracticeBean practiceGroup(qint64 wayId, std::vector<std::pair<qint64, bool>> values)
{
    PracticeBean g;
    g.wayId = wayId;
    // The list is set even when no values are given, so such a group has an empty list rather than
    // an absent one. Each name follows from its id: 12 becomes "n12".
    g.valueList = std::vector<PracticeInfo>{};
    for (auto [id, checked] : values) {
        PracticeInfo v;
        v.valueId = id;
        v.name = QStringLiteral("n%1").arg(id);
        v.isCheck = checked;
        g.valueList->push_back(v);
    }
    return g;
}

GoodsBean cartLine()
{
    // The two prices differ so that a swap of "price" and "discountPrice" would show. Commission
    // and style are cleared, so the 0.0 and 1 expected for the plain line must come from the
    // conversion.
    GoodsBean g;
    g.id = 42;
    g.name = QStringLiteral("Latte");
    g.barcode = QStringLiteral("6900000000001");
    g.type = 1;
    g.sellPrice = 3.33;
    g.originalSellPrice = 4.0;
    g.number = 3.0;
    g.commission.reset();
    g.style.reset();
    return g;
}

} // namespace

TEST(OrderBody, GoldenFixtureKeysAndOrder)
{
    const Json fixture = golden::loadFixture("order_body_records.json");
    golden::roundTrip<SettleMakeOrderParam>(fixture, "SettleMakeOrderParam");
    golden::roundTrip<OrderGoodsInfoBean>(fixture, "OrderGoodsInfoBean");

    const Json empty = toJson(SettleMakeOrderParam{});
    EXPECT_EQ(empty.size(), 41u);
    EXPECT_EQ(empty["orderSource"], 3);
    // Compared as text because JSON numbers 0 and 0.0 are equal by value; only the text shows that
    // the number is written with its fraction.
    EXPECT_EQ(rk::dump(empty["memberDiscount"]), "0.0");
    const Json line = toJson(OrderGoodsInfoBean{});
    EXPECT_EQ(line.size(), 40u);
    EXPECT_EQ(rk::dump(line["fold"]), "100.0");
    EXPECT_EQ(rk::dump(line["sumPrice"]), "0.0");
}

TEST(OrderBody, LineFieldsFromTheCartLine)
{
    // The setup changes a fresh cart line before conversion, and the check sees only the JSON that
    // comes out, so one case can't affect the next.
    struct Case {
        const char* name;
        std::function<void(GoodsBean&)> setup;
        std::function<void(const Json&)> check;
    };
    const Case cases[] = {
        {"plain line", [](GoodsBean&) {},
         [](const Json& j) {
             EXPECT_EQ(j["commodityId"], 42);
             EXPECT_EQ(j["barcode"], "6900000000001");
             EXPECT_EQ(j["type"], 1);
             EXPECT_EQ(j["price"], 4.0);
             EXPECT_EQ(j["discountPrice"], 3.33);
             EXPECT_EQ(rk::dump(j["commission"]), "0.0");
             EXPECT_EQ(j["style"], 1);
             EXPECT_EQ(j["fold"], 100.0); // the goods' own member discount
             EXPECT_TRUE(j["tastes"].is_null());
             EXPECT_TRUE(j["sunId"].is_null());
             EXPECT_TRUE(j["discountType"].is_null());
             EXPECT_TRUE(j["wayValue"].is_null() && j["wayValueId"].is_null());
             EXPECT_TRUE(j["consumeTimes"].is_null());
         }},
        {"goods without code",
         [](GoodsBean& g) {
             // The cart line still has id 42 and a barcode here, so the 0 and the empty string
             // must result from this flag.
             g.isNoCode = true;
             g.memberDiscount.reset();
         },
         [](const Json& j) {
             EXPECT_EQ(j["commodityId"], 0);
             EXPECT_EQ(j["barcode"], "");
             EXPECT_TRUE(j["fold"].is_null()); // no discount: null, not the creation value
         }},
        {"add-on line",
         [](GoodsBean& g) {
             // The goods' type 2 is written as 8 in the body, and "commodityType" takes its value
             // from commodityExtraType.
             g.type = 2;
             g.commodityExtraType = 2;
         },
         [](const Json& j) {
             EXPECT_EQ(j["type"], 8);
             EXPECT_EQ(j["commodityType"], 2);
         }},
        {"edited price",
         [](GoodsBean& g) {
             // Both an edited price and a promotion are present: the edit wins and gives 2. The
             // next case has the promotion alone and gives 1.
             g.isPriceEdit = true;
             g.activityId = 5;
             g.activityName = QStringLiteral("Promo");
         },
         [](const Json& j) { EXPECT_EQ(j["discountType"], 2); }},
        {"promotion",
         [](GoodsBean& g) {
             g.activityId = 5;
             g.activityName = QStringLiteral("Promo");
         },
         [](const Json& j) { EXPECT_EQ(j["discountType"], 1); }},
        {"tastes, add-ons, discount, times card",
         [](GoodsBean& g) {
             g.tastes = std::vector<qint64>{3, 17};
             ChargingRelationItem link;
             link.addMaterialId = QStringLiteral("m9");
             link.commodityNum = 1.0;
             g.chargingRelationItems = std::vector<ChargingRelationItem>{link};
             g.memberDiscount = 95.0;
             g.commission = 0.5;
             g.style = 2;
             g.timesCardId = 8;
             // With a times card set, the count is also written as "consumeTimes". The plain line
             // has count 3 but sets no card, so there the key stays null.
             g.number = 2.0;
         },
         [](const Json& j) {
             EXPECT_EQ(j["tastes"], "3,17");
             EXPECT_EQ((*rk::parse(j["sunId"].get<std::string>()))[0]["addMaterialId"], "m9");
             EXPECT_EQ(j["fold"], 95.0);
             EXPECT_EQ(j["commission"], 0.5);
             EXPECT_EQ(j["style"], 2);
             EXPECT_EQ(j["consumeTimes"], 2);
         }},
        {"practices, the second unchosen and the third empty",
         [](GoodsBean& g) {
             g.wayList = std::vector<PracticeBean>{practiceGroup(1, {{11, false}, {12, true}}),
                                                   practiceGroup(2, {{21, false}}), practiceGroup(3, {})};
         },
         [](const Json& j) {
             // Three groups go in and two come out. Group 1 keeps only the chosen value 12, group
             // 2 stays with an empty list because nothing in it was chosen, and group 3, which had
             // no values to begin with, is left out.
             const Json groups = *rk::parse(j["wayValue"].get<std::string>());
             ASSERT_EQ(groups.size(), 2u);
             ASSERT_EQ(groups[0]["valueList"].size(), 1u);
             EXPECT_EQ(groups[0]["valueList"][0]["valueId"], 12);
             EXPECT_TRUE(groups[1]["valueList"].empty());
             EXPECT_EQ(j["wayValueId"], "12");
             EXPECT_EQ(j["wayValueName"], "n12");
         }},
        {"practices none chosen",
         [](GoodsBean& g) {
             g.wayList = std::vector<PracticeBean>{practiceGroup(1, {{11, false}}), practiceGroup(2, {{21, false}})};
         },
         [](const Json& j) {
             // Groups without a choice give empty strings, unlike the plain line, where there are
             // no groups and "wayValueId" is null.
             EXPECT_EQ(j["wayValueId"], "");
             EXPECT_EQ(j["wayValueName"], "");
             EXPECT_EQ(rk::parse(j["wayValue"].get<std::string>())->size(), 2u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoodsBean g = cartLine();
        c.setup(g);
        c.check(toJson(OrderGoodsInfoBean::fromGoods(g)));
    }
}

TEST(OrderBody, AveragePriceAndTotalsAreExact)
{
    // The average keeps more than two decimals while the total is rounded to two: 3.33 x 0.9 =
    // 2.997, times 3 is 8.991, written as 8.99. Rounding the average first would give 3.00 x 3 =
    // 9.00. An absent count gives a total of 0.
    struct Case {
        double sellPrice;
        std::optional<double> count;
        double proportion;
        double average;
        double total;
    };
    const Case cases[] = {
        {3.33, 3.0, 0.9, 2.997, 8.99},      {7.98, 0.5, 1.0, 7.98, 3.99}, {10.0, 1.0, 0.33335, 3.3335, 3.33},
        {2.5, std::nullopt, 1.0, 2.5, 0.0}, {0.1, 3.0, 1.0, 0.1, 0.3},
    };
    for (const auto& c : cases) {
        GoodsBean g = cartLine();
        g.sellPrice = c.sellPrice;
        g.number = c.count;
        OrderGoodsInfoBean line = OrderGoodsInfoBean::fromGoods(g);
        // Only the proportion is passed in; price and count must already be in the line, so
        // fromGoods has to run first.
        line.applyAverageProportion(c.proportion);
        // EXPECT_EQ compares doubles exactly. Plain arithmetic on 0.1 x 3 gives
        // 0.30000000000000004 and would fail against 0.3.
        EXPECT_EQ(line.averagePrice, c.average) << c.sellPrice << " x " << c.proportion;
        EXPECT_EQ(line.totalPrice, c.total) << c.sellPrice;
        EXPECT_EQ(line.sumPrice, c.total) << c.sellPrice;
    }
}

TEST(OrderBody, OrderCodesAndTable)
{
    // The two refund types have no code in this body, so an absent value is expected and not 0.
    struct TypeCase {
        OrderType type;
        std::optional<qint64> code;
    };
    for (const TypeCase& c :
         {TypeCase{OrderType::cashier, 1}, TypeCase{OrderType::memberRecharge, 2},
          TypeCase{OrderType::purchaseTimesCard, 9}, TypeCase{OrderType::consumeTimesCard, 10},
          TypeCase{OrderType::refundByGoods, std::nullopt}, TypeCase{OrderType::refundByOrder, std::nullopt}})
        EXPECT_EQ(SettleMakeOrderParam::orderTypeCode(c.type), c.code) << enumName(c.type);

    // The written type is one above the relation value for 0 to 2. A value outside that range,
    // such as 3, or an absent one gives no type.
    struct DeskCase {
        std::optional<qint64> isRelation;
        std::optional<qint64> deskType;
    };
    for (const DeskCase& c : {DeskCase{0, 1}, DeskCase{1, 2}, DeskCase{2, 3}, DeskCase{3, std::nullopt},
                              DeskCase{std::nullopt, std::nullopt}})
        EXPECT_EQ(SettleMakeOrderParam::deskTypeOf(c.isRelation), c.deskType);

    DeskModel joined;
    joined.id = 12;
    joined.areaId = 2;
    joined.areaName = QStringLiteral("Hall");
    joined.deskName = QStringLiteral("A3");
    joined.isRelation = 1;
    SettleMakeOrderParam body;
    body.setTable(joined);
    const Json j = toJson(body);
    EXPECT_EQ(j["deskType"], 2);
    EXPECT_EQ(j["tableId"], 12);
    EXPECT_EQ(j["areaId"], 2);
    EXPECT_EQ(j["areaName"], "Hall");
    EXPECT_EQ(j["deskName"], "A3");
    // A body without setTable must still write the five table keys, as null. Reading a missing key
    // through a const Json is not allowed, so the loop relies on their presence.
    const Json retail = toJson(SettleMakeOrderParam{});
    for (const char* key : {"deskType", "tableId", "areaId", "areaName", "deskName"})
        EXPECT_TRUE(retail[key].is_null()) << key;

    // One-digit parts are padded with zeros and the hour runs on the 24-hour clock.
    EXPECT_EQ(SettleMakeOrderParam::timeText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "2024-03-05 14:07:09");
}
