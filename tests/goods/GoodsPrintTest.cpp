// Kitchen print lines of goods lines, their add-on texts and the print merge.
#include "GoodsFixture.h"

#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/GoodsMergePrintHandler.h"
#include "routes/common/goods/OrderPrintCommonHandler.h"

using namespace goodstest;
using GCH = GoodsCommonHandler;

namespace {

class GoodsPrint : public GoodsFixture { };

TEST_F(GoodsPrint, PrintLineOfACartLine)
{
    // Type 2 prints its number with three decimals, 0.500. The total 2.01 x 0.5 = 1.005 must print
    // as 1.01, though the nearest double lies slightly below 1.005 and would round down to 1.00.
    GoodsBean apples = line(5001, 2.01, 0.5);
    apples.type = 2;
    apples.serialNumber = 3;
    apples.remark = QStringLiteral("Pack separately");
    apples.tastes = std::vector<qint64>{4};
    TicketPrintGoodsInfoBean p = GCH::convertPrintGoodsInfo(apples);
    EXPECT_EQ(p.number, QStringLiteral("0.500"));
    EXPECT_EQ(p.price, QStringLiteral("2.01"));
    EXPECT_EQ(p.totalAmount, QStringLiteral("1.01")); // as the cart charges 1.005
    EXPECT_EQ(p.serialNumber, QStringLiteral("3"));
    EXPECT_EQ(p.taste, QStringLiteral("No onion, Pack separately"));
    EXPECT_FALSE(p.practice);
    EXPECT_FALSE(p.charging);
    EXPECT_FALSE(p.chargingData);

    GoodsBean tea = line(2001, 15, 1.5);
    // The merge count multiplies number and total: 1.5 x 2 = 3, and 15 x 3 = 45.00.
    tea.mergeCount = 2;
    tea.wayList = std::vector<PracticeBean>{group(1, {value(1, 1, "Less ice", true)}),
                                            group(2, {value(2, 2, "Warm", false), value(3, 3, "Hot", true)}),
                                            group(3, {value(4, 4, "Extra shot", false)})};
    // The add-on text and amount come from the links as they stand: 2 x 1 + 3.5 x 2 = 9.00.
    // Neither the number 1.5 nor the merge count 2 is multiplied in.
    tea.chargingRelationItems
        = std::vector<ChargingRelationItem>{link(2101, "Pearls", 2, 1), link(2102, "Cheese foam", 3.5, 2)};
    p = GCH::convertPrintGoodsInfo(tea);
    EXPECT_EQ(p.number, QStringLiteral("3"));
    EXPECT_EQ(p.totalAmount, QStringLiteral("45.00"));
    EXPECT_EQ(p.practice, QStringLiteral("Less ice, Hot"));
    EXPECT_EQ(p.charging, QStringLiteral("Pearls x1, Cheese foam x2"));
    ASSERT_TRUE(p.chargingData);
    EXPECT_EQ(p.chargingData->goodsName, QStringLiteral("Feeding: Pearls x1, Cheese foam x2"));
    EXPECT_EQ(p.chargingData->totalAmount, QStringLiteral("9.00"));

    // Without type 2 the number is printed whole, so 1.5 becomes 2.
    GoodsBean counted = line(1, 12, 1.5);
    EXPECT_EQ(GCH::convertPrintGoodsInfo(counted).number, QStringLiteral("2"));
}

TEST_F(GoodsPrint, AddOnTextsFromLinkText)
{
    // A link without commodityNum is still listed, with count 0.
    EXPECT_EQ(OrderPrintCommonHandler::getRelationInfoForKitchen(
                  QStringLiteral("[{\"name\":\"Pearls\"},{\"name\":\"Jelly\",\"commodityNum\":2}]")),
              QStringLiteral("Pearls x0, Jelly x2"));
    // An empty array, unreadable text and absent text all end in no value, so no add-on line is
    // printed.
    EXPECT_FALSE(OrderPrintCommonHandler::getRelationInfoForKitchen(QStringLiteral("[]")));
    EXPECT_FALSE(OrderPrintCommonHandler::getChargingCommodity(QStringLiteral("oops")));
    EXPECT_FALSE(OrderPrintCommonHandler::getRelationInfo(std::nullopt));
}

TEST_F(GoodsPrint, AddOnTextsOfATableOrderLine)
{
    GoodsBean tea = line(2001, 15);
    tea.mergeCount = 2;
    tea.chargingRelationItems = std::vector<ChargingRelationItem>{link(2101, "Pearls", 2, 1, "p1")};
    // The link of the tea and the add-on line in the order meet through the local id "p1". In this
    // variant the merge count does multiply: one portion of Pearls at 2.00 becomes x2 and 4.00.
    const std::vector<GoodsBean> order{tea, addOn("Pearls", 2, 1, "p1")};
    EXPECT_EQ(GCH::getRelationInfoForKitchen(tea, order), QStringLiteral("Pearls x2"));
    auto p = GCH::getRelationInfoForCommodity(tea, order);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->goodsName, QStringLiteral("Feeding: Pearls x2"));
    EXPECT_EQ(p->totalAmount, QStringLiteral("4.00"));

    // An absent merge count works as 1, so the counts below are those of single portions.
    tea.mergeCount.reset();
    tea.chargingRelationItems->push_back(link(2102, "Cheese foam", 3.5, 1, "c1"));
    const std::vector<GoodsBean> two{tea, addOn("Pearls", 2, 1, "p1"), addOn("Cheese foam", 3.5, 1, "c1")};
    EXPECT_EQ(GCH::getRelationInfoForKitchen(tea, two), QStringLiteral("Pearls x1, Cheese foam x1"));
    EXPECT_FALSE(GCH::getRelationInfoForKitchen(tea, std::vector<GoodsBean>{tea})); // no matching add-on line
    EXPECT_FALSE(GCH::getRelationInfoForCommodity(line(1, 1), two)); // no links

    // Both add-on results are stored on the line before it is converted. The print line then
    // carries the stored text and amount: 2 + 3.5 = 5.50.
    tea.relationInfoForKitchen = GCH::getRelationInfoForKitchen(tea, two);
    tea.relationInfoCommodity = GCH::getRelationInfoForCommodity(tea, two);
    const TicketPrintGoodsInfoBean restaurant = GCH::convertRestaurantGoodsInfo(tea);
    EXPECT_EQ(restaurant.charging, QStringLiteral("Pearls x1, Cheese foam x1"));
    ASSERT_TRUE(restaurant.chargingData);
    EXPECT_EQ(restaurant.chargingData->totalAmount, QStringLiteral("5.50"));
}

TEST_F(GoodsPrint, MergeJoinsOnlyEqualLines)
{
    // The equal lines are not all neighbours, as goods 2 stands between them. The first of them
    // keeps its place and serial number and counts the others; the differing serial number 8 does
    // not prevent the merge.
    std::vector<GoodsBean> lines{line(1, 12), line(1, 12), line(2, 12), line(1, 12)};
    lines[0].serialNumber = 7;
    lines[1].serialNumber = 8;
    GoodsMergePrintHandler::mergeWithGoodsBeans(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mergeCount, 3);
    EXPECT_EQ(lines[0].serialNumber, 7);
    EXPECT_EQ(lines[1].id, 2);
    EXPECT_EQ(lines[1].mergeCount, 1);
    // The merged line still has number 1. Printing multiplies by mergeCount, which gives 1 x 3 = 3
    // and 12 x 3 = 36.00.
    const TicketPrintGoodsInfoBean p = GCH::convertPrintGoodsInfo(lines[0]);
    EXPECT_EQ(p.number, QStringLiteral("3"));
    EXPECT_EQ(p.totalAmount, QStringLiteral("36.00"));

    // Lines that differ in one of the parts stay apart, including parts that would read the
    // same when run together: goods 1 at 12.00 and goods 11 at 2.00.
    GoodsBean base = line(1, 12);
    // Each copy after the first gets its own difference. If the merge ignored one of these parts,
    // that copy would join the plain line and fewer than six would remain.
    std::vector<GoodsBean> apart(6, base);
    apart[1].remark = QStringLiteral("Hot");
    apart[2].tastes = std::vector<qint64>{4};
    apart[3].chargingRelationItems = std::vector<ChargingRelationItem>{link(2101, "Pearls", 2, 1)};
    apart[4].wayList = std::vector<PracticeBean>{group(1, {value(1, 1, "Less ice", true)})};
    apart[5] = line(11, 2);
    GoodsMergePrintHandler::mergeWithGoodsBeans(apart);
    EXPECT_EQ(apart.size(), 6u);

    std::vector<GoodsBean> empty;
    GoodsMergePrintHandler::mergeWithGoodsBeans(empty);
    EXPECT_TRUE(empty.empty());
    // Run together both would read "11234".
    EXPECT_NE(GoodsMergePrintHandler::getRelationString(
                  std::vector<ChargingRelationItem>{link(1, "a", 1, 12), link(3, "b", 1, 4)}),
              GoodsMergePrintHandler::getRelationString(
                  std::vector<ChargingRelationItem>{link(11, "a", 1, 2), link(3, "b", 1, 4)}));
}

} // namespace
