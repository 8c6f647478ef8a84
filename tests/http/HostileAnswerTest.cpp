// Answers a broken or hostile back office could send: they fail the request cleanly and
// the program keeps running.
#include "HttpTestFixture.h"

#include "http/HttpEnvelope.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"

namespace {

// {"code":0,"data":[[[...]]]} with `depth` brackets: about 2 bytes a level.
QByteArray nestedAnswer(int depth)
{
    return QByteArray(R"({"code":0,"data":)") + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

class HostileAnswerTest : public HttpTest {
protected:
    void TearDown() override
    {
        MLog::init();
        MLog::setSink({});
        HttpTest::TearDown();
    }
};

TEST_F(HostileAnswerTest, DeeplyNestedAnswerFailsEveryStyleAndIsLoggedOnceWithoutContent)
{
    QStringList lines;
    MLog::setSink([&lines](const QString& l) { lines << l; });
    MLog::setEnabled(true); // the request log must survive it too
    const QByteArray body = nestedAnswer(100000);
    ASSERT_GT(body.size(), 200000);
    stub.on("*", "deep", [body](const auto&) { return Reply::raw(body, 200, "application/json"); });

    const Outcome o = callGet("deep");
    EXPECT_FALSE(o.success.has_value());
    ASSERT_TRUE(o.error.has_value());
    EXPECT_EQ(o.error->code(), QString("UNKNOWN"));
    EXPECT_EQ(seq, QStringList({"error:UNKNOWN", "dismiss"}));

    const QString all = lines.join('\n');
    EXPECT_EQ(all.count("answer refused"), 1) << all.toStdString();
    EXPECT_TRUE(all.contains(QString::number(body.size()) + " bytes, nesting deeper than 64"));
    EXPECT_FALSE(all.contains("[[[["));

    auto awaited = await(http.getAsync("deep"));
    ASSERT_TRUE(awaited.second.has_value());
    EXPECT_EQ(awaited.second->code(), QString("UNKNOWN"));

    // Still running and still answering.
    stub.onJson("GET", "fine", {{"code", 0}, {"data", 7}});
    EXPECT_EQ(callGet("fine").success, Json(7));
}

TEST_F(HostileAnswerTest, NestingUpToTheLimitIsRead)
{
    // The envelope is one level, so data may hold 63 more.
    stub.on("GET", "at-limit", [](const auto&) { return Reply::raw(nestedAnswer(63), 200, "application/json"); });
    stub.on("GET", "over", [](const auto&) { return Reply::raw(nestedAnswer(64), 200, "application/json"); });
    const Outcome ok = callGet("at-limit");
    ASSERT_TRUE(ok.success.has_value());
    EXPECT_TRUE(ok.success->is_array());
    const Outcome refused = callGet("over");
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->code(), QString("UNKNOWN"));
}

TEST_F(HostileAnswerTest, NestedGoodsRecordIsRefused)
{
    // A goods record nested through "chargings" 2,000 deep, about 32 KB.
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += R"({"id":1,"chargings":[)";
    text += "{}";
    for (int i = 0; i < 2000; ++i)
        text += "]}";
    const QByteArray body = QByteArray(R"({"code":0,"data":)") + QByteArray::fromStdString(text) + "}";
    stub.on("GET", "goods", [body](const auto&) { return Reply::raw(body, 200, "application/json"); });
    const Outcome o = callGet("goods");
    ASSERT_TRUE(o.error.has_value());
    EXPECT_EQ(o.error->code(), QString("UNKNOWN"));
}

TEST(HostileEnvelope, RefusedTextsCountAsUnreadableForEveryStyle)
{
    const QByteArray deep = nestedAnswer(70);
    for (const auto& rules :
         {HttpEnvelope::lenientRules(), HttpEnvelope::awaitedRules(), HttpEnvelope::uploadRules()}) {
        const auto decoded = HttpEnvelope::decode(deep, rules);
        EXPECT_FALSE(decoded.data.has_value());
        EXPECT_FALSE(decoded.read);
        ASSERT_TRUE(decoded.error.has_value());
        EXPECT_EQ(decoded.error->code(), QString("UNKNOWN"));
    }
    EXPECT_EQ(HttpEnvelope::unauthorizedError(deep).code(), QString("401"));
    // The log's masking copes with a value built deeper than any text may be.
    Json built = 1;
    for (int i = 0; i < 5000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(built));
        built = std::move(outer);
    }
    EXPECT_LT(rk::dump(MLog::maskJson(built)).size(), 400u);
}

} // namespace
