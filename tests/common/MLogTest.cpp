/*
 * Checks the log switch, the line format and the masking of sensitive values. Output is caught
 * through a replaceable sink, while the masking functions are called directly and return the
 * changed text or JSON. The switch and the sink are shared by the whole process, so a test that
 * changes them must put them back.
 */
#include "utils/MLog.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Collects log lines for as long as it lives. The sink refers to this object, so the destructor
// removes it, then uses init() to turn logging off.
struct Capture {
    QStringList lines;
    Capture()
    {
        MLog::setSink([this](const QString& l) { lines << l; });
    }
    ~Capture()
    {
        MLog::setSink({});
        MLog::init();
    }
};

TEST(MLogTest, OffWritesNothingAndOnUsesTheArrowFormat)
{
    Capture cap;
    MLog::setEnabled(true);
    // Undoes the line above: init() leaves logging off.
    MLog::init();
    EXPECT_FALSE(MLog::isEnabled());
    MLog::d("LanguageManager", "getLocale", "languageCode = zh");
    MLog::line("raw");
    EXPECT_TRUE(cap.lines.isEmpty());

    MLog::setEnabled(true);
    MLog::d("LanguageManager", "getLocale", "languageCode = zh");
    ASSERT_EQ(cap.lines.size(), 1);
    EXPECT_EQ(cap.lines[0], QString("LanguageManager 》》》getLocale 》》》languageCode = zh"));
}

TEST(MLogTest, SensitiveKeys)
{
    // Matching ignores case and finds words such as "password" or "phone" inside longer keys. It
    // is not a plain substring search for every word: "sign" is masked in a later test, yet
    // "design" and "signBillPersonId" are not sensitive.
    struct Case {
        const char* key;
        bool sensitive;
    } cases[] = {
        {"password", true},          {"newPassword", true}, {"pwd", true},       {"accessToken", true},
        {"Authorization", true},     {"phone", true},       {"userPhone", true}, {"mobile", true},
        {"payCode", true},           {"authCode", true},    {"smsCode", true},   {"cardNo", true},
        {"nfcCardNo", true},         {"idcard", true},      {"shopId", false},   {"userName", true},
        {"newUserName", true},       {"USERNAME", true},    {"page", false},     {"design", false},
        {"signBillPersonId", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MLog::isSensitiveKey(QString(c.key)), c.sensitive) << c.key;
}

TEST(MLogTest, MaskingJsonAndQueries)
{
    const auto in = nlohmann::ordered_json::parse(
        R"({"account":"a","password":"p1","nested":{"phone":"13800000000","n":1},"list":[{"token":"t"}],"memberPhone":null})");
    // Masking reaches into nested objects and lists; a null stays null.
    const auto out = MLog::maskJson(in);
    EXPECT_EQ(
        out.dump(),
        R"({"account":"a","password":"***","nested":{"phone":"***","n":1},"list":[{"token":"***"}],"memberPhone":null})");
    // %77 is "w", so the key is decoded to "password" for the check but keeps its original
    // spelling in the output.
    EXPECT_EQ(MLog::maskQuery("page=1&phone=138&pass%77ord=x&size=10"),
              QString("page=1&phone=***&pass%77ord=***&size=10"));
    EXPECT_EQ(MLog::mask("abc"), QString("***"));
    EXPECT_EQ(MLog::mask(""), QString(""));
}

TEST(MLogTest, ASecretsTextIsHiddenWhereverElseItStands)
{
    // A recharge's line is named after the member's phone; a short flag hides nothing else.
    const auto in = nlohmann::ordered_json::parse(
        R"({"customerPhone":"13900139000","sign":"1","detailList":[{"name":"13900139000","count":"1"},)"
        R"({"name":"Latte","note":"13900139000 called"}]})");
    // A name equal to the phone number is masked although its key is harmless. The note stays,
    // because only a whole value is compared. The count stays too: it equals the masked sign, but
    // "1" is too short to be hidden elsewhere.
    EXPECT_EQ(MLog::maskJson(in).dump(),
              R"({"customerPhone":"***","sign":"***","detailList":[{"name":"***","count":"1"},)"
              R"({"name":"Latte","note":"13900139000 called"}]})");
}

} // namespace
