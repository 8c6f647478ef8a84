// The whole road against the demo back office, as the README tells a newcomer to walk it:
// start, log in with the demo account, bind the terminal to a shop, land on the home shell.
#include "DemoShellFixture.h"

#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/common/member/MemberController.h"
#include "common/Global.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/main/HomePage.h"
#include "routes/main/MainPage.h"
#include "widgets/TabBarItem.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

class DemoRun : public DemoShellFixture { };

} // namespace

TEST_F(DemoRun, ReadmeAccountReachesTheHomeShellOnTheTables)
{
    openWindow();
    recordToasts();
    LoginPage* login = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000));

    login->phoneField()->editor()->setFocus();
    QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13800138000"));
    QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("korvane-demo"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);

    // A fresh terminal is bound to no shop: the shop list asks which one.
    ShopListPage* shops = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (shops = topAs<ShopListPage>()) != nullptr; }, 10000))
        << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return !shops->shops().isEmpty() && !slot()->isBlocking(); }));
    shops->onShopTapped(0);
    ShowAlertDialog* question = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (question = window->findChild<ShowAlertDialog*>()) != nullptr; }));
    ASSERT_GE(question->buttons().size(), 2);
    QTest::mouseClick(question->buttons()[1], Qt::LeftButton);

    MainPage* main = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (main = topAs<MainPage>()) != nullptr; }, 10000))
        << toasts.join('|').toStdString();
    HomePage* home = main->homePage();
    ASSERT_TRUE(testutil::waitUntil([&] { return home->isBuildFinish() && home->takeOutOpen(); }, 10000));
    // The shop's configuration turns the table service on when it arrives.
    ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == 0; }, 10000));
    EXPECT_EQ(nav()->routeCount(), 1);
    // The demo shop serves tables, so the shell opens on the restaurant tab.
    EXPECT_EQ(home->currentIndex(), 0);
    EXPECT_TRUE(home->menuItem(0)->isVisible());
    EXPECT_TRUE(home->menuItem(0)->values().selected);
    EXPECT_TRUE(home->menuItem(3)->isVisible());
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), false), true);
    EXPECT_EQ(Global::getShopId(), 101);
    // Every request on the way was answered; the only toast is the login's word that this
    // terminal has no shop yet.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("The device is not bound to a shop")});
    allAnswered();
    saveArtifact(QStringLiteral("demo_home_shell_en.png"));

    // The demo members: one to sell to, one reported lost.
    MemberController* members = main->memberController();
    members->login(QStringLiteral("13900139001"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.filter(QStringLiteral("unable to log in")).size() == 1; }));
    EXPECT_FALSE(members->isMemberLogin());
    members->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([&] { return members->isMemberLogin(); }));
    EXPECT_EQ(members->memberInfo()->id, 5001);
    EXPECT_EQ(members->getAvailableBalance(), 230.5);
}
