/*
 * Checks what the HTTP layer puts on the wire and what callers hear when nothing usable comes
 * back. Requests go through the fixture's http to a local stub that records them, and the tests
 * then compare headers, path, query and body in raw form. Other tests cover time-outs, being
 * offline, the choice of base address, cancelling and dropped connections. Some use managers of
 * their own, because the fixture's is already initialised with the stub's address.
 */
#include "HttpTestFixture.h"

#include "http/HttpUrl.h"
#include "languagepack/Messages.h"
#include "utils/MLog.h"

namespace {

// Headers are a snapshot, not read from storage at each request. setCookies takes over the token
// alone, while onRefreshCookies also updates the shop-id. The five requests are compared by
// position, so their order must stay as it is.
TEST_F(HttpTest, FixedHeadersFollowTheStoredValues)
{
    stub.onJson("GET", "h", {{"code", 0}});
    // Nothing stored: no shop-id, an empty token.
    callGet("h");
    SpUtil::putString("accessToken", QString("tok-1"));
    SpUtil::putInt("shopId", 42);
    callGet("h"); // the headers only change at setCookies / onRefreshCookies
    http.setCookies();
    callGet("h");
    http.onRefreshCookies();
    callGet("h");
    // Clearing the stored id and refreshing must remove the shop-id header entirely, not send it
    // empty; the token stays.
    SpUtil::putInt("shopId", std::nullopt);
    http.onRefreshCookies();
    callGet("h");

    const auto reqs = stub.requests("h");
    ASSERT_EQ(reqs.size(), 5);
    for (const auto& r : reqs) {
        EXPECT_EQ(r.headers.value("deviceplatform"), QByteArray("android"));
        EXPECT_EQ(r.headers.value("accept-language"), QByteArray("zh_CN"));
    }
    EXPECT_FALSE(reqs[0].hasHeader("shop-id"));
    EXPECT_EQ(reqs[0].headers.value("authorization"), QByteArray(""));
    EXPECT_EQ(reqs[1].headers.value("authorization"), QByteArray(""));
    EXPECT_FALSE(reqs[1].hasHeader("shop-id"));
    EXPECT_EQ(reqs[2].headers.value("authorization"), QByteArray("tok-1"));
    EXPECT_FALSE(reqs[2].hasHeader("shop-id"));
    EXPECT_EQ(reqs[3].headers.value("shop-id"), QByteArray("42"));
    EXPECT_FALSE(reqs[4].hasHeader("shop-id"));
    EXPECT_EQ(reqs[4].headers.value("authorization"), QByteArray("tok-1")) << "no scheme word, the raw token";
}

TEST_F(HttpTest, ParametersAreCleanedTemplatedAndFullyEncoded)
{
    stub.onJson("*", "*", {{"code", 0}});
    // Empty text and null are dropped, and a list repeats its key once for each element. The last
    // value holds the characters that would break a query if sent raw: an unescaped & would start
    // a new parameter and a + could be read as a space.
    Json params = {{"id", 5},       {"empty", ""},        {"gone", nullptr}, {"flag", true},
                   {"price", 12.5}, {"tags", {"a", "b"}}, {"q", "a&b=c+d %"}};
    callGet("EsGoods/:id", params);
    const auto r = stub.requests().value(0);
    // The id fills the path and is still sent in the query as well.
    EXPECT_EQ(r.path, QString("EsGoods/5"));
    EXPECT_EQ(r.rawQuery, QByteArray("id=5&flag=true&price=12.5&tags=a&tags=b&q=a%26b%3Dc%2Bd%20%25"));
    EXPECT_EQ(r.query.queryItemValue("q", QUrl::FullyDecoded), QString("a&b=c+d %"));

    // The clean-up happens in the caller's map.
    Json mine = {{"id", 5}, {"empty", ""}, {"x", nullptr}};
    // The map is changed in place, so a caller that reuses it afterwards no longer finds its empty
    // and null entries; the id used for the path remains.
    EXPECT_EQ(HttpManager::_restfulUrl("a/:id/b", mine), QString("a/5/b"));
    EXPECT_EQ(mine.dump(), R"({"id":5})");
}

TEST_F(HttpTest, PathValuesStayOneSegment)
{
    stub.onJson("*", "*", {{"code", 0}});
    callGet("seg/:v", Json{{"v", "a/b?c"}});
    // Only the parts wrapped in segment are escaped. The plain first part keeps its slash and so
    // spans two path levels.
    callGet(HttpUrl::path({"EsMember/findByPhone", HttpUrl::segment(1), HttpUrl::segment("a/b?c#d")}));
    const auto reqs = stub.requests();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].rawPath, QByteArray("seg/a%2Fb%3Fc"));
    EXPECT_EQ(reqs[0].query.queryItemValue("v", QUrl::FullyDecoded), QString("a/b?c"));
    EXPECT_EQ(reqs[1].rawPath, QByteArray("EsMember/findByPhone/1/a%2Fb%3Fc%23d"));
    // An unescaped ? in the value would have started a query here.
    EXPECT_TRUE(reqs[1].rawQuery.isEmpty());
}

TEST_F(HttpTest, BodiesOfEachStyle)
{
    stub.onJson("*", "*", {{"code", 0}, {"data", 1}});
    Outcome a, b, c, d;
    // The first map becomes the JSON body and the second the query.
    send(http, "POST", onError(a), onSuccess(a), "login", Json{{"account", "u"}, {"n", 1}}, Json{{"p", 1}});
    settle(a);
    // Text is sent exactly as given; encoding it as a JSON string would wrap the list in quotes.
    send(http, "PUT", onError(b), onSuccess(b), "list", QString(R"([1,2,3])"));
    settle(b);
    send(http, "PATCH", onError(c), onSuccess(c), "none");
    settle(c);
    // The awaited calls send their map as the query and leave the body empty, unlike the callback
    // calls above. Moving a call from one style to the other therefore changes where the server
    // finds the values.
    await(http.postAsync(Json{{"shopId", 3}, {"memo", "x y"}}, "EsHandover/add"));
    await(http.putAsync(Json{{"a", 1}}, "EsHandover/update", QString("tag")));

    const auto reqs = stub.requests();
    ASSERT_EQ(reqs.size(), 5);
    EXPECT_EQ(reqs[0].method, QByteArray("POST"));
    EXPECT_EQ(reqs[0].body, QByteArray(R"({"account":"u","n":1})"));
    EXPECT_EQ(reqs[0].headers.value("content-type"), QByteArray("application/json"));
    EXPECT_EQ(reqs[0].rawQuery, QByteArray("p=1"));
    EXPECT_EQ(reqs[1].method, QByteArray("PUT"));
    EXPECT_EQ(reqs[1].body, QByteArray("[1,2,3]"));
    EXPECT_EQ(reqs[2].method, QByteArray("PATCH"));
    EXPECT_TRUE(reqs[2].body.isEmpty());
    for (int i : {3, 4}) {
        EXPECT_TRUE(reqs[i].body.isEmpty()) << i;
        EXPECT_EQ(reqs[i].method, QByteArray(i == 3 ? "POST" : "PUT"));
    }
    EXPECT_EQ(reqs[3].query.queryItemValue("memo", QUrl::FullyDecoded), QString("x y"));
    EXPECT_EQ(reqs[3].query.queryItemValue("shopId"), QString("3"));
    // The last argument of putAsync, "tag", is not sent.
    EXPECT_EQ(reqs[4].rawQuery, QByteArray("a=1"));
}

TEST_F(HttpTest, OwnTimeOutAppliesToThatRequestAlone)
{
    QStringList lines;
    MLog::setSink([&](const QString& l) { lines << l; });
    MLog::setEnabled(true);
    stub.onJson("GET", "pay/status", {{"code", 0}});
    // The limit is in milliseconds and covers both connecting and receiving: 120000 is logged as
    // 0:02:00, and the next request is back at 30 seconds.
    callGet("pay/status", nullptr, 120000);
    callGet("pay/status");
    // The sink refers to a local list, so it is removed as soon as both requests are logged.
    MLog::init();
    MLog::setSink({});
    EXPECT_EQ(lines.filter("receiveTimeout: ").join("|"),
              QString("receiveTimeout: 0:02:00.000000|receiveTimeout: 0:00:30.000000"));
    EXPECT_EQ(lines.filter("connectTimeout: ").join("|"),
              QString("connectTimeout: 0:02:00.000000|connectTimeout: 0:00:30.000000"));

    // A reply slower than the request's limit ends as a receive time-out.
    stub.on("GET", "slow", [](const auto&) {
        auto r = Reply::envelope(1);
        r.delayMs = 3000;
        return r;
    });
    // 150 ms against a reply held back for 3000 ms leaves a wide margin, so a slow machine does
    // not change the outcome.
    const Outcome o = callGet("slow", nullptr, 150);
    ASSERT_TRUE(o.error.has_value());
    EXPECT_EQ(o.error->code(), QString("RECEIVE_TIMEOUT"));
    EXPECT_EQ(o.error->message(), Messages::text("str_fwqycqshcs"));
}

TEST_F(HttpTest, OfflineSendsNothing)
{
    http.setConnectivityOverride(false);
    Outcome o;
    send(http, "GET", onError(o), onSuccess(o), "x");
    // Even a failure known at once is reported later, so a caller can finish its own set-up before
    // its handler runs.
    EXPECT_FALSE(o.called) << "never inside the call";
    settle(o);
    ASSERT_TRUE(o.error.has_value());
    EXPECT_EQ(o.error->code(), QString("NETWORK_ERROR"));
    EXPECT_EQ(o.error->message(), Messages::text("str_wlycqshcs"));
    EXPECT_EQ(seq, (QStringList{"error:NETWORK_ERROR", "dismiss"}));
    auto [v, e] = await(http.getAsync("x"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code(), QString("NETWORK_ERROR"));
    // The stub is running and reachable, so an empty list means the requests were stopped before
    // sending.
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(HttpTest, BaseAddressChoice)
{
    struct Case {
        QStringList args;
        const char* env;
        const char* url; // null when refused
    } cases[] = {
        {{"app"}, nullptr, "http://127.0.0.1:8848/prod-api/"},
        {{"app"}, "https://api.example.com/prod-api", "https://api.example.com/prod-api/"},
        {{"app", "--api-base", "http://localhost:9000/prod-api/"},
         "https://x.example.com/",
         "http://localhost:9000/prod-api/"},
        {{"app", "--api-base=https://b.example.com/prod-api/"}, nullptr, "https://b.example.com/prod-api/"},
        {{"app", "--api-base", "http://[::1]:81/prod-api/"}, nullptr, "http://[::1]:81/prod-api/"},
        {{"app", "--api-base", "http://api.example.com/prod-api/"}, nullptr, nullptr},
        {{"app", "--api-base", "http://10.0.0.5/prod-api/"}, nullptr, nullptr},
        {{"app", "--api-base", "ftp://127.0.0.1/"}, nullptr, nullptr},
        {{"app", "--api-base", "https://user:pw@b.example.com/"}, nullptr, nullptr},
        {{"app", "--api-base"}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The environment belongs to the whole process, so each row sets or clears it; otherwise a
        // row would inherit the previous one's value.
        if (c.env)
            qputenv("KORVANE_API_BASE", c.env);
        else
            qunsetenv("KORVANE_API_BASE");
        const auto choice = HttpManager::resolveBaseUrl(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        if (c.url) {
            EXPECT_EQ(choice.url, QString(c.url));
            EXPECT_TRUE(choice.error.isEmpty());
        } else {
            // A refusal leaves the address empty and explains itself in error, so exactly one of
            // the two is filled.
            EXPECT_TRUE(choice.url.isEmpty());
            EXPECT_FALSE(choice.error.isEmpty());
        }
    }
    qunsetenv("KORVANE_API_BASE");
}

TEST_F(HttpTest, RefusedOrMissingBaseSendsNothing)
{
    HttpManager other;
    other.setEventBus(&bus);
    // After a refused address the manager stays uninitialised, yet a request on it still ends
    // through the error handler, so callers need no check of their own.
    EXPECT_FALSE(other.init("http://api.example.com/prod-api/"));
    EXPECT_FALSE(other.isInitialized());
    EXPECT_TRUE(other.initError().contains("https"));
    Outcome o;
    send(other, "GET", onError(o), onSuccess(o), "x");
    settle(o);
    ASSERT_TRUE(o.error.has_value());
    EXPECT_EQ(o.error->code(), QString("UNKNOWN"));
    // Never initialised at all, this one must fail in the same way as the refused one.
    HttpManager never;
    auto [v, e] = await(never.postAsync(Json{{"a", 1}}, "x"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code(), QString("UNKNOWN"));
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(HttpTest, ConnectionFailuresAndCancellation)
{
    stub.on("GET", "slow", [](const auto&) {
        auto r = Reply::envelope(1);
        r.delayMs = 3000;
        return r;
    });
    stub.on("GET", "drop", [](const auto&) {
        Reply r;
        r.dropConnection = true;
        return r;
    });

    const Outcome dropped = callGet("drop");
    ASSERT_TRUE(dropped.error.has_value());
    EXPECT_EQ(dropped.error->code(), QString("UNKNOWN"));

    // A cancelled request ends once, as CANCEL, whichever way it was read.
    Outcome o;
    send(http, "GET", onError(o), onSuccess(o), "slow");
    // Cancels only once the stub has the request, so that a request under way is ended and not one
    // still waiting to be sent.
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests("slow").size() == 1; }));
    // A request sent without a tag of its own is cancelled under "common".
    http.cancel("common");
    ASSERT_TRUE(testutil::waitUntil([&] { return o.called; }));
    ASSERT_TRUE(o.error.has_value());
    EXPECT_EQ(o.error->code(), QString("CANCEL"));

    auto task = http.getAsync("slow", nullptr, QString("tag"));
    // The count is 2 because the stub still lists the first cancelled request.
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests("slow").size() == 2; }));
    http.cancel("tag");
    auto [v, e] = await(std::move(task));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code(), QString("CANCEL"));
    EXPECT_EQ(e->message(), Messages::text("str_qqyqxqcxqr"));

    // Nobody listening any more.
    const QString base = stub.baseUrl();
    // The address is read before the stub stops, so that the new manager aims at a port where
    // nothing listens.
    stub.stop();
    HttpManager gone;
    gone.init(base);
    Outcome refused;
    send(gone, "GET", onError(refused), onSuccess(refused), "x");
    settle(refused);
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->code(), QString("UNKNOWN"));
}

// Qt sends a request again by itself when its connection drops before the answer; a post
// may have been booked by then, so it goes once, on a new connection or a kept one, and its
// caller hears that the answer was lost.
TEST_F(HttpTest, APostWhoseConnectionDropsIsSentOnce)
{
    stub.onJson("GET", "ping", {{"code", 0}, {"data", 1}});
    stub.on("POST", "OrderOffline/save", [](const auto&) {
        Reply r;
        r.dropConnection = true;
        return r;
    });
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "a kept connection" : "a new connection");
        // Forgets the recorded requests, so the count of 1 below refers to this round alone; the
        // registered replies stay in force.
        stub.clear();
        // The ping leaves a connection open that the post can reuse, which is the case where Qt
        // would be inclined to send again.
        if (kept) {
            const Outcome ping = callGet("ping");
            ASSERT_TRUE(ping.success.has_value());
        }
        Outcome o;
        send(http, "POST", onError(o), onSuccess(o), "OrderOffline/save", Json{{"createTime", "2031-03-01 10:00:00"}});
        settle(o);
        ASSERT_TRUE(o.error.has_value());
        EXPECT_EQ(o.error->code(), QString("UNKNOWN"));
        // A repeated post could arrive after the caller has already heard the error, so the count
        // has to hold for 300 ms and not just at this moment.
        EXPECT_TRUE(testutil::holdsFor([&] { return stub.requests("OrderOffline/save").size() == 1; }, 300));
    }
    // An answered post still goes whole.
    stub.onJson("POST", "OrderOffline/save", {{"code", 0}, {"data", {{"id", 1}}}});
    Outcome booked;
    send(http, "POST", onError(booked), onSuccess(booked), "OrderOffline/save", Json{{"paidAmount", 41.32}});
    settle(booked);
    ASSERT_TRUE(booked.success.has_value());
    // The dropped post of the last round is still recorded, so the answered one is the last entry.
    EXPECT_EQ(stub.requests("OrderOffline/save").last().body, QByteArray(R"({"paidAmount":41.32})"));
}

} // namespace
