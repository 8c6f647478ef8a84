// Parked orders across the end of a login on the demo back office: an expired login keeps
// every order the cashier parked (and parks the sale in progress beside them); a hand-over
// logout and an unbind delete them once the cashier has read how many and gone on.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "common/Global.h"
#include "languagepack/Punctuation.h"
#include "routes/account/LoginPage.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/user/UserCenterPage.h"
#include "widgets/CommonTextLabel.h"

#include <QPushButton>
#include <QRegularExpression>

using namespace shelltest;

namespace {

class ParkedOrdersWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program: the expiry parks the cart
        RetailPage::install();
        UserCenterPage::install();
    }
    void TearDown() override
    {
        DemoShellFixture::TearDown();
        HomePage::setPageFactory(RetailPage::kHomeIndex, {});
        HomePage::setPageFactory(UserCenterPage::kHomeIndex, {});
    }

    RetailPage* retailOf(HomePage* home) { return qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex)); }

    // The home shell's retail tab, with none of the demo cashier's orders parked: earlier walks
    // of this process may have left some.
    void reachRetailWithNothingParked(HomePage*& home, RetailPage*& retail)
    {
        home = reachHomeShell();
        ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
        HangOrderService().deleteOrderByUserId(Global::getUserId(), Global::getShopId());
        retail = retailOf(home);
        ASSERT_NE(retail, nullptr);
    }

    // The park tile is rebuilt with the cart: found again each time.
    QWidget* parkTile(RetailPage* retail) const { return retail->findChild<QWidget*>(QStringLiteral("tilePark")); }

    // Scans code into the cart and parks it.
    void scanAndPark(RetailPage* retail, const char* code)
    {
        ShopCartForRetailController* cart = retail->shopCartController();
        type(retail, QString::fromLatin1(code));
        ASSERT_TRUE(testutil::waitUntil([&] { return !cart->isEmpty(); })) << toasts.join('|').toStdString();
        click(parkTile(retail));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    }

    // The back office forgets the login and a scan meets the expiry. A scan that meets the
    // connection of the stopped back office is told so, and scanned again as a cashier would.
    void scanAfterRestart(RetailPage* retail)
    {
        ASSERT_NO_FATAL_FAILURE(restartDemo());
        const QString lost = Messages::text(QStringLiteral("str_wlycqshcs"));
        for (int scan = 0; scan < 3; ++scan) {
            const qsizetype told = toasts.size();
            type(retail, QStringLiteral("6901234560077"));
            if (!testutil::waitUntil([&] { return toasts.size() > told; }, 10000) || toasts.last() != lost)
                return;
        }
    }

    // The expiry after a restart of the back office, up to the login page.
    void expireAtScan(RetailPage* retail)
    {
        ASSERT_NO_FATAL_FAILURE(scanAfterRestart(retail));
        LoginPage* login = nullptr;
        ASSERT_TRUE(
            testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
            << toasts.join('|').toStdString();
    }

    // The badge on the park tile, as the cashier reads it; empty when there is none.
    QString parkedBadge(RetailPage* retail) const
    {
        auto* badge = parkTile(retail)->findChild<QWidget*>(QStringLiteral("operationBadge"));
        return badge && badge->isVisible() ? badge->findChild<CommonTextLabel*>()->text() : QString();
    }

    // Order pickup with one order parked: its card tapped, which takes the order back.
    void takeBackTheParkedOrder(RetailPage* retail)
    {
        click(parkTile(retail));
        auto* parked = dialog<HangOrderDialog>();
        ASSERT_NE(parked, nullptr) << toasts.join('|').toStdString();
        QWidget* card = nullptr;
        ASSERT_TRUE(
            testutil::waitUntil([&] { return (card = parked->findChild<QWidget*>(QStringLiteral("hangOrderCard"))); }));
        click(card);
    }
};

} // namespace

TEST_F(ParkedOrdersWalk, AnExpiredLoginKeepsTheParkedOrdersAndALogoutDeletesThem)
{
    HomePage* home = nullptr;
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachRetailWithNothingParked(home, retail));
    ASSERT_NO_FATAL_FAILURE(scanAndPark(retail, "6901234560077")); // Americano
    ASSERT_NO_FATAL_FAILURE(scanAndPark(retail, "6901234560145")); // Caffe latte
    EXPECT_EQ(parkedBadge(retail), QStringLiteral("2"));
    type(retail, QStringLiteral("6901234560213")); // a cappuccino in progress
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }));

    // The back office forgets the login: the next scan meets the expiry.
    ASSERT_NO_FATAL_FAILURE(restartDemo());
    type(retail, QStringLiteral("6901234560077"));
    LoginPage* login = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
        << toasts.join('|').toStdString();

    // Both parked orders are there after the login, and the sale in progress beside them.
    home = logInToHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    retail = retailOf(home);
    ASSERT_TRUE(testutil::waitUntil([&] { return parkedBadge(retail) == QStringLiteral("3"); }))
        << parkedBadge(retail).toStdString();
    click(parkTile(retail));
    auto* parked = dialog<HangOrderDialog>();
    ASSERT_NE(parked, nullptr) << toasts.join('|').toStdString();
    QStringList firstLines;
    for (const HangOrderInfo& order : parked->orderList())
        firstLines << order.detail.value_or(std::vector<HangOrderGoodsInfo>{}).at(0).commodityName.value_or(QString());
    // Newest first: the sale the expiry parked, then the two parked by hand.
    EXPECT_EQ(firstLines,
              (QStringList{QStringLiteral("Cappuccino"), QStringLiteral("Caffe latte"), QStringLiteral("Americano")}));
    closeDialog(parked);

    // A hand-over logout ends the shift on purpose: the parked orders go with it. The cashier
    // reads how many first; a "cancel" keeps them and the login.
    home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
    const QString threeParked
        = punctuation::captioned(Messages::text(QStringLiteral("str_drop_parked_orders")), QStringLiteral("3"));
    QString question = askToLeave("handOverButton", false);
    EXPECT_TRUE(question.contains(threeParked)) << question.toStdString();
    EXPECT_FALSE(question.contains(Messages::text(QStringLiteral("str_drop_cart_goods"))));
    EXPECT_TRUE(testutil::holdsFor([&] { return topAs<LoginPage>() == nullptr; }, 200));
    EXPECT_EQ(HangOrderService().getHangOrderCountWithCurrentUser(), 3);
    question = askToLeave("handOverButton", true);
    EXPECT_TRUE(question.contains(threeParked)) << question.toStdString();
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
        << toasts.join('|').toStdString();
    // The till is still bound to its shop: the login leads straight to the shell.
    home = logInToBoundTill();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    retail = retailOf(home);
    EXPECT_EQ(parkedBadge(retail), QString());
    toasts.clear();
    click(parkTile(retail));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(Messages::text(QStringLiteral("str_mygdsj"))); }))
        << toasts.join('|').toStdString();
}

// An unbind leaves the till's cart and the cashier's parked orders behind: the cashier reads
// both first. A "cancel" keeps the sale, the parked order and the login; going on drops them.
TEST_F(ParkedOrdersWalk, AnUnbindSaysWhatItDropsFirst)
{
    HomePage* home = nullptr;
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachRetailWithNothingParked(home, retail));
    ASSERT_NO_FATAL_FAILURE(scanAndPark(retail, "6901234560077")); // Americano
    type(retail, QStringLiteral("6901234560145")); // a caffe latte in progress
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));

    home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
    const QString oneParked
        = punctuation::captioned(Messages::text(QStringLiteral("str_drop_parked_orders")), QStringLiteral("1"));
    QString question = askToLeave("unbindButton", false);
    EXPECT_TRUE(question.contains(Messages::text(QStringLiteral("str_drop_cart_goods")))) << question.toStdString();
    EXPECT_TRUE(question.contains(oneParked)) << question.toStdString();
    // Each named: the sale in progress by its goods, the parked order by its number and goods.
    EXPECT_TRUE(question.contains(QStringLiteral("\u00B7 Caffe latte x1\n"))) << question.toStdString();
    const QString number = QRegularExpression::escape(Messages::text(QStringLiteral("str_dingdanhao")));
    EXPECT_TRUE(question.contains(
        QRegularExpression(QStringLiteral("\n") + number + QStringLiteral("[^\n]* \u00B7 Americano x1\n"))))
        << question.toStdString();
    EXPECT_TRUE(testutil::holdsFor([&] { return topAs<LoginPage>() == nullptr; }, 200));
    EXPECT_EQ(HangOrderService().getHangOrderCountWithCurrentUser(), 1);
    EXPECT_EQ(cart->goodsList.size(), 1u);
    EXPECT_TRUE(Global::getUserId().has_value()) << "still logged in";

    question = askToLeave("unbindButton", true);
    EXPECT_TRUE(question.contains(oneParked)) << question.toStdString();
    LoginPage* login = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
        << toasts.join('|').toStdString();
    home = logInToHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    retail = retailOf(home);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isVisible() && !slot()->isBlocking(); }));
    EXPECT_EQ(parkedBadge(retail), QString());
    EXPECT_TRUE(retail->shopCartController()->isEmpty());
}

// The sale in progress at the expiry is parked in its shop: logged in to the other shop, the
// cashier finds no parked order there; back in the first shop it is there.
TEST_F(ParkedOrdersWalk, AnOrderParkedAtExpiryComesBackOnlyInItsShop)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    const std::optional<qint64> cashier = Global::getUserId();
    const std::optional<qint64> riverside = Global::getShopId();
    // Earlier walks of this process may have left parked orders of the demo cashier.
    for (qint64 shop : {101, 102})
        HangOrderService().deleteOrderByUserId(cashier, shop);
    RetailPage* retail = retailOf(home);
    type(retail, QStringLiteral("6901234560145")); // a caffe latte in progress
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(expireAtScan(retail));

    // Station Square: nothing parked here.
    home = logInToHomeShell(1);
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    ASSERT_NE(Global::getShopId(), riverside);
    retail = retailOf(home);
    EXPECT_EQ(parkedBadge(retail), QString());
    toasts.clear();
    click(parkTile(retail));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(Messages::text(QStringLiteral("str_mygdsj"))); }))
        << toasts.join('|').toStdString();

    // Back in Riverside: the latte waits there.
    ASSERT_NO_FATAL_FAILURE(expireAtScan(retail));
    home = logInToHomeShell(0);
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    ASSERT_EQ(Global::getShopId(), riverside);
    retail = retailOf(home);
    ASSERT_TRUE(testutil::waitUntil([&] { return parkedBadge(retail) == QStringLiteral("1"); }))
        << parkedBadge(retail).toStdString();
    click(parkTile(retail));
    auto* parked = dialog<HangOrderDialog>();
    ASSERT_NE(parked, nullptr) << toasts.join('|').toStdString();
    ASSERT_EQ(parked->orderList().size(), 1u);
    EXPECT_EQ(parked->orderList()[0].detail.value_or(std::vector<HangOrderGoodsInfo>{}).at(0).commodityName,
              QStringLiteral("Caffe latte"));
    closeDialog(parked);
    for (qint64 shop : {101, 102})
        HangOrderService().deleteOrderByUserId(cashier, shop);
}

// The store refuses the park at the expiry: the cashier reads so over the sale, still on the
// screen, and answers before the login page replaces it.
TEST_F(ParkedOrdersWalk, AParkThatFailsAtExpirySaysSoBeforeTheLoginPage)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    RetailPage* retail = retailOf(home);
    type(retail, QStringLiteral("6901234560145"));
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }));
    DataBaseManager::getInstance().closeStore();
    ASSERT_NO_FATAL_FAILURE(scanAfterRestart(retail));

    ShowAlertDialog* told = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            told = window->findChild<ShowAlertDialog*>(QStringLiteral("expiryCartNotKept"));
            return told && told->isVisible() && !slot()->isBlocking();
        },
        10000))
        << toasts.join('|').toStdString();
    QStringList said;
    for (const CommonTextLabel* line : told->findChildren<CommonTextLabel*>())
        said << line->text();
    EXPECT_TRUE(said.contains(Messages::text(QStringLiteral("str_expiry_cart_not_kept"))))
        << said.join('|').toStdString();
    EXPECT_EQ(topAs<LoginPage>(), nullptr) << "the login page waits for the answer";
    EXPECT_EQ(retail->shopCartController()->goodsList.size(), 1u) << "the sale is still on the screen";
    click(told->buttons()[0]);
    LoginPage* login = nullptr;
    EXPECT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000));
    ASSERT_TRUE(DataBaseManager::getInstance().initStore());
}

// The login expires while a sale is paid: the back office refuses the post as not logged in.
// The cashier reads that the payment is not confirmed before the login page, and the payment
// stays held to be looked up after the next login.
TEST_F(ParkedOrdersWalk, APaymentThatMeetsTheExpirySaysItIsNotConfirmed)
{
    HomePage* home = nullptr;
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachRetailWithNothingParked(home, retail));
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(postattempts::unknownHere().empty());
    // The settlement's own queries answered first: only the payment meets the expiry.
    ASSERT_TRUE(allAnswered());
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
    demo->expireLogins();
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));

    ShowAlertDialog* told = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            told = window->findChild<ShowAlertDialog*>(QStringLiteral("expiryPaymentNotConfirmed"));
            return told && told->isVisible() && !slot()->isBlocking();
        },
        10000))
        << toasts.join('|').toStdString();
    EXPECT_TRUE(questionText(told).contains(Messages::text(QStringLiteral("str_expiry_payment_not_confirmed"))))
        << questionText(told).toStdString();
    EXPECT_EQ(topAs<LoginPage>(), nullptr) << "the login page waits for the answer";
    EXPECT_EQ(postattempts::unknownHere().size(), 1u) << "the payment stays held";
    click(told->buttons()[0]);
    LoginPage* login = nullptr;
    EXPECT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000));
    postattempts::forgetAll();
}

// Chen Jia's sale is parked by the expiry: the record store keeps her by id with her phone
// masked, never whole; after the next login the parked sale comes back with her logged in, her
// phone shown masked.
TEST_F(ParkedOrdersWalk, ASaleParkedAtExpiryKeepsItsMemberWithoutTheirPhone)
{
    HomePage* home = nullptr;
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachRetailWithNothingParked(home, retail));
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    type(retail, QStringLiteral("6901234560213")); // a cappuccino
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(expireAtScan(retail));

    // What the record store holds of her: her id, her phone masked.
    const std::vector<HangOrderEntity> kept = DataBaseManager::getInstance().hangOrderBox().values();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].memberId, 5001);
    EXPECT_EQ(kept[0].memberPhone, std::optional<std::string>("139****9000"));
    EXPECT_EQ(kept[0].toString().find("13900139000"), std::string::npos) << kept[0].toString();

    home = logInToHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    retail = retailOf(home);
    ASSERT_TRUE(testutil::waitUntil([&] { return parkedBadge(retail) == QStringLiteral("1"); }));
    ASSERT_NO_FATAL_FAILURE(takeBackTheParkedOrder(retail));
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }));
    MemberController* member = MemberController::current();
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); })) << toasts.join('|').toStdString();
    EXPECT_EQ(member->loggedInId(), 5001);
    EXPECT_EQ(member->memberInfo()->name, QStringLiteral("Chen Jia"));
    EXPECT_TRUE(DataBaseManager::getInstance().hangOrderBox().values().empty());
}

// Sales parked with a member in an earlier run of the till (kept by id, the phone masked), then 55
// members registered since whose phones hold the same last digits: taken up under Order pickup,
// each sale comes back with its own member logged in, the one whose phone has eleven digits as
// the one whose eight digits were masked down to two at each end.
TEST_F(ParkedOrdersWalk, AParkedMemberComesBackAfterARestartWhoeverSharesTheirDigits)
{
    HomePage* home = nullptr;
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachRetailWithNothingParked(home, retail));
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    const auto registered = [&](const QString& phone) {
        demo->answer("POST", QStringLiteral("EsMember/register"), {},
                     Json{{"shopId", 101}, {"phone", phone.toStdString()}, {"name", "Member " + phone.toStdString()}},
                     token);
        return demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/") + phone, {}, Json(), token)
            .body["data"]
            .value("id", qint64(0));
    };
    const QString phones[] = {QStringLiteral("13911119005"), QStringLiteral("61239005")};
    std::vector<qint64> ids;
    for (const QString& phone : phones)
        ids.push_back(registered(phone));
    for (int i = 0; i < 55; ++i)
        ASSERT_NE(registered(QStringLiteral("1370%1").arg(i, 3, 10, QLatin1Char('0')) + QStringLiteral("9005")), 0);

    ShopCartForRetailController* cart = retail->shopCartController();
    MemberController* member = MemberController::current();
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(phones[i].toStdString());
        ASSERT_NE(ids[i], 0);
        // Kept as a parked sale of the run before: her id and her phone, which the store masks.
        type(retail, QStringLiteral("6901234560077"));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));
        HangOrderCart kept;
        kept.lines = cart->goodsList;
        kept.memberPhone = phones[i];
        kept.memberId = ids[i];
        ASSERT_TRUE(HangOrderService().hangOrder(kept));
        cart->clean();
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty() && parkedBadge(retail) == QStringLiteral("1"); }));

        ASSERT_NO_FATAL_FAILURE(takeBackTheParkedOrder(retail));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));
        ASSERT_TRUE(testutil::waitUntil([&] { return member->loggedInId() == ids[i]; }))
            << toasts.join('|').toStdString();
        EXPECT_EQ(member->memberInfo()->phone, phones[i]);
        EXPECT_FALSE(toasts.contains(Messages::text(QStringLiteral("str_cxhyxxyc"))));
        cart->clean();
        member->logout();
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty() && allAnswered(); }));
    }
}
