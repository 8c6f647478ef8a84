/*
 * Checks how goods records, their queries and related bodies are read, written, copied and
 * compared. Much of it contrasts GoodsBean, the wider cart line with some lenient readings, with
 * GoodsBaseBean, the stricter and smaller record it can be built from. Reads give an empty
 * optional on a wrong kind of value, and written JSON is often compared as text so that 3 and 3.0
 * stay distinct. Each test builds its own input, and no state passes between them.
 */
#include "RecordGolden.h"
#include "support/JsonBuilders.h"

#include "models/GoodsModel.h"
#include "models/GoodsSpecModel.h"
#include "models/MemberRechargeInfoBean.h"

#include <QSet>

#include <unordered_set>

namespace {

using testutil::j;

TEST(GoodsRecords, FixtureReadsAndWritesBack)
{
    golden::runFixture("goods_records.json",
                       {
                           {"GoodsBean", golden::roundTrip<GoodsBean>()},
                           {"GoodsBaseBean", golden::roundTrip<GoodsBaseBean>()},
                           {"ChargingRelationItem", golden::roundTrip<ChargingRelationItem>()},
                           {"GoodsCategoryBean", golden::roundTrip<GoodsCategoryBean>()},
                           {"GoodsSpecModel", golden::roundTrip<GoodsSpecModel>()},
                       });
}

// Reading differs from default construction: keys missing from the JSON set memberDiscount and
// updateType to null on a GoodsBean, although a fresh one has 100.0 and 1. A few fields fall back
// to false or 0 instead.
TEST(GoodsRecords, EmptyMapGivesNullsExceptTheNeverNullFields)
{
    auto g = fromJson<GoodsBean>(Json::object());
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->isPriceEdit);
    EXPECT_FALSE(g->isSelect);
    EXPECT_FALSE(g->isNoCode);
    EXPECT_FALSE(g->commodityExtraType);
    EXPECT_FALSE(g->updateType);
    EXPECT_FALSE(g->memberDiscount);
    EXPECT_EQ(g->useMemberFoldOrPriceStatus, 0);
    EXPECT_EQ(g->attribute, 0);
    // Written as the integer 0, not 0.0 and not null.
    EXPECT_EQ(toJson(*g)["sumPrice"].dump(), "0");

    auto base = fromJson<GoodsBaseBean>(Json::object());
    ASSERT_TRUE(base);
    // The base record behaves the other way round: an absent or null memberDiscount keeps the
    // default of 100.0, and only a real value such as 95 replaces it.
    EXPECT_EQ(base->memberDiscount, 100.0);
    EXPECT_EQ(fromJson<GoodsBaseBean>(j(R"({"memberDiscount": null})"))->memberDiscount, 100.0);
    EXPECT_EQ(fromJson<GoodsBaseBean>(j(R"({"memberDiscount": 95})"))->memberDiscount, 95.0);
    EXPECT_TRUE(toJson(*base)["taxList"].is_null());
}

// Comparing the dumped text, not the value, shows that the discount is written as a real number,
// 100.0. The copy must write the same text, so it keeps the defaults instead of turning them into
// nulls.
TEST(GoodsRecords, FreshRecordWritesDefaultsAndReadsThemBack)
{
    const Json out = toJson(GoodsBean{});
    EXPECT_EQ(out.size(), 80u);
    EXPECT_EQ(out["memberDiscount"].dump(), "100.0");
    EXPECT_EQ(out["commodityExtraType"], 1);
    EXPECT_EQ(out["updateType"], 1);
    EXPECT_EQ(out["isPriceEdit"], false);
    EXPECT_EQ(toJson(copyOf(GoodsBean{})).dump(), out.dump());
    EXPECT_EQ(toJson(GoodsBaseBean{}).size(), 45u);
}

// Lenient does not mean converted: number given as the text "2" reads as null, not 2.0, while a
// boolean still fails the record. The images key fills resUrl only when resUrl is absent or null,
// so "b.png" wins over "a.png". The last rows show that one bad list element, even in a nested
// add-on, fails the whole record.
TEST(GoodsRecords, LenientAndFallbackReadings)
{
    struct Case {
        const char* json;
        bool ok;
        std::optional<double> number;
        std::optional<QString> resUrl;
    };
    const Case cases[] = {
        {R"({"number": "2"})", true, std::nullopt, std::nullopt},
        {R"({"number": 2})", true, 2.0, std::nullopt},
        {R"({"number": true})", false, std::nullopt, std::nullopt},
        {R"({"images": "a.png"})", true, std::nullopt, QStringLiteral("a.png")},
        {R"({"images": "a.png", "resUrl": null})", true, std::nullopt, QStringLiteral("a.png")},
        {R"({"images": "a.png", "resUrl": "b.png"})", true, std::nullopt, QStringLiteral("b.png")},
        {R"({"sumPrice": "3"})", false, std::nullopt, std::nullopt},
        {R"({"attribute": 4.0})", false, std::nullopt, std::nullopt},
        {R"({"tastes": [1, "2"]})", false, std::nullopt, std::nullopt},
        {R"({"chargings": [{"id": 1}, {"id": "x"}]})", false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto g = fromJson<GoodsBean>(j(c.json));
        ASSERT_EQ(g.has_value(), c.ok);
        if (g) {
            EXPECT_EQ(g->number, c.number);
            EXPECT_EQ(g->resUrl, c.resUrl);
        }
    }
    // The base record has no lenient readings.
    EXPECT_FALSE(fromJson<GoodsBaseBean>(j(R"({"number": "2"})")));
    EXPECT_FALSE(fromJson<GoodsBaseBean>(j(R"({"images": "a.png"})"))->resUrl);
}

// The sum is kept as the JSON number it came as, so 3 is not rewritten as 3.0. A null becomes 0
// and is not written back as null.
TEST(GoodsRecords, SumPriceKeepsItsNumberKind)
{
    EXPECT_EQ(toJson(*fromJson<GoodsBean>(j(R"({"sumPrice": 3})")))["sumPrice"].dump(), "3");
    EXPECT_EQ(toJson(*fromJson<GoodsBean>(j(R"({"sumPrice": 3.5})")))["sumPrice"].dump(), "3.5");
    EXPECT_EQ(toJson(*fromJson<GoodsBean>(j(R"({"sumPrice": null})")))["sumPrice"].dump(), "0");
}

// averagePrice, mergeFeature, mergeCount, deskOrderId and returnReason do not survive copyOf, so
// code that needs them after a copy has to set them again. Nested add-ons are copied by value:
// renaming the copy's "egg" to "ham" leaves the original alone.
TEST(GoodsRecords, CopyIsIndependentAndDropsUnkeyedFields)
{
    GoodsBean line;
    line.id = 7;
    line.chargings = std::vector<GoodsBean>{GoodsBean{}};
    (*line.chargings)[0].name = QStringLiteral("egg");
    line.averagePrice = 1.25;
    line.mergeFeature = QStringLiteral("k");
    line.mergeCount = 2;
    line.deskOrderId = 3;
    line.returnReason = QStringLiteral("cold");
    line.relationInfoCommodity = TicketPrintGoodsInfoBean{};
    line.relationInfoCommodity->goodsName = QStringLiteral("egg x1");

    GoodsBean copy = copyOf(line);
    (*copy.chargings)[0].name = QStringLiteral("ham");
    EXPECT_EQ(*(*line.chargings)[0].name, QStringLiteral("egg"));
    EXPECT_EQ(*copy.relationInfoCommodity->goodsName, QStringLiteral("egg x1"));
    EXPECT_FALSE(copy.averagePrice);
    EXPECT_FALSE(copy.mergeFeature);
    EXPECT_FALSE(copy.mergeCount);
    EXPECT_FALSE(copy.deskOrderId);
    EXPECT_FALSE(copy.returnReason);

    GoodsBaseBean base;
    base.id = 9;
    base.averagePrice = 1.5;
    // Building a line from a base record drops averagePrice in the same way as copying does.
    GoodsBean fromBase = GoodsBean::fromBase(base);
    EXPECT_EQ(fromBase.id, 9);
    EXPECT_FALSE(fromBase.averagePrice);
}

// Name and price play no part in equality, and two lines with null ids are equal. Equal lines must
// also hash alike, or hash containers would keep duplicates.
TEST(GoodsRecords, EqualityAndHashGoById)
{
    GoodsBean a{}, b{}, n1{}, n2{};
    a.id = 7;
    a.name = QStringLiteral("tea");
    b.id = 7;
    b.sellPrice = 3.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(n1, n2);
    EXPECT_EQ(qHash(n1), qHash(n2));
    EXPECT_EQ(std::hash<GoodsBean>{}(a), std::hash<GoodsBean>{}(b));
    b.id = 8;
    EXPECT_NE(a, b);

    GoodsBaseBean base;
    base.id = 7;
    // The same id is not enough across the two types: a plain base record with id 7 differs from
    // the line with id 7. The cast below creates no new object, so the line is still compared with
    // itself.
    EXPECT_FALSE(a == base);
    EXPECT_TRUE(a == static_cast<const GoodsBaseBean&>(a));

    std::vector<GoodsBean> lines{a, b};
    GoodsBean probe;
    probe.id = 8;
    // The probe carries nothing but id 8 and still finds the second line. In the set it collapses
    // with b, leaving ids 7 and 8.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), probe) - lines.begin(), 1);
    std::unordered_set<GoodsBean> set{a, b, probe};
    EXPECT_EQ(set.size(), 2u);
}

// A category holds its children as the same record, so reading recurses. The error key grows by
// one index and one childList per level, which leads straight to the id 3.5 three levels down.
TEST(GoodsRecords, CategoryTreeReadsToAnyDepth)
{
    auto tree = listFromJson<GoodsCategoryBean>(
        j(R"([{"id": 1, "childList": [{"id": 2, "childList": [{"id": 3, "childList": null}]}]}])"));
    ASSERT_TRUE(tree);
    EXPECT_EQ((*tree)[0].childList->at(0).childList->at(0).id, 3);
    ReadError err;
    EXPECT_FALSE(listFromJson<GoodsCategoryBean>(
        j(R"([{"id": 1, "childList": [{"id": 2, "childList": [{"id": 3.5}]}]}])"), &err));
    EXPECT_EQ(err.key, "[0].childList[0].childList[0].id");
}

// Unset filters are sent as null instead of being left out: 17 keys with page, size and shopId set
// leave 14 nulls.
TEST(GoodsRecords, QueriesWriteEveryKey)
{
    GoodsQueryParam q;
    q.page = 1;
    q.size = 20;
    q.shopId = 9;
    const Json out = toJson(q);
    ASSERT_EQ(out.size(), 17u);
    EXPECT_EQ(out.begin().key(), "page");
    int nulls = 0;
    for (const auto& [k, v] : out.items())
        nulls += v.is_null();
    EXPECT_EQ(nulls, 14);

    // The attempt's terminal and time follow the four keys.
    std::vector<GoodsStorageParam> body{{5, 6, 1.0, GoodsStorageParam::typeDeposit, "bWFj", "2030-06-01 09:00:00"},
                                        {5, 7, 2.5, GoodsStorageParam::typeDeposit, "bWFj", "2030-06-01 09:00:00"}};
    EXPECT_EQ(listToJson(body).dump(),
              R"([{"memberId":5,"commodityId":6,"inventoryCount":1.0,"type":1,"macNo":"bWFj",)"
              R"("createTime":"2030-06-01 09:00:00"},)"
              R"({"memberId":5,"commodityId":7,"inventoryCount":2.5,"type":1,"macNo":"bWFj",)"
              R"("createTime":"2030-06-01 09:00:00"}])");
}

// The items are stored as JSON text and must come back unchanged. Null items give null text, and
// an item with a wrong kind of value makes the text unreadable as a whole.
TEST(GoodsRecords, ChargingItemsTravelAsText)
{
    std::vector<ChargingRelationItem> items{{24, QStringLiteral("egg"), 1.0, 1.5, QStringLiteral("m1"), 21, 22, 23}};
    auto text = chargingItemsToText(items);
    ASSERT_TRUE(text);
    auto back = chargingItemsFromText(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(listToJson(*back), listToJson(items));
    EXPECT_FALSE(chargingItemsToText(std::nullopt));
    EXPECT_FALSE(chargingItemsFromText(QStringLiteral("[{\"commodityId\": \"x\"}]")));
}

// The related goods are a variant of base record and cart line. Reading yields base records; an
// entry replaced by a GoodsBean is then written with its 80 keys, while its neighbour keeps the 45
// of the base.
TEST(GoodsRecords, SpecStructureWritesEachRelatedGoodsWithItsOwnKeys)
{
    auto spec = GoodsSpecModel::fromJson(j(R"({"associatedGoodsList": [{"id": 1}, {"id": 2}]})"));
    ASSERT_TRUE(spec);
    EXPECT_FALSE(spec->specs);
    ASSERT_EQ(spec->associatedGoodsList->size(), 2u);
    EXPECT_TRUE(std::holds_alternative<GoodsBaseBean>((*spec->associatedGoodsList)[0]));
    (*spec->associatedGoodsList)[1] = GoodsBean::fromBase(std::get<GoodsBaseBean>((*spec->associatedGoodsList)[1]));
    const Json out = toJson(*spec);
    EXPECT_EQ(out["associatedGoodsList"][0].size(), 45u);
    EXPECT_EQ(out["associatedGoodsList"][1].size(), 80u);
    EXPECT_EQ(out["associatedGoodsList"][1]["id"], 2);

    ReadError err;
    EXPECT_FALSE(GoodsSpecModel::fromJson(j(R"({"associatedGoodsList": [{"id": 1.5}]})"), &err));
    // A bad related goods entry is reported under the list's key alone, without index or field,
    // unlike the full path given for specs below.
    EXPECT_EQ(err.key, "associatedGoodsList");
    EXPECT_FALSE(GoodsSpecModel::fromJson(j(R"({"specs": [{"list": ["x"]}]})"), &err));
    EXPECT_EQ(err.key, "specs[0].list[0]");
}

// Masking applies to the log text alone; the JSON body must carry the full phone number.
TEST(GoodsRecords, RechargeInfoMasksThePhoneInTheLog)
{
    MemberRechargeInfoBean r{5, QStringLiteral("13800138000"), 100.0, 20.0};
    EXPECT_EQ(toJson(r).dump(),
              R"({"memberId":5,"memberPhone":"13800138000","rechargeAmount":100.0,"giveAmount":20.0})");
    EXPECT_FALSE(toLogString(r).contains(QStringLiteral("13800138000")));
}

} // namespace
