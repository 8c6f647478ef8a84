// The demo back office's online orders: the seeded list as the takeout list asks for it, the
// settings, orders that arrive while a till polls, the read mark and the order made on demand.
#include "support/DemoFixture.h"

namespace {

class DemoTakeOutOrdersTest : public DemoFixture {
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // The till has bound shop 101, as the login road ends.
        DemoBackOffice::Query shop;
        shop.insert(QStringLiteral("shopId"), QStringLiteral("101"));
        call("PUT", QStringLiteral("updateShopId"), shop);
    }
    Json list(std::initializer_list<std::pair<const char*, QString>> params)
    {
        return get(QStringLiteral("OrderOffline/smallList"), params)["content"];
    }
};

} // namespace

TEST_F(DemoTakeOutOrdersTest, SeededOrdersCoverEveryState)
{
    const Json settings = get(QStringLiteral("wechat/getMiniproparmSetting"));
    EXPECT_EQ(settings["timeOut"], 15);
    EXPECT_EQ(settings["receipt"], 0);
    EXPECT_EQ(settings["sendType"], 1);
    EXPECT_TRUE(settings["date"].is_string());

    const Json all = list({{"shopId", "101"}, {"size", "100"}});
    std::set<qint64> statuses;
    std::set<qint64> sources;
    for (const Json& row : all) {
        statuses.insert(row["status"].get<qint64>());
        sources.insert(row["orderSource"].get<qint64>());
        EXPECT_EQ(row["isRead"], true);
    }
    EXPECT_EQ(statuses, (std::set<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(sources, (std::set<qint64>{5, 6}));
    // The list's own query: paid orders of the listed states; another shop has none.
    const Json paid = list({{"shopId", "101"},
                            {"statusList", "2,3,4,5,6,7,8,9,10,11,12"},
                            {"isPay", "1"},
                            {"size", "100"},
                            {"orderSourceList", "5,6"}});
    EXPECT_EQ(paid.size(), all.size() - 1);
    EXPECT_TRUE(list({{"shopId", "102"}}).empty());
    EXPECT_TRUE(get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", "WM0"}}).is_null());
    // A refund order names the order it refunds; the refund-failed one says so.
    for (const Json& row : all) {
        const Json order = get(QStringLiteral("OrderOffline/getOrderInfo"),
                               {{"orderNo", QString::fromStdString(row["orderNo"].get<std::string>())}});
        ASSERT_TRUE(order["detailList"].is_array());
        if (order["status"] == 7) {
            EXPECT_TRUE(order["originalOrderNo"].is_string());
        }
        if (order["status"] == 8) {
            EXPECT_EQ(order["refundFail"], true);
        }
    }
}

TEST_F(DemoTakeOutOrdersTest, OrdersArriveWhileATillPollsAndOnDemand)
{
    const auto poll = [this] { return list({{"isRead", "false"}, {"size", "999"}, {"statusList", "2,5,10,11"}}); };
    const Json first = poll();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["orderSource"], 6);
    EXPECT_EQ(first[0]["status"], 2);
    EXPECT_EQ(first[0]["sendType"], 0);
    // Not yet due again.
    EXPECT_EQ(poll().size(), 1u);
    const qint64 id = first[0]["id"].get<qint64>();
    DemoBackOffice::Query mark;
    mark.insert(QStringLiteral("orderId"), QString::number(id));
    EXPECT_EQ(call("PUT", QStringLiteral("OrderOffline/updateOrderReadStatus"), mark).body["code"], 0);
    EXPECT_TRUE(poll().empty());

    const DemoBackOffice::Reply made = call("POST", QStringLiteral("/demo/takeout/new"), {}, Json{{"source", 5}});
    ASSERT_TRUE(made.body["orderNo"].is_string());
    const Json next = poll();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["orderNo"], made.body["orderNo"]);
    EXPECT_EQ(next[0]["status"], 5);
    const Json order = get(QStringLiteral("OrderOffline/getOrderInfo"),
                           {{"orderNo", QString::fromStdString(made.body["orderNo"].get<std::string>())}});
    EXPECT_TRUE(order["deskName"].is_string());
    EXPECT_FALSE(order["detailList"].empty());

    // A shop that accepts by itself gets its mall orders accepted.
    demo->takeOut().setReceipt(1);
    const Json accepted
        = call("POST", QStringLiteral("/demo/takeout/new"), {}, Json{{"source", 6}, {"sendType", 1}}).body;
    const Json pickUp = get(QStringLiteral("OrderOffline/getOrderInfo"),
                            {{"orderNo", QString::fromStdString(accepted["orderNo"].get<std::string>())}});
    EXPECT_EQ(pickUp["status"], 10);
    EXPECT_EQ(call("POST", QStringLiteral("/demo/takeout/new"), {}, Json{{"source", 3}}).body["code"], 500);
}

TEST_F(DemoTakeOutOrdersTest, StepsAndRefundsFollowTheOrderState)
{
    // A new mall delivery waits; it is accepted once (a repeat is answered as done), then sent
    // and completed; a refused order cannot be accepted.
    const QString no = demo->takeOut().makeNewOrder(6, 0);
    const auto stepOf = [this](const char* path, const QString& key, const QString& value, const QByteArray& method,
                               std::initializer_list<std::pair<const char*, QString>> more = {}) {
        DemoBackOffice::Query q;
        q.insert(key, value);
        for (const auto& [k, v] : more)
            q.insert(QString::fromLatin1(k), v);
        return call(method, QString::fromLatin1(path), q).body;
    };
    const auto status = [this, &no] {
        return get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", no}})["status"];
    };
    const char* accept = "OrderOffline/take-out-food-order-accept-or-refuse";
    EXPECT_EQ(stepOf(accept, "orderNo", no, "GET", {{"optState", "1"}})["code"], 0);
    EXPECT_EQ(status(), 11);
    EXPECT_EQ(stepOf(accept, "orderNo", no, "GET", {{"optState", "1"}})["code"], 0);
    EXPECT_EQ(stepOf(accept, "orderNo", no, "GET", {{"optState", "2"}})["code"], 500);
    const QString id
        = QString::number(get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", no}})["id"].get<qint64>());
    EXPECT_EQ(stepOf("OrderOffline/receiptOrder", "orderId", id, "PUT")["code"], 500);
    EXPECT_EQ(stepOf("OrderOffline/sendOrder", "orderId", id, "PUT")["code"], 0);
    EXPECT_EQ(stepOf("OrderOffline/receiptOrder", "orderId", id, "PUT")["code"], 0);
    EXPECT_EQ(status(), 5);
    const QString refused = demo->takeOut().makeNewOrder(6, 1);
    EXPECT_EQ(stepOf(accept, "orderNo", refused, "GET", {{"optState", "2"}})["code"], 0);
    const Json late = stepOf(accept, "orderNo", refused, "GET", {{"optState", "1"}});
    EXPECT_EQ(late["code"], 500);
    EXPECT_EQ(late["msg"], "The order has been refused");

    // The whole refund of that order: above the paid amount refused, then once, listed.
    const Json order = get(QStringLiteral("OrderOffline/getOrderInfo"), {{"orderNo", no}});
    Json body{{"originalOrderNo", no.toStdString()},
              {"macNo", "m"},
              {"createTime", "2026-12-15 10:00:00"},
              {"refundAmount", order["paidAmount"].get<double>() + 0.01},
              {"detailList", Json::array()}};
    EXPECT_EQ(call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body["code"], 500);
    body["refundAmount"] = order["paidAmount"];
    for (const Json& line : order["detailList"])
        body["detailList"].push_back(Json{{"commodityId", line["commodityId"]},
                                          {"addMaterialId", line.value("addMaterialId", Json())},
                                          {"refundCount", line["count"]},
                                          {"refundPrice", line["discountPrice"]}});
    const Json first = call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body;
    ASSERT_EQ(first["code"], 0);
    EXPECT_EQ(call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body["data"]["orderNo"],
              first["data"]["orderNo"]);
    body["createTime"] = "2026-12-15 10:00:05";
    EXPECT_EQ(call("POST", QStringLiteral("OrderOffline/refund"), {}, body).body["code"], 500);
    EXPECT_EQ(status(), 7);
    const Json listed = list({{"orderNo", QString::fromStdString(first["data"]["orderNo"].get<std::string>())}});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["status"], 7);
}
