// The demo back office's personal data, uploads and new shops, answered in-process.
#include "DemoProfiles.h"
#include "support/DemoFixture.h"

namespace {

// Each test first sends input that must be refused with code 500, then good input that must be
// answered with 0, and reads the stored result back by a separate query. The account and shop
// tests go through call() and get(), while the upload test drives its own DemoProfiles directly.
class DemoPersonalData : public DemoFixture { };

// Lays change over a full account body key by key, so a case names only what it varies. The
// argument needs its double braces: {{"sex", 3}} is an object, while {"sex", 3} would become an
// array and add keys "0" and "1".
Json profileBody(Json change)
{
    Json body{{"username", "13800138000"}, {"name", "Lin Xiaoyu"}, {"headImageUrl", ""}, {"sex", 1},
              {"birthday", nullptr},       {"shopId", nullptr}};
    for (const auto& [key, value] : change.items())
        body[key] = value;
    return body;
}

QByteArray formWithFile(const QByteArray& file)
{
    // The boundary must match the one in the upload test's content type. The headers are the same
    // for every file, so a GIF refused and a PNG kept differ only in their bytes.
    return "--b0undary\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nimage/jpg\r\n"
           "--b0undary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n"
           "Content-Type: image/jpg\r\n\r\n"
        + file + "\r\n--b0undary--\r\n";
}

} // namespace

TEST_F(DemoPersonalData, AccountChangesAreCheckedKeptAndAnswered)
{
    // One field is off in each body, except the last, which is a JSON string instead of an object.
    // 1899-12-31 is a well-formed date, so it is refused for its age and "abc" for its form.
    const Json refused[]
        = {profileBody({{"username", "13900139000"}}), profileBody({{"name", ""}}),        profileBody({{"sex", 3}}),
           profileBody({{"birthday", "1899-12-31"}}),  profileBody({{"birthday", "abc"}}), Json("text")};
    for (const Json& body : refused)
        EXPECT_EQ(call("POST", QStringLiteral("EsShopEmployee/updateAccountInfo"), {}, body).body["code"], 500)
            << body.dump();
    const Json saved = profileBody({{"sex", 2}, {"birthday", "1990-05-17"}, {"headImageUrl", "http://a/b.png"}});
    EXPECT_EQ(call("POST", QStringLiteral("EsShopEmployee/updateAccountInfo"), {}, saved).body["code"], 0);
    const Json info = get(QStringLiteral("EsShopEmployee/accountInfo"));
    EXPECT_EQ(info["sex"], 2);
    EXPECT_EQ(info["birthday"], "1990-05-17");
    EXPECT_EQ(info["headImageUrl"], "http://a/b.png");
    EXPECT_EQ(info["username"], "13800138000");
}

TEST_F(DemoPersonalData, UploadsKeepOnePngOrJpegOfAtMostFiveMegabytes)
{
    DemoProfiles profiles;
    const QByteArray type = "multipart/form-data; boundary=b0undary";
    // Eight leading bytes and 100 of filler, 108 in all: not a decodable picture, so an upload
    // check that decoded the image would fail this test.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(100, 'x');
    EXPECT_EQ(profiles.upload("application/json", "{}", "http://127.0.0.1:1").body["code"], 500);
    EXPECT_EQ(profiles.upload(type, formWithFile("GIF89a..."), "http://127.0.0.1:1").body["code"], 500);
    // Starts like the accepted file but runs 108 bytes over the limit, so only its size can earn
    // the refusal.
    EXPECT_EQ(
        profiles.upload(type, formWithFile(png + QByteArray(DemoProfiles::kMaxPictureBytes, 'x')), "http://127.0.0.1:1")
            .body["code"],
        500);
    const DemoReply kept = profiles.upload(type, formWithFile(png), "http://127.0.0.1:1");
    ASSERT_EQ(kept.body["code"], 0);
    const QString address = QString::fromStdString(kept.body["data"].get<std::string>());
    ASSERT_TRUE(address.startsWith(QStringLiteral("http://127.0.0.1:1/static/upload/"))) << address.toStdString();
    // The address handed out carries the base given to upload(), whereas picture() looks up by
    // path alone.
    const auto served = profiles.picture(QUrl(address).path());
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->first, png);
    EXPECT_EQ(served->second, "image/png");
    EXPECT_FALSE(profiles.picture(QStringLiteral("/static/upload/../clause.html")).has_value());
}

TEST_F(DemoPersonalData, ANewShopIsCheckedHeadedByTheAccountListedAndBindable)
{
    const Json good{{"name", "Harbour Coffee"},
                    {"shortName", "Harb"},
                    {"address", "8 Harbour Road"},
                    {"province", "广东省"},
                    {"city", "深圳市"},
                    {"area", "南山区"},
                    {"username", "13800138000"},
                    {"contacts", "Zhao Ming"},
                    {"contactsTel", "13912345678"},
                    {"softwareVersion", "Coffee edition"},
                    {"logoUrl", nullptr}};
    const std::pair<const char*, Json> refusals[]
        = {{"name", std::string(21, 'a')}, {"shortName", "Harbo"},     {"contactsTel", "12800138000"}, {"area", ""},
           {"softwareVersion", nullptr},   {"username", "13900139000"}};
    for (const auto& [key, value] : refusals) {
        // A fresh copy each round keeps one refusal's bad value from causing the next.
        Json body = good;
        body[key] = value;
        EXPECT_EQ(call("POST", QStringLiteral("EsShop/add"), {}, body).body["code"], 500) << key;
    }
    const qsizetype before = get(QStringLiteral("EsShop/hqShopListContainHq")).size();
    ASSERT_EQ(call("POST", QStringLiteral("EsShop/add"), {}, good).body["code"], 0);
    // Sent before the list is read again, so the count below also shows that the refused repeat
    // added no rows.
    EXPECT_EQ(call("POST", QStringLiteral("EsShop/add"), {}, good).body["code"], 500) << "the same name again";
    const Json list = get(QStringLiteral("EsShop/hqShopListContainHq"));
    ASSERT_EQ(qsizetype(list.size()), before + 2);
    // One accepted add appends two rows, the head office and then the shop, so a list of 5 would
    // become 7 with the head at index 5.
    const Json head = list[list.size() - 2];
    const Json shop = list[list.size() - 1];
    EXPECT_EQ(head["shopId"], head["hqId"]) << "its own head office";
    EXPECT_EQ(shop["hqId"], head["shopId"]);
    EXPECT_EQ(shop["isBoss"], 1);
    EXPECT_EQ(shop["name"], "Harbour Coffee");
    const Json bind{{"shopId", shop["shopId"]}, {"macNo", "demo-test"}, {"status", 1}};
    EXPECT_EQ(call("POST", QStringLiteral("EsShopMac/bind"), {}, bind).body["code"], 0);
    EXPECT_EQ(get(QStringLiteral("EsShop/find/") + QString::number(shop["shopId"].get<qint64>()))["name"],
              "Harbour Coffee");
}
