// Line keys, taste and add-on texts, order lines and finders of goods lines.
#include "GoodsFixture.h"

#include "routes/common/goods/GoodsCommonHandler.h"

using namespace goodstest;
using GCH = GoodsCommonHandler;

namespace {

class GoodsLineTexts : public GoodsFixture { };

// Both keys decide whether two cart lines count as the same choice. The practice key goes group by
// group in list order; the add-on key must not depend on the order in which the links were added.
TEST_F(GoodsLineTexts, PracticeKeyUsesValueIdsAndAddOnKeySortsTheLinks)
{
    GoodsBean tea = line(2001, 15);
    tea.wayList = std::vector<PracticeBean>{
        group(3, {value(31, 1, "Full sugar", false), value(32, 2, "Half sugar", true), value(33, 3, "No sugar", true)}),
        group(5, {value(51, 5, "Less ice", false)}),
        group(7, {}),
    };
    // Each group gives its wayId and then the id of its first checked value. Half sugar (32) is
    // used and No sugar (33), also checked, is not. Groups 5 and 7 have nothing checked and give
    // their wayId alone.
    EXPECT_EQ(GCH::createGoodsPracticeSelectedIdsValue(tea), QStringLiteral("3_32_5_7"));
    // Without a wayList there is no key, and two lines without one count as equal even though
    // their goods ids and prices differ. A line without practices never equals one that has them
    // here.
    GoodsBean plain = line(2001, 15);
    EXPECT_FALSE(GCH::createGoodsPracticeSelectedIdsValue(plain));
    EXPECT_TRUE(GCH::isGoodsPracticeSelectedSame(plain, line(1, 1)));
    EXPECT_FALSE(GCH::isGoodsPracticeSelectedSame(plain, tea));

    tea.chargingRelationItems
        = std::vector<ChargingRelationItem>{link(12, "Pearls", 2, 1), link(7, "Cheese foam", 3.5, 2)};
    GoodsBean other = tea;
    std::swap(other.chargingRelationItems->at(0), other.chargingRelationItems->at(1));
    // Each link gives commodityId, price and count, sorted by commodityId. Sorting happens in the
    // line's own list, so building the key or comparing two lines reorders their links, as the
    // front() checks show.
    EXPECT_EQ(GCH::createGoodsAssociatedSelectedIdsValue(tea), QStringLiteral("7_3.5_2.0_12_2.0_1.0"));
    EXPECT_EQ(tea.chargingRelationItems->front().commodityId, 7);
    EXPECT_TRUE(GCH::isGoodsAssociatedSelectedSame(tea, other));
    EXPECT_EQ(other.chargingRelationItems->front().commodityId, 7);
    // The comparison above has sorted this list, so index 0 is now Cheese foam. A changed price
    // alone is enough to make the choices differ.
    other.chargingRelationItems->at(0).sellPrice = 3.25;
    EXPECT_FALSE(GCH::isGoodsAssociatedSelectedSame(tea, other));
    EXPECT_EQ(GCH::createGoodsAssociatedSelectedIdsValue(plain), QString());

    // The chosen practices as order-line texts: ids are valueIds, names the chosen names.
    EXPECT_EQ(GCH::generationGoodsPracticeChoiceIds(tea.wayList), QStringLiteral("2"));
    EXPECT_EQ(GCH::generationGoodsPracticeChoiceNames(tea.wayList), QStringLiteral("Half sugar"));
    // The practice names are joined by a bare comma, without the space that the taste texts have.
    tea.wayList->at(1).valueList->at(0).isCheck = true;
    EXPECT_EQ(GCH::generationGoodsPracticeChoiceNames(tea.wayList), QStringLiteral("Half sugar,Less ice"));
    // With nothing checked the ids text is empty, while the JSON keeps the group and leaves its
    // valueList empty: unchecked values are not written.
    GoodsBean unchosen = line(1, 1);
    unchosen.wayList = std::vector<PracticeBean>{group(3, {value(31, 1, "Full sugar", false)})};
    EXPECT_EQ(GCH::generationGoodsPracticeChoiceIds(unchosen.wayList), QString());
    EXPECT_EQ(GCH::generationGoodsPracticeJsonString(unchosen).value_or(QString()).contains("\"valueList\":[]"), true);
}

TEST_F(GoodsLineTexts, TasteAndRemarkTexts)
{
    // Taste names follow the order of the ids passed in, not that of the taste list, and the
    // remark comes last. Id 77 is not in the list and adds no name.
    const std::vector<qint64> tastes{4, 9};
    EXPECT_EQ(GCH::getTasteRemark(QStringLiteral("Pack separately"), tastes),
              QStringLiteral("No onion, Spicy, Pack separately"));
    EXPECT_EQ(GCH::getTasteRemark(std::nullopt, std::vector<qint64>{77, 9, 4}), QStringLiteral("Spicy, No onion"));
    EXPECT_EQ(GCH::getTasteRemark(std::nullopt, std::vector<qint64>{9, 77}), QStringLiteral("Spicy, "));
    EXPECT_EQ(GCH::getTasteRemark(QString(), std::nullopt), QString());
    EXPECT_EQ(GCH::getMutilRemark(QStringLiteral("Hot"), QStringLiteral("9,4")),
              QStringLiteral("Spicy, No onion, Hot"));
    // One id that is not a number makes the whole result absent; the valid 9 is not used alone.
    EXPECT_FALSE(GCH::getMutilRemark(QStringLiteral("Hot"), QStringLiteral("9,x")));
    // With no tastes loaded the ids add nothing, not even a separator, and only the remark is
    // left.
    TasteHandler::getInstance().tasteList.clear();
    EXPECT_EQ(GCH::getTasteRemark(QStringLiteral("Pack separately"), tastes), QStringLiteral("Pack separately"));

    EXPECT_EQ(GCH::getTasteIds(tastes), QStringLiteral("4,9"));
    EXPECT_FALSE(GCH::getTasteIds(std::vector<qint64>{}));
    // An empty part is kept as 0 and not dropped, so the result has as many ids as the text has
    // parts.
    EXPECT_EQ(GCH::parserTaste(QStringLiteral("4,,9")), (std::vector<qint64>{4, 0, 9}));
}

TEST_F(GoodsLineTexts, AddOnTextsAndLinks)
{
    // Prices are written with two decimals, while counts drop needless zeros: 1 becomes x1 and
    // 0.25 stays x0.25.
    const std::vector<GoodsBean> chargings{addOn("Pearls", 2.00, 1), addOn("Cheese foam", 3.50, 2),
                                           addOn("Jelly", 1.00, 0.25)};
    EXPECT_EQ(GCH::formatChargingRelationGoodsString(chargings),
              QStringLiteral("Pearls ¥2.00 x1, Cheese foam ¥3.50 x2, Jelly ¥1.00 x0.25"));
    // The currency unit is read from the preferences when the text is made, so a change shows in
    // the next text. TearDown resets the preferences for the following tests.
    SpUtil::putString(QStringLiteral("appSettingCurrencyUnit"), QStringLiteral("RM"));
    EXPECT_EQ(GCH::formatChargingRelationGoodsString(std::vector<GoodsBean>{chargings[0]}),
              QStringLiteral("Pearls RM2.00 x1"));
    EXPECT_FALSE(GCH::formatChargingRelationGoodsString(std::vector<GoodsBean>{}));

    // count tells two outcomes apart: nullopt means that no list comes back at all, for absent or
    // empty text, and 0 means an empty list, for text that is no JSON array or has no entries.
    struct Case {
        std::optional<QString> text;
        std::optional<std::size_t> count;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("[]"), 0},
        {QStringLiteral("not json"), 0}, // logged, never thrown
        {QStringLiteral("{\"commodityId\":1}"), 0},
        {QStringLiteral("[{\"commodityId\":2101,\"addMaterialId\":\"\",\"id\":15}]"), 1},
    };
    for (const Case& c : cases) {
        const auto items = GCH::recoveryChargingRelationData(c.text);
        // A mismatch must stop the test here, since the size check below reads both optionals.
        ASSERT_EQ(items.has_value(), c.count.has_value()) << c.text.value_or("(none)").toStdString();
        if (items) {
            EXPECT_EQ(items->size(), *c.count) << c.text->toStdString();
        }
    }
    // An empty addMaterialId is replaced by the entry's id written as text, so this link gets
    // "15".
    EXPECT_EQ(GCH::recoveryChargingRelationData(cases[5].text)->at(0).addMaterialId, QStringLiteral("15"));
}

TEST_F(GoodsLineTexts, OrderLineFromCartLine)
{
    GoodsBean g = line(1002, 2.01, 0.5);
    // The two prices change names on the order line: the original 2.2 goes to price and the sell
    // price 2.01 to discountPrice. The total is 2.01 x 0.5, taken from the sell price.
    g.originalSellPrice = 2.2;
    g.tastes = std::vector<qint64>{4, 9};
    g.chargingRelationItems = std::vector<ChargingRelationItem>{link(2101, "Pearls", 2, 1, "a1")};
    g.isPriceEdit = true;
    const OrderGoodsInfoBean o = GCH::convertOrderGoodsFromGoodsBean(g);
    EXPECT_EQ(o.totalPrice, 1.005); // exact, not rounded
    EXPECT_EQ(o.price, 2.2);
    EXPECT_EQ(o.discountPrice, 2.01);
    EXPECT_EQ(o.tastes, QStringLiteral("4,9"));
    EXPECT_EQ(o.discountType, 2);
    EXPECT_EQ(o.commodityId, 1002);
    // sunId carries the links as JSON text, including the local id that ties an add-on to its
    // line.
    EXPECT_TRUE(o.sunId && o.sunId->contains("\"addMaterialId\":\"a1\""));
    EXPECT_FALSE(o.averagePrice);

    // In the cart a no-code line uses its generated id as barcode as well. The order line must not
    // pass either on, so it gets commodityId 0 and an empty barcode.
    GoodsBean noCode = GCH::createNoCodeGoodsBean(12.5);
    EXPECT_EQ(noCode.name, QStringLiteral("No code product"));
    EXPECT_EQ(noCode.barcode, QString::number(*noCode.id));
    const OrderGoodsInfoBean n = GCH::convertOrderGoodsFromGoodsBean(noCode);
    EXPECT_EQ(n.commodityId, 0);
    EXPECT_EQ(n.barcode, QString());
    EXPECT_EQ(n.totalPrice, 12.5);

    // For a line with a timesCardId, consumeTimes takes the line's number, here 2. The add-on line
    // needs no such card and is marked by its order type.
    GoodsBean card = line(7, 0, 2);
    card.timesCardId = 88;
    GoodsBean pearls = addOn("Pearls", 2, 3);
    const auto both = GCH::convertOrderGoodsFromGoodsBeans(std::vector<GoodsBean>{card, pearls});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].consumeTimes, 2);
    EXPECT_EQ(both[1].type, 8); // add-on line
    EXPECT_TRUE(GCH::convertOrderGoodsFromGoodsBeans(std::nullopt).empty());

    GoodsBean unpriced; // required values absent: 0, logged, never a crash
    EXPECT_EQ(GCH::convertOrderGoodsFromGoodsBean(unpriced).totalPrice, 0);
}

TEST_F(GoodsLineTexts, Finders)
{
    std::vector<GoodsBean> lines{line(1, 1), line(2, 2), line(1, 3)};
    lines[1].addMaterialId = QStringLiteral("L2");
    EXPECT_EQ(GCH::findGoodsById(lines, 1), &lines[0]);
    EXPECT_EQ(GCH::findGoodsById(lines, std::nullopt), nullptr);
    EXPECT_EQ(GCH::findGoodsWithGoodsId(lines, 1)->size(), 2u);
    EXPECT_TRUE(GCH::findGoodsWithGoodsId(lines, 5)->empty());
    // Passing {} gives no value, whereas a filled list without a match gives an empty list.
    EXPECT_FALSE(GCH::findGoodsWithGoodsId({}, 1));
    EXPECT_EQ(GCH::findGoodsByLocalId(lines, QStringLiteral("L2")), &lines[1]);
    // An empty local id finds nothing, although two of the lines have no local id.
    EXPECT_EQ(GCH::findGoodsByLocalId(lines, QString()), nullptr);
    const Json logged = GCH::formatPrintGoodsBeanListInfo(lines);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1]["addMaterialId"], "L2");
}

} // namespace
