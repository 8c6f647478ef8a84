// The splash page's start-up: device id, the progress caps, the version check and where
// it leaves to.
#include "ShellFixture.h"

#include "routes/account/LoginPage.h"
#include "routes/account/AppUpdateDialog.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/main/MainPage.h"
#include "utils/StringUtil.h"

#include <QRegularExpression>

using namespace shelltest;

namespace {

// Runs the start-up from the moment the window opens until the login page or the main page is on
// top. The splash page moves through its stages by itself, so stub answers, preferences and the
// machine id have to be in place before openWindow(). Tests then wait for the page they expect or
// for the update dialog, and check progress, stage, route count, requests and stored values.
class Splash : public ShellFixture {
protected:
    // Looks at the bottom route, where the splash stays while login lies above it. Once main has
    // replaced it, the cast gives null.
    SplashPage* splash() const { return qobject_cast<SplashPage*>(nav()->routes().first()->content()); }
    bool onLogin() const { return topAs<LoginPage>() != nullptr; }
    bool onMain() const { return topAs<MainPage>() != nullptr; }
};

} // namespace

TEST_F(Splash, FreshProfileReachesTheLoginPageAtFullBarWithoutConfiguration)
{
    // The version check answers late: the bar waits at 90 % until it has.
    bool answered = false;
    stub.on("GET", "platform/app/release/getLastAppRelease", [&answered](const BackOfficeStub::Request&) {
        auto reply = BackOfficeStub::Reply::envelope(nullptr, 0);
        reply.delayMs = 1200;
        // Set when the request arrives, 1200 ms before the reply is due, so it shows that the
        // check was made and not that its answer came.
        answered = true;
        return reply;
    });
    openWindow();
    SplashPage* page = splash();
    ASSERT_NE(page, nullptr);
    int highestBeforeAnswer = 0;
    QObject::connect(page, &SplashPage::progressChanged, page, [&](int p) {
        // Relies on the order of the stage values: everything up to VersionCheck counts as before
        // the answer, and later progress is ignored.
        if (page->stage() <= SplashPage::VersionCheck)
            highestBeforeAnswer = std::max(highestBeforeAnswer, p);
    });
    ASSERT_TRUE(testutil::waitUntil([this] { return onLogin(); }, 15000));
    EXPECT_TRUE(answered);
    EXPECT_LE(highestBeforeAnswer, 90);
    EXPECT_EQ(page->progress(), 100);
    EXPECT_EQ(nav()->routeCount(), 2); // the splash stays below
    // The configuration is fetched only on the way to main with a stored login, as the next test
    // shows.
    EXPECT_TRUE(stub.requests(QStringLiteral("CommConfigManage/getConfigManage")).isEmpty());
    EXPECT_EQ(SpUtil::getString(QStringLiteral("baseUrl")), stub.baseUrl());
    // The id is the MD5 hex text of the machine id without its trailing newline, less the first 8
    // characters: 32 - 8 = 24 remain.
    EXPECT_EQ(SpUtil::getString(QStringLiteral("deviceId")),
              StringUtil::string2Md5Bit32(QStringLiteral("4f1c6d3a9b2e4c5d8e7f6a5b4c3d2e1f")).mid(8));
    const auto check = stub.requests(QStringLiteral("platform/app/release/getLastAppRelease"));
    ASSERT_FALSE(check.isEmpty());
    EXPECT_EQ(check[0].query.queryItemValue(QStringLiteral("systemType")), QStringLiteral("7"));
}

TEST_F(Splash, LeavesByLoginStateAndStoredAddress)
{
    struct Case {
        const char* name;
        bool isLogin;
        QString storedBase; // empty: none stored
        bool toMain;
        bool wiped;
    };
    const QString same = stub.baseUrl();
    // Only a login combined with a different stored address wipes the user's data. A missing
    // address counts as a first start, not as a change, and without a login the stored userId
    // stays.
    const Case cases[] = {
        {"logged in, same address", true, same, true, false},
        {"logged in, first start", true, QString(), true, false},
        {"logged in, address changed", true, QStringLiteral("https://old.example/prod-api/"), false, true},
        {"not logged in, address changed", false, QStringLiteral("https://old.example/prod-api/"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        // Every value is written anew in each round, because a wiping case removes them for the
        // one after it.
        SpUtil::putBool(QStringLiteral("isLogin"), c.isLogin);
        SpUtil::putInt(QStringLiteral("userId"), 7);
        SpUtil::putInt(QStringLiteral("shopId"), 11);
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok-1"));
        if (c.storedBase.isEmpty())
            SpUtil::remove(QStringLiteral("baseUrl"));
        else
            SpUtil::putString(QStringLiteral("baseUrl"), c.storedBase);
        openWindow();
        ASSERT_TRUE(testutil::waitUntil([this] { return onLogin() || onMain(); }, 15000));
        EXPECT_EQ(onMain(), c.toMain);
        if (c.toMain) {
            // Main replaces the splash, whereas login is pushed above it and gives two routes.
            EXPECT_EQ(nav()->routeCount(), 1);
            EXPECT_FALSE(stub.requests(QStringLiteral("CommConfigManage/getConfigManage")).isEmpty());
            // The stored token must be back in the request headers, since no login request has
            // supplied one in this start.
            EXPECT_EQ(HttpManager::instance().headers().value("Authorization"), QByteArray("tok-1"));
        }
        EXPECT_EQ(SpUtil::getInt(QStringLiteral("userId")).has_value(), !c.wiped);
        // Whichever way the start goes, the current address is stored for the next comparison.
        EXPECT_EQ(SpUtil::getString(QStringLiteral("baseUrl")), stub.baseUrl());
        window.reset();
        // The old window's widgets are deleted through posted events; delivering them here keeps
        // them out of the next round.
        testutil::deliverPosted(2);
    }
}

TEST_F(Splash, WithoutAMachineIdOneRandomIdIsKept)
{
    writeMachineId("");
    openWindow();
    ASSERT_TRUE(testutil::waitUntil([this] { return SpUtil::getString(QStringLiteral("deviceId")).has_value(); }));
    const QString first = *SpUtil::getString(QStringLiteral("deviceId"));
    // The random id has the same form as a derived one: 24 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(first).hasMatch()) << first.toStdString();
    window.reset();
    // The second start uses the same preference file and still finds no machine id, so an equal id
    // can only be the stored one.
    openWindow();
    ASSERT_TRUE(testutil::waitUntil([this] { return onLogin(); }, 15000));
    EXPECT_EQ(SpUtil::getString(QStringLiteral("deviceId")), first);
}

TEST_F(Splash, NewerReleaseShowsItsNotesAndGoesOnWhenTheyClose)
{
    stub.onJson("GET", "platform/app/release/getLastAppRelease",
                Json{{"code", 0},
                     {"data",
                      {{"versionNo", "99"},
                       {"versionName", "2.0.0"},
                       {"isForce", false},
                       {"content", "Faster checkout<br>New tickets"}}}});
    openWindow();
    AppUpdateDialog* dialog = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (dialog = window->findChild<AppUpdateDialog*>()) != nullptr; }));
    // The bar fills up while the dialog is open, so full progress alone does not mean that the
    // start goes on.
    ASSERT_TRUE(testutil::waitUntil([this] { return splash()->progress() == 100; }, 15000));
    // With no reply outstanding, only the dialog can still be holding the start back.
    ASSERT_TRUE(allAnswered());
    // The start waits for the dialog: at full progress it stays where it is.
    EXPECT_TRUE(testutil::holdsFor([this] { return !onLogin(); }, 200));
    EXPECT_EQ(splash()->stage(), SplashPage::NewerVersion);
    QWidget* close = dialog->findChild<QWidget*>(QStringLiteral("upgradeClose"));
    ASSERT_TRUE(close && close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(testutil::waitUntil([this] { return onLogin(); }));
}

// A forced release keeps the start behind its dialog: no close icon, and Esc does nothing.
TEST_F(Splash, ForcedReleaseKeepsTheStartBehindItsDialog)
{
    stub.onJson("GET", "platform/app/release/getLastAppRelease",
                Json{{"code", 0}, {"data", {{"versionNo", "99"}, {"isForce", true}, {"content", "Required"}}}});
    openWindow();
    AppUpdateDialog* dialog = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (dialog = window->findChild<AppUpdateDialog*>()) != nullptr; }));
    ASSERT_TRUE(testutil::waitUntil([this] { return splash()->progress() == 100; }, 15000));
    // The icon exists in a forced release too and is merely hidden, so its visibility is checked
    // and not its absence.
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("upgradeClose"))->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(testutil::deliverPosted(2));
    // The dialog is looked up afresh at each check, so the pointer found earlier is not relied on
    // if Esc did close it.
    EXPECT_TRUE(testutil::holdsFor([this] { return window->findChild<AppUpdateDialog*>() && !onLogin(); }, 200));
    EXPECT_NE(window->findChild<AppUpdateDialog*>(), nullptr);
    EXPECT_EQ(splash()->stage(), SplashPage::NewerVersion);
    EXPECT_FALSE(onLogin());
}
