// The demo back office's order history: a believable last week, the list's filters and pages,
// every order readable in full, saved orders joining it; and the orders tab walked on it.
#include "OrderFixture.h"

#include "models/PageModel.h"
#include "models/RecordKit.h"
#include "models/order/OfflineOrderSimpleBean.h"
#include "models/order/OrderDetailBean.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"
#include "support/DemoFixture.h"
#include "support/DemoOnStub.h"

#include <nlohmann/json.hpp>

#include <QHostAddress>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

class DemoHistory : public DemoFixture {
protected:
    // Asks the list in the demo directly, without a socket, and returns what the HTTP answer
    // carries under "data": totalSizes and the rows in content.
    Json list(std::initializer_list<std::pair<const char*, QString>> params)
    {
        return get(QStringLiteral("OrderOffline/appList"), params);
    }
};

TEST_F(DemoHistory, LastWeekHoldsEveryKindAndFiltersByTypeKeywordDaysAndPages)
{
    // Six days back plus today make seven days, with both end days taken whole, from 00:00:00 to
    // 23:59:59.
    const QString start = QDate::currentDate().addDays(-6).toString("yyyy-MM-dd") + " 00:00:00";
    const QString end = QDate::currentDate().toString("yyyy-MM-dd") + " 23:59:59";
    const Json week = list({{"page", "1"}, {"size", "100"}, {"searchStartTime", start}, {"searchEndTime", end}});
    ASSERT_GE(week["totalSizes"].get<int>(), 25);
    const Json all = list({{"page", "1"}, {"size", "100"}});
    // The history must reach back further than the week, otherwise the day filter could do nothing
    // and still pass.
    EXPECT_GT(all["totalSizes"].get<int>(), week["totalSizes"].get<int>());

    // Every row and every order reads as the till's records; every order names its cashier.
    QSet<qint64> payWays;
    // Each flag is raised by at least one order of the week and never lowered again, so the check
    // after the loop asks that every kind occurs, not on which row.
    bool weighed = false, addOns = false, taxes = false, recharge = false, table = false, plate = false, ret = false;
    for (const Json& row : week["content"]) {
        ASSERT_TRUE(fromJson<OfflineOrderSimpleBean>(row).has_value()) << row.dump();
        const Json full = get(QStringLiteral("OrderOffline/info"), {{"id", QString::number(row["id"].get<qint64>())}});
        const std::optional<OrderDetailBean> o = fromJson<OrderDetailBean>(full);
        ASSERT_TRUE(o.has_value()) << full.dump();
        EXPECT_FALSE(o->createName.value_or(QString()).isEmpty());
        // An order without a way to pay would add 0 and break the exact comparison of the set
        // below.
        payWays.insert(o->payWay.value_or(0));
        // A recharge is told by type 2 and by having no goods lines at all; here 100 paid with 20
        // given on top.
        recharge |= o->orderType == 2 && !o->detailList && o->paidAmount == 100.0 && o->givenBalance == 20.0;
        table |= o->tableId.has_value();
        plate |= o->number.has_value();
        taxes |= o->rateAmount.value_or(0) > 0;
        ret |= o->isOrder == false && o->originalOrderNo.has_value();
        for (const OrderInfoGoodsBean& l : o->detailList.value_or(std::vector<OrderInfoGoodsBean>{})) {
            weighed |= l.type == 2 && l.count == 0.75 && l.newTotalPrice == 4.99;
            // sunId is JSON held as text, so the add-ons are counted by how often their id key
            // occurs: two for one line.
            addOns |= l.sunId && l.sunId->count(QStringLiteral("addMaterialId")) == 2;
        }
    }
    EXPECT_EQ(payWays, (QSet<qint64>{1, 2, 5, 6, 7}));
    EXPECT_TRUE(weighed && addOns && taxes && recharge && table && plate && ret);

    struct Case {
        const char* type;
        int atLeast;
    };
    // The lower bound shows that the type exists. The upper one shows that the filter works, since
    // an ignored orderType would give the count of the full list.
    for (const Case& c : {Case{"1", 15}, Case{"2", 1}, Case{"3", 1}, Case{"4", 1}, Case{"8", 1}}) {
        const Json typed = list({{"page", "1"}, {"size", "100"}, {"orderType", QString::fromLatin1(c.type)}});
        EXPECT_GE(typed["totalSizes"].get<int>(), c.atLeast) << c.type;
        EXPECT_LT(typed["totalSizes"].get<int>(), all["totalSizes"].get<int>()) << c.type;
    }
    // A full order number as keyword must find that single order.
    const QString number = QString::fromStdString(week["content"][0]["orderNo"].get<std::string>());
    EXPECT_EQ(list({{"keyword", number}})["totalSizes"], 1);
    const Json second = list({{"page", "2"}, {"size", "20"}});
    // The total is above 25 by the checks before, so taking off the 20 of the first page cannot
    // wrap below zero. With 26 orders the second page holds 6, with 50 it holds 20.
    EXPECT_EQ(second["content"].size(), std::min<size_t>(20, all["totalSizes"].get<size_t>() - 20));
    EXPECT_NE(second["content"][0]["id"], list({{"page", "1"}, {"size", "20"}})["content"][0]["id"]);
}

// The list asked over loopback as any client may write it: "+" in a query is a space and "%2B" a
// plus; a time that does not read is refused with a message, not answered with an empty list.
TEST_F(DemoHistory, AQueryReadsPlusAsASpaceAndATimeThatDoesNotReadIsRefused)
{
    // Port 0 lets the system pick a free one; the chosen port comes back and is 0 only on failure.
    const quint16 port = demo->listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    QNetworkAccessManager net;
    // Sends start and end byte for byte as written. fromEncoded takes the URL as already encoded,
    // so "+" and "%2B" reach the server untouched.
    const auto ask = [&](const QByteArray& start, const QByteArray& end) {
        QNetworkRequest request(QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(port)
                                                  + "/prod-api/OrderOffline/appList?page=1&size=100&searchStartTime="
                                                  + start + "&searchEndTime=" + end));
        request.setRawHeader("Authorization", token);
        QNetworkReply* reply = net.get(request);
        EXPECT_TRUE(testutil::waitUntil([reply] { return reply->isFinished(); }));
        // Parsing without exceptions turns a body that is not JSON into a discarded value, so the
        // checks fail instead of the test being thrown out.
        const Json body = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        return body;
    };
    const QByteArray first = QDate::currentDate().addDays(-6).toString("yyyy-MM-dd").toLatin1();
    const QByteArray last = QDate::currentDate().toString("yyyy-MM-dd").toLatin1();
    // The same days asked with plain spaces and no HTTP give the count that the accepted spellings
    // must match.
    const Json week = list({{"page", "1"},
                            {"size", "100"},
                            {"searchStartTime", QString::fromLatin1(first + " 00:00:00")},
                            {"searchEndTime", QString::fromLatin1(last + " 23:59:59")}});
    ASSERT_GE(week["totalSizes"].get<int>(), 25);
    struct Case {
        const char* name;
        QByteArray start;
        QByteArray end;
        const char* refusedFor; // the key the message names; null when listed
    };
    // "%2B" decodes to a plus between day and time, which is not a time, so the message must name
    // searchStartTime. In the last case the start reads well and "yesterday" does not, so it names
    // searchEndTime.
    const Case cases[] = {
        {"a plus for the space", first + "+00:00:00", last + "+23:59:59", nullptr},
        {"%20 for the space", first + "%2000:00:00", last + "%2023:59:59", nullptr},
        {"a plus that is a plus", first + "%2B00:00:00", last + "+23:59:59", "searchStartTime"},
        {"no time", first + "+00:00:00", "yesterday", "searchEndTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = ask(c.start, c.end);
        if (!c.refusedFor) {
            // The default for a missing code is picked to fail in both branches: null is not 0
            // here, and 0 is not a refusal further down.
            EXPECT_EQ(answer.value("code", Json()), 0) << answer.dump();
            EXPECT_EQ(answer["data"]["totalSizes"], week["totalSizes"]) << answer.dump();
            continue;
        }
        EXPECT_NE(answer.value("code", Json(0)), 0) << answer.dump();
        EXPECT_TRUE(answer["data"].is_null()) << answer.dump();
        EXPECT_TRUE(QString::fromStdString(answer.value("msg", std::string())).contains(QLatin1String(c.refusedFor)))
            << answer.dump();
    }
}

TEST_F(DemoHistory, SavedOrdersJoinTheHistory)
{
    const Json body{{"macNo", "MAC-9"},
                    {"createTime", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString()},
                    {"totalPrice", 12.0},
                    {"paidAmount", 12.0},
                    {"payWay", 1},
                    {"orderType", 1},
                    {"detailList",
                     Json::array({Json{{"name", "Blueberry muffin"},
                                       {"count", 1.0},
                                       {"price", 12.0},
                                       {"discountPrice", 12.0},
                                       {"commodityType", 1},
                                       {"type", 1},
                                       {"tastes", nullptr},
                                       {"salesman", nullptr}}})}};
    // The saved order's id and number are made by the demo, so the lookups below take both from
    // this answer.
    const Json saved = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, body, token).body["data"];
    const Json found = list({{"keyword", QString::fromStdString(saved["orderNo"].get<std::string>())}});
    ASSERT_EQ(found["totalSizes"], 1);
    const std::optional<OrderDetailBean> o = fromJson<OrderDetailBean>(
        get(QStringLiteral("OrderOffline/info"), {{"id", QString::number(saved["id"].get<qint64>())}}));
    ASSERT_TRUE(o.has_value());
    // The posted body held neither isOrder, originalNumber nor newTotalPrice. The demo fills them
    // in: a sale, one piece as first sold, and 1 × 12.0 = 12.0 for the line.
    EXPECT_EQ(o->isOrder, true);
    ASSERT_EQ(o->detailList->size(), 1u);
    EXPECT_EQ((*o->detailList)[0].originalNumber, 1.0);
    EXPECT_EQ((*o->detailList)[0].newTotalPrice, 12.0);
}

// A newcomer's walk on the demo: the tab lists the week, opens the recharge and reprints it.
class DemoOrdersWalk : public OrderTest { };

TEST_F(DemoOrdersWalk, OpenTheRechargeAndReprintIt)
{
    std::unique_ptr<DemoBackOffice> demo;
    // An ASSERT in a helper leaves only the helper; this wrapper ends the test as well, so that it
    // does not go on without a demo.
    ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo));
    MemberRechargeOrderPrintTemplate::install();
    cashierPrinter(QStringLiteral("till"), true);
    nav.push(new OrderPage);
    // Twenty rows are one full page of the list, so the recharge looked for below has to be among
    // the first twenty orders.
    ASSERT_TRUE(testutil::waitUntil([this] { return nav.findChildren<QWidget*>("orderRow").size() == 20; }));
    QWidget* row = nullptr;
    for (QWidget* r : nav.findChildren<QWidget*>("orderRow"))
        if (r->findChild<QLabel*>("orderRowType")->text() == text("str_huiyuanchongzhi"))
            row = r;
    ASSERT_NE(row, nullptr);
    click(row);
    ASSERT_TRUE(testutil::waitUntil([this] { return nav.findChild<QWidget*>(QStringLiteral("orderPrintButton")); }));
    // The print button can exist before the order is in. Waiting for the read and for the loading
    // state to end makes sure that there is an order to print.
    ASSERT_TRUE(testutil::waitUntil(
        [this] { return count("OrderOffline/info") == 1 && !nav.findChild<OrderDetailsPage*>()->isShowLoading(); }));
    testutil::spin();
    click(find("orderPrintButton"));
    ASSERT_TRUE(printer.waitForClosed(1));
    const QByteArray bytes = printer.allBytes();
    // The recharged amount and the gift are both looked for, as the ticket's text is plain bytes
    // between printer commands.
    EXPECT_TRUE(bytes.contains("100.00")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("20.00"));
}

} // namespace
