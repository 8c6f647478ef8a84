// The main page and its home shell: back-press timing, token expiry, the menu, the page
// controller's listeners, the probe texts, and screenshots of the login page and the shell.
#include "ShellFixture.h"

#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/MessageCenterPage.h"
#include "routes/base/MessageListPage.h"
#include "widgets/CommonTextLabel.h"
#include "eventbus/Events.h"
#include "routes/account/LoginPage.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/member/MemberController.h"
#include "routes/main/HomePage.h"
#include "routes/main/HomePageController.h"
#include "routes/main/MainPage.h"
#include "utils/Clock.h"
#include "widgets/AssetImage.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/TabBarItem.h"

using namespace shelltest;

namespace {

// These tests drive the main page against a stub back office, from start-up to sign-off. SetUp()
// stores a signed-in session and routes the clock and the exit action into the fixture's own
// fields, so a test moves time by assigning now and reads departures from exits. openMain() pushes
// the page and returns once its loading is over; the tests then act through home, the current
// controllers or the event manager. Results are read from widgets, recorded toasts and the
// requests the stub received.
class MainShell : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Both flags start as true because the token expiry test expects sign-off to turn them to
        // false. The shop id 11 comes back as the query value of updateShopId.
        SpUtil::putBool(QStringLiteral("isLogin"), true);
        SpUtil::putInt(QStringLiteral("userId"), 7);
        SpUtil::putInt(QStringLiteral("shopId"), 11);
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok-1"));
        SpUtil::putBool(QStringLiteral("pettyCashSubmitStatus"), true);
        // The lambda reads the member at each call, so assigning now takes effect at once and no
        // test has to sleep. It holds this, which is why TearDown() must take it out again.
        Clock::set([this] { return now; });
        // Leaving only raises a counter here, so the page stays open and one test can leave
        // several times.
        MainPage::setExitAction([this](QWidget*) { ++exits; });
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        // An empty function drops the lambda that points at this fixture, which is destroyed after
        // TearDown(). The base goes first, so its own teardown still runs on the test's clock.
        Clock::set({});
    }
    MainPage* openMain()
    {
        main = openOn(new MainPage);
        home = main->homePage();
        // The start-up requests share the main page's overlay: wait until the page itself is done
        // loading, not only until the slot is clear (another page may clear the slot first).
        EXPECT_TRUE(testutil::waitUntil(
            [this] { return home->isBuildFinish() && !main->isShowLoading() && !slot()->isBlocking(); }));
        recordToasts();
        return main;
    }

    qint64 now = 1'000'000;
    int exits = 0;
    // Both pointers are set again at each opening. After window.reset() they must not be used
    // until a new page is assigned.
    MainPage* main = nullptr;
    HomePage* home = nullptr;
};

// Several recorders write into one list, so the list shows the order between listeners as well as
// the number of calls. The list is not owned and has to outlive them.
struct Recorder : OnPageResumeOrPauseStatusListener {
    Recorder(QString pageName, QStringList* sink) : name(std::move(pageName)), log(sink) { }
    void onPause() override { *log << name + QStringLiteral(":pause"); }
    void onResume() override { *log << name + QStringLiteral(":resume"); }
    QString name;
    QStringList* log;
};

} // namespace

// The limit is exclusive and runs from the latest press. In the last case the press at 2,500 does
// not leave but starts a new wait, and 4,999 comes 2,499 ms after it, so the page leaves once.
TEST_F(MainShell, OnlyASecondBackWithin2500MsLeaves)
{
    struct Case {
        const char* name;
        QList<qint64> pressesAfterOpen; // ms since the first press
        int exits;
    };
    const Case cases[] = {
        {"one press", {0}, 0},
        {"2,499 ms apart", {0, 2499}, 1},
        {"2,500 ms apart", {0, 2500}, 0},
        {"third within 2,500 ms of the second", {0, 2500, 4999}, 1},
    };
    openMain();
    qint64 base = now;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is opened once for all cases and keeps its last press. The first case starts at
        // 1,100,000 and the next at 1,200,000, so no case can pair with a press of the one before.
        base += 100'000; // far from every earlier press
        exits = 0;
        for (qint64 at : c.pressesAfterOpen) {
            now = base + at;
            // Clearing before every press leaves only the last press's toast to check. With
            // presses at 0 and 2,500 the hint must therefore come from the second one.
            toasts.clear();
            nav()->maybePop();
        }
        EXPECT_EQ(exits, c.exits);
        if (c.exits == 0) {
            EXPECT_EQ(toasts, QStringList{Messages::text(QStringLiteral("str_zdycfh"))});
        }
    }
    EXPECT_EQ(topPage(), main);
}

TEST_F(MainShell, TokenExpirySignsOffOnceAndEndsOnTheLoginPage)
{
    openMain();
    // Drops the start-up requests, so the counts below cover the sign-off alone.
    stub.clear();
    EventManager::instance().post(UnauthorizedEvent{});
    // Posted before anything is waited for, so the sign-off from the first event may still be
    // under way. It must not send a second handover or logout.
    EventManager::instance().post(UnauthorizedEvent{});
    ASSERT_TRUE(testutil::waitUntil([this] { return topAs<LoginPage>() != nullptr; }));
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(stub.requests(QStringLiteral("EsHandover/updateBySignOutTime")).size(), 1);
    EXPECT_EQ(stub.requests(QStringLiteral("logout")).size(), 1);
    // A single route means there is no signed-in page left under the login page to go back to.
    EXPECT_EQ(nav()->routeCount(), 1);
    // The fallback is true, so a missing key fails as well: sign-off has to store false.
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), true), false);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("pettyCashSubmitStatus"), true), false);
}

TEST_F(MainShell, OpensOnRetailTellsTheServerTheShopAndFollowsTheSwitches)
{
    openMain();
    const auto update = stub.requests(QStringLiteral("updateShopId"));
    ASSERT_EQ(update.size(), 1);
    EXPECT_EQ(update[0].method, QByteArray("PUT"));
    EXPECT_EQ(update[0].query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("11"));

    EXPECT_EQ(home->currentIndex(), 1);
    EXPECT_TRUE(home->menuItem(1)->values().selected);
    EXPECT_FALSE(home->menuItem(0)->isVisible());
    // The figure depends on the machine's load; the probe itself is checked on its own below.
    EXPECT_TRUE(home->delayText().endsWith(QStringLiteral("ms"))) << home->delayText().toStdString();
    // The pages must all exist from the start, not only once their tab is tapped. The assertion is
    // fatal because page() is used through a pointer further down.
    for (int i = 0; i < HomePage::kPageCount; ++i)
        ASSERT_NE(home->page(i), nullptr);

    home->onTabBarItemTapped(2);
    EXPECT_EQ(home->currentIndex(), 2);
    // The news entry shows the titled message list.
    QTest::mouseClick(home->menuItem(HomePage::kMessageIndex), Qt::LeftButton, {},
                      home->menuItem(HomePage::kMessageIndex)->rect().center());
    EXPECT_EQ(home->currentIndex(), HomePage::kMessageIndex);
    auto* messages = qobject_cast<MessageCenterPage*>(home->page(HomePage::kMessageIndex));
    ASSERT_NE(messages, nullptr);
    // The list page and its title may come later than the tap, so both pointers are waited for
    // before the title is read.
    ASSERT_TRUE(testutil::waitUntil([&] { return messages->listPage() && messages->listPage()->titleLabel(); }));
    EXPECT_TRUE(messages->listPage()->titleLabel()->isVisible());
    EXPECT_EQ(messages->listPage()->titleLabel()->text(), Messages::text("str_xiaoxi"));
    // The controller's tab index is not the position in the menu: 7 selects item 5.
    GlobalController::current()->setCurrentMenuTabIndex(7);
    EXPECT_TRUE(home->menuItem(5)->values().selected);
    EXPECT_TRUE(home->takeOutOpen());
    EXPECT_TRUE(GlobalController::current()->takeOutOpen());
    EXPECT_TRUE(home->menuItem(3)->isVisible());
    // The main page registers the sale's member controller with its overlay.
    ASSERT_NE(MemberController::current(), nullptr);
    EXPECT_EQ(MemberController::current(), main->memberController());
    EXPECT_FALSE(MemberController::current()->isMemberLogin());
    // Loading shown through the controller has to block the same slot that the main page uses, and
    // hiding it has to free that slot.
    MemberController::current()->showLoading();
    EXPECT_TRUE(slot()->isBlocking());
    MemberController::current()->hideLoading();
    EXPECT_FALSE(slot()->isBlocking());

    GlobalController::current()->setHasNewVersion(true);
    // The badge is read after the counter has been brought up to date with the flag, once for each
    // direction.
    GlobalController::current()->updateSettingCenterTipsCounter();
    EXPECT_TRUE(home->menuItem(5)->badgeShown());
    GlobalController::current()->setHasNewVersion(false);
    GlobalController::current()->updateSettingCenterTipsCounter();
    EXPECT_FALSE(home->menuItem(5)->badgeShown());
}

TEST_F(MainShell, TakeoutEntryFollowsTheShopsOnlineOrderingAnswer)
{
    // Each row opens a new window with another answer. A null data value counts as closed and
    // brings no toast, while a refusal shows the server's own message.
    const struct {
        const char* name;
        Json answer;
        bool open;
        QStringList toasts;
    } cases[] = {
        {"open", Json{{"code", 0}, {"data", true}}, true, {}},
        {"closed", Json{{"code", 0}, {"data", false}}, false, {}},
        {"no data", Json{{"code", 0}, {"data", nullptr}}, false, {}},
        {"refused", Json{{"code", 500}, {"msg", "Mini program not set up"}}, false, {"Mini program not set up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        // The answer must be in place before the page is pushed, because the page asks during
        // start-up.
        stub.onJson("GET", "wechat/getMiniproparm", c.answer);
        openWindow();
        toasts.clear();
        // Recording starts before the page is pushed, unlike in openMain(), as the refused case
        // expects a toast from the start-up request.
        recordToasts();
        main = new MainPage;
        nav()->pushAndRemoveUntil(main);
        home = main->homePage();
        // In the closed cases takeOutOpen() may be false before anything was asked, so the request
        // itself is waited for first. Otherwise the next wait could pass too early.
        ASSERT_TRUE(
            testutil::waitUntil([this] { return !stub.requests(QStringLiteral("wechat/getMiniproparm")).isEmpty(); }));
        ASSERT_TRUE(
            testutil::waitUntil([&] { return home->takeOutOpen() == c.open && toasts.size() >= c.toasts.size(); }));
        ASSERT_TRUE(allAnswered());
        EXPECT_EQ(home->takeOutOpen(), c.open);
        EXPECT_EQ(GlobalController::current()->takeOutOpen(), c.open);
        EXPECT_EQ(home->menuItem(3)->isVisible(), c.open);
        // The filter leaves out toasts of other start-up requests, which are not the subject here.
        EXPECT_EQ(toasts.filter(QStringLiteral("Mini program")), c.toasts);
        const auto requests = stub.requests(QStringLiteral("wechat/getMiniproparm"));
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].query.isEmpty());
        window.reset();
    }
}

TEST_F(MainShell, MenuShowsItsPictures)
{
    openMain();
    // Item 0 is left out; the shell keeps it hidden.
    for (int index : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(index);
        const TabBarItem* item = home->menuItem(index);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(AssetImage::exists(item->values().icon));
        EXPECT_TRUE(AssetImage::exists(item->values().selectedIcon));
    }
}

TEST_F(MainShell, AvatarShowsTheStoredPictureAndFollowsRefreshes)
{
    stub.on("GET", "/avatar.png", [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::png(Qt::red); });
    // Stored before the page opens, since the avatar takes its address from there.
    SpUtil::putString(QStringLiteral("userHeaderImageUrl"), stub.url(QStringLiteral("/avatar.png")));

    openMain();
    auto* avatar = window->findChild<NetworkImageWidget*>(QStringLiteral("homeAvatarImage"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->placeholder(), QStringLiteral("images/icon_account_default.jpg"));
    ASSERT_TRUE(testutil::waitUntil([&] { return avatar->state() == NetworkImageWidget::State::Loaded; }));
    // A red pixel shows that the served picture was drawn, not the default one.
    EXPECT_EQ(avatar->image().pixelColor(4, 4), QColor(Qt::red));

    // A changed profile without a picture falls back to the default one.
    SpUtil::putString(QStringLiteral("userHeaderImageUrl"), QString());
    // The new value is stored first; the event then makes the page read it again.
    EventManager::instance().post(UserInfoRefreshEvent{});
    ASSERT_TRUE(testutil::waitUntil([&] { return avatar->state() == NetworkImageWidget::State::Placeholder; }));
    EXPECT_EQ(home->avatarAddress(), QString());
}

TEST_F(MainShell, PageListenersAreCalledOnceEachInRegistrationOrder)
{
    openMain();
    HomePageController* controller = HomePageController::current();
    ASSERT_EQ(controller, home->homePageController());
    QStringList log;
    Recorder a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log), stranger(QStringLiteral("x"), &log);
    controller->addPageStatusListener(&a);
    controller->addPageStatusListener(&b);
    // The second registration of a must change nothing: it is still called once and keeps its
    // place before b.
    controller->addPageStatusListener(&a);
    controller->removePageStatusListener(&stranger);

    main->onPause();
    main->onResume();
    EXPECT_EQ(log, (QStringList{"a:pause", "b:pause", "a:resume", "b:resume"}));
    // The recorders live on this function's stack while the page lives on, so they have to be
    // unregistered before the test returns.
    controller->removePageStatusListener(&a);
    controller->removePageStatusListener(&b);
}

TEST_F(MainShell, ProbeShowsWholeMillisecondsOrItsFailure)
{
    // Microseconds are cut down to whole milliseconds, not rounded: 86,999 gives 86ms. A slow but
    // answered probe of 1,000,500 shows 1000ms, without the ">" that marks a failure.
    struct Case {
        qint64 micros;
        const char* text;
    };
    for (const Case& c : {Case{0, "0ms"}, Case{86'999, "86ms"}, Case{1'000'500, "1000ms"}})
        EXPECT_EQ(HomePage::delayTextFor(c.micros), QString::fromLatin1(c.text));

    openMain();
    stub.on("GET", "platform/app/release/getLastAppRelease",
            [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::raw("down", 503); });
    home->checkNetworkDelay();
    ASSERT_TRUE(testutil::waitUntil([this] { return home->delayText() == QStringLiteral(">1000ms"); }));

    stub.onJson("GET", "platform/app/release/getLastAppRelease", Json{{"code", 0}, {"data", nullptr}});
    home->checkNetworkDelay();
    // The measured figure varies, so the wait is for the failure text to go.
    ASSERT_TRUE(testutil::waitUntil([this] { return home->delayText() != QStringLiteral(">1000ms"); }));
    EXPECT_TRUE(home->delayText().endsWith(QStringLiteral("ms")));
    const auto probes = stub.requests(QStringLiteral("platform/app/release/getLastAppRelease"));
    ASSERT_FALSE(probes.isEmpty());
    EXPECT_EQ(probes.last().query.queryItemValue(QStringLiteral("systemType")), QStringLiteral("4"));
    // The probe carries no token even though SetUp() stored one.
    EXPECT_FALSE(probes.last().hasHeader("authorization"));
}

TEST_F(MainShell, ScreenshotsOfTheLoginPageAndTheShellInChineseAndEnglish)
{
    const struct {
        QLocale locale;
        const char* suffix;
    } languages[]
        = {{QLocale(QLocale::Chinese, QLocale::China), "zh"}, {QLocale(QLocale::English, QLocale::UnitedStates), "en"}};
    for (const auto& language : languages) {
        // The locale is set before the pages are built, so their texts are made in that language.
        Messages::setLocale(language.locale);
        openMain();
        allAnswered();
        saveArtifact(QStringLiteral("home_shell_%1.png").arg(QLatin1String(language.suffix)));
        window.reset();
        openOn(new LoginPage);
        allAnswered();
        saveArtifact(QStringLiteral("login_page_%1.png").arg(QLatin1String(language.suffix)));
        window.reset();
    }
    // One file of each page and one of each language are looked up, which covers both pages and
    // both languages with two checks.
    EXPECT_TRUE(QFile::exists(QStringLiteral(KORVANE_ARTIFACTS_DIR "/home_shell_zh.png")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(KORVANE_ARTIFACTS_DIR "/login_page_en.png")));
}
