/*
 * Checks that the takeout order, line, setting and query records survive reading from JSON and
 * writing back. Fixture records go through golden::roundTrip, and small hand-made objects go
 * through fromJson and toJson to pin defaults, refusals and the error path. Further tests cover
 * copying an order, the nulls of a poll query and the masking of phones in the log form.
 */
#include "GoldenRecords.h"

#include "models/takeout/QueryTakeOutOrdersParam.h"
#include "models/takeout/TakeOutOrderDetailModel.h"
#include "models/takeout/TakeOutOrderModel.h"
#include "models/takeout/TakeOutSettingModel.h"

#include <gtest/gtest.h>

TEST(TakeoutRecords, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("takeout_records.json");
    golden::roundTrip<TakeOutOrderModel>(fixture, "TakeOutOrderModel");
    // The round trip also returns the record it read, so the nested lists can be checked for
    // content and not only for matching text.
    auto detail = golden::roundTrip<TakeOutOrderDetailModel>(fixture, "TakeOutOrderDetailModel");
    ASSERT_TRUE(detail && detail->detailList);
    ASSERT_EQ(detail->detailList->size(), 1u);
    ASSERT_TRUE(detail->detailList->front().charging);
    EXPECT_EQ(detail->detailList->front().charging->size(), 1u);
    auto line = golden::roundTrip<TakeOutCommodityVOS>(fixture, "TakeOutCommodityVOS");
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->newTotalPriceValue(), 12.5);
    golden::roundTrip<OfflineField>(fixture, "OfflineField");
    golden::roundTrip<TakeOutSettingModel>(fixture, "TakeOutSettingModel");
    golden::roundTrip<QueryTakeOutOrdersParam>(fixture, "QueryTakeOutOrdersParam");
}

TEST(TakeoutRecords, KeyCountsOfEmptyRecords)
{
    EXPECT_EQ(toJson(TakeOutOrderModel{}).size(), 14u);
    EXPECT_EQ(toJson(TakeOutOrderDetailModel{}).size(), 59u);
    EXPECT_EQ(toJson(TakeOutCommodityVOS{}).size(), 25u);
    EXPECT_EQ(toJson(OfflineField{}).size(), 3u);
    // The key names are compared as a list, so their order is fixed as well as their number.
    EXPECT_EQ(
        golden::keysOf(TakeOutSettingModel{}),
        (std::vector<std::string>{"timeOut", "receipt", "date", "sendType", "sendSettingShop", "sendSettingUser"}));
    EXPECT_EQ(toJson(QueryTakeOutOrdersParam{}).size(), 12u);
}

TEST(TakeoutRecords, LineTotalsDefaultWhenAbsentAndKeepTheirNumberKind)
{
    struct Case {
        const char* json;
        const char* newTotal; // as written back
        const char* returnTotal; // as written back
    };
    // newTotalPrice keeps the kind of number it was read with, 12 as 12 and 12.5 as 12.5, and
    // defaults to the integer 0. returnTotalPrice is a decimal in each case, so 3 is written as
    // 3.0 and the default as 0.0.
    const Case cases[] = {
        {R"({})", "0", "0.0"},
        {R"({"newTotalPrice": null, "returnTotalPrice": null})", "0", "0.0"},
        {R"({"newTotalPrice": 12.5})", "12.5", "0.0"},
        {R"({"newTotalPrice": 12})", "12", "0.0"},
        {R"({"returnTotalPrice": 3})", "0", "3.0"},
    };
    for (const auto& c : cases) {
        auto line = fromJson<TakeOutCommodityVOS>(*rk::parse(std::string(c.json)));
        ASSERT_TRUE(line) << c.json;
        const Json written = toJson(*line);
        EXPECT_EQ(rk::dump(written["newTotalPrice"]), c.newTotal) << c.json;
        EXPECT_EQ(rk::dump(written["returnTotalPrice"]), c.returnTotal) << c.json;
    }
    // Number text is refused, not converted.
    EXPECT_FALSE(fromJson<TakeOutCommodityVOS>(Json{{"newTotalPrice", "12"}}));
    EXPECT_EQ(rk::dump(toJson(TakeOutCommodityVOS{})["newTotalPrice"]), "0"); // created with 0
}

TEST(TakeoutRecords, WrongKindsFailTheWholeOrder)
{
    struct Case {
        Json json;
        const char* key;
    };
    // In these braces a list of key and value pairs becomes an object, and one more pair of braces
    // around it makes an array of one element.
    const Case cases[] = {
        {{{"status", "2"}}, "status"},
        {{{"paidAmount", "10"}}, "paidAmount"},
        {{{"isOrderTimeOut", 0}}, "isOrderTimeOut"},
        {{{"detailList", {1}}}, "detailList[0]"},
        {{{"detailList", {{{"charging", {{{"count", "x"}}}}}}}}, "detailList[0].charging[0].count"},
        {{{"detailList", {{{"taxList", {{{"rate", "6"}}}}}}}}, "detailList[0].taxList[0].rate"},
        {{{"offlineField", "x"}}, "offlineField"},
    };
    for (const auto& c : cases) {
        ReadError err;
        EXPECT_FALSE(fromJson<TakeOutOrderDetailModel>(c.json, &err)) << c.key;
        // The error names the path to the bad value, with list indexes from 0, so a fault deep in
        // an order can be located. One bad add-on count fails the entire order.
        EXPECT_EQ(err.key, c.key);
    }
    // An id must be a JSON integer; 1.0 does not pass even though its value is whole.
    EXPECT_FALSE(fromJson<TakeOutOrderModel>(Json{{"id", 1.0}}));
}

TEST(TakeoutRecords, NumbersAndNestedBlocks)
{
    auto row = fromJson<TakeOutOrderModel>(Json{{"paidAmount", 10}});
    ASSERT_TRUE(row);
    EXPECT_EQ(rk::dump(toJson(*row)["paidAmount"]), "10.0");

    auto noBlock = fromJson<TakeOutOrderDetailModel>(Json{{"id", 1}});
    ASSERT_TRUE(noBlock);
    // A missing block stays unset and is written as null, while an empty object below gives a
    // block that is present with its fields unset.
    EXPECT_FALSE(noBlock->offlineField.has_value());
    EXPECT_FALSE(noBlock->detailList.has_value());
    EXPECT_TRUE(toJson(*noBlock)["offlineField"].is_null());

    auto emptyBlock = fromJson<TakeOutOrderDetailModel>(Json{{"offlineField", Json::object()}});
    ASSERT_TRUE(emptyBlock && emptyBlock->offlineField);
    EXPECT_FALSE(emptyBlock->offlineField->orderId || emptyBlock->offlineField->pickUpDate
                 || emptyBlock->offlineField->reservedMobile);
}

TEST(TakeoutRecords, CopyOfAnOrderSharesNothingAndKeepsAddOns)
{
    const Json fixture = golden::loadFixture("takeout_records.json");
    auto order = fromJson<TakeOutOrderDetailModel>(fixture.at("TakeOutOrderDetailModel"));
    ASSERT_TRUE(order);
    // The mark is set before copying to show that it is neither written to JSON, as the equal
    // dumps prove, nor carried over to the copy.
    order->detailList->front().refundSelected = true;
    TakeOutOrderDetailModel copy = copyOf(*order);
    EXPECT_EQ(rk::dump(toJson(copy)), rk::dump(toJson(*order)));
    EXPECT_FALSE(copy.detailList->front().refundSelected.has_value()); // memory-only mark
    // The change is made two lists deep, in an add-on of a line, where a shallow copy would reach
    // the first order too.
    copy.detailList->front().charging->front().name = QStringLiteral("changed");
    EXPECT_NE(order->detailList->front().charging->front().name, copy.detailList->front().charging->front().name);
}

TEST(TakeoutRecords, PollQueryLeavesShopAndOrderTypesNull)
{
    QueryTakeOutOrdersParam q;
    q.page = 1;
    q.size = 999;
    q.isRead = false;
    q.orderSourceList = QStringLiteral("5,6");
    q.statusList = QStringLiteral("2,5,10,11");
    const Json j = toJson(q);
    // The unset filters must be present as null keys: reading a missing key through [] on a const
    // Json is undefined.
    EXPECT_TRUE(j["shopId"].is_null());
    EXPECT_TRUE(j["orderTypeList"].is_null());
    EXPECT_EQ(j["isRead"], false);
}

TEST(TakeoutRecords, LogFormMasksPhones)
{
    TakeOutOrderDetailModel d;
    d.customerPhone = QStringLiteral("13900001111");
    d.sendPhone = QStringLiteral("13900002222");
    d.reservedMobile = QStringLiteral("13900003333");
    const QString log = toLogString(d);
    // All three numbers begin with 139000, so this one search catches whichever of them is written
    // whole.
    EXPECT_FALSE(log.contains(QStringLiteral("139000")));
}
