/*
 * Puts BackOfficeStub through real HTTP requests on the local machine. The fixture starts the stub
 * before each test; a test registers its routes with on() or onJson(), sends its requests, and
 * then compares the answers or what requests() has recorded. send() handles one request at a time:
 * it waits for the reply to finish and copies it into a Result. The parallel test uses the network
 * manager directly, as its requests have to be open together.
 */
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Holds a reply's values after the reply itself has been handed to deleteLater(). A status of 0
// means that no HTTP status came at all, as after a dropped connection.
struct Result {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

class BackOfficeStubTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no request goes to a stub that did
    // not start.
    void SetUp() override { ASSERT_TRUE(stub.start()); }

    Result send(const QByteArray& method, const QString& url, const QByteArray& body = {},
                const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        QNetworkRequest req{QUrl(url)};
        for (const auto& [k, v] : headers)
            req.setRawHeader(k, v);
        if (!body.isEmpty())
            req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = nam.sendCustomRequest(req, method, body);
        Result r;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function
        // returns a Result.
        EXPECT_TRUE(testutil::waitUntil([&] { return reply->isFinished(); }, 10000));
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        r.error = reply->error();
        reply->deleteLater();
        return r;
    }

    // Declared before nam and so destroyed after it: the client side goes before the server does.
    BackOfficeStub stub;
    QNetworkAccessManager nam;
};

TEST_F(BackOfficeStubTest, RecordsEveryPartOfTheRequestInOrder)
{
    stub.onJson("GET", "EsShop/find/5", {{"code", 200}, {"data", {{"id", 5}}}});
    stub.on("POST", "login", [](const BackOfficeStub::Request& r) {
        return BackOfficeStub::Reply::envelope({{"echo", r.json()["account"]}});
    });

    EXPECT_TRUE(stub.baseUrl().startsWith("http://127.0.0.1:"));
    EXPECT_TRUE(stub.baseUrl().endsWith("/prod-api/"));

    Result a = send("GET", stub.baseUrl() + "EsShop/find/5?page=1&name=a%20b&tag=x&tag=y", {}, {{"Shop-Id", "5"}});
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, QByteArray(R"({"code":200,"data":{"id":5}})"));
    Result b = send("POST", stub.baseUrl() + "login", R"({"account":"u1","password":"p"})");
    // Parsed and dumped again, so spacing does not count; ordered_json keeps the keys as they
    // came, so their order still does.
    EXPECT_EQ(nlohmann::ordered_json::parse(b.body.toStdString()).dump(),
              R"({"code":200,"msg":"success","data":{"echo":"u1"}})");

    const auto reqs = stub.requests();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].method, QByteArray("GET"));
    EXPECT_EQ(reqs[0].path, QString("EsShop/find/5"));
    EXPECT_EQ(reqs[0].query.queryItemValue("name", QUrl::FullyDecoded), QString("a b"));
    EXPECT_EQ(reqs[0].query.allQueryItemValues("tag"), (QStringList{"x", "y"}));
    EXPECT_EQ(reqs[0].headers.value("shop-id"), QByteArray("5"));
    EXPECT_TRUE(reqs[0].body.isEmpty());
    EXPECT_EQ(reqs[1].method, QByteArray("POST"));
    EXPECT_EQ(reqs[1].json()["password"], "p");
    EXPECT_EQ(reqs[1].headers.value("content-type"), QByteArray("application/json"));
    EXPECT_EQ(stub.requests("login").size(), 1);

    stub.clear();
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(BackOfficeStubTest, RepliesOfEveryShape)
{
    stub.on("GET", "text", [](const auto&) { return BackOfficeStub::Reply::raw("<html>hi</html>", 200, "text/html"); });
    stub.on("GET", "denied", [](const auto&) { return BackOfficeStub::Reply::raw("nope", 401); });
    stub.on("GET", "slow", [](const auto&) {
        auto r = BackOfficeStub::Reply::envelope("late");
        r.delayMs = 150;
        return r;
    });
    // "*" takes any method, and the star in the path takes the rest including slashes, as in
    // any/thing/1. The echoed method and path show which request the handler saw.
    stub.on("*", "any/*", [](const BackOfficeStub::Request& r) {
        return BackOfficeStub::Reply::envelope(r.method.toStdString() + " " + r.path.toStdString());
    });
    stub.on("GET", "drop", [](const auto&) {
        BackOfficeStub::Reply r;
        r.dropConnection = true;
        return r;
    });

    struct Case {
        QByteArray method;
        QString path;
        int status;
        QByteArray body;
    } cases[] = {
        {"GET", "text", 200, "<html>hi</html>"},
        {"GET", "denied", 401, "nope"},
        {"GET", "slow", 200, R"({"code":200,"msg":"success","data":"late"})"},
        {"PUT", "any/thing/1", 200, R"({"code":200,"msg":"success","data":"PUT any/thing/1"})"},
        {"DELETE", "any/x", 200, R"({"code":200,"msg":"success","data":"DELETE any/x"})"},
    };
    for (const auto& c : cases) {
        Result r = send(c.method, stub.baseUrl() + c.path);
        EXPECT_EQ(r.status, c.status) << c.path.toStdString();
        EXPECT_EQ(r.body, c.body) << c.path.toStdString();
    }

    Result missing = send("GET", stub.baseUrl() + "nothing/here");
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.contentType.startsWith("application/json"));
    // With false as its last argument parse() marks bad JSON as discarded instead of throwing.
    EXPECT_FALSE(nlohmann::ordered_json::parse(missing.body.toStdString(), nullptr, false).is_discarded());

    Result dropped = send("GET", stub.baseUrl() + "drop");
    EXPECT_NE(dropped.error, QNetworkReply::NoError);
    EXPECT_EQ(dropped.status, 0);
}

TEST_F(BackOfficeStubTest, EncodedPathsAndPathsOutsideTheBase)
{
    stub.on("GET", "/static/clause.html",
            [](const auto&) { return BackOfficeStub::Reply::raw("terms", 200, "text/html"); });
    Result r = send("GET", stub.url("/static/clause.html"));
    EXPECT_EQ(r.body, QByteArray("terms"));
    // No route is registered for this path; the stub records the request all the same.
    send("GET", stub.baseUrl() + "seg/a%2Fb%3Fc");
    const auto reqs = stub.requests();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].path, QString("/static/clause.html"));
    EXPECT_EQ(reqs[1].rawPath, QByteArray("seg/a%2Fb%3Fc"));
    // %2F becomes a slash and %3F a question mark here, so only rawPath still tells them from real
    // separators. The empty rawQuery shows that the encoded question mark did not start a query.
    EXPECT_EQ(reqs[1].path, QString("seg/a/b?c"));
    EXPECT_TRUE(reqs[1].rawQuery.isEmpty());
}

TEST_F(BackOfficeStubTest, ParallelRequestsAllAnswered)
{
    stub.on("GET", "n/*", [](const BackOfficeStub::Request& r) {
        auto reply = BackOfficeStub::Reply::envelope(r.path.toStdString());
        // Of n/0 to n/7 just n/0 ends in 0, so the first request sent is held back while the other
        // seven are due at once.
        reply.delayMs = r.path.endsWith("0") ? 100 : 0;
        return reply;
    });
    QList<QNetworkReply*> replies;
    for (int i = 0; i < 8; ++i)
        replies << nam.get(QNetworkRequest(QUrl(stub.baseUrl() + QString("n/%1").arg(i))));
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            for (auto* r : replies)
                if (!r->isFinished())
                    return false;
            return true;
        },
        10000));
    for (int i = 0; i < 8; ++i) {
        const auto j = nlohmann::ordered_json::parse(replies[i]->readAll().toStdString());
        // Each reply has to carry its own path, so answers swapped between requests show up here.
        EXPECT_EQ(j["data"], QString("n/%1").arg(i).toStdString());
        replies[i]->deleteLater();
    }
    EXPECT_EQ(stub.requests().size(), 8);
}

} // namespace
