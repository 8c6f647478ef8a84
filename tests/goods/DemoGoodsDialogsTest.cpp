// The demo back office's answers behind the scanner's goods dialogs: new goods kept in memory,
// stock per shop, combined-goods parts and suppliers.
#include "support/DemoFixture.h"

namespace {

using DemoGoodsDialogs = DemoFixture;

// The barcode is asked for before anything is saved. The empty answer shows that the catalogue
// lacks it, so the later hit can only come from the save.
TEST_F(DemoGoodsDialogs, SavedGoodsIsFoundByALaterScanAndItsBarcodeIsTaken)
{
    const DemoBackOffice::Query byCode{{QStringLiteral("barcode"), QStringLiteral("6909990000017")}};
    EXPECT_TRUE(call("GET", "CommSpCommodity/appList", byCode).body["data"]["content"].empty());
    const Json goods = {{"barcode", "6909990000017"},
                        {"name", "Oat cookies"},
                        {"sellPrice", 6.5},
                        {"buyPrice", 2.0},
                        {"type", 1},
                        {"parentId", 0}};
    EXPECT_EQ(call("POST", "CommSpCommodity/save", {}, goods).body["code"], 0);
    const Json found = call("GET", "CommSpCommodity/appList", byCode).body["data"]["content"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["name"], "Oat cookies");
    // The posted goods carry no goodsStatus, so the 1 has to be filled in on the demo office's
    // side.
    EXPECT_EQ(found[0]["goodsStatus"], 1);
    EXPECT_NE(call("POST", "CommSpCommodity/save", {}, goods).body["code"], 0);
    Json taken = goods;
    // Only the barcode changes here. This clash is with goods from the catalogue, the one before
    // it with goods saved a moment ago.
    taken["barcode"] = "1234"; // the weighed apples
    EXPECT_NE(call("POST", "CommSpCommodity/save", {}, taken).body["code"], 0);
}

TEST_F(DemoGoodsDialogs, StockPartsSuppliersAndTheAddGoodsSwitch)
{
    const Json stock
        = call("GET", "CommSpCommodity/queryInventory", {{QStringLiteral("barcode"), QStringLiteral("1234")}})
              .body["data"];
    // One stock row per shop, in the order of the shops list. The size is asserted because
    // stock[0] is read next.
    ASSERT_EQ(stock.size(), data["shops"].size());
    EXPECT_EQ(stock[0]["shopName"], data["shops"][0]["name"]);
    EXPECT_EQ(stock[0]["inventoryNum"], 85.5);
    // Without a barcode the answer is an empty list.
    EXPECT_TRUE(call("GET", "CommSpCommodity/queryInventory").body["data"].empty());

    // 0 stands for "none found": the assert after the loop stops the test before it asks for the
    // parts of goods 0. Goods without a type read as 0 and are passed over.
    qint64 combinedId = 0;
    for (const auto& goods : data["catalogue"]["goods"])
        if (goods.value("type", 0) == 3)
            combinedId = goods["id"].get<qint64>();
    ASSERT_NE(combinedId, 0);
    const Json parts
        = call("GET", "CommCombination/getCombinationDetail", {{QStringLiteral("id"), QString::number(combinedId)}})
              .body["data"];
    ASSERT_FALSE(parts.empty());
    EXPECT_TRUE(parts[0]["name"].is_string());
    EXPECT_TRUE(parts[0]["number"].is_number());

    const Json suppliers = call("GET", "CommShopSupplier/list").body["data"];
    EXPECT_FALSE(suppliers["content"].empty());

    // Mark and status must match on the same button. The flag is carried through the loop, so the
    // button's place in the list does not matter.
    bool addGoodsOn = false;
    const Json buttons = call("GET", "EsShopButton/list").body["data"];
    for (const auto& button : buttons)
        addGoodsOn = addGoodsOn || (button["mark"] == 19 && button["status"] == 1);
    EXPECT_TRUE(addGoodsOn);
}

} // namespace
