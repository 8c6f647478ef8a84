// The demo back office's goods catalogue, as the goods pages, the scanner and the carts ask it.
#include "support/DemoFixture.h"

namespace {

class DemoCatalogue : public DemoFixture {
protected:
    // Returns the "data" part of an answer. A missing code counts as -1 and fails like an error
    // code, but the test goes on and prints the body.
    Json get(const QString& path, const DemoBackOffice::Query& query = {})
    {
        const auto reply = call("GET", path, query);
        EXPECT_EQ(reply.body.value("code", -1), 0) << reply.body.dump();
        return reply.body["data"];
    }

    // The goods of one page by id, in answer order.
    std::vector<qint64> ids(const DemoBackOffice::Query& query)
    {
        std::vector<qint64> out;
        const Json page = get(QStringLiteral("CommSpCommodity/appList"), query);
        for (const auto& goods : page["content"])
            out.push_back(goods["id"].get<qint64>());
        return out;
    }

    // For queries that must match exactly one item. An empty answer records the failure and gives
    // null, so index 0 is not read from an empty array.
    Json only(const DemoBackOffice::Query& query)
    {
        const Json content = get(QStringLiteral("CommSpCommodity/appList"), query)["content"];
        EXPECT_EQ(content.size(), 1u) << content.dump();
        return content.empty() ? Json() : content[0];
    }
};

// Builds a query from literal pairs. A key may occur more than once: insert adds a value beside
// the earlier ones, which the repeated ids and barcodes below rely on.
DemoBackOffice::Query q(std::initializer_list<std::pair<const char*, const char*>> items)
{
    DemoBackOffice::Query query;
    for (const auto& [key, value] : items)
        query.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    return query;
}

TEST_F(DemoCatalogue, HoldsWhatTheGoodsPagesNeed)
{
    const Json tree = get(QStringLiteral("CommCategory/selectTree"));
    ASSERT_TRUE(tree.is_array());
    EXPECT_GE(tree.size(), 4u);
    int withChildren = 0;
    // Counts the nodes that have children; a node without the childList key counts as having none.
    for (const auto& node : tree)
        withChildren += node.value("childList", Json::array()).empty() ? 0 : 1;
    EXPECT_GE(withChildren, 2);

    int onSale = 0;
    // Reads the fixture's own data and not an answer, so the check covers the whole catalogue
    // whatever the filters do.
    for (const auto& goods : data["catalogue"]["goods"]) {
        const std::string code = goods["barcode"].get<std::string>();
        // Goods of type 2 are weighed and found by short scale codes such as 1234, so the 13-digit
        // rule leaves them out.
        if (goods["goodsStatus"] == 1 && goods["type"] != 2) {
            ++onSale;
            EXPECT_EQ(code.size(), 13u) << code;
            EXPECT_NE(code.substr(0, 2), "22") << code; // would read as a scale label
        }
        if (goods.contains("memberPrice")) {
            EXPECT_LT(goods["memberPrice"].get<double>(), goods["sellPrice"].get<double>()) << goods["name"];
        }
    }
    EXPECT_GE(onSale, 20);
}

TEST_F(DemoCatalogue, ScaleCodeFindsTheWeighedGoods)
{
    const Json apples = only(q({{"barcode", "1234"}, {"shopId", "101"}, {"page", "1"}, {"size", "20"}}));
    EXPECT_EQ(apples["type"], 2);
    EXPECT_EQ(apples["sellPrice"], 6.5);
    EXPECT_EQ(apples["unit"], "kg");
    // The "demo" key is for the back office's own use and must not appear in answers.
    EXPECT_FALSE(apples.contains("demo"));
}

TEST_F(DemoCatalogue, StatusFiltersLeaveTheDiscontinuedGoodsOutButItsBarcodeFindsIt)
{
    const qint64 discontinued = 4006;
    // The large size puts the whole catalogue on one page, so the lists below can be compared by
    // length.
    const auto all = ids(q({{"size", "9999"}}));
    EXPECT_NE(std::find(all.begin(), all.end(), discontinued), all.end());

    // The list filter comes as one key with two values, 1 and 3, and goods matching either are
    // kept.
    DemoBackOffice::Query statuses = q({{"size", "9999"}, {"goodsStatusList", "1"}});
    statuses.insert(QStringLiteral("goodsStatusList"), QStringLiteral("3"));
    const auto listed = ids(statuses);
    // Exactly one item fewer, so the discontinued item is the only one the filter drops.
    EXPECT_EQ(listed.size() + 1, all.size());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), discontinued), listed.end());
    const auto single = ids(q({{"size", "9999"}, {"goodsStatus", "1"}}));
    // Both ways of giving the status must agree, in content and in order.
    EXPECT_EQ(single, listed);

    // With no status given, the barcode alone finds the item, so a scan can still say that it is
    // discontinued.
    const Json found = only(q({{"barcode", "6901234561616"}}));
    EXPECT_EQ(found["id"], discontinued);
    EXPECT_EQ(found["goodsStatus"], 2);
}

TEST_F(DemoCatalogue, MemberSeesMemberPriceAndShopSeesItsStock)
{
    const char* latte = "6901234560145";
    const Json plain = only(q({{"barcode", latte}, {"shopId", "102"}}));
    EXPECT_FALSE(plain.contains("newPrice"));
    EXPECT_EQ(plain["shopId"], 102);
    EXPECT_EQ(plain["inventoryNum"], 999);

    const Json member = only(q({{"barcode", latte}, {"memberId", "5001"}}));
    // The member's price comes as an extra field, 20 beside the unchanged 22, so the page can show
    // both.
    EXPECT_EQ(member["newPrice"], 20.0);
    EXPECT_EQ(member["sellPrice"], 22.0);
    // An unknown member is answered like no member at all, not with an error.
    const Json stranger = only(q({{"barcode", latte}, {"memberId", "999"}}));
    EXPECT_FALSE(stranger.contains("newPrice"));

    // The same goods asked from two shops: stock belongs to the shop, and weighed stock may be a
    // fraction such as 30.75.
    EXPECT_EQ(only(q({{"barcode", "1235"}, {"shopId", "101"}}))["inventoryNum"], 42.0);
    EXPECT_EQ(only(q({{"barcode", "1235"}, {"shopId", "102"}}))["inventoryNum"], 30.75);
}

TEST_F(DemoCatalogue, QueriesByCategoryKeywordAndIds)
{
    struct Case {
        DemoBackOffice::Query query;
        std::vector<qint64> expected;
    };
    // The ids are inserted in descending order while the expected answer ascends: the result
    // follows the catalogue, not the request. The comma-separated form in the table behaves the
    // same.
    DemoBackOffice::Query repeatedIds = q({{"ids", "2102"}});
    repeatedIds.insert(QStringLiteral("ids"), QStringLiteral("2101"));
    // Each row is compared as an exact list, so order counts. The long row of nines does not fit a
    // 64-bit integer; it must simply match nothing instead of failing as a number.
    const std::vector<Case> cases{
        {q({{"parentId", "10"}, {"childId", "12"}}), {1011, 1012}},
        {q({{"parentId", "30"}, {"isNotCategory", "false"}}), {3001, 3002, 3003, 3004}},
        {q({{"isNotCategory", "true"}}), {9001, 9002}},
        {q({{"keyword", "cl"}}), {1002}}, // name initials, any case
        {q({{"keyword", "4561470"}}), {4004}}, // part of a barcode
        {q({{"keyword", "99999999999999999999999"}}), {}},
        {repeatedIds, {2101, 2102}},
        {q({{"ids", "2103,1001"}}), {1001, 2103}},
        {q({{"type", "2"}}), {5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(c.query), c.expected) << c.query.keys().join(',').toStdString();
}

TEST_F(DemoCatalogue, AnswersInPages)
{
    const Json first = get(QStringLiteral("CommSpCommodity/appList"), q({{"page", "1"}, {"size", "10"}}));
    const qint64 total = first["totalSizes"].get<qint64>();
    EXPECT_EQ(first["content"].size(), 10u);
    // Whole-number division rounded up: 41 goods give (41 + 9) / 10 = 5 pages, and 40 give 4.
    EXPECT_EQ(first["totalPages"], (total + 9) / 10);
    // The temporary string lives until the end of this statement, and q() has copied it by then.
    const Json last = get(QStringLiteral("CommSpCommodity/appList"),
                          q({{"page", std::to_string((total + 9) / 10).c_str()}, {"size", "10"}}));
    // The last page holds the rest: 41 - 4 * 10 = 1, while a total of 40 leaves a full page of 10
    // and not an empty one.
    EXPECT_EQ(static_cast<qint64>(last["content"].size()), total - ((total + 9) / 10 - 1) * 10);
    // A page beyond the end is a normal answer with empty content.
    EXPECT_TRUE(get(QStringLiteral("CommSpCommodity/appList"), q({{"page", "99"}}))["content"].empty());
}

TEST_F(DemoCatalogue, MultiSizeGoodsAnswerTheirSizesAndTheGoodsOfAChosenSize)
{
    const Json structure = get(QStringLiteral("CommSpCommodity/getPosSpessProperties"),
                               q({{"id", "2001"}, {"barcode", "6901234560565"}}));
    ASSERT_EQ(structure["commShopSpecList"].size(), 1u) << structure.dump();
    EXPECT_EQ(structure["commShopSpecList"][0]["list"].size(), 2u); // Medium and Large
    ASSERT_EQ(structure["specs"].size(), 1u);
    // Size 41 is the first one offered; the cases below use its id and that of the other size, 42.
    EXPECT_EQ(structure["specs"][0]["list"][0]["id"], 41);
    EXPECT_EQ(structure["associatedGoodsList"].size(), 2u);
    EXPECT_FALSE(structure["associatedGoodsList"][0].contains("demo"));
    // Goods of one size only have no structure.
    EXPECT_TRUE(get(QStringLiteral("CommSpCommodity/getPosSpessProperties"), q({{"id", "1001"}})).is_null());

    const struct {
        const char* specs;
        std::vector<qint64> ids;
    } cases[] = {{"42", {2002}}, {"41", {2001}}, {"41,42", {}}, {"", {}}};
    for (const auto& c : cases) {
        // The barcode stays the same in all cases while the size decides between 2001 and 2002, so
        // it names the group of goods and not the result.
        const Json found = get(QStringLiteral("CommSpCommodity/getGoodsBySpec"),
                               q({{"specs", c.specs}, {"barcode", "6901234560565"}}));
        // No match is an empty array here, unlike the null that goods without sizes get above.
        ASSERT_TRUE(found.is_array()) << c.specs;
        std::vector<qint64> ids;
        for (const auto& g : found)
            ids.push_back(g["id"].get<qint64>());
        EXPECT_EQ(ids, c.ids) << c.specs;
    }
    // The large cup keeps its toppings and practices, so the editor offers them after a change.
    const Json large
        = get(QStringLiteral("CommSpCommodity/getGoodsBySpec"), q({{"specs", "42"}, {"barcode", "6901234560565"}}))[0];
    EXPECT_EQ(large["sellPrice"], 18.0);
    EXPECT_FALSE(large["associatedList"].empty());
    EXPECT_FALSE(large["wayList"].empty());
}

} // namespace

namespace {

// The pickers' flat list holds every node of the tree once, parents before their children,
// plus a third level whose parent is a second-level node.
TEST_F(DemoCatalogue, CategoryListIsTheTreeFlatWithOneDeeperLevel)
{
    const Json tree = get(QStringLiteral("CommCategory/selectTree"));
    const Json page = get(QStringLiteral("CommCategory/list"),
                          q({{"page", "1"}, {"size", "9999"}, {"shopId", "101"}, {"systemType", "1"}}));
    const Json& content = page["content"];
    // The total equals the number of items received, which proves that this one page holds the
    // complete list.
    EXPECT_EQ(page["totalSizes"], content.size());

    // Filled while the list is walked, so a parent found here has already been seen. That is how
    // the order is checked without a second pass.
    std::map<qint64, qint64> levelOf;
    for (const auto& node : content) {
        EXPECT_FALSE(node.contains("childList")) << node.dump();
        const qint64 id = node["id"].get<qint64>();
        EXPECT_FALSE(levelOf.count(id)) << "twice: " << id;
        const qint64 parent = node["parentId"].get<qint64>();
        // Parent 0 marks a top-level category, which has nothing to be compared with.
        if (parent != 0) {
            // Must stop the test before the next line, because operator[] would add a missing
            // parent with level 0.
            ASSERT_TRUE(levelOf.count(parent)) << "child before its parent: " << id;
            EXPECT_EQ(node["level"].get<qint64>(), levelOf[parent] + 1) << id;
        }
        levelOf[id] = node["level"].get<qint64>();
    }
    // The tree has two levels, so each top node adds itself and its children: 4 nodes with 3
    // children each make 16, and the flat list would then hold 17.
    size_t treeNodes = 0;
    for (const auto& node : tree) {
        treeNodes += 1 + node["childList"].size();
        EXPECT_EQ(levelOf.count(node["id"].get<qint64>()), 1u);
    }
    const auto third = std::count_if(levelOf.begin(), levelOf.end(), [](const auto& e) { return e.second == 3; });
    // Exactly one third-level node, which accounts for the extra 1 in the size check below.
    EXPECT_EQ(third, 1);
    EXPECT_EQ(content.size(), treeNodes + 1);
}

} // namespace

namespace {

TEST_F(DemoCatalogue, RecognisedBarcodesGiveTheShopsGoodsOfThem)
{
    // Three values under one key: two known codes, one of them a short scale code, and one that
    // matches no goods.
    DemoBackOffice::Query query = q({{"shopId", "101"}, {"barcodes", "6901234560077"}, {"barcodes", "0000000000000"}});
    query.insert(QStringLiteral("barcodes"), QStringLiteral("1234"));
    const Json goods = get(QStringLiteral("CommSpCommodity/findListByBarcodeList"), query);
    ASSERT_TRUE(goods.is_array());
    std::vector<std::string> names;
    for (const auto& g : goods)
        names.push_back(g["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"Americano", "Fuji apples"})); // the unknown code is left out
    EXPECT_EQ(goods[0]["shopId"], 101);
    // With no barcodes given the answer is an empty array, neither null nor the whole catalogue.
    EXPECT_EQ(get(QStringLiteral("CommSpCommodity/findListByBarcodeList"), q({{"shopId", "101"}})), Json::array());
}

} // namespace
