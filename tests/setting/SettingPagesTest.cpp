// The settings module in a real window: menu, silent version check, management tiles and
// the business, voice and customer-display switches against the stub back office.
#include "SettingFixture.h"

#include "common/RequestParams.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "routes/base/BaseTitlePage.h"
#include "routes/base/OverlaySlot.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "routes/setting/AdScreenSwitchPage.h"
#include "routes/setting/BusinessControlPage.h"
#include "routes/setting/ManagementPage.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/SettingPlaceholderPage.h"
#include "routes/setting/VoiceSpeechPage.h"
#include "routes/setting/ticket_printer/NetworkPrinterPage.h"
#include "routes/setting/ticket_printer/TicketPrinterPage.h"
#include "support/RecordingSpeechEngine.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/CustomSwitch.h"

#include <QPushButton>
#include <QTimer>

// Adds a GlobalController to the window of SettingTest, since the settings pages read shared state
// such as the version tips and the call-number configuration from the current controller. The
// helpers open the menu page and work its row switches by name.
class SettingsModule : public SettingTest {
protected:
    void SetUp() override
    {
        // The base must come first: it sets up the configuration, the window and the toast
        // recording that the controller and the pages build on.
        SettingTest::SetUp();
        controller = new GlobalController(&nav);
        controller->init();
        // Pages look up the current controller themselves, so it has to be registered before a
        // test opens one.
        GlobalController::setCurrent(controller);
    }

    // The settings page inside a home navigator 1001, as the home shell holds it.
    SettingPage* openSettings()
    {
        auto* page = new SettingPage;
        // The id matters: pages that cover the home menu are pushed into the navigator with this
        // id, and paneTop finds them by it.
        nav.push(NestedRouteNavigator::build(page, ManagementPage::kHomeNavigatorId));
        EXPECT_TRUE(testutil::waitUntil([page] { return page->isBuildFinish(); }));
        testutil::spin();
        return page;
    }

    // The navigator with this id must already exist, as the result is used without a check. Unlike
    // waitForTop this does not wait for the first frame either, so tests that go on to use a new
    // page wait for it themselves.
    QWidget* paneTop(int id) { return PaneNavigator::find(&nav, id)->currentPage(); }

    // Flips the switch of a row as a tap on it does.
    static void flip(QWidget* root, const QString& row)
    {
        QWidget* r = find(root, row);
        ASSERT_NE(r, nullptr) << row.toStdString();
        auto* s = r->findChild<CustomSwitch*>(QStringLiteral("rowSwitch"));
        // The click goes to the middle of the pill, not of the widget, which may be larger than
        // the part it draws.
        QTest::mouseClick(s, Qt::LeftButton, {}, s->pillRect().center().toPoint());
        testutil::spin();
    }
    // A row that is not shown reads as off, the same as a switch that is off.
    static bool switchOn(QWidget* root, const QString& row)
    {
        QWidget* r = find(root, row);
        return r && r->findChild<CustomSwitch*>(QStringLiteral("rowSwitch"))->value();
    }

    GlobalController* controller = nullptr;
};

// One empty class per page, so that the tests are grouped under the name of the page they drive.
class SettingPageTest : public SettingsModule { };
class ManagementPageTest : public SettingsModule { };
class BusinessControlPageTest : public SettingsModule { };
class VoiceSpeechPageTest : public SettingsModule { };
class AdScreenSwitchPageTest : public SettingsModule { };

TEST_F(SettingPageTest, MenuHidesTwoItemsAndAChangeOfAreaReplacesThePane)
{
    auto* page = openSettings();
    QStringList shown;
    // Goes through every possible index, since hidden items keep their number. Items 2 and 6 are
    // missing from the result, and the later clicks on 3, 4 and 9 use these same fixed indexes.
    for (int i = 0; i < SettingPage::kItemCount; ++i) {
        if (find(page, QStringLiteral("settingItem_%1").arg(i)))
            shown << QString::number(i);
    }
    EXPECT_EQ(shown, (QStringList{"0", "1", "3", "4", "5", "7", "8", "9"}));
    // The management page is in the pane before any item has been clicked, so it is the area the
    // menu starts with.
    EXPECT_NE(qobject_cast<ManagementPage*>(paneTop(SettingPage::kPaneId)), nullptr);

    click(find(page, QStringLiteral("settingItem_3")));
    auto* printers = qobject_cast<TicketPrinterPage*>(paneTop(SettingPage::kPaneId));
    ASSERT_NE(printers, nullptr);
    // The list needs its first frame before another page is pushed on top of it.
    testutil::waitUntil([printers] { return printers->isBuildFinish(); });
    // Puts a second route on the pane's stack, so that the clicks below can show whether the stack
    // is kept or replaced.
    printers->createNetworkPrinterConfiguration();
    EXPECT_EQ(PaneNavigator::find(&nav, SettingPage::kPaneId)->routeCount(), 2);

    // The highlighted item does nothing; another area replaces the pane's whole stack.
    click(find(page, QStringLiteral("settingItem_3")));
    EXPECT_EQ(PaneNavigator::find(&nav, SettingPage::kPaneId)->routeCount(), 2);
    click(find(page, QStringLiteral("settingItem_9")));
    EXPECT_EQ(PaneNavigator::find(&nav, SettingPage::kPaneId)->routeCount(), 1);
    EXPECT_NE(qobject_cast<BusinessControlPage*>(paneTop(SettingPage::kPaneId)), nullptr);
    EXPECT_EQ(page->selectedIndex(), 9);

    // Areas of later modules show their title meanwhile.
    click(find(page, QStringLiteral("settingItem_4")));
    auto* placeholder = qobject_cast<SettingPlaceholderPage*>(paneTop(SettingPage::kPaneId));
    ASSERT_NE(placeholder, nullptr);
    // The placeholder is the root of its pane here, with nothing to go back to. When a tile opens
    // one on top of another page, onBack leaves it.
    EXPECT_FALSE(placeholder->backButton()->isVisibleTo(placeholder));
}

TEST_F(SettingPageTest, NewerReleaseLightsDotAndBadgeAtTheFirstTickOnly)
{
    const QString path = QStringLiteral("platform/app/release/getLastAppRelease");
    // The version number is far above that of the running program, so the answer counts as a newer
    // release.
    stub.onJson("GET", path, Json{{"code", 0}, {"data", {{"versionNo", "99999"}, {"isForce", false}}}});
    auto* page = openSettings();
    // Opening the page must not ask at once; the first request belongs to the timer. The request
    // count has to stay at 0 for the whole 50 ms.
    EXPECT_TRUE(testutil::holdsFor([&] { return count(path) == 0; }, 50));
    EXPECT_EQ(find(page, QStringLiteral("redDot")), nullptr);
    // The interval is only read. The tick itself comes from invoking the timer's signal by hand,
    // so the test does not last a minute.
    EXPECT_EQ(page->taskTimer()->interval(), 60000);
    EXPECT_TRUE(page->taskTimer()->isActive());

    // A tick; a second one while the first is unanswered sends nothing more.
    QMetaObject::invokeMethod(page->taskTimer(), "timeout");
    page->checkNewVersion();
    ASSERT_TRUE(testutil::waitUntil([&] { return find(page, QStringLiteral("redDot")) != nullptr; }));
    // Two checks were started but one request arrived, because the second was dropped while the
    // first was still open.
    EXPECT_EQ(count(path), 1);
    EXPECT_TRUE(controller->hasNewVersion());
    // The dot belongs to the settings menu and the counter feeds the badge outside it; one answer
    // has to set both.
    EXPECT_EQ(controller->settingCenterTipsCounter(), 1);

    // A failed check puts both out.
    fail("GET", path);
    // The first check has been answered by now, so this one is sent and meets the failing reply.
    page->checkNewVersion();
    ASSERT_TRUE(testutil::waitUntil([&] { return controller->settingCenterTipsCounter() == 0; }));
    EXPECT_EQ(find(page, QStringLiteral("redDot")), nullptr);
}

TEST_F(ManagementPageTest, TilesFollowTheCallNumberSwitch)
{
    auto* config = controller->cashierConfigurationService();
    auto* page = openSettings();
    auto* management = qobject_cast<ManagementPage*>(paneTop(SettingPage::kPaneId));
    ASSERT_NE(management, nullptr);
    struct Case {
        bool calling;
        qint64 type;
        bool kitchen;
        bool takeMeal;
    };
    // With calling off neither screen is offered. Type 2 brings only the take-meal tile, type 1
    // both the kitchen and the take-meal tile.
    for (const Case& c : {Case{false, 1, false, false}, Case{true, 2, false, true}, Case{true, 1, true, true}}) {
        config->callingType = c.type;
        // Going to the opposite value first makes the next call a real change, whatever the value
        // was before. Cases two and three both have calling on, so setting it just once would not
        // change it between them.
        config->setIsCalling(!c.calling);
        config->setIsCalling(c.calling);
        // All three conditions must hold at the same moment. The stock tile is expected in each
        // case and shows that the tiles are there, so a missing one is truly left out and not just
        // waiting to be rebuilt.
        EXPECT_TRUE(testutil::waitUntil([&] {
            return (find(management, QStringLiteral("tile_kitchenDisplay")) != nullptr) == c.kitchen
                && (find(management, QStringLiteral("tile_takeMeal")) != nullptr) == c.takeMeal
                && find(management, QStringLiteral("tile_stock")) != nullptr;
        })) << c.type;
    }

    // Storage pages cover the settings menu, the call-number screens the home menu too.
    click(find(management, QStringLiteral("tile_deposit")));
    // Found under the outer pane's id, which is a different navigator from the one that holds the
    // management page.
    auto* deposit = qobject_cast<SettingPlaceholderPage*>(paneTop(SettingPage::kOuterPaneId));
    ASSERT_NE(deposit, nullptr);
    // Going back before the first frame would act on a page that is still being built.
    ASSERT_TRUE(testutil::waitUntil([deposit] { return deposit->isBuildFinish(); }));
    EXPECT_EQ(deposit->titleLabel()->text(), text("str_member_goods_storage"));
    deposit->onBack();
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return qobject_cast<SettingPlaceholderPage*>(paneTop(SettingPage::kOuterPaneId)) == nullptr; }));
    // This tile is there because the last case of the loop left calling on with type 1.
    click(find(management, QStringLiteral("tile_takeMeal")));
    EXPECT_NE(qobject_cast<SettingPlaceholderPage*>(paneTop(ManagementPage::kHomeNavigatorId)), nullptr);
    Q_UNUSED(page);
}

TEST_F(ManagementPageTest, StockTileWaitsBehindTheOverlayThenShowsStock)
{
    NativeStateController native;
    // Registers a local object as the current controller, so it must be unregistered before the
    // test returns.
    NativeStateController::setCurrent(&native);
    // An active overlay is what makes the stock tile wait instead of switching tabs at once.
    native.setRetailAiPageActive(true);
    openSettings();
    auto* management = qobject_cast<ManagementPage*>(paneTop(SettingPage::kPaneId));
    // The tab is remembered, not assumed, so the check after the click shows that nothing has
    // moved yet.
    const int before = controller->currentMenuTabIndex();
    click(find(management, QStringLiteral("tile_stock")));
    EXPECT_TRUE(native.stockAiPageActive());
    EXPECT_TRUE(management->isShowLoading());
    EXPECT_EQ(controller->currentMenuTabIndex(), before);
    // Nothing in the test ends the wait. The page itself has to go on to tab 7 within five seconds
    // and then take its loading state down.
    ASSERT_TRUE(testutil::waitUntil([&] { return controller->currentMenuTabIndex() == 7; }, 5000));
    EXPECT_FALSE(management->isShowLoading());
    NativeStateController::setCurrent(nullptr);
}

TEST_F(BusinessControlPageTest, ReminderFollowsTheServer)
{
    // This local name hides the fixture's find in this test, so the rows are reached through flip
    // and switchOn.
    const QString find = QStringLiteral("EsShopMacPush/findPosSetting");
    const QString add = QStringLiteral("EsShopMacPush/add");
    auto entry = [](int type) { return Json{{"macNo", "x"}, {"shopId", 7}, {"type", type}}; };
    // Each case has two stages: what the page shows and stores after loading, then what it sends,
    // shows and stores after one flip of the switch.
    struct Case {
        const char* what;
        std::optional<Json> listed; // none: the query fails
        bool shownOn;
        std::optional<bool> prefAfterLoad; // what the preference holds (it starts true)
        bool addFails;
        std::optional<QList<int>> sent; // the statuses sent when the switch is flipped
        bool onAfterFlip;
        bool prefAfterFlip;
    };
    // The switch is on exactly when type 0 is listed. In the sent statuses the first is the new
    // state of the switch and the third repeats whether type 2 was listed: types 0 and 2 turned
    // off give 0, 0, 1. A list without type 0 clears the preference only if it has other entries;
    // an empty list or a failed query leaves it.
    const Case cases[] = {
        {"type 0 listed", Json::array({entry(0)}), true, true, false, QList<int>{0, 0, 0}, false, false},
        {"empty list", Json::array(), false, true, false, QList<int>{1, 0, 0}, true, true},
        {"types 0 and 2", Json::array({entry(0), entry(2)}), true, true, false, QList<int>{0, 0, 1}, false, false},
        {"only type 2", Json::array({entry(2)}), false, false, true, QList<int>{1, 0, 1}, false, false},
        {"failed query", std::nullopt, false, true, false, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Request counts and toasts must start from zero, because the waits below look for exactly
        // one request.
        stub.clear();
        toasts.clear();
        // Starting from true makes it visible whether loading wrote the preference: only the case
        // with type 2 alone turns it to false.
        SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, true);
        if (c.listed)
            ok("GET", find, *c.listed);
        else
            fail("GET", find);
        if (c.addFails)
            fail("POST", add);
        else
            ok("POST", add, nullptr);
        auto* page = openInPane(new BusinessControlPage);
        ASSERT_TRUE(testutil::waitUntil([&] { return count(find) == 1; }));
        // The stub counts a request before the page has handled the answer, so a second wait is
        // needed. A good answer sets settingsKnown, a failed one shows a toast.
        ASSERT_TRUE(testutil::waitUntil([&] { return page->settingsKnown() || !toasts.isEmpty(); }));
        EXPECT_EQ(switchOn(page, "noticeRow"), c.shownOn);
        EXPECT_EQ(SpUtil::getBool(PrefKeys::enableReceiveTakeOutOrderMessage, false), c.prefAfterLoad);

        flip(page, QStringLiteral("noticeRow"));
        if (c.sent) {
            // The loading state ends after the reply has been dealt with, so the switch and the
            // preference are final afterwards.
            ASSERT_TRUE(testutil::waitUntil([&] { return count(add) == 1 && !page->isShowLoading(); }));
            const Json body = stub.requests(add)[0].json();
            EXPECT_EQ(body["macNo"], requestparams::macNo());
            QList<int> statuses;
            for (const Json& e : body["list"])
                statuses << e["status"].get<int>();
            EXPECT_EQ(statuses, *c.sent);
            testutil::spin();
        } else {
            // After a failed query the page does not know the server's other settings, and a flip
            // sends nothing. As absence cannot be waited for, the count is watched for 50 ms.
            EXPECT_TRUE(testutil::holdsFor([&] { return count(add) == 0; }, 50));
        }
        // A refused change leaves the switch as it was: with type 2 alone the flip asks for on,
        // the POST fails, and both switch and preference stay off.
        EXPECT_EQ(switchOn(page, "noticeRow"), c.onAfterFlip);
        EXPECT_EQ(SpUtil::getBool(PrefKeys::enableReceiveTakeOutOrderMessage, false), c.prefAfterFlip);
        nav.pop();
        testutil::spin();
    }
}

TEST_F(BusinessControlPageTest, LocalSwitches)
{
    ok("GET", "EsShopMacPush/findPosSetting", Json::array());
    int imageEvents = 0;
    // The handler writes to a local counter through a reference, so the subscription has to be
    // cancelled before the test ends.
    auto subscription = EventManager::instance().on<ShowGoodsImageStatusChangedEvent>(
        [&imageEvents](const ShowGoodsImageStatusChangedEvent&) { ++imageEvents; });
    auto* page = openInPane(new BusinessControlPage);
    // The defaults with nothing flipped: goods images on, automatic self checkout off.
    EXPECT_TRUE(switchOn(page, "imageRow"));
    EXPECT_FALSE(switchOn(page, "selfCashierRow"));
    flip(page, QStringLiteral("imageRow"));
    flip(page, QStringLiteral("selfCashierRow"));
    // Both switches were flipped but only the image one announces its change, and just once.
    EXPECT_EQ(imageEvents, 1);
    // The fallback passed to getBool is the opposite of the expected value here and in the next
    // line, so a key that was never written fails the check.
    EXPECT_EQ(SpUtil::getBool(PrefKeys::appSettingShowGoodsImage, true), false);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("appSettingAutoSelfCashier"), false), true);
    EXPECT_FALSE(switchOn(page, "imageRow"));
    EXPECT_TRUE(switchOn(page, "selfCashierRow"));
    subscription.cancel();
}

TEST_F(VoiceSpeechPageTest, SpeaksTheWelcomeWhenTurnedOn)
{
    QStringList spoken;
    // The recording engine writes into the local list, so the engine and the factory are both
    // dropped at the end while the list still exists.
    SpeechTtsManager::_getInstance().setEngineFactory(
        [&spoken] { return std::make_unique<RecordingSpeechEngine>(&spoken); });
    // Blocks until the coroutine is done, so that the engine is in place before the page can
    // speak.
    QCoro::waitFor(SpeechTtsManager::_getInstance().initTts());
    // With the key gone the page shows its default, which is on. The first flip therefore turns
    // the voice off and the second turns it on again.
    SpUtil::remove(PrefKeys::speechBroadcastSwitch);
    auto* page = openInPane(new VoiceSpeechPage);
    EXPECT_TRUE(switchOn(page, "voiceRow"));
    flip(page, QStringLiteral("voiceRow"));
    EXPECT_FALSE(switchOn(page, "voiceRow"));
    flip(page, QStringLiteral("voiceRow"));
    // The list must hold exactly one text, so turning the voice off says nothing.
    EXPECT_TRUE(testutil::waitUntil([&] { return spoken == QStringList{text("str_hysyyysyxt")}; }))
        << spoken.join('|').toStdString();
    EXPECT_EQ(SpUtil::getBool(PrefKeys::speechBroadcastSwitch, false), true);
    SpeechTtsManager::_getInstance().reset();
    SpeechTtsManager::_getInstance().setEngineFactory({});
}

TEST_F(AdScreenSwitchPageTest, IsNotSupportedHere)
{
    SpUtil::putInt(PrefKeys::subScreenUiDirection, 1);
    auto* page = openInPane(new AdScreenSwitchPage);
    // The stored direction is read even though the row for it is not shown.
    EXPECT_EQ(page->orientationIndex(), 1);
    flip(page, QStringLiteral("displayRow"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts == QStringList{text("str_dqxtbzcggn")}; }))
        << toasts.join('|').toStdString();
    // The refused switch returns to off, and the orientation row stays away with it.
    EXPECT_FALSE(switchOn(page, "displayRow"));
    EXPECT_EQ(find(page, QStringLiteral("orientationRow")), nullptr);
}
