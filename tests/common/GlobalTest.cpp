/*
 * Checks what is derived from the terminal's stored preferences: the logout wipe, the encoded
 * device id, the currency symbol and the shop binding log lines. A test writes values through
 * SpUtil into a file in a temporary directory, then reads the result through Global, Constant,
 * HttpManager or the log sink. The preference store and the cached symbol belong to the whole
 * process, so the fixture resets both before and after each test.
 */
#include "common/Global.h"
#include "common/CommonLogPrinter.h"
#include "common/Constant.h"
#include "http/HttpManager.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GlobalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SpUtil::resetForTests();
        // The path has to be set before init(), which opens the file.
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        ASSERT_TRUE(SpUtil::init());
        Constant::resetForTests();
    }
    void TearDown() override
    {
        // Runs while dir still exists, so the store lets go of its file before the directory is
        // removed.
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
        Constant::resetForTests();
    }
    QTemporaryDir dir;
};

TEST_F(GlobalTest, LogoutWipesUserAndShopButKeepsTheTerminalsOwnValues)
{
    SpUtil::putInt("userId", 7);
    SpUtil::putString("userName", QString("Ann"));
    SpUtil::putString("userPhone", QString("13800000000"));
    SpUtil::putString("accessToken", QString("tok"));
    SpUtil::putInt("hqId", 2);
    SpUtil::putInt("shopId", 3);
    SpUtil::putString("shopName", QString("Shop"));
    SpUtil::putBool("isChain", true);
    SpUtil::putBool("isAdmin", true);
    SpUtil::putBool("isLogin", true);
    SpUtil::putBool("enableReceiveTakeOutOrderMessage", true);
    SpUtil::putString("deviceId", QString("abc"));
    SpUtil::putString("baseUrl", QString("http://127.0.0.1:1/prod-api/"));
    SpUtil::putString("lastLoginUserAccount", QString("acc"));
    SpUtil::putBool("speechBroadcastSwitch", false);
    ASSERT_TRUE(HttpManager::instance().init("http://127.0.0.1:9/prod-api/"));
    // Proves that the client really carries the token before the wipe; without it, the empty
    // header expected at the end would show nothing.
    EXPECT_EQ(HttpManager::instance().headers().value("Authorization"), QByteArray("tok"));

    Global::cleanUserCacheData();

    // After the wipe, ids read as absent while texts read as empty strings.
    EXPECT_EQ(Global::getUserId(), std::nullopt);
    EXPECT_EQ(Global::getUserName(), QString(""));
    EXPECT_EQ(Global::getUserPhone(), QString(""));
    EXPECT_EQ(SpUtil::getString("accessToken"), QString(""));
    EXPECT_EQ(Global::getHqId(), std::nullopt);
    EXPECT_EQ(Global::getShopId(), std::nullopt);
    EXPECT_EQ(Global::getShopName(), QString(""));
    // Never stored by this test, yet it reads as an empty text and not as absent, so the wipe
    // itself writes the key.
    EXPECT_EQ(SpUtil::getString("shopShortName"), QString(""));
    EXPECT_FALSE(SpUtil::get("isChain").isValid());
    EXPECT_FALSE(SpUtil::get("isAdmin").isValid());
    EXPECT_EQ(Global::getUserRoleName(), QString(""));
    // The default is the opposite of the expected value: had the key merely been removed, true
    // would come back and the check would fail.
    EXPECT_EQ(SpUtil::getBool("isLogin", true), false);
    EXPECT_EQ(SpUtil::getBool("enableReceiveTakeOutOrderMessage", true), false);
    // Kept.
    EXPECT_EQ(Global::getDeviceId(), QString("abc"));
    EXPECT_EQ(SpUtil::getString("baseUrl"), QString("http://127.0.0.1:1/prod-api/"));
    EXPECT_EQ(SpUtil::getString("lastLoginUserAccount"), QString("acc"));
    EXPECT_EQ(SpUtil::getBool("speechBroadcastSwitch", true), false);
    // And the client no longer carries the token.
    EXPECT_EQ(HttpManager::instance().headers().value("Authorization"), QByteArray(""));
}

TEST_F(GlobalTest, DeviceIdInBase64)
{
    EXPECT_EQ(Global::getDeviceIdWithBase64Encode(), QString(""));
    SpUtil::putString("deviceId", QString("ab"));
    // Two bytes fill only three Base64 characters, hence the one "=" of padding.
    EXPECT_EQ(Global::getDeviceIdWithBase64Encode(), QString("YWI="));
    SpUtil::putString("deviceId", QString("0123456789abcdef01234567"));
    // 24 bytes are eight full groups of three, giving 32 characters and no padding.
    EXPECT_EQ(Global::getDeviceIdWithBase64Encode(), QString("MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3"));
}

TEST_F(GlobalTest, CurrencySymbolIsFixedAtFirstUse)
{
    // The order matters: the last case leaves "RM" as the fixed symbol, which the check after the
    // loop relies on.
    struct Case {
        std::optional<QString> stored;
        QString expected;
    } cases[] = {{std::nullopt, "¥"}, {QString(""), "¥"}, {QString("RM"), "RM"}};
    for (const auto& c : cases) {
        // Without this reset, the symbol fixed by the first case would answer for the later ones.
        Constant::resetForTests();
        if (c.stored)
            SpUtil::putString("appSettingCurrencyUnit", c.stored);
        else
            SpUtil::remove("appSettingCurrencyUnit");
        EXPECT_EQ(Constant::rmb_sysbol(), c.expected);
    }
    SpUtil::putString("appSettingCurrencyUnit", QString("$"));
    EXPECT_EQ(Constant::rmb_sysbol(), QString("RM")) << "a later change waits for the next start";
}

TEST_F(GlobalTest, BindingLinesGoToTheLogOnlyWhenOn)
{
    QStringList lines;
    MLog::setSink([&](const QString& l) { lines << l; });
    SpUtil::putInt("shopId", 3);
    SpUtil::putString("deviceId", QString("ab"));
    CommonLogPrinter::printCurrentCacheBindShopInfo();
    EXPECT_TRUE(lines.isEmpty());
    MLog::setEnabled(true);
    CommonLogPrinter::printCurrentCacheBindShopInfo();
    // init() turns logging off again, and the sink is removed because it refers to the local list.
    // Both happen before the ASSERT, which may leave the test early.
    MLog::init();
    MLog::setSink({});
    ASSERT_EQ(lines.size(), 10);
    // hqId was never stored, so its line is still printed, with null as the value.
    EXPECT_EQ(lines[0], QString("## hqId = null"));
    EXPECT_EQ(lines[1], QString("## shopId = 3"));
    EXPECT_EQ(lines[9], QString("## deviceIdWithBase64 = YWI="));
}

} // namespace
