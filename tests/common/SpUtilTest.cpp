/*
 * Checks the preference store against a real file in a temporary directory: what it returns before
 * init(), which kinds of value survive a reopen, how absent values are treated, and who may read
 * the file. The store is shared by the whole process, so the fixture resets it around each test
 * and points it to that test's own path. Each test calls init() itself, and reopen() stands for a
 * restart where a value must come from disk and not from memory.
 */
#include "utils/SpUtil.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SpUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The "prefs" subdirectory does not exist yet, so init() has to succeed without it.
        path = dir.filePath("prefs/preferences.ini");
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(path);
    }
    void TearDown() override
    {
        // Closes the store while the temporary directory still exists.
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
    }
    // Drops the in-memory store and opens the file again, as a restart would.
    void reopen()
    {
        SpUtil::resetForTests();
        ASSERT_TRUE(SpUtil::init());
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(SpUtilTest, EverythingIsNoneBeforeInit)
{
    EXPECT_FALSE(SpUtil::isInitialized());
    // Even the given default is not used before init(): no value means that there is no store, not
    // that the key is missing.
    EXPECT_EQ(SpUtil::getBool("appSettingShowGoodsImage", true), std::nullopt);
    EXPECT_EQ(SpUtil::getString("userName"), std::nullopt);
    EXPECT_EQ(SpUtil::getInt("shopId"), std::nullopt);
    EXPECT_FALSE(SpUtil::get("userName").isValid());
    // A put has three outcomes in its type; nullopt says that nothing was attempted, while true
    // says that the value was written.
    EXPECT_EQ(SpUtil::putString("userName", QString("a")), std::nullopt);
    EXPECT_EQ(SpUtil::putInt("shopId", 3), std::nullopt);
    EXPECT_EQ(SpUtil::putBool("isLogin", true), std::nullopt);

    ASSERT_TRUE(SpUtil::init());
    EXPECT_EQ(SpUtil::getString("userName"), std::nullopt) << "a write before init must be dropped";
    EXPECT_EQ(SpUtil::getInt("shopId"), std::nullopt);
}

TEST_F(SpUtilTest, ValuesSurviveARestartInTheirKind)
{
    ASSERT_TRUE(SpUtil::init());
    EXPECT_EQ(SpUtil::putString("userName", QString("张三")), true);
    EXPECT_EQ(SpUtil::putString("account", QString("123")), true);
    // This is 2^53 + 1, which a double cannot hold; passing through one would bring back ...992.
    EXPECT_EQ(SpUtil::putInt("shopId", 9007199254740993LL), true);
    EXPECT_EQ(SpUtil::putBool("isLogin", true), true);
    EXPECT_EQ(SpUtil::putBool("AI_SWITCH_FLAG", false), true);
    // Commas, quotes, a leading "@" and line breaks have their own meaning in a QSettings INI
    // file, so the text must be escaped and restored exactly.
    EXPECT_EQ(SpUtil::putString("note", QString("@odd, [x] = y; \"q\"\nline")), true);

    reopen();
    EXPECT_EQ(SpUtil::getString("userName"), QString("张三"));
    EXPECT_EQ(SpUtil::getInt("shopId"), 9007199254740993LL);
    // Both defaults are the opposite of the stored value, so a lost key would be noticed.
    EXPECT_EQ(SpUtil::getBool("isLogin", false), true);
    EXPECT_EQ(SpUtil::getBool("AI_SWITCH_FLAG", true), false);
    EXPECT_EQ(SpUtil::getString("note"), QString("@odd, [x] = y; \"q\"\nline"));

    EXPECT_EQ(SpUtil::get("shopId").typeId(), QMetaType::LongLong);
    EXPECT_EQ(SpUtil::get("isLogin").typeId(), QMetaType::Bool);
    // A text of digits stays a text.
    EXPECT_EQ(SpUtil::get("account").typeId(), QMetaType::QString);
    EXPECT_EQ(SpUtil::get("account").toString(), QString("123"));
}

TEST_F(SpUtilTest, NoneValues)
{
    ASSERT_TRUE(SpUtil::init());
    SpUtil::putInt("shopId", 12);
    SpUtil::putBool("isChain", true);
    SpUtil::putString("userName", QString("x"));

    // Storing no value removes an int or a bool, but a string is kept as an empty text, as the
    // checks after the reopen show.
    EXPECT_EQ(SpUtil::putInt("shopId", std::nullopt), true);
    EXPECT_EQ(SpUtil::putBool("isChain", std::nullopt), true);
    EXPECT_EQ(SpUtil::putString("userName", std::nullopt), true);

    reopen();
    EXPECT_EQ(SpUtil::getInt("shopId"), std::nullopt);
    EXPECT_EQ(SpUtil::getBool("isChain", true), true) << "removed: the default applies";
    EXPECT_FALSE(SpUtil::get("isChain").isValid());
    EXPECT_EQ(SpUtil::getString("userName"), QString(""));
}

TEST_F(SpUtilTest, MissingAndMismatchedValues)
{
    ASSERT_TRUE(SpUtil::init());
    EXPECT_EQ(SpUtil::getBool("speechBroadcastSwitch", true), true);
    EXPECT_EQ(SpUtil::getBool("settlePagePrintTicketSwitch", false), false);
    EXPECT_EQ(SpUtil::getString("missing"), std::nullopt);
    SpUtil::putString("shopName", QString("abc"));
    // The text "abc" is neither a number nor a switch: the int reads as absent and the bool falls
    // back to its default.
    EXPECT_EQ(SpUtil::getInt("shopName"), std::nullopt);
    EXPECT_EQ(SpUtil::getBool("shopName", true), true);
    // An empty key must not wipe the store.
    SpUtil::remove("");
    EXPECT_EQ(SpUtil::getString("shopName"), QString("abc"));
}

TEST_F(SpUtilTest, InitTwiceKeepsTheStore)
{
    ASSERT_TRUE(SpUtil::init());
    SpUtil::putString("k", QString("v"));
    // A second init() must succeed without emptying the store or moving its file.
    ASSERT_TRUE(SpUtil::init());
    EXPECT_EQ(SpUtil::getString("k"), QString("v"));
    EXPECT_EQ(SpUtil::filePath(), path);
}

TEST_F(SpUtilTest, FileIsOwnerOnly)
{
    ASSERT_TRUE(SpUtil::init());
    SpUtil::putString("accessToken", QString("t"));
    SpUtil::putInt("shopId", 1);
    // Read after two writes, so the check covers the file as the saves left it and not only as
    // init() created it.
    const auto perms = QFile(path).permissions();
    // Keeps only the group and other bits; none of them may be set.
    EXPECT_EQ(perms
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeGroup
                     | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(perms & QFile::ReadOwner);
    EXPECT_TRUE(perms & QFile::WriteOwner);
}

TEST_F(SpUtilTest, FileLoosenedByOthersIsTightenedOnInit)
{
    {
        QFile f(path);
        // The file is written by hand before init(), so its directory must be created here first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nuserName=old\n");
    }
    // The inner block has closed the file, so its content is on disk. Now others may read it, and
    // init() must take that right away without losing the content.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_TRUE(SpUtil::init());
    EXPECT_FALSE(QFile(path).permissions() & QFile::ReadOther);
    EXPECT_EQ(SpUtil::getString("userName"), QString("old"));
}

TEST_F(SpUtilTest, LoginInfoIsStoredWithoutItsToken)
{
    ASSERT_TRUE(SpUtil::init());
    SpUtil::putString("userLoginInfo", QString(R"({"userId":5,"token":"secret-abc","name":"n"})"));
    reopen();
    // value() throws if the key is missing, so a lost entry fails the test here.
    const QString stored = SpUtil::getString("userLoginInfo").value();
    EXPECT_FALSE(stored.contains("secret-abc"));
    // The token is emptied and not removed; the other keys keep their values and order.
    EXPECT_EQ(stored, QString(R"({"userId":5,"token":"","name":"n"})"));
    // Looks at the raw file as well, since the getter alone could not show that the secret never
    // reached the disk.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("secret-abc"));
}

} // namespace
