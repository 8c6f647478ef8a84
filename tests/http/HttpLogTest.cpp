/*
 * Captures what the request log writes while real requests run against the stub, and checks what
 * it must leave out and what it must keep. A sink collects the lines, and MLog's switch decides
 * whether any are written. The masking helpers are also called directly, with one input for each
 * form.
 */
#include "HttpTestFixture.h"

#include "http/BriskLogInterceptor.h"
#include "utils/MLog.h"

namespace {

class HttpLogTest : public HttpTest {
protected:
    void SetUp() override
    {
        HttpTest::SetUp();
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the object
        // is destroyed.
        MLog::setSink([this](const QString& l) { lines << l; });
    }
    void TearDown() override
    {
        MLog::init();
        MLog::setSink({});
        HttpTest::TearDown();
    }
    QStringList lines;
};

TEST_F(HttpLogTest, NothingIsWrittenWhileTheLogIsOff)
{
    stub.onJson("*", "*", {{"code", 500}, {"msg", "x"}});
    // The sink stays in place, so an empty list shows that the switch itself silenced both request
    // styles, even for failing replies.
    MLog::init();
    callGet("a", Json{{"k", 1}});
    auto r = await(http.getAsync("b"));
    EXPECT_TRUE(r.second.has_value());
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(HttpLogTest, SecretsNeverReachTheLog)
{
    // Stored first and then taken over by setCookies; otherwise the token would not be in the
    // headers and its absence from the log would prove nothing.
    SpUtil::putString("accessToken", QString("tok-SECRET-1"));
    http.setCookies();
    stub.onJson("*", "*", {{"code", 0}, {"data", {{"token", "tok-SECRET-2"}, {"userPhone", "13912345678"}}}});
    MLog::setEnabled(true);

    Outcome o;
    send(http, "POST", onError(o), onSuccess(o), "login",
         Json{{"account", "13800001111"}, {"password", "pw-SECRET"}, {"smsCode", "778899"}});
    settle(o);
    // The phone fills the path and also stays in the query, so both places have to be masked.
    callGet("EsMember/findByPhone/:shopId/:phone", Json{{"shopId", 3}, {"phone", "13700002222"}});
    callGet("pay", Json{{"authCode", "28765432109876"}, {"page", 1}});

    const QString all = lines.join('\n');
    for (const char* secret :
         {"tok-SECRET-1", "tok-SECRET-2", "13912345678", "pw-SECRET", "778899", "13700002222", "28765432109876"})
        EXPECT_FALSE(all.contains(secret)) << secret;
    // Still useful: the lines name the request and keep the harmless values.
    EXPECT_TRUE(all.contains("uri: " + stub.baseUrl() + "login"));
    EXPECT_TRUE(all.contains("method: POST"));
    EXPECT_TRUE(all.contains(" deviceplatform: android"));
    EXPECT_TRUE(all.contains(" Authorization: ***"));
    EXPECT_TRUE(all.contains("page=1"));
    EXPECT_TRUE(all.contains("statusCode: 200"));
}

TEST_F(HttpLogTest, MaskedForms)
{
    // The cases mask by parameter name, by route (findByPhone hides both segments after it without
    // being told) and by a value passed in secrets. An ordinary id such as goods/5 stays readable.
    struct Case {
        QString url;
        QStringList secrets;
        QString expected;
    } cases[] = {
        {"https://h/prod-api/login?page=1&password=x", {}, "https://h/prod-api/login?page=1&password=***"},
        {"https://h/prod-api/EsMember/findByPhone/1/13800000000",
         {},
         "https://h/prod-api/EsMember/findByPhone/***/***"},
        {"https://h/prod-api/member/13800000000/detail", {"13800000000"}, "https://h/prod-api/member/***/detail"},
        {"https://h/prod-api/goods/5", {}, "https://h/prod-api/goods/5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BriskLogInterceptor::maskedUrl(QUrl(c.url), c.secrets), c.expected);
    EXPECT_EQ(BriskLogInterceptor::maskedBody(R"({"phone":"1","n":2})", "application/json"),
              QString(R"({"phone":"***","n":2})"));
    EXPECT_EQ(BriskLogInterceptor::maskedBody("a=1&pwd=2", "application/x-www-form-urlencoded"),
              QString("a=1&pwd=***"));
    // A body that is not text is replaced by its size.
    EXPECT_EQ(BriskLogInterceptor::maskedBody(QByteArray(10, '\x01'), "image/jpg"), QString("<10 bytes>"));
    EXPECT_EQ(BriskLogInterceptor::durationText(120000), QString("0:02:00.000000"));
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms, written with six decimals.
    EXPECT_EQ(BriskLogInterceptor::durationText(3723004), QString("1:02:03.004000"));
}

} // namespace
