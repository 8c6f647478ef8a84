/*
 * Stock records are checked against a fixture, for the keys an empty record writes, and for the
 * JSON kinds they accept. The last test builds the body of a stock order from settled goods lines
 * through StockMakeOrderParam::make and checks its key order, defaults and totals.
 */
#include "GoldenRecords.h"

#include "models/stock/GoodsInfo.h"
#include "models/stock/StockMakeOrderParam.h"
#include "models/stock/StorageGoodsInfo.h"
#include "models/stock/SupplierBean.h"

#include <gtest/gtest.h>

TEST(StockRecords, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("stock_records.json");
    golden::roundTrip<GoodsInfo>(fixture, "GoodsInfo");
    golden::roundTrip<SupplierBean>(fixture, "SupplierBean");
    golden::roundTrip<StorageGoodsInfo>(fixture, "StorageGoodsInfo");
    golden::roundTrip<StockMakeOrderParam>(fixture, "StockMakeOrderParam");
    golden::roundTrip<StockGoodsInfoBean>(fixture, "StockGoodsInfoBean");

    struct Case {
        const char* name;
        Json written;
        std::size_t keys;
    };
    const Case cases[] = {
        {"GoodsInfo", toJson(GoodsInfo{}), 35},
        {"SupplierBean", toJson(SupplierBean{}), 26},
        {"StorageGoodsInfo", toJson(StorageGoodsInfo{}), 10},
        {"StockGoodsInfoBean", toJson(StockGoodsInfoBean{}), 20},
    };
    // A default record writes its full set of keys, all null, so a field given a default value
    // fails here by name.
    for (const auto& c : cases) {
        EXPECT_EQ(c.written.size(), c.keys) << c.name;
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            EXPECT_TRUE(it->is_null()) << c.name << "." << it.key();
    }
}

TEST(StockRecords, DeletionMarkKindDiffersBetweenSupplierAndGoods)
{
    // The same key is a number for the supplier and true/false for goods, and neither record
    // accepts the other's kind.
    EXPECT_TRUE(fromJson<SupplierBean>(Json{{"isDeleted", 0}}));
    EXPECT_FALSE(fromJson<SupplierBean>(Json{{"isDeleted", false}}));
    EXPECT_TRUE(fromJson<GoodsInfo>(Json{{"isDeleted", false}}));
    EXPECT_FALSE(fromJson<GoodsInfo>(Json{{"isDeleted", 0}}));

    auto row = fromJson<GoodsInfo>(Json{{"sellPrice", 5}});
    ASSERT_TRUE(row);
    // A whole number read into a decimal field is written back with its decimal part.
    EXPECT_EQ(rk::dump(toJson(*row)["sellPrice"]), "5.0");
    EXPECT_FALSE(fromJson<GoodsInfo>(Json{{"type", 2.0}}));
}

TEST(StockRecords, DepositCopyIsIndependent)
{
    auto deposit = fromJson<StorageGoodsInfo>(Json{{"commodityId", 4}, {"number", 1}, {"residueCount", 3}});
    ASSERT_TRUE(deposit);
    StorageGoodsInfo copy = copyOf(*deposit);
    copy.number = 2.0;
    // Changing the copy to 2.0 must leave the source at 1.0.
    EXPECT_EQ(deposit->number, 1.0);
    EXPECT_EQ(copy.commodityId, 4);
}

TEST(StockRecords, StockRecordBody)
{
    GoodsBean costed;
    costed.id = 1;
    costed.name = QStringLiteral("Flour");
    costed.sellPrice = 6.0;
    costed.number = 3.0;
    // The cost, not the selling price, makes the line total: 3 times 1.1 is 3.3, where the price
    // would give 18.
    costed.commodityCost = 1.1;
    // Without a cost the line counts as 0.0 and adds nothing to the body's total, despite its
    // number of 5.
    GoodsBean noCost;
    noCost.id = 2;
    noCost.number = 5.0;

    StockMakeOrderParam::Input in;
    in.shopId = 9;
    in.status = 2;
    in.today = QDate(2024, 3, 5);
    in.settleLines = {costed, noCost};
    in.cartLineCount = 2;
    in.macNo = QStringLiteral("bWFj");
    in.createTime = QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7));
    const Json body = toJson(StockMakeOrderParam::make(in));
    // The attempt's name follows the thirteen keys, whose order stays.
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    // Stops the test if a key is missing, since the positions below are read without a bounds
    // check.
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys[12], "isHq");
    EXPECT_EQ(keys[13], "macNo");
    EXPECT_EQ(keys[14], "createTime");
    EXPECT_EQ(body["macNo"], "bWFj");
    EXPECT_EQ(body["createTime"], "2024-03-05 09:08:07");
    EXPECT_EQ(body["type"], 206);
    EXPECT_EQ(body["payStatus"], 0);
    EXPECT_EQ(body["userId"], 0);
    EXPECT_EQ(body["hqId"], 0);
    EXPECT_EQ(body["isHq"], false);
    EXPECT_TRUE(body["orderNumber2"].is_null());
    EXPECT_EQ(body["accessTime"], "2024-03-05");
    // Compared exactly, though 3.0 * 1.1 in doubles comes out slightly above 3.3, so the total has
    // to be rounded.
    EXPECT_EQ(body["totalPrice"], 3.3);
    ASSERT_EQ(body["list"].size(), 2u);
    const Json& first = body["list"][0];
    // The goods line had id 1, which isn't carried over as the id of the stock line.
    EXPECT_TRUE(first["id"].is_null());
    EXPECT_EQ(first["commodityName"], "Flour");
    EXPECT_EQ(first["name"], "Flour");
    EXPECT_EQ(first["qty"], 3.0);
    EXPECT_EQ(first["price"], 6.0);
    EXPECT_EQ(first["totalPrice"], 3.3);
    EXPECT_EQ(first["aiCount"], 2);
    EXPECT_EQ(rk::dump(body["list"][1]["totalPrice"]), "0.0");

    // Now equal to shopId, which turns isHq true; with no hqId it was written as 0 and isHq was
    // false.
    in.hqId = 9;
    in.userId = 4;
    const Json hq = toJson(StockMakeOrderParam::make(in));
    EXPECT_EQ(hq["isHq"], true);
    EXPECT_EQ(hq["userId"], 4);
}
