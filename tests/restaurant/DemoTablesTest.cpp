// Two terminals on one table of the in-process demo back office, and the demo's tables.
#include "RestaurantFixture.h"

#include "support/DemoOnStub.h"

#include <QFile>

namespace {

class DemoTablesTest : public RestaurantTest {
protected:
    void SetUp() override
    {
        RestaurantTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    }

    Json call(const QByteArray& method, const QString& path, DemoBackOffice::Query query = {}, const Json& body = {})
    {
        return demo->answer(method, path, query, body, token).body;
    }
    // The demo's record of a table, as the table map lists it.
    DeskModel demoTable(qint64 id)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("spellIds"), QString::number(id));
        return *fromJson<DeskModel>(call("GET", QStringLiteral("EsShopDesk/list"), query)["data"]["content"][0]);
    }
    std::vector<QString> namesOnServer(qint64 tableId)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("tableId"), QString::number(tableId));
        std::vector<QString> names;
        const Json orders = call("GET", QStringLiteral("OrderPre/find"), query)["data"];
        for (const auto& order : orders)
            for (const auto& line : order["details"])
                names.push_back(QString::fromStdString(line["name"].get<std::string>()));
        std::sort(names.begin(), names.end());
        return names;
    }
    bool save(DeskShopCartController* c)
    {
        return await([c](auto done) { c->makeUnOrder(c->deskList, done); });
    }

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
};

TEST_F(DemoTablesTest, TwoTerminalsOnOneTableKeepEachOthersDishes)
{
    DeskShopCartController other(&nav);
    other.dialogContext = &nav;
    cart->deskList = {demoTable(101)};
    other.deskList = {demoTable(101)};
    add(cart, dish(1001, 18.0));
    add(&other, dish(3001, 9.5));
    ASSERT_TRUE(save(cart));
    ASSERT_TRUE(save(&other)); // built from a read that holds the first terminal's dish
    EXPECT_EQ(namesOnServer(101), (std::vector<QString>{"Dish 1001", "Dish 3001"}));
    EXPECT_EQ(other.lines().size(), 2u);

    // The first terminal removes its saved dish; the second one's next save does not bring it back.
    ASSERT_TRUE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    GoodsBean mine;
    for (const GoodsBean& line : cart->lines())
        if (line.id == 1001)
            mine = line;
    ASSERT_TRUE(mine.deskOrderId.has_value());
    bool done = false;
    auto remove = [](DeskShopCartController* c, GoodsBean line, bool* finished) -> QCoro::Task<> {
        co_await c->removeGoods(std::move(line));
        *finished = true;
    };
    startDetached(remove(cart, mine, &done), &nav, QStringLiteral("remove"));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    add(&other, dish(1003, 22.0));
    ASSERT_TRUE(save(&other));
    EXPECT_EQ(namesOnServer(101), (std::vector<QString>{"Dish 1003", "Dish 3001"}));
    EXPECT_EQ(demoTable(101).status, 2); // opened by the first save
}

TEST_F(DemoTablesTest, TheDemoTablesAnswerTheTablePages)
{
    DemoBackOffice::Query hall;
    hall.insert(QStringLiteral("areaId"), QStringLiteral("1"));
    hall.insert(QStringLiteral("size"), QStringLiteral("20"));
    const Json first = call("GET", QStringLiteral("EsShopDesk/list"), hall)["data"];
    EXPECT_EQ(first["totalSizes"], 22);
    EXPECT_EQ(first["totalPages"], 2);
    EXPECT_EQ(call("GET", QStringLiteral("EsShopArea/list"))["data"]["content"].size(), 7u);

    // An ordered table's pre-order reads into one ordered group with the add-on under its dish.
    cart->deskList = {demoTable(103)};
    ASSERT_TRUE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    const std::vector<GoodsBean> lines = cart->lines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_TRUE(lines[1].chargings && lines[1].chargings->size() == 1);
    EXPECT_EQ(lines[1].wayList->front().checkedValue()->name, QStringLiteral("Half sugar"));
    EXPECT_EQ(cart->getGoodsTotalAmount(), 53.0); // 18 x 2 + 15 + 2

    // Opening a table that is not free is refused; freeing a checked-out table clears it.
    const Json refused
        = call("PUT", QStringLiteral("EsShopDesk/editStatus"), {}, Json{{"id", 103}, {"status", 2}, {"dinersNum", 0}});
    EXPECT_NE(refused["code"], 0);
    call("PUT", QStringLiteral("EsShopDesk/editStatus"), {}, Json{{"id", 105}, {"status", 1}, {"dinersNum", 0}});
    EXPECT_EQ(demoTable(105).status, 1);
    EXPECT_FALSE(demoTable(105).stime.has_value());
    EXPECT_TRUE(namesOnServer(105).empty());
    EXPECT_EQ(demoTable(108).memberPhone, QStringLiteral("13900139000")); // free but still bound

    // The joint group's read brings both member tables' orders.
    DeskModel group = demoTable(205);
    group.id = 900;
    group.isRelationDeskFlag = true;
    cart->deskList = {group, demoTable(205), demoTable(206)};
    ASSERT_TRUE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    EXPECT_EQ(cart->lines().size(), 2u);
}

TEST_F(DemoTablesTest, ServedMarksCancelledOrdersJointGroupsAndPaidTables)
{
    // A served mark stays on the demo's pre-order line.
    cart->deskList = {demoTable(103)};
    ASSERT_TRUE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    (*(*cart->deskList[0].orderGroups)[0].goods)[0].isSelect = true;
    ASSERT_TRUE(await([&](auto done) { cart->crossOutDeskGoods(done, 1); }));
    ASSERT_TRUE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    EXPECT_EQ(cart->lines()[0].alreadyCount, 2.0);

    // Cancelling an order: the table's open pre-orders go; a path that is not numbers is refused.
    EXPECT_EQ(call("PATCH", QStringLiteral("OrderPre/delete/101/104"))["code"], 0);
    EXPECT_TRUE(namesOnServer(104).empty());
    EXPECT_NE(call("PATCH", QStringLiteral("OrderPre/delete/101/x"))["code"], 0);

    // A joint group's members take the status together; cancelling the group frees them.
    const Json members = Json{
        {"status", 10}, {"dinersNum", 0}, {"list", Json::array({Json{{"id", 205}, {"status", 3}, {"dinersNum", 3}}})}};
    EXPECT_EQ(call("PUT", QStringLiteral("EsShopDesk/editStatus"), {}, members)["code"], 0);
    EXPECT_EQ(demoTable(205).dinersNum, 3);
    const Json cancel = Json{{"id", 900}, {"status", 11}, {"dinersNum", 0}};
    EXPECT_EQ(call("PUT", QStringLiteral("EsShopDesk/editStatus"), {}, cancel)["code"], 0);
    EXPECT_EQ(demoTable(205).isRelation, 0);
    EXPECT_EQ(demoTable(206).relationDesk, std::nullopt);
    EXPECT_EQ(namesOnServer(206).size(), 1u); // its dishes stay

    // A paid order of a merged table checks out its whole group.
    const Json paid{{"tableId", 303}, {"totalPrice", 10.0}, {"paidAmount", 10.0}, {"payWay", 1}};
    ASSERT_EQ(call("POST", QStringLiteral("OrderOffline/save"), {}, paid)["code"], 0);
    EXPECT_EQ(demoTable(303).status, 4);
    EXPECT_EQ(demoTable(304).status, 4);
    DemoBackOffice::Query query;
    query.insert(QStringLiteral("tableId"), QStringLiteral("303"));
    const Json found = call("GET", QStringLiteral("OrderPre/find"), query);
    for (const auto& order : found["data"])
        EXPECT_EQ(order["isDelete"], 1);
}

} // namespace
