/*
 * Pins down how table, order and cart records are read from JSON, written back and converted into
 * one another. Server lines (OrderDetail) become cart lines (GoodsBean) through convertGood and go
 * back through convertDetail, while DeskOrderModel and DeskOrderType build the grouped table cart
 * on top of the line conversion. A failed read or conversion comes back as an empty optional, and
 * the tests that pass a ReadError also check which key it names. The tests share two small
 * builders but no state, so they can run in any order.
 */
#include "GoldenRecords.h"

#include "models/desk/CrossOutParam.h"
#include "models/desk/DeskCategoryModel.h"
#include "models/desk/DeskModel.h"
#include "models/desk/DeskOrderModel.h"
#include "models/desk/MakeDeskOrderParam.h"
#include "models/desk/QueryDeskListParam.h"

#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT because a gtest ASSERT returns without a value and so cannot
// stand in a function that returns a record. On a failed read the JSON is reported and an empty
// OrderDetail is returned, so the calling test goes on.
OrderDetail detailFrom(const Json& j)
{
    auto d = fromJson<OrderDetail>(j);
    EXPECT_TRUE(d) << rk::dump(j);
    return d.value_or(OrderDetail{});
}

// Builds a practice group from pairs of value id and checked flag. With no pairs the valueList is
// present but empty, not null; the cart-to-server test relies on such a group.
PracticeBean group(qint64 wayId, std::vector<std::pair<qint64, bool>> values)
{
    PracticeBean g;
    g.wayId = wayId;
    g.wayName = QStringLiteral("way%1").arg(wayId);
    g.valueList = std::vector<PracticeInfo>{};
    for (auto [id, checked] : values) {
        PracticeInfo v;
        v.valueId = id;
        v.name = QStringLiteral("v%1").arg(id);
        v.isCheck = checked;
        g.valueList->push_back(v);
    }
    return g;
}

} // namespace

TEST(DeskRecords, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("desk_records.json");
    auto desk = golden::roundTrip<DeskModel>(fixture, "DeskModel");
    // Guards the dereferences below: roundTrip returns an empty optional when the fixture entry is
    // missing or cannot be read.
    ASSERT_TRUE(desk && desk->makeOrderGoodsMap);
    ASSERT_EQ(desk->makeOrderGoodsMap->size(), 2u);
    EXPECT_EQ(desk->makeOrderGoodsMap->front().first, QStringLiteral("b-key")); // order kept
    golden::roundTrip<DeskCategoryModel>(fixture, "DeskCategoryModel");
    golden::roundTrip<QueryDeskListParam>(fixture, "QueryDeskListParam");
    golden::roundTrip<DeskOrderModel>(fixture, "DeskOrderModel");
    golden::roundTrip<OrderDetail>(fixture, "OrderDetail");
    golden::roundTrip<MakeDeskOrderParam>(fixture, "MakeDeskOrderParam");
    golden::roundTrip<CrossOutParam>(fixture, "CrossOutParam");
    golden::roundTrip<CrossOutGoodsParam>(fixture, "CrossOutGoodsParam");
}

// Null members still count as keys, so adding or removing a written key changes these totals even
// when the record is empty.
TEST(DeskRecords, KeyCountsOfEmptyRecords)
{
    EXPECT_EQ(toJson(DeskModel{}).size(), 28u);
    EXPECT_EQ(toJson(DeskCategoryModel{}).size(), 2u);
    EXPECT_EQ(toJson(DeskOrderModel{}).size(), 15u);
    EXPECT_EQ(toJson(OrderDetail{}).size(), 36u);
    EXPECT_EQ(toJson(MakeDeskOrderParam{}).size(), 16u);
    EXPECT_EQ(toJson(CrossOutParam{}).size(), 2u);
    EXPECT_EQ(toJson(CrossOutGoodsParam{}).size(), 4u);
    // The whole text is compared here because this record is not all null when fresh: capacity
    // starts at 1. The comparison also fixes the key order.
    EXPECT_EQ(rk::dump(toJson(QueryDeskListParam{})),
              R"({"shopId":null,"areaId":null,"status":null,"capacity":1,"statusList":null,"spellIds":null,)"
              R"("relationDesk":null,"size":null,"page":null})");
}

TEST(DeskRecords, TableCopyCarriesLinesButNotLocalState)
{
    DeskModel desk;
    desk.id = 4;
    desk.capacity = 6;
    GoodsBean a;
    a.id = 10;
    a.sellPrice = 5.0;
    GoodsBean b;
    b.id = 11;
    desk.makeOrderGoods = std::vector<GoodsBean>{a, b};
    // These three fields are state of the screen's copy of the table; copyOf must leave them at
    // their defaults while the lines above are carried over.
    desk.isExpand = true;
    desk.isSelectAll = true;
    desk.orderGroups = std::vector<DeskOrderType>{DeskOrderType::creadDeskType(desk)};

    DeskModel copy = copyOf(desk);
    ASSERT_TRUE(copy.makeOrderGoods);
    ASSERT_EQ(copy.makeOrderGoods->size(), 2u);
    // GoodsBean compares by id, so these two checks establish which lines arrived and in what
    // order.
    EXPECT_EQ(copy.makeOrderGoods->at(0), a);
    EXPECT_EQ(copy.makeOrderGoods->at(1), b);
    // dinersNum was not set on the source, and the copy must not fill it from another field such
    // as the capacity of 6.
    EXPECT_FALSE(copy.dinersNum.has_value());
    EXPECT_FALSE(copy.isExpand || copy.isSelectAll || copy.orderGroups);

    ReadError err;
    // An entry of the map must hold a list of lines, so the number 1 under "k" fails the whole
    // table. The reported key is that of the map, without the entry's own key.
    EXPECT_FALSE(fromJson<DeskModel>(Json{{"makeOrderGoodsMap", {{"k", 1}}}}, &err));
    EXPECT_EQ(err.key, "makeOrderGoodsMap");
    // A nested record is read as strictly as the outer one: the text "1" is no valid id, and the
    // failure inside modifyBeforeGood makes the whole table unreadable.
    EXPECT_FALSE(fromJson<DeskModel>(Json{{"modifyBeforeGood", {{"id", "1"}}}}, &err));
}

// The flag is held as an integer although it may arrive as a boolean: true becomes 1, false, null
// and an absent key become 0, and an integer such as 3 keeps its value. A real number fails even
// when it is whole, as 1.0 does, and so does text.
TEST(DeskRecords, JointTableFlagReadsIntegersAndBooleans)
{
    struct Case {
        const char* json;
        bool reads;
        qint64 flag;
    };
    const Case cases[] = {
        {R"({"isFictitious": true})", true, 1},
        {R"({"isFictitious": false})", true, 0},
        {R"({})", true, 0},
        {R"({"isFictitious": null})", true, 0},
        {R"({"isFictitious": 1})", true, 1},
        {R"({"isFictitious": 3})", true, 3},
        {R"({"isFictitious": 1.0})", false, 0},
        {R"({"isFictitious": "1"})", false, 0},
    };
    for (const auto& c : cases) {
        auto order = fromJson<DeskOrderModel>(*rk::parse(std::string(c.json)));
        ASSERT_EQ(order.has_value(), c.reads) << c.json;
        if (order) {
            EXPECT_EQ(order->isFictitious, c.flag) << c.json;
        }
    }
}

// The table covers the fields that are derived rather than copied. With price 12.5 and
// discountAfterPrice 10 the line sells at 10.0; without a discounted price it sells at 12.5. Only
// isEditPrice 1 counts as an edited price, so 0 and 2 both give false, and a missing commodityType
// gives extra type 1.
TEST(DeskRecords, ServerLineBecomesCartLine)
{
    struct Case {
        Json json;
        double sellPrice;
        bool isPriceEdit;
        qint64 extraType;
    };
    const Case cases[] = {
        {{{"price", 12.5}}, 12.5, false, 1},
        {{{"price", 12.5}, {"discountAfterPrice", 10}, {"isEditPrice", 1}}, 10.0, true, 1},
        {{{"price", 1}, {"isEditPrice", 0}, {"commodityType", 2}}, 1.0, false, 2},
        {{{"price", 1}, {"isEditPrice", 2}}, 1.0, false, 1},
    };
    for (const auto& c : cases) {
        auto line = OrderDetail::convertGood(detailFrom(c.json));
        ASSERT_TRUE(line) << rk::dump(c.json);
        EXPECT_EQ(line->sellPrice, c.sellPrice) << rk::dump(c.json);
        EXPECT_EQ(line->isPriceEdit, c.isPriceEdit) << rk::dump(c.json);
        EXPECT_EQ(line->commodityExtraType, c.extraType) << rk::dump(c.json);
    }

    // One line with many fields set, to show the renamed ones (totalPrice to originalSellPrice,
    // reason to returnReason, note to remark) and the ones that arrive as text.
    auto full = OrderDetail::convertGood(detailFrom({{"commodityId", 7},
                                                     {"totalPrice", 15.0},
                                                     {"reason", "cold"},
                                                     {"note", "no ice"},
                                                     {"tastes", "3,x,5"},
                                                     {"memberDiscount", nullptr},
                                                     {"updateType", 3},
                                                     {"sunId", "not json"},
                                                     {"taxList", {{{"id", 1}, {"rate", 6}}}}}));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->id, 7);
    EXPECT_EQ(full->originalSellPrice, 15.0);
    EXPECT_EQ(full->returnReason, QStringLiteral("cold"));
    EXPECT_EQ(full->remark, QStringLiteral("no ice"));
    // An unreadable piece keeps its place as 0 instead of being skipped or failing the line:
    // "3,x,5" gives 3, 0, 5.
    EXPECT_EQ(full->tastes, (std::vector<qint64>{3, 0, 5}));
    EXPECT_FALSE(full->memberDiscount.has_value()); // null replaces the goods default
    EXPECT_EQ(full->updateType, 3);
    // Text in sunId that is not JSON gives an empty list, not a failed conversion. An absent sunId
    // gives null, as the plain line below shows.
    ASSERT_TRUE(full->chargingRelationItems);
    EXPECT_TRUE(full->chargingRelationItems->empty());
    ASSERT_TRUE(full->taxList);
    EXPECT_EQ(full->taxList->front().id, 1);

    // Empty tastes text means no tastes at all, not a list with a single 0. The missing updateType
    // also stays null, although a fresh GoodsBean starts with 1.
    auto plain = OrderDetail::convertGood(detailFrom({{"tastes", ""}}));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->tastes.has_value());
    EXPECT_FALSE(plain->updateType.has_value());
    EXPECT_FALSE(plain->chargingRelationItems.has_value());
}

// The practice groups travel as JSON text in wayValue and the chosen ones as a comma list of value
// ids in wayValueId. Ids 12 and 21 are marked in their own groups although every value was stored
// unchecked; 11 is not listed and stays unchecked, and the unreadable "x" marks nothing.
TEST(DeskRecords, PracticesOfAServerLineAreMarkedFromTheirIds)
{
    const std::vector<PracticeBean> groups{group(1, {{11, false}, {12, false}}), group(2, {{21, false}})};
    OrderDetail d;
    d.wayValue = rk::dumpQ(listToJson(groups));
    d.wayValueId = QStringLiteral("12,21,x");
    auto line = OrderDetail::convertGood(d);
    ASSERT_TRUE(line && line->wayList);
    EXPECT_EQ(line->wayList->at(0).valueList->at(0).isCheck, false);
    EXPECT_EQ(line->wayList->at(0).valueList->at(1).isCheck, true);
    EXPECT_EQ(line->wayList->at(1).valueList->at(0).isCheck, true);

    struct Bad {
        const char* wayValue;
    };
    // Three ways for the text to be wrong: broken JSON, an object where a list is needed, and a
    // list entry whose wayId is text. Unlike a bad sunId, each of them fails the conversion.
    for (const Bad& bad : {Bad{"{"}, Bad{"{\"wayId\":1}"}, Bad{"[{\"wayId\":\"1\"}]"}}) {
        OrderDetail b;
        b.wayValue = QString::fromUtf8(bad.wayValue);
        ReadError err;
        EXPECT_FALSE(OrderDetail::convertGood(b, &err)) << bad.wayValue;
        // rfind with position 0 tests for a prefix, so the key may go on after wayValue with a
        // path into the parsed text.
        EXPECT_EQ(err.key.rfind("wayValue", 0), 0u) << err.key;
    }
    // The JSON text null is valid and means no practices, so the conversion succeeds with a null
    // wayList.
    OrderDetail nullText;
    nullText.wayValue = QStringLiteral("null");
    auto none = OrderDetail::convertGood(nullText);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->wayList.has_value());
}

// With the price edited, price is the selling price 18.0, while totalPrice keeps the original
// 20.0. The null updateType is sent as 1, and the tastes 3 and 5 are joined to "3,5".
TEST(DeskRecords, CartLineBecomesServerLine)
{
    GoodsBean g;
    g.id = 3;
    g.originalSellPrice = 20.0;
    g.sellPrice = 18.0;
    g.isPriceEdit = true;
    g.tastes = std::vector<qint64>{3, 5};
    g.updateType.reset();
    TaxBean tax;
    tax.id = 99;
    tax.rate = 6.0;
    g.taxList = std::vector<TaxBean>{tax};
    // Group 1 has a value but none checked, and group 2 has no values, so the two cases can be
    // told apart in the result.
    g.wayList = std::vector<PracticeBean>{group(1, {{11, false}}), group(2, {})};
    ChargingRelationItem link;
    link.addMaterialId = QStringLiteral("m1");
    g.chargingRelationItems = std::vector<ChargingRelationItem>{link};

    OrderDetail d = OrderDetail::convertDetail(g);
    EXPECT_EQ(d.price, 18.0);
    EXPECT_EQ(d.totalPrice, 20.0);
    EXPECT_EQ(d.discountAfterPrice, 18.0);
    EXPECT_EQ(d.isEditPrice, 1);
    EXPECT_EQ(d.tastes, QStringLiteral("3,5"));
    EXPECT_EQ(d.updateType, 1);
    // No value is checked, so the id and name texts are empty but present. A line without any
    // wayList leaves them null, as the bare line below does.
    EXPECT_EQ(d.wayValueId, QString(""));
    EXPECT_EQ(d.wayValueName, QString(""));
    ASSERT_TRUE(d.wayValue);
    EXPECT_EQ(rk::parse(*d.wayValue)->size(), 1u); // the group without values is left out
    ASSERT_TRUE(d.sunId);
    EXPECT_EQ((*rk::parse(*d.sunId))[0]["addMaterialId"], "m1");
    ASSERT_TRUE(d.taxList);
    // The tax ids are cleared in the server line, and this must happen on a copy, since the cart
    // line is still in use afterwards.
    EXPECT_FALSE(d.taxList->front().id.has_value());
    EXPECT_EQ(g.taxList->front().id, 99); // the cart line keeps its tax ids

    // The same line as an add-on with an unedited price: price is now the original 20.0 instead of
    // 18.0. The practices and links are still set on it, yet they are not sent, and null tastes
    // become empty text.
    GoodsBean addOn = g;
    addOn.commodityExtraType = 2;
    addOn.isPriceEdit = false;
    addOn.tastes.reset();
    OrderDetail a = OrderDetail::convertDetail(addOn);
    EXPECT_EQ(a.price, 20.0);
    EXPECT_EQ(a.isEditPrice, 0);
    EXPECT_EQ(a.tastes, QString(""));
    EXPECT_FALSE(a.sunId || a.wayValue || a.wayValueId || a.wayValueName);

    GoodsBean bare;
    OrderDetail b = OrderDetail::convertDetail(bare);
    EXPECT_FALSE(b.wayValueId || b.wayValueName || b.wayValue || b.sunId);
    EXPECT_EQ(OrderDetail::convertDetaisList({g, bare}).size(), 2u);
}

TEST(DeskRecords, OrderLinesHangAddOnsUnderTheirMainLines)
{
    // Builds a server line; a non-empty links list is written as JSON text into sunId, naming the
    // addMaterialId of each add-on that belongs to the line. Kind 1 is a main line and kind 2 an
    // add-on.
    auto line = [](qint64 id, qint64 kind, const char* addMaterialId, std::vector<const char*> links) {
        Json j = {{"commodityId", id}, {"commodityType", kind}, {"addMaterialId", addMaterialId}};
        if (!links.empty()) {
            Json items = Json::array();
            for (const char* l : links)
                items.push_back({{"addMaterialId", l}});
            j["sunId"] = rk::dump(items);
        }
        return j;
    };
    const Json order = {{"id", 501},
                        {"tableId", 8},
                        {"isDelete", 0},
                        {"details",
                         {line(1, 1, "a", {"b"}), line(2, 2, "b", {}), line(3, 1, "c", {"b", "x"}), line(4, 2, "z", {}),
                          line(5, 1, "d", {})}}};
    auto model = fromJson<DeskOrderModel>(order);
    ASSERT_TRUE(model);
    auto lines = DeskOrderModel::convertGoods(*model);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ(lines->at(0).id, 1);
    EXPECT_EQ(lines->at(1).id, 3);
    EXPECT_EQ(lines->at(2).id, 5);
    for (const GoodsBean& l : *lines) {
        // The order's own tableId, isDelete and id are stamped on every main line, as tableId,
        // orderStatus and deskOrderId.
        EXPECT_EQ(l.tableId, 8);
        EXPECT_EQ(l.orderStatus, 0);
        EXPECT_EQ(l.deskOrderId, 501);
    }
    // The add-on named by two main lines hangs once, under the first; the unlinked one is dropped.
    ASSERT_TRUE(lines->at(0).chargings);
    ASSERT_EQ(lines->at(0).chargings->size(), 1u);
    EXPECT_EQ(lines->at(0).chargings->front().id, 2);
    EXPECT_FALSE(lines->at(1).chargings.has_value());
    EXPECT_FALSE(lines->at(2).chargings.has_value());

    auto group = DeskOrderType::covert(*model);
    ASSERT_TRUE(group && group->goods);
    EXPECT_EQ(group->id, 501);
    EXPECT_EQ(group->isDelete, 0);
    EXPECT_EQ(group->goods->size(), 3u);
    EXPECT_FALSE(group->isSelect || group->isExpand);

    // An order without details gives an empty list, not a failed conversion.
    auto empty = DeskOrderModel::convertGoods(DeskOrderModel{});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    // One bad line fails the whole list of groups, even though it is an add-on. The key counts
    // from the order's details and does not say which order of the list it was in.
    DeskOrderModel broken = *model;
    broken.details->at(1).wayValue = QStringLiteral("{");
    ReadError err;
    EXPECT_FALSE(DeskOrderType::covertOrderModels(std::vector<DeskOrderModel>{broken}, &err));
    EXPECT_EQ(err.key, "details[1].wayValue");
}

// A null list of orders yields an empty list of groups. A group made from a table without lines
// has a present, empty goods list, and its order fields stay null.
TEST(DeskRecords, GroupsForTheTableCart)
{
    auto none = DeskOrderType::covertOrderModels(std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    const DeskOrderType fresh = DeskOrderType::creadDeskType(DeskModel{});
    ASSERT_TRUE(fresh.goods.has_value());
    EXPECT_TRUE(fresh.goods->empty());
    EXPECT_FALSE(fresh.id || fresh.isDelete || fresh.number || fresh.createTime);
}

// A single order is still wrapped in an array, and unset fields are written as null instead of
// being left out. Here isFictitious goes out as a boolean, whereas DeskOrderModel holds it as an
// integer.
TEST(DeskRecords, SaveBodyIsAlwaysAnArray)
{
    MakeDeskOrderParam one;
    one.isDelete = -1;
    one.isFictitious = false;
    const Json body = MakeDeskOrderParam::bodyOf({one});
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_TRUE(body[0]["preOrderId"].is_null());
    EXPECT_TRUE(body[0]["number"].is_null());
    EXPECT_EQ(body[0]["isFictitious"], false);
}

// Groups follow the first appearance of their order id and dishes keep their order inside a group:
// ids 100, 200, 100 give group 100 with dishes 1 and 3, then group 200 with dish 2.
TEST(DeskRecords, CrossOutGroupsChosenDishesByPreOrder)
{
    auto dish = [](qint64 id, qint64 preOrder, double qty) {
        GoodsBean g;
        g.id = id;
        g.deskOrderId = preOrder;
        g.number = qty;
        g.addMaterialId = QStringLiteral("m%1").arg(id);
        return g;
    };
    const std::vector<GoodsBean> chosen{dish(1, 100, 2.0), dish(2, 200, 1.0), dish(3, 100, 0.5)};

    // The second argument picks which count receives the dish's number: markServed fills
    // alreadyCount, takeBackMark fills cancelAlreadyCount, and the other one is written as null.
    const Json served = listToJson(CrossOutParam::fromLines(chosen, CrossOutGoodsParam::markServed));
    EXPECT_EQ(
        rk::dump(served),
        R"([{"id":100,"details":[{"commodityId":1,"addMaterialId":"m1","alreadyCount":2.0,"cancelAlreadyCount":null},)"
        R"({"commodityId":3,"addMaterialId":"m3","alreadyCount":0.5,"cancelAlreadyCount":null}]},)"
        R"({"id":200,"details":[{"commodityId":2,"addMaterialId":"m2","alreadyCount":1.0,"cancelAlreadyCount":null}]}])");

    const Json back = listToJson(CrossOutParam::fromLines({dish(1, 100, 2.0)}, CrossOutGoodsParam::takeBackMark));
    EXPECT_TRUE(back[0]["details"][0]["alreadyCount"].is_null());
    EXPECT_EQ(back[0]["details"][0]["cancelAlreadyCount"], 2.0);
}
