// The workbench and the user centre in a real window, wired as the program wires them,
// talking to the stub and printing to a fake network printer.
#include "DemoBackOffice.h"
#include "UrlSink.h"
#include "UserTestSupport.h"
#include "app/App.h"
#include "app/CashierWindow.h"
#include "app/HandOverHooks.h"
#include "common/RequestParams.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "models/print/HandOverTicketParamFactory.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/main/HomePage.h"
#include "routes/main/MainPage.h"
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "routes/user/BackStageService.h"
#include "routes/user/UserCenterController.h"
#include "routes/user/UserCenterPage.h"
#include "routes/user/WorkBenchPage.h"
#include "support/BackOfficeStub.h"
#include "support/FakePrinter.h"
#include "support/TestUtil.h"
#include "widgets/AssetImage.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QDesktopServices>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Reply = BackOfficeStub::Reply;

using usertest::text;

// Drives real pages by mouse and keyboard and judges them by three traces: the requests the stub
// recorded, the bytes the fake printer received and the toasts the overlay slot showed. open()
// builds the window around a start page and begins collecting toasts. The demo tests point
// HttpManager at a DemoBackOffice instead of the stub, through demoHome(), while the printer stays
// the fake one. Work is asynchronous throughout, so checks follow a waitUntil(), and a check that
// nothing happens uses holdsFor().
class UserPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As these are ASSERTs, a step that fails ends the set-up and the test body does not run,
        // while TearDown() still does.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(printer.listen());
        ASSERT_TRUE(SpUtil::init());
        // A phone kept from an earlier log-in would be offered in the login field.
        SpUtil::remove(QStringLiteral("lastLoginUserAccount"));
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        // Fixed language, so that the texts the tests look up are the ones the pages show.
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        installHandOverHooks();
        // Whatever printer is configured, the port comes from the fake, asked anew at each call.
        // The lambda holds this fixture, so TearDown() has to take it out again.
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration&) { return printer.port(); });
        // Two copies of the hand-over ticket, the number the hand-over tests later expect as {2}.
        addPrinter(2);

        // Fallback for requests a test does not answer itself. Tests replace single answers later
        // by calling onJson() again for the same path.
        stub.on("*", "*", [](const BackOfficeStub::Request&) { return Reply::envelope(nullptr, 0); });
        // The default shift; its 120.5 appears on the workbench as "120.50".
        stub.onJson("GET", "EsHandover/find",
                    Json{{"code", 0},
                         {"data", {{"id", 41}, {"signinTime", "2026-12-14 08:00:00"}, {"orderPaidAmount", 120.5}}}});
        // The name, sex and birthday come back in the user centre test as the stored user name,
        // the gender entry and the birthday entry.
        stub.onJson("GET", "EsShopEmployee/accountInfo",
                    Json{{"code", 0},
                         {"data",
                          {{"id", 7},
                           {"username", "13800138000"},
                           {"name", "Lin Mei"},
                           {"sex", 2},
                           {"birthday", "1990-01-02"}}}});
    }

    void TearDown() override
    {
        window.reset();
        // A ticket may still be printing after the test's last check. The queue must be empty
        // before the port hook is removed, or that job would look for its printer without the
        // fake's port.
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }, 10000));
        NetworkAdapter::setPortForTesting(nullptr);
        DataBaseManager::getInstance().closeStore();
        testutil::spin();
    }

    // Signed-in state without a log-in. The user name "Lin" differs from the account's "Lin Mei"
    // on purpose of the checks that watch it being replaced.
    void loggedIn()
    {
        SpUtil::putInt(QStringLiteral("userId"), 7);
        SpUtil::putInt(QStringLiteral("shopId"), 11);
        SpUtil::putString(QStringLiteral("deviceId"), QStringLiteral("dev-1"));
        SpUtil::putString(QStringLiteral("userName"), QStringLiteral("Lin"));
        SpUtil::putString(QStringLiteral("shopName"), QStringLiteral("Riverside"));
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok-1"));
        SpUtil::putBool(QStringLiteral("isLogin"), true);
    }

    // The shop's one cashier printer, on the fake, tied to the cash drawer.
    void addPrinter(qint64 handoverCount) { usertest::saveCashierPrinter(handoverCount); }

    // Shows a window whose first page is made by home and returns that page, or null if the page
    // on top is of another type. A second call replaces the earlier window; the toasts collected
    // so far stay.
    template <class Page>
    Page* open(std::function<QWidget*()> home)
    {
        window = std::make_unique<CashierWindow>(App::Pages{std::move(home), {}});
        window->resize(1440, 810);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000 * testutil::patience()));
        auto* slot = OverlaySlot::of(window.get());
        // The slot is also the context object, so the connection ends with the window it belongs
        // to. The text is copied at the moment of the signal, because a later toast or overlay
        // replaces it.
        QObject::connect(slot, &OverlaySlot::contentChanged, slot, [this, slot](OverlaySlot::Content c) {
            if (c == OverlaySlot::Content::Toast)
                toasts << slot->text();
        });
        return qobject_cast<Page*>(nav()->currentPage());
    }

    Navigator* nav() const { return window->app()->navigator(); }
    // Null when another kind of page is on top, which makes it usable as a wait condition for
    // arriving at a page.
    template <class Page>
    Page* topAs() const
    {
        return qobject_cast<Page*>(nav()->currentPage());
    }
    bool idle() const { return !OverlaySlot::of(window.get())->isBlocking(); }

    // Logs the README's account in on the demo back office and binds the first shop.
    HomePage* demoHome(DemoBackOffice& demo)
    {
        // Port 0 lets the system choose a free one, so runs side by side do not collide; a
        // returned 0 means that listening failed.
        const quint16 port = demo.listen(QHostAddress::LocalHost, 0);
        EXPECT_NE(port, 0);
        // A second init() after the one in SetUp(): from here on the program talks to the demo and
        // no longer to the stub.
        EXPECT_TRUE(HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port)));
        SpUtil::putString(QStringLiteral("deviceId"), QStringLiteral("demo-terminal"));
        auto* login = open<LoginPage>([] { return new LoginPage; });
        EXPECT_TRUE(testutil::waitUntil([&] { return login->isResumed(); }));
        // The keys are sent to the editors directly; the button is then clicked as a cashier
        // would.
        login->phoneField()->editor()->setFocus();
        QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13800138000"));
        QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("korvane-demo"));
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        // A fresh terminal picks its shop on the shop list and binds to it.
        ShopListPage* shops = nullptr;
        // The condition stores the page it finds, so the pointer is ready once the wait succeeds.
        // The toasts are printed on failure because they carry the program's own error message.
        EXPECT_TRUE(testutil::waitUntil([&] { return (shops = topAs<ShopListPage>()) != nullptr; }, 10000))
            << toasts.join('|').toStdString();
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        // Null goes back instead, and the callers assert on it.
        if (!shops)
            return nullptr;
        // The page appears before its list is loaded; tapping row 0 needs the row to be there.
        EXPECT_TRUE(testutil::waitUntil([&] { return !shops->shops().isEmpty() && idle(); }));
        shops->onShopTapped(0);
        // Button 1 confirms the binding, after which the main page opens.
        answerDialog(1);
        MainPage* main = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] { return (main = topAs<MainPage>()) != nullptr; }, 10000))
            << toasts.join('|').toStdString();
        if (!main)
            return nullptr;
        HomePage* home = main->homePage();
        // Callers tap the tab bar next, so the home page has to be complete and free of a blocking
        // overlay.
        EXPECT_TRUE(testutil::waitUntil([&] { return home->isBuildFinish() && idle(); }, 10000));
        return home;
    }

    // The workbench of the user centre, once its record and the account have come.
    WorkBenchPage* workbenchOf(HomePage* home)
    {
        // The same index selects the tab and then fetches its page.
        home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
        auto* centre = qobject_cast<UserCenterPage*>(home->page(UserCenterPage::kHomeIndex));
        WorkBenchPage* workbench = nullptr;
        EXPECT_TRUE(testutil::waitUntil(
            [&] {
                // With no user centre the workbench stays null, and the && chain stops there
                // before centre is used.
                workbench = centre ? centre->findChild<WorkBenchPage*>() : nullptr;
                return workbench && workbench->isVisible() && workbench->handOverInfo() && centre->accountInfo()
                    && idle();
            },
            10000))
            << toasts.join('|').toStdString();
        return workbench;
    }

    // Presses a button of the confirmation that is showing.
    void answerDialog(int button)
    {
        // Call it after the click that raises the question; it waits for the dialog to appear.
        // Buttons count from 0: in these tests 0 cancels and 1 confirms.
        ShowAlertDialog* dialog = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (dialog = window->findChild<ShowAlertDialog*>()) != nullptr; }));
        // Guards the index below: button 1 needs at least two buttons.
        ASSERT_GT(dialog->buttons().size(), button);
        QTest::mouseClick(dialog->buttons()[button], Qt::LeftButton);
    }

    QStringList labelTexts(QWidget* root) const
    {
        // Takes hidden labels along too, since findChildren() does not look at visibility. The
        // counts of zeros in the workbench test include them.
        QStringList out;
        for (const QLabel* l : root->findChildren<QLabel*>())
            out << l->text();
        return out;
    }

    // The ticket connections (those that cut paper) and how many copies each holds.
    QList<int> ticketCopies() const
    {
        // Counted by the paper cuts in each connection. One connection with two cuts gives {2},
        // two connections with one cut each give {1, 1}, and a connection without a cut, such as
        // one that merely opens the drawer, adds nothing.
        QList<int> copies;
        for (const QByteArray& bytes : printer.connections())
            if (const int n = int(bytes.count(EscPosCmd::CMD_CUT_PAPER())))
                copies << n;
        return copies;
    }
    // Searches what all connections sent together, so it does not matter whether the drawer
    // command travelled with a ticket or alone.
    bool drawerOpened() const { return printer.allBytes().contains(EscPosCmd::CMD_OPEN_BOX()); }

    QTemporaryDir dir;
    BackOfficeStub stub;
    FakePrinter printer;
    // Declared after the stub and the printer, so it would be destroyed before them even without
    // the reset in TearDown().
    std::unique_ptr<CashierWindow> window;
    // Grows over the whole test, across windows; a test that judges the toasts of one step clears
    // it first.
    QStringList toasts;
};

} // namespace

// Three answers in a row on one page: an empty record, a real one and a failure. The page must
// tell the first from the second and must not lose the second to the third.
TEST_F(UserPages, WorkbenchShowsZerosUntilARecordComesAndKeepsFiguresOnFailure)
{
    loggedIn();
    // The role is stored by its Chinese name, and the greeting is expected to show it in the
    // language of the interface.
    SpUtil::putString(QStringLiteral("userRoleName"), QStringLiteral("超级管理员"));
    // An empty record is no record: the figures are zeros.
    stub.onJson("GET", "EsHandover/find", Json{{"code", 0}, {"data", Json::object()}});
    auto* page = open<WorkBenchPage>([] { return new WorkBenchPage; });
    ASSERT_NE(page, nullptr);
    // Zeros are on screen before the answer too, so the test first makes sure that the query was
    // sent and answered.
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return !stub.requests(QStringLiteral("EsHandover/find")).isEmpty() && idle() && stub.pending() == 0; }));
    testutil::spin();
    EXPECT_FALSE(page->handOverInfo().has_value());
    const QStringList empty = labelTexts(page);
    // Amounts show as "0.00" and counts as "0", hence the two numbers. A figure added to or
    // removed from the workbench changes one of them.
    EXPECT_EQ(empty.count(QStringLiteral("0.00")), 22);
    EXPECT_EQ(empty.count(QStringLiteral("0")), 4);
    // Without a sign-in time the caption stands alone; further down it is joined with the time.
    EXPECT_TRUE(empty.contains(text("str_denglushijian")));
    const QStringList greeting = empty.filter(QStringLiteral("Lin"));
    // Exactly one label may contain the stored user name: the greeting, with the role in brackets
    // behind it.
    ASSERT_EQ(greeting.size(), 1);
    EXPECT_TRUE(greeting[0].contains(QStringLiteral(" (") + text("str_super_administrator") + ")"))
        << greeting[0].toStdString();
    const auto find = stub.requests(QStringLiteral("EsHandover/find"));
    ASSERT_FALSE(find.isEmpty());
    // The shop and the user come from the preferences that loggedIn() wrote.
    EXPECT_EQ(find[0].query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("11"));
    EXPECT_EQ(find[0].query.queryItemValue(QStringLiteral("userId")), QStringLiteral("7"));

    // No recharge received: the first card is the sales alone; the recharge discount is the whole recharge.
    stub.onJson("GET", "EsHandover/find",
                Json{{"code", 0},
                     {"data",
                      {{"orderPaidAmount", 120.5},
                       {"rechargeTotalAmount", 50},
                       {"refundAmount", 0},
                       {"refundCount", 2},
                       {"signinTime", "2026-12-14 08:00:00"}}}});
    bool answered = false;
    // The callback marks the end of the query, which is a firmer signal than watching the labels.
    page->queryHandOverInfo(true, [&] { answered = true; });
    ASSERT_TRUE(testutil::waitUntil([&] { return answered; }));
    // 120.50 of sales plus 0 of recharge received; below, 50 of recharge less 0 received leaves
    // 50.00.
    EXPECT_EQ(page->figureText(QStringLiteral("cardPaid")), QStringLiteral("120.50"));
    EXPECT_EQ(page->figureText(QStringLiteral("rechargePreferential")), QStringLiteral("50.00"));
    const QStringList shown = labelTexts(page);
    EXPECT_TRUE(shown.contains(QStringLiteral("120.50")));
    // The refund count, shown without decimals.
    EXPECT_TRUE(shown.contains(QStringLiteral("2")));
    EXPECT_TRUE(shown.contains(Messages::join(text("str_denglushijian"), "2026-12-14 08:00:00")));

    // A failed query: toast, overlay down, the callback still runs, the figures stay.
    stub.onJson("GET", "EsHandover/find", Json{{"code", 500}, {"msg", "Down"}});
    // Still true from the query before; without the reset the next wait would end at once.
    answered = false;
    page->queryHandOverInfo(true, [&] { answered = true; });
    ASSERT_TRUE(testutil::waitUntil([&] { return answered; }));
    EXPECT_TRUE(idle());
    EXPECT_TRUE(toasts.contains(QStringLiteral("Down")));
    // The figure of the last good answer, not a zero.
    EXPECT_EQ(page->figureText(QStringLiteral("cardPaid")), QStringLiteral("120.50"));
}

// Walks through the user centre in one window: account values in the menu, a refresh without data,
// then the drawer, back office, workbench and unbind entries. The order matters, since the checks
// on the workbench compare it with the one that was there before the taps.
TEST_F(UserPages, UserCenterMenuDrawerAndBackOffice)
{
    loggedIn();
    // Kept apart from userName, which the account answer overwrites; the query has to use this
    // one.
    SpUtil::putString(QStringLiteral("userPhone"), QStringLiteral("13800138000"));
    auto* page = open<UserCenterPage>([] { return new UserCenterPage; });
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->accountInfo().has_value(); }));
    const auto account = stub.requests(QStringLiteral("EsShopEmployee/accountInfo"));
    ASSERT_FALSE(account.isEmpty());
    // The login phone, not the stored (display) name.
    EXPECT_EQ(account[0].query.queryItemValue(QStringLiteral("username")), QStringLiteral("13800138000"));
    // The answer's name has replaced the "Lin" that loggedIn() stored, while the phone is
    // unchanged.
    EXPECT_EQ(SpUtil::getString(QStringLiteral("userName")), QStringLiteral("Lin Mei"));
    EXPECT_EQ(SpUtil::getString(QStringLiteral("userPhone")), QStringLiteral("13800138000"));
    // The controller that current() hands out is the one of the page on screen.
    ASSERT_EQ(UserCenterController::current(), page->userCenterController());
    EXPECT_EQ(UserCenterController::current()->accountInfo()->birthday, QStringLiteral("1990-01-02"));
    // Menu entries are found by object name, "menu_7" for index 7; null if there is none.
    const auto entry = [&](int index) { return page->findChild<QPushButton*>(QStringLiteral("menu_%1").arg(index)); };
    // An entry without a value label gives an empty string, the same as one whose label is empty.
    const auto value = [&](int index) {
        const QLabel* l = entry(index) ? entry(index)->findChild<QLabel*>(QStringLiteral("menuValue")) : nullptr;
        return l ? l->text() : QString();
    };
    ASSERT_TRUE(testutil::waitUntil([&] { return entry(7) && entry(7)->isVisible() && idle(); }));
    // The account's 13800138000 keeps its first three and last four digits: 138, four stars, 8000.
    EXPECT_EQ(value(7), QStringLiteral("138****8000"));
    // The account's sex is 2, which the menu shows as this text.
    EXPECT_EQ(value(6), text("str_nv"));
    EXPECT_EQ(value(5), QStringLiteral("1990-01-02"));
    EXPECT_EQ(value(3), QString());
    EXPECT_EQ(entry(3)->findChild<QWidget*>(QStringLiteral("menuAvatar")), nullptr);
    // Every entry shows its picture.
    for (int index : {0, 1, 2, 3, 5, 6, 7, 9}) {
        // The null check comes before the pixmap is read, and the index in the message tells which
        // entry failed.
        const QLabel* icon = entry(index) ? entry(index)->findChild<QLabel*>(QStringLiteral("menuIcon")) : nullptr;
        ASSERT_NE(icon, nullptr) << index;
        EXPECT_FALSE(icon->pixmap().isNull()) << index;
    }
    // A woman's account shows the female sign by its gender.
    const QLabel* gender = entry(6)->findChild<QLabel*>(QStringLiteral("menuIcon"));
    // Compared pixel by pixel, so the expected picture must be drawn at the same size and device
    // pixel ratio as the label's.
    EXPECT_EQ(gender->pixmap().toImage(),
              AssetImage::pixmap(QStringLiteral("images/icon_user_center_gender_female.png"), QSizeF(24, 24),
                                 gender->devicePixelRatioF())
                  .toImage());
    // A later answer without data changes nothing.
    stub.onJson("GET", "EsShopEmployee/accountInfo", Json{{"code", 0}, {"data", nullptr}});
    // Drops the recorded requests and keeps the answers, so the wait below can be met only by a
    // query that the event sets off.
    stub.clear();
    EventManager::instance().post(UserInfoChangedEvent{});
    ASSERT_TRUE(testutil::waitUntil([&] {
        return !stub.requests(QStringLiteral("EsShopEmployee/accountInfo")).isEmpty() && idle() && stub.pending() == 0;
    }));
    // A wrong overwrite could come slightly after the answer, so the old name must hold for a
    // while and not just at one moment.
    EXPECT_TRUE(testutil::holdsFor(
        [&] { return SpUtil::getString(QStringLiteral("userName")) == QStringLiteral("Lin Mei"); }, 50));
    EXPECT_EQ(page->accountInfo()->username, QStringLiteral("13800138000"));
    EXPECT_EQ(value(7), QStringLiteral("138****8000"));

    // Remembered to tell later whether the pane still shows this workbench or a new one.
    WorkBenchPage* first = page->findChild<WorkBenchPage*>();
    ASSERT_NE(first, nullptr);

    // The drawer acts on every tap and keeps the workbench in the pane.
    QTest::mouseClick(entry(2), Qt::LeftButton);
    // The command reaches the printer through the network, some time after the click.
    ASSERT_TRUE(testutil::waitUntil([&] { return drawerOpened(); }));
    EXPECT_EQ(page->menuIndex(), 2);
    // Same pointer as before: opening the drawer does not rebuild the pane.
    EXPECT_EQ(page->findChild<WorkBenchPage*>(), first);

    // The back office opens in the browser without the in-app login route.
    UrlSink sink;
    // Qt now passes https addresses to the sink's slot and starts no browser. The sink is a local
    // object, so the handler is removed before it goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
    // The stored address ends in the in-app login route; what reaches the sink must be the part
    // before it.
    SpUtil::putString(PrefKeys::backStageUrl,
                      QStringLiteral("https://bo.example.com/login") + BackStageService::kInAppLoginRoute);
    QTest::mouseClick(entry(1), Qt::LeftButton);
    // The second click falls on an entry that is already selected and has to open the address
    // again, hence two equal addresses below.
    QTest::mouseClick(entry(1), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(sink.urls, (QList<QUrl>{QUrl("https://bo.example.com/login"), QUrl("https://bo.example.com/login")}));
    EXPECT_EQ(page->menuIndex(), 1);
    // An address with a script scheme yields an invalid QUrl.
    EXPECT_FALSE(BackStageService::browserUrl(QStringLiteral("javascript:alert(1)")).isValid());

    // The workbench entry now brings a new workbench.
    QTest::mouseClick(entry(0), Qt::LeftButton);
    // The entry is expected to build a workbench anew, so the pointer must differ from the one
    // remembered above.
    ASSERT_TRUE(testutil::waitUntil([&] {
        WorkBenchPage* now = page->findChild<WorkBenchPage*>();
        return now && now != first && now->isVisible();
    }));
    EXPECT_EQ(page->menuIndex(), 0);

    // Cancelling the unbind question sends nothing.
    ASSERT_TRUE(testutil::waitUntil([&] { return idle() && stub.pending() == 0; }));
    testutil::spin();
    stub.clear();
    QTest::mouseClick(page->unbindButton(), Qt::LeftButton);
    answerDialog(0);
    // No request of whatever kind may follow during this time, and the page on top stays the user
    // centre.
    EXPECT_TRUE(testutil::holdsFor([&] { return stub.requests().isEmpty(); }, 100));
    EXPECT_EQ(topAs<UserCenterPage>(), page);
}

// Confirming the unbind question has to do the complete sign-off, judged by the order of the
// requests, the route left over, the login flag and the printed ticket.
TEST_F(UserPages, UnbindRunsTheWholeChainFromTheUserCentre)
{
    loggedIn();
    auto* page = open<UserCenterPage>([] { return new UserCenterPage; });
    // The first load must be finished so that the list of requests below starts with the click.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->accountInfo().has_value() && idle() && stub.pending() == 0; }));
    testutil::spin();
    stub.clear();
    QTest::mouseClick(page->unbindButton(), Qt::LeftButton);
    answerDialog(1);
    ASSERT_TRUE(testutil::waitUntil([&] { return topAs<LoginPage>() != nullptr; }, 10000));
    QStringList sent;
    for (const auto& r : stub.requests())
        sent << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
    // The filter leaves out requests that are not part of the chain. The rest must match in order:
    // the record is read, the terminal unbound, the shift signed off, and the logout comes last,
    // while the earlier calls still have a session.
    EXPECT_EQ(sent.filter(QRegularExpression("EsHandover|EsShopMac|logout")),
              (QStringList{"GET EsHandover/find", "POST EsShopMac/unbundled", "PUT EsHandover/updateBySignOutTime",
                           "POST logout"}));
    // The login page stands alone, so there is no way back to the user centre.
    EXPECT_EQ(nav()->routeCount(), 1);
    // The default is true, so this passes only if false was really stored and not when the key is
    // absent.
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), true), false);
    // Printing runs on beside the logout, so the ticket may arrive after the login page. {2} means
    // both copies in a single connection.
    ASSERT_TRUE(testutil::waitUntil([&] { return ticketCopies() == QList<int>{2}; }, 10000));
    EXPECT_TRUE(drawerOpened());
}

// A cashier logs in, opens the user centre, hands over and lands on the login page; the
// hand-over ticket comes out of the network printer as many times as it is set to.
TEST_F(UserPages, CashierLogsInHandsOverAndTheTicketPrints)
{
    // The token and the user nested under userInfo are what the program needs to count as logged
    // in.
    stub.on("POST", "login", [](const BackOfficeStub::Request&) {
        return Reply::envelope(
            Json{{"token", "tok-1"},
                 {"userInfo",
                  {{"user",
                    {{"userId", 7}, {"userName", "13800138000"}, {"phonenumber", "13800138000"}, {"name", "Lin"}}}}}},
            0);
    });
    // The terminal is already bound to shop 11, the same shop the list below contains, so this
    // log-in goes to the main page with no shop to choose.
    stub.onJson("GET", "EsShopMac/bindInfo",
                Json{{"code", 0}, {"data", {{"id", 31}, {"shop_id", 11}, {"mac_no", "x"}}}});
    stub.onJson("GET", "EsShop/hqShopListContainHq",
                Json{{"code", 0},
                     {"data",
                      Json::array({{{"shopId", 11},
                                    {"hqId", 10},
                                    {"name", "Riverside"},
                                    {"shortName", "Riverside"},
                                    {"isBoss", 0},
                                    {"isChain", true},
                                    {"roleName", "Cashier"}}})}});
    // An answer with an error code and no list; the log-in must get past it.
    stub.onJson("GET", "EsShopEmployee/employeeInfo", Json{{"code", 1007}, {"msg", "none"}});

    auto* login = open<LoginPage>([] { return new LoginPage; });
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return login->isResumed(); }));
    login->phoneField()->editor()->setFocus();
    QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13800138000"));
    QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("pw"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    // The first wait covers the whole log-in, from the click to the main page; the next one covers
    // the loading of the home page.
    ASSERT_TRUE(testutil::waitUntil([&] { return topAs<MainPage>() != nullptr; }, 10000));
    HomePage* home = topAs<MainPage>()->homePage();
    ASSERT_TRUE(testutil::waitUntil([&] { return home->isBuildFinish() && idle(); }, 10000));

    // The avatar opens the real user centre with the workbench in its pane.
    home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
    auto* centre = qobject_cast<UserCenterPage*>(home->page(UserCenterPage::kHomeIndex));
    ASSERT_NE(centre, nullptr);
    WorkBenchPage* workbench = nullptr;
    // Searched again at each poll until the pane holds a visible workbench with its record.
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            workbench = centre->findChild<WorkBenchPage*>();
            return workbench && workbench->isVisible() && workbench->handOverInfo() && idle();
        },
        10000));
    EXPECT_EQ(workbench->figureText(QStringLiteral("cardPaid")), QStringLiteral("120.50"));

    ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }));
    testutil::spin();
    // Cleared after all loading has ended, so the counts below cover the hand-over alone.
    stub.clear();
    QTest::mouseClick(workbench->handOverButton(), Qt::LeftButton);
    answerDialog(1);
    ASSERT_TRUE(testutil::waitUntil([&] { return topAs<LoginPage>() != nullptr; }, 10000));
    EXPECT_EQ(nav()->routeCount(), 1);
    // The user's id is gone from the preferences, not just set to another value.
    EXPECT_FALSE(SpUtil::getInt(QStringLiteral("userId")).has_value());
    // One sign-off and one logout: neither may be sent twice.
    EXPECT_EQ(stub.requests(QStringLiteral("EsHandover/updateBySignOutTime")).size(), 1);
    EXPECT_EQ(stub.requests(QStringLiteral("logout")).size(), 1);

    ASSERT_TRUE(testutil::waitUntil([&] { return ticketCopies() == QList<int>{2}; }, 10000));
    EXPECT_TRUE(drawerOpened());
    // The caption is expected in the print data as plain UTF-8 bytes.
    EXPECT_TRUE(printer.allBytes().contains(text("str_ckgmje0").toUtf8()));
}

// The same walk against the demo back office that scripts/run starts: its account, its
// shift figures, its own sign-off and logout.
TEST_F(UserPages, DemoCashierHandsOverAndLandsOnTheLoginPage)
{
    // The demo's data file, whose path is set by the build.
    QFile file(QStringLiteral(KORVANE_DEMO_DATA));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    DemoBackOffice demo(Json::parse(file.readAll().toStdString()));
    HomePage* home = demoHome(demo);
    ASSERT_NE(home, nullptr);

    // The shift's takings as this terminal saves them: a cash sale, a cash recharge, and a
    // mobile sale not paid yet, which counts nowhere.
    const QByteArray token = HttpManager::instance().headers().value("Authorization");
    const std::string mac = requestparams::macNo();
    // Cash sale 36.50, cash recharge 100.00 with 10 given on top, and a mobile sale of 9.00 that
    // stays unpaid.
    for (const Json& order :
         {Json{{"macNo", mac}, {"createTime", "t1"}, {"totalPrice", 40}, {"paidAmount", 36.5}, {"payWay", 1}},
          Json{{"macNo", mac},
               {"createTime", "t2"},
               {"orderType", 2},
               {"totalPrice", 110},
               {"paidAmount", 100},
               {"givenBalance", 10},
               {"payWay", 1}},
          Json{{"macNo", mac}, {"createTime", "t3"}, {"totalPrice", 9}, {"paidAmount", 9}, {"payWay", 2}}})
        ASSERT_EQ(demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, order, token).status, 200);

    // Opened after the orders are saved, so the record that the workbench asks for already
    // includes them.
    home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
    auto* centre = qobject_cast<UserCenterPage*>(home->page(UserCenterPage::kHomeIndex));
    ASSERT_NE(centre, nullptr);
    WorkBenchPage* workbench = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            workbench = centre->findChild<WorkBenchPage*>();
            return workbench && workbench->isVisible() && workbench->handOverInfo() && centre->accountInfo() && idle();
        },
        10000))
        << toasts.join('|').toStdString();
    // Sales received 36.50 plus recharges received 100.00.
    EXPECT_EQ(workbench->figureText(QStringLiteral("cardPaid")), QStringLiteral("136.50"));
    // The cash sale alone: the recharge is not counted as an order, and the mobile sale is unpaid.
    EXPECT_EQ(workbench->handOverInfo()->orderCount, 1);
    // 36.5 + 100, both in cash; the 10 given on top is not money received.
    EXPECT_EQ(workbench->handOverInfo()->cashPayAmount, 136.5);
    EXPECT_EQ(centre->accountInfo()->name, QStringLiteral("Lin Xiaoyu"));
    // From here on the list covers the hand-over alone; at the end it must still be empty.
    toasts.clear();

    QTest::mouseClick(workbench->handOverButton(), Qt::LeftButton);
    answerDialog(1);
    ASSERT_TRUE(testutil::waitUntil([&] { return topAs<LoginPage>() != nullptr; }, 10000));
    EXPECT_EQ(nav()->routeCount(), 1);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), true), false);
    ASSERT_TRUE(testutil::waitUntil([&] { return ticketCopies() == QList<int>{2}; }, 10000));
    // The shop's line switches print the times-card lines only; this shift sold no times card.
    // The caption fills the narrow paper: its figure stands at the right of the next line.
    EXPECT_TRUE(printer.allBytes().contains(
        (Messages::text(QStringLiteral("str_ckgmje0")) + "\r\n" + QString(28, ' ') + "0.00\r\n").toUtf8()))
        << printer.allBytes().toStdString();
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
}

// A shift on the demo: petty cash put in, a discounted cash sale, a stored-value sale with a
// points deduction, a mobile sale paid by link and a cash recharge. The workbench gives what
// the sales gave off, takes in what money came in, and books the mobile sale on its app; the
// hand-over ticket carries the petty cash and the amount handed over.
TEST_F(UserPages, DemoShiftFiguresCountWhatWasGivenTakenAndPaid)
{
    QFile file(QStringLiteral(KORVANE_DEMO_DATA));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    DemoBackOffice demo(Json::parse(file.readAll().toStdString()));
    HomePage* home = demoHome(demo);
    ASSERT_NE(home, nullptr);
    // waitFor() runs the event loop until the request is answered. The shift id is given as 0
    // here, while the amount handed over is later saved under the shift's real id.
    ASSERT_TRUE(QCoro::waitFor(PettyCashService::submitAmount(PettyCashMode::PettyCash, 0, 200)).ok);

    const QByteArray token = HttpManager::instance().headers().value("Authorization");
    const std::string mac = requestparams::macNo();
    // Takes the order by value in order to add the terminal number, and returns the order as the
    // demo saved it, with the order number and points that are read below.
    const auto save = [&](Json order) {
        order["macNo"] = mac;
        return demo.answer("POST", QStringLiteral("OrderOffline/save"), {}, order, token).body["data"];
    };
    // Given off: 41.32 - 37.20 = 4.12. The next sale adds 20 - 17 = 3.00, in which the points
    // deduction of 1.00 is already contained, and the mobile sale adds nothing: 7.12 in all.
    save({{"createTime", "t1"}, {"totalPrice", 41.32}, {"paidAmount", 37.2}, {"payWay", 1}});
    save({{"createTime", "t2"},
          {"totalPrice", 20},
          {"paidAmount", 17},
          {"payWay", 5},
          {"memberId", 5001},
          {"pointDeduction", 100},
          {"pointDeductionAmount", 1}});
    const Json mobile = save({{"createTime", "t3"}, {"totalPrice", 18}, {"paidAmount", 18}, {"payWay", 2}});
    // Adds 100.00 to the cash figure and to the first card, but nothing to the three sales
    // figures.
    const Json recharge = save({{"createTime", "t4"},
                                {"orderType", 2},
                                {"memberId", 5001},
                                {"totalPrice", 110},
                                {"paidAmount", 100},
                                {"givenBalance", 10},
                                {"payWay", 1}});
    // A recharge earns no points, and keeps the stored value it left.
    EXPECT_EQ(recharge.value("point", Json()), 0) << recharge.dump();
    EXPECT_TRUE(recharge.value("memberBalance", Json()).is_number()) << recharge.dump();
    // The customer pays the mobile sale on the link: paid at the third status query.
    DemoBackOffice::Query byNo;
    // The status query names the order by the number the demo gave it when saving.
    byNo.insert(QStringLiteral("orderNo"), QString::fromStdString(mobile.value("orderNo", std::string())));
    for (int i = 0; i < 3; ++i)
        demo.answer("GET", QStringLiteral("PayOrder/getOrderPayStatus"), byNo, Json(), token);

    // Opened after the third status query, so its record sees the mobile sale as paid.
    WorkBenchPage* workbench = workbenchOf(home);
    ASSERT_NE(workbench, nullptr);
    // Sales 41.32 + 20 + 18 = 79.32, received 37.20 + 17 + 18 = 72.20, cash 37.20 + 100 = 137.20.
    // The 17.00 paid from stored value is part of the sales received but not of cardPaid, since no
    // new money came in for it.
    const std::pair<const char*, const char*> figures[] = {
        {"orderTotalAmount", "79.32"}, {"onceCardDiscount", "7.12"},  {"orderPaidAmount", "72.20"},
        {"cashPayAmount", "137.20"},   {"balancePayAmount", "17.00"}, {"phoneWechatpayAmount", "18.00"},
        {"pettyCash", "200.00"},       {"cardPaid", "155.20"}, // 37.20 + 18.00 + 100.00
    };
    for (const auto& [key, value] : figures)
        EXPECT_EQ(workbench->figureText(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;

    // 150.00 handed over, saved on the shift as the hand-over dialog saves it.
    const qint64 shift = workbench->handOverInfo()->id.value_or(0);
    ASSERT_TRUE(QCoro::waitFor(PettyCashService::submitAmount(PettyCashMode::HandOverAmount, shift, 150)).ok);
    // The page holds the record from before the amount was saved and has to ask again; the wait
    // ends once the new amount is there.
    workbench->queryHandOverInfo(false);
    ASSERT_TRUE(testutil::waitUntil([&] { return workbench->handOverInfo()->handoverAmount == 150.0; }));
    // Built from the same record that the workbench shows, so the ticket's amounts must agree with
    // the figures above.
    const HandOverTicketPrintParam ticket = HandOverTicketParamFactory::fromHandOverInfo(
        *workbench->handOverInfo(), QStringLiteral("Riverside"), QStringLiteral("Lin"), QDateTime::currentDateTime());
    EXPECT_EQ(ticket.reserveAmount, QStringLiteral("200.00"));
    EXPECT_EQ(ticket.handoverAmount, QStringLiteral("150.00"));
    EXPECT_EQ(ticket.preferentialAmount, QStringLiteral("7.12"));
    EXPECT_EQ(ticket.phoneWeChatPayAmount, QStringLiteral("18.00"));
}

// The account query names the login phone, also after a restart, when the stored user
// name has become the display name.
TEST_F(UserPages, AccountQueryCarriesTheLoginPhoneAfterARestart)
{
    // Called once, outside the loop. A call in each round would reset userName to "Lin" and hide
    // the case this test is about.
    loggedIn();
    SpUtil::putString(QStringLiteral("userPhone"), QStringLiteral("13800138000"));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // Otherwise sent[0] would still be the query of the first round.
        stub.clear();
        auto* page = open<UserCenterPage>([] { return new UserCenterPage; });
        ASSERT_TRUE(testutil::waitUntil([&] { return page->accountInfo().has_value() && idle(); }));
        const auto sent = stub.requests(QStringLiteral("EsShopEmployee/accountInfo"));
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("username")), QStringLiteral("13800138000"));
        // In the first round the answer has just replaced the stored name; the second round
        // already began with "Lin Mei" and must still have asked by phone.
        EXPECT_EQ(SpUtil::getString(QStringLiteral("userName")), QStringLiteral("Lin Mei"));
        // Closing the window ends the round; the next open() builds all pages anew.
        window.reset();
    }
}

// A sign-off that never reached the server still ends in the local logout, and the login
// page says the hand-over was not recorded.
TEST_F(UserPages, UnrecordedHandOverIsToldOnTheLoginPage)
{
    // One run: the answer to the sign-off, whether the stub is stopped before the click, and
    // whether the message is expected.
    struct Case {
        const char* name;
        Json signOffAnswer;
        bool serverDown;
        bool told;
    };
    const Json recorded{{"code", 0}, {"data", nullptr}};
    const Json refused{{"code", 500}, {"msg", "Shift not closed"}};
    // A refusal is the server's own answer and shows as such; only a lost sign-off is told.
    // The stopped stub does not come back, so that case is last.
    const Case cases[] = {{"recorded", recorded, false, false},
                          {"refused", refused, false, false},
                          {"back office down", recorded, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended in a logout, so the signed-in state has to be written again.
        loggedIn();
        stub.onJson("PUT", "EsHandover/updateBySignOutTime", c.signOffAnswer);
        auto* page = open<WorkBenchPage>([] { return new WorkBenchPage; });
        // The record has to be loaded while the stub still runs, since the last case stops it
        // next.
        ASSERT_TRUE(testutil::waitUntil([&] { return page->handOverInfo().has_value() && idle(); }));
        // Toasts of the case before would otherwise be taken for this one's.
        toasts.clear();
        if (c.serverDown)
            stub.stop();
        QTest::mouseClick(page->handOverButton(), Qt::LeftButton);
        answerDialog(1);
        ASSERT_TRUE(testutil::waitUntil([&] { return topAs<LoginPage>() != nullptr; }, 10000));
        // Waited for, because the page may change before the flag is stored. The default of true
        // keeps an absent key from passing as a logout.
        EXPECT_TRUE(testutil::waitUntil([] { return SpUtil::getBool(QStringLiteral("isLogin"), true) == false; }));
        // The last toast decides, so other messages may come before it.
        const auto told = [&] { return !toasts.isEmpty() && toasts.last() == text("str_jjbwjldfwq"); };
        // An expected message may take time to appear and is waited for; an unexpected one has to
        // stay away for a while, so a single look would not do.
        EXPECT_TRUE(c.told ? testutil::waitUntil(told) : testutil::holdsFor([&] { return !told(); }, 50))
            << toasts.join('|').toStdString();
        window.reset();
    }
}

#include "moc_UrlSink.cpp"
