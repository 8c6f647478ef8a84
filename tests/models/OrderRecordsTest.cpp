/*
 * Pins down how stored orders, refunds, call-number orders and list queries are read from JSON and
 * written back. Fixture round trips and key counts fix the written form, while smaller tests cover
 * defaults, error paths and copies. Most reading goes through fromJson, where one value of the
 * wrong kind refuses the whole record and names its path. The answer to a saved order goes through
 * fromSavedAnswer instead, which keeps what it can read and lists the rest.
 */
#include "GoldenRecords.h"

#include "models/order/CallNumberOrderInfoBean.h"
#include "models/order/OfflineOrderSimpleBean.h"
#include "models/order/OrderDetailBean.h"
#include "models/order/OrderGoodsCallInfoBean.h"
#include "models/order/OrderRefundOriginalOrderInfo.h"
#include "models/order/QueryOfflineOrdersParam.h"
#include "models/order/RefundSettleMakeOrderParam.h"
#include "models/order/SettleOrderInfoBean.h"

#include <gtest/gtest.h>

TEST(OrderRecords, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("order_records.json");
    auto detail = golden::roundTrip<OrderDetailBean>(fixture, "OrderDetailBean");
    // The checks below look into the nested lists, so the fixture must fill them; stopping here
    // avoids reading through an empty optional.
    ASSERT_TRUE(detail && detail->detailList && detail->orderOfflineField);
    ASSERT_TRUE(detail->detailList->front().charging);
    EXPECT_EQ(detail->detailList->front().charging->size(), 1u);
    golden::roundTrip<OrderInfoGoodsBean>(fixture, "OrderInfoGoodsBean");
    golden::roundTrip<OrderOfflineField>(fixture, "OrderOfflineField");
    golden::roundTrip<OfflineOrderSimpleBean>(fixture, "OfflineOrderSimpleBean");
    golden::roundTrip<CallNumberOrderInfoBean>(fixture, "CallNumberOrderInfoBean");
    golden::roundTrip<CallNumberOrderGoodsInfoBean>(fixture, "CallNumberOrderGoodsInfoBean");
    golden::roundTrip<SettleOrderInfoBean>(fixture, "SettleOrderInfoBean");
    golden::roundTrip<CommodityDetail>(fixture, "CommodityDetail");
    golden::roundTrip<RefundSettleMakeOrderParam>(fixture, "RefundSettleMakeOrderParam");
    golden::roundTrip<RefundDetailsEntity>(fixture, "RefundDetailsEntity");
    golden::roundTrip<OrderGoodsCallInfoBean>(fixture, "OrderGoodsCallInfoBean");
    golden::roundTrip<OrderRefundOriginalOrderInfo>(fixture, "OrderRefundOriginalOrderInfo");
}

TEST(OrderRecords, KeyCountsOfEmptyRecords)
{
    // Every record is default-built, and absent values are written as null, so the size counts all
    // keys of the record. Adding or dropping a written field means changing the number here.
    struct Case {
        const char* name;
        std::size_t written;
        std::size_t expected;
    };
    const Case cases[] = {
        {"OrderDetailBean", toJson(OrderDetailBean{}).size(), 70},
        {"OrderInfoGoodsBean", toJson(OrderInfoGoodsBean{}).size(), 49},
        {"OrderOfflineField", toJson(OrderOfflineField{}).size(), 2},
        {"OfflineOrderSimpleBean", toJson(OfflineOrderSimpleBean{}).size(), 20},
        {"CallNumberOrderInfoBean", toJson(CallNumberOrderInfoBean{}).size(), 14},
        {"CallNumberOrderGoodsInfoBean", toJson(CallNumberOrderGoodsInfoBean{}).size(), 14},
        {"SettleOrderInfoBean", toJson(SettleOrderInfoBean{}).size(), 42},
        {"CommodityDetail", toJson(CommodityDetail{}).size(), 35},
        {"RefundSettleMakeOrderParam", toJson(RefundSettleMakeOrderParam{}).size(), 31},
        {"RefundDetailsEntity", toJson(RefundDetailsEntity{}).size(), 33},
        {"OrderGoodsCallInfoBean", toJson(OrderGoodsCallInfoBean{}).size(), 4},
        {"OrderRefundOriginalOrderInfo", toJson(OrderRefundOriginalOrderInfo{}).size(), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected) << c.name;
}

TEST(OrderRecords, OrderDetailWithoutCreatorOrExtraBlockIsStillRead)
{
    // Older orders come without a creator; they must still show, reprint and refund.
    auto detail = fromJson<OrderDetailBean>(Json{{"id", 9}, {"orderOfflineField", nullptr}});
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->createName.has_value());
    EXPECT_FALSE(detail->orderOfflineField.has_value());
    // Both absent values go out as null instead of being left out, so the written order has the
    // same keys as one that has them.
    const Json written = toJson(*detail);
    EXPECT_TRUE(written["createName"].is_null());
    EXPECT_TRUE(written["orderOfflineField"].is_null());
}

TEST(OrderRecords, OrderLineDefaults)
{
    // The defaults depend on where the line comes from. A line built in code starts with 100.0, 1
    // and 1, while a line read from JSON shows what the text held, even if that is nothing.
    OrderInfoGoodsBean built;
    EXPECT_EQ(built.fold, 100.0);
    EXPECT_EQ(built.updateType, 1);
    EXPECT_EQ(built.commodityType, 1);

    auto read = fromJson<OrderInfoGoodsBean>(Json::object());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->fold.has_value()); // reading replaces the creation value
    EXPECT_FALSE(read->updateType.has_value());
    EXPECT_FALSE(read->commodityType.has_value());
    // sumPrice differs from the fields above: it is 0.0 after reading, whether the key is missing
    // or null.
    EXPECT_EQ(read->sumPrice, 0.0);
    EXPECT_EQ(rk::dump(toJson(*read)["sumPrice"]), "0.0");
    auto nullSum = fromJson<OrderInfoGoodsBean>(Json{{"sumPrice", nullptr}});
    ASSERT_TRUE(nullSum);
    EXPECT_EQ(nullSum->sumPrice, 0.0);
}

TEST(OrderRecords, WrongKindsFailTheOrderDetail)
{
    // Numbers are not converted to fit: 1.0 is refused for "payWay" although it is whole. The
    // expected key is the path to the bad value, with list positions from 0. In the braces, a list
    // made up only of pairs that start with a string becomes an object, and one such as {"x"}
    // becomes an array.
    struct Case {
        Json json;
        const char* key;
    };
    const Case cases[] = {
        {{{"payWay", 1.0}}, "payWay"},
        {{{"isDelete", 0}}, "isDelete"},
        {{{"addPoint", 5}}, "addPoint"},
        {{{"detailList", {{{"charging", {{{"mergeCount", 1.5}}}}}}}}, "detailList[0].charging[0].mergeCount"},
        {{{"taxList", {"x"}}}, "taxList[0]"},
        {{{"orderOfflineField", {{"bankName", 3}}}}, "orderOfflineField.bankName"},
    };
    for (const auto& c : cases) {
        ReadError err;
        EXPECT_FALSE(fromJson<OrderDetailBean>(c.json, &err)) << c.key;
        EXPECT_EQ(err.key, c.key);
    }
}

TEST(OrderRecords, CopyOfAnOrderDetailSharesNothing)
{
    const Json fixture = golden::loadFixture("order_records.json");
    auto detail = fromJson<OrderDetailBean>(fixture.at("OrderDetailBean"));
    ASSERT_TRUE(detail);
    OrderDetailBean copy = copyOf(*detail);
    EXPECT_EQ(rk::dump(toJson(copy)), rk::dump(toJson(*detail)));
    // The first change lies two lists deep and the second one deep. If the copy shared storage
    // with the source at either depth, the new value would show up in the source as well.
    copy.detailList->front().charging->front().count = 99.0;
    copy.taxList->front().rate = 1.0;
    EXPECT_NE(detail->detailList->front().charging->front().count, 99.0);
    EXPECT_NE(detail->taxList->front().rate, 1.0);
}

TEST(OrderRecords, CallNumberLinesComeFromDetailListOrDetails)
{
    const Json line = {{"commodityId", 5}, {"name", "Noodles"}, {"count", 2}};
    struct Case {
        Json json;
        std::size_t lines;
        const char* firstName;
    };
    // "details" is used only when "detailList" is missing or null. A list that is present wins
    // even when it is shorter or empty: the third case gives the one "Rice" line and not the two
    // from "details", and the fourth gives no lines at all.
    const Case cases[] = {
        {{{"id", 1}, {"details", {line}}}, 1, "Noodles"},
        {{{"id", 1}, {"detailList", nullptr}, {"details", {line}}}, 1, "Noodles"},
        {{{"id", 1}, {"detailList", {{{"name", "Rice"}}}}, {"details", {line, line}}}, 1, "Rice"},
        {{{"id", 1}, {"detailList", Json::array()}, {"details", {line}}}, 0, nullptr},
    };
    for (const auto& c : cases) {
        auto order = fromJson<CallNumberOrderInfoBean>(c.json);
        ASSERT_TRUE(order && order->detailList) << rk::dump(c.json);
        ASSERT_EQ(order->detailList->size(), c.lines);
        // The case without lines has no first name, and front() on an empty list is undefined.
        if (c.firstName) {
            EXPECT_EQ(order->detailList->front().name, QString::fromUtf8(c.firstName));
        }
        // Whichever key the lines came from, they are written under "detailList", so an order read
        // from "details" does not write back to the same text.
        const Json written = toJson(*order);
        EXPECT_FALSE(written.contains("details"));
        EXPECT_EQ(written["detailList"].size(), c.lines);
    }
    // With neither key the list is absent, which is different from the empty list of the fourth
    // case.
    auto none = fromJson<CallNumberOrderInfoBean>(Json{{"id", 1}});
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->detailList.has_value());

    ReadError err;
    EXPECT_FALSE(fromJson<CallNumberOrderInfoBean>(Json{{"details", {{{"count", "2"}}}}}, &err));
    // The error path names the key that the text really used, not the one the lines are stored
    // under.
    EXPECT_EQ(err.key, "details[0].count");
}

TEST(OrderRecords, CallNumberLineKeepsToItsOwnKeys)
{
    // The record inherits the fields of OrderInfoGoodsBean but reads only its own keys. The way
    // ids, "sunId" and the fold of 80.0 are given here to show that they are passed over.
    auto line = fromJson<CallNumberOrderGoodsInfoBean>(
        Json{{"commodityId", 5}, {"wayValueId", "1,2"}, {"sunId", "[]"}, {"fold", 80.0}, {"updateType", 3}});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->commodityId, 5);
    EXPECT_EQ(line->updateType, 3);
    EXPECT_FALSE(line->wayValueId.has_value());
    EXPECT_FALSE(line->sunId.has_value());
    EXPECT_EQ(line->fold, 100.0); // inherited creation values stay
    // The cast picks the base class's field. It still holds 1 from creation, whereas reading a
    // plain OrderInfoGoodsBean without the key would have cleared it.
    EXPECT_EQ(static_cast<const OrderInfoGoodsBean&>(*line).commodityType, 1);
    EXPECT_EQ(line->sumPrice, 0.0);
    // These are the 14 keys counted for this record above, in written order; the inherited fields
    // that it does not read are not written either.
    EXPECT_EQ(golden::keysOf(*line),
              (std::vector<std::string>{"commodityId", "name", "barcode", "count", "haveCount", "haveComplete",
                                        "haveNumber", "takeCount", "allOrderCount", "isComplete", "notHaveCount",
                                        "isPreOrder", "addMaterialId", "updateType"}));
}

TEST(OrderRecords, SavedOrderStrictReading)
{
    EXPECT_FALSE(fromJson<SettleOrderInfoBean>(Json{{"payWay", 1.0}}));
    // A whole number is accepted for an amount and comes back as 12.0, while the reverse, 1.0 for
    // "payWay", is refused. An empty list is kept as empty and is not turned into an absent one.
    auto order = fromJson<SettleOrderInfoBean>(Json{{"totalPrice", 12}, {"detailList", Json::array()}});
    ASSERT_TRUE(order);
    EXPECT_EQ(rk::dump(toJson(*order)["totalPrice"]), "12.0");
    ASSERT_TRUE(order->detailList);
    EXPECT_TRUE(order->detailList->empty());
    auto noLines = fromJson<SettleOrderInfoBean>(Json{{"id", 1}});
    ASSERT_TRUE(noLines);
    EXPECT_FALSE(noLines->detailList.has_value());
}

TEST(OrderRecords, SavedAnswerWithOddValuesStillGivesTheSavedOrder)
{
    // The server has saved (and maybe charged) the order; an odd value must not turn that into a
    // failure: the readable fields are used and the odd ones are reported.
    const Json data = {
        {"id", 77},
        {"orderNo", "NO-1"},
        {"payWay", 1.0},
        {"paidAmount", 25.5},
        {"point", "3"},
        {"detailList",
         {{{"name", "Tea"}, {"count", "x"}, {"price", 4.5}, {"taxList", {{{"rate", 6}}, 5}}},
          "not a line",
          {{"name", "Cake"}}}},
        {"taxList", "none"},
    };
    QStringList unread;
    // The same 1.0 for "payWay" that makes fromJson refuse the order only costs that one field
    // here.
    const SettleOrderInfoBean order = SettleOrderInfoBean::fromSavedAnswer(data, &unread);
    EXPECT_EQ(order.id, 77);
    EXPECT_EQ(order.orderNo, QStringLiteral("NO-1"));
    EXPECT_EQ(order.paidAmount, 25.5);
    EXPECT_FALSE(order.payWay.has_value());
    EXPECT_FALSE(order.point.has_value());
    // A plain string in place of the list leaves the whole list absent, and it is reported once
    // under its own key.
    EXPECT_FALSE(order.taxList.has_value());
    ASSERT_TRUE(order.detailList);
    // The text between the two objects is skipped, so Cake moves from position 2 in the answer to
    // position 1 in the record.
    ASSERT_EQ(order.detailList->size(), 2u);
    const CommodityDetail& tea = order.detailList->at(0);
    EXPECT_EQ(tea.name, QStringLiteral("Tea"));
    EXPECT_FALSE(tea.count.has_value());
    EXPECT_EQ(tea.price, 4.5);
    ASSERT_TRUE(tea.taxList);
    // The rule also holds inside a line: the tax object is kept and its 6 is read as 6.0, while
    // the bare 5 beside it is dropped.
    ASSERT_EQ(tea.taxList->size(), 1u);
    EXPECT_EQ(tea.taxList->front().rate, 6.0);
    EXPECT_EQ(order.detailList->at(1).name, QStringLiteral("Cake"));
    // The paths count positions as they stand in the answer, before anything is skipped. A dropped
    // item is reported by its position alone, a dropped field with its name as well.
    EXPECT_EQ(unread,
              (QStringList{"payWay", "point", "detailList[0].count", "detailList[0].taxList[1]", "detailList[1]",
                           "taxList"}));

    // For a record without odd values the tolerant reading must lose nothing: no reports, and the
    // same text when written back.
    QStringList none;
    const Json sound = golden::loadFixture("order_records.json").at("SettleOrderInfoBean");
    const SettleOrderInfoBean same = SettleOrderInfoBean::fromSavedAnswer(sound, &none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(rk::dump(toJson(same)), rk::dump(sound));

    QStringList notObject;
    // An answer that is no object at all still gives a record, with its fields absent, and exactly
    // one report instead of a failure.
    const SettleOrderInfoBean empty = SettleOrderInfoBean::fromSavedAnswer(Json(nullptr), &notObject);
    EXPECT_FALSE(empty.id.has_value());
    EXPECT_EQ(notObject.size(), 1);
}

TEST(OrderRecords, RefundBodyFixedValues)
{
    RefundSettleMakeOrderParam body;
    // One default line is enough, since the fixed values of a line can be seen only when the list
    // has an item.
    body.detailList = std::vector<RefundDetailsEntity>{RefundDetailsEntity{}};
    const Json j = toJson(body);
    EXPECT_EQ(j["orderSource"], 3);
    EXPECT_TRUE(j["userName"].is_null());
    EXPECT_EQ(rk::dump(j["memberDiscount"]), "0.0");
    const Json& line = j["detailList"][0];
    EXPECT_TRUE(line["batch"].is_null());
    EXPECT_TRUE(line["salesmanId"].is_null());
    EXPECT_TRUE(line["salesman"].is_null());
    EXPECT_EQ(rk::dump(line["sumPrice"]), "0.0");
}

TEST(OrderRecords, OrderListQuery)
{
    // The same query is used for all the cases below, so setSearch must also clear what an earlier
    // call set: the second case expects a null "orderType" right after the first has set 8.
    QueryOfflineOrdersParam q;
    q.page = 2;
    q.size = 20;
    q.shopId = 7;
    EXPECT_EQ(golden::keysOf(q),
              (std::vector<std::string>{"page", "size", "shopId", "orderType", "keyword", "searchStartTime",
                                        "searchEndTime"}));

    struct Case {
        std::optional<qint64> filter;
        std::optional<QString> keyword;
        const char* expected;
    };
    // A keyword overrides the other filters: in the third case the type 2 and both days are passed
    // in, yet they come out as null. Without a keyword the days cover whole days, from 00:00:00 of
    // the first to 23:59:59 of the last.
    const Case cases[] = {
        {8, std::nullopt,
         R"({"page":2,"size":20,"shopId":7,"orderType":8,"keyword":null,"searchStartTime":"2024-03-01 00:00:00","searchEndTime":"2024-03-05 23:59:59"})"},
        {std::nullopt, std::nullopt,
         R"({"page":2,"size":20,"shopId":7,"orderType":null,"keyword":null,"searchStartTime":"2024-03-01 00:00:00","searchEndTime":"2024-03-05 23:59:59"})"},
        {2, QStringLiteral("NO123"),
         R"({"page":2,"size":20,"shopId":7,"orderType":null,"keyword":"NO123","searchStartTime":null,"searchEndTime":null})"},
    };
    for (const auto& c : cases) {
        q.setSearch(c.filter, c.keyword, QDate(2024, 3, 1), QDate(2024, 3, 5));
        // Comparing the full text checks the key order and the null keys along with the values.
        EXPECT_EQ(rk::dump(toJson(q)), c.expected);
    }
    // The days are optional even without a keyword; a missing first day gives a null start time.
    q.setSearch(1, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(toJson(q)["searchStartTime"].is_null());
}
