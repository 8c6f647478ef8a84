// The README's deposit road on the demo back office: a member's card code and two goods on
// the deposit page, then one of them picked up from the member's deposits; and the update
// page with a newer release offered. A deposit whose answer is lost stays held past return.
#include "DemoShellFixture.h"
#include "app/MemberHooks.h"
#include "app/SettlementHooks.h"
#include "support/DemoOnStub.h"
#include "support/TileProbe.h"

#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/ManagementPage.h"
#include "routes/setting/storage/GoodsStorageController.h"
#include "routes/setting/storage/GoodsStoragePage.h"
#include "routes/setting/storage/GoodsStoragePickupController.h"
#include "routes/setting/storage/GoodsStoragePickupPage.h"
#include "routes/setting/storage/StorageGoodsListPage.h"
#include "routes/setting/storage/StorageLinesController.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/user/UserCenterPage.h"
#include "widgets/CommonTextLabel.h"
#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "utils/NumberUtil.h"
#include "widgets/input/TextFieldController.h"

#include <QLabel>
#include <QScopeGuard>

using namespace shelltest;

namespace {

class StorageDemoWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        RetailPage::install();
        SettingPage::install();
        UserCenterPage::install();
        ManagementPage::setTilePageFactory(ManagementPage::Tile::Deposit, [] { return new GoodsStoragePage; });
        ManagementPage::setTilePageFactory(ManagementPage::Tile::Pickup, [] { return new GoodsStoragePickupPage; });
    }
    void TearDown() override
    {
        DemoShellFixture::TearDown();
        for (int index : {RetailPage::kHomeIndex, SettingPage::kHomeIndex, UserCenterPage::kHomeIndex})
            HomePage::setPageFactory(index, {});
        ManagementPage::setTilePageFactory(ManagementPage::Tile::Deposit, {});
        ManagementPage::setTilePageFactory(ManagementPage::Tile::Pickup, {});
    }

    template <class P>
    P* openTile(HomePage* home, const char* tileName)
    {
        QWidget* tile = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            tile = home->findChild<QWidget*>(QString::fromLatin1(tileName));
            return tile && tile->isVisible() && !slot()->isBlocking();
        }));
        click(tile);
        P* page = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            page = home->findChild<P*>();
            return page && page->isBuildFinish() && !slot()->isBlocking();
        }));
        EXPECT_TRUE(allAnswered());
        return page;
    }

    // The settings' management tiles, from the retail tab.
    void toSettings(HomePage* home)
    {
        home->onTabBarItemTapped(SettingPage::kHomeIndex);
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* tile = home->findChild<QWidget*>(QStringLiteral("tile_deposit"));
            return tile && tile->isVisible();
        }));
    }

    // Every request goes through the loopback stub to the demo back office, so that one answer
    // can be lost after the demo booked it.
    void throughStub()
    {
        DemoBackOffice* server = demo.get();
        stub.on("*", "*", [this, server](const BackOfficeStub::Request& r) {
            tillToken = r.headers.value("authorization");
            return demoReplyTo(server, r);
        });
        qputenv("KORVANE_API_BASE", stub.baseUrl().toUtf8());
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
    }

    // The deposits' saves are booked by the demo but their answers never reach the till.
    void loseSaveAnswers(bool lose)
    {
        DemoBackOffice* server = demo.get();
        stub.on("POST", "CommSpDeposit/save", [server, lose](const BackOfficeStub::Request& r) {
            BackOfficeStub::Reply reply = demoReplyTo(server, r);
            reply.dropConnection = lose;
            return reply;
        });
    }
    // The deposits' saves are booked by the demo, and a gateway that gave up waiting answers
    // the till with its 504 page.
    void gatewayTimesOut()
    {
        DemoBackOffice* server = demo.get();
        stub.on("POST", "CommSpDeposit/save", [server](const BackOfficeStub::Request& r) {
            demoReplyTo(server, r);
            return BackOfficeStub::Reply::raw("<html><body>504 Gateway Time-out</body></html>", 504, "text/html");
        });
    }

    // A code typed into the deposit page's scanner field, then Enter.
    void scanInto(GoodsStoragePage* page, const char* code)
    {
        DemoShellFixture::scanInto(page->findChild<RawKeyboardTextField*>(QStringLiteral("storageScanField")),
                                   QString::fromLatin1(code));
    }

    // From the retail tab to the deposit page, where Lim Wei's card and an Americano are scanned.
    void depositLimWeisAmericano(HomePage* home, GoodsStoragePage** page)
    {
        ASSERT_NO_FATAL_FAILURE(toSettings(home));
        GoodsStoragePage* deposit = openTile<GoodsStoragePage>(home, "tile_deposit");
        ASSERT_NE(deposit, nullptr);
        scanInto(deposit, "6200000000000005003");
        ASSERT_TRUE(testutil::waitUntil([&] { return MemberController::current()->isMemberLogin(); }))
            << toasts.join('|').toStdString();
        // The member's prices reload the goods behind the overlay; a scanner waits for it.
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        scanInto(deposit, "6901234560077");
        ASSERT_TRUE(testutil::waitUntil([&] { return deposit->storageController()->goodsList.size() == 1; }));
        *page = deposit;
    }

    // Through the stub to the shell, where Lim Wei's Americano is deposited, its answer lost
    // after the demo booked it and the question answered later; *before is what Lim Wei had of
    // it on the demo before.
    void holdLimWeisDeposit(HomePage** home, GoodsStoragePage** page, double* before)
    {
        ASSERT_NO_FATAL_FAILURE(throughStub());
        *home = reachHomeShell();
        ASSERT_NE(*home, nullptr) << toasts.join('|').toStdString();
        *before = residue(5003, 1001);
        ASSERT_NO_FATAL_FAILURE(depositLimWeisAmericano(*home, page));
        loseSaveAnswers(true);
        click((*page)->findChild<QWidget*>(QStringLiteral("storageSubmit")));
        ASSERT_NO_FATAL_FAILURE(answerSendAgain(false));
    }

    // Lim Wei's deposit held (see holdLimWeisDeposit), then its page left for the retail tab by
    // the menu, which asks first: left held, the deposit keeps its member on its own bar.
    void leaveLimWeisDepositHeld(HomePage** home, GoodsStoragePage** page, double* before)
    {
        installMemberHooks(); // the retail tab's member tile
        ASSERT_NO_FATAL_FAILURE(holdLimWeisDeposit(home, page, before));
        EXPECT_TRUE(MemberController::current()->isMemberLogin()) << "the page still shows whose goods they are";
        (*home)->onTabBarItemTapped(RetailPage::kHomeIndex);
        QStringList said;
        ShowAlertDialog* question = heldQuestion(&said);
        ASSERT_NE(question, nullptr);
        click(question->buttons()[0]);
        ASSERT_TRUE(testutil::waitUntil([&] { return (*home)->currentIndex() == RetailPage::kHomeIndex; }));
    }

    // The question of a save whose booking is unknown stays over the page until it is answered:
    // send again (yes) or later.
    void answerSendAgain(bool yes)
    {
        ShowAlertDialog* question = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            question = window->findChild<ShowAlertDialog*>();
            return question && question->isVisible() && !slot()->isBlocking();
        })) << toasts.join('|').toStdString();
        QStringList said;
        for (const CommonTextLabel* line : question->findChildren<CommonTextLabel*>())
            said << line->text();
        EXPECT_TRUE(said.contains(Messages::text(QStringLiteral("str_attempt_send_again"))))
            << said.join('|').toStdString();
        QPointer<ShowAlertDialog> closing(question);
        click(question->buttons()[yes ? 1 : 0]);
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
    }

    // What is left of a member's deposited goods, as the demo back office keeps it.
    double residue(qint64 memberId, qint64 commodityId) const
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("memberId"), QString::number(memberId));
        const Json list = demo->answer("GET", QStringLiteral("CommSpDeposit/getList"), query, Json(), tillToken).body;
        for (const Json& d : list["data"]["content"])
            if (d.value("commodityId", Json(0)) == commodityId)
                return d.value("residueCount", Json(0.0)).get<double>();
        return 0.0;
    }

    // The question return asks over a held save, with what it says (its buttons too).
    ShowAlertDialog* heldQuestion(QStringList* said)
    {
        ShowAlertDialog* question = nullptr;
        testutil::waitUntil([&] {
            question = window->findChild<ShowAlertDialog*>(QStringLiteral("storageHeldQuestion"));
            return question && question->isVisible() && !slot()->isBlocking();
        });
        if (question)
            for (const CommonTextLabel* line : question->findChildren<CommonTextLabel*>())
                *said << line->text();
        return question;
    }

    // An Americano sold in cash on the retail tab: the body the demo booked; null when the sale
    // did not go through.
    Json sellAnAmericanoInCash(HomePage* home)
    {
        home->onTabBarItemTapped(RetailPage::kHomeIndex);
        auto* retail = home->findChild<RetailPage*>();
        if (!retail || !testutil::waitUntil([&] { return retail->isVisible() && !slot()->isBlocking(); }))
            return nullptr;
        const qsizetype saves = stub.requests(QStringLiteral("OrderOffline/save")).size();
        type(retail, QStringLiteral("6901234560077"));
        if (!testutil::waitUntil([] { return ShopCartForRetailController::current()->goodsList.size() == 1; }))
            return nullptr;
        tap("tileSettle");
        payInCash(dialog<SettlementMainPage>());
        closeSuccess();
        const auto booked = stub.requests(QStringLiteral("OrderOffline/save"));
        return booked.size() == saves + 1 ? booked.back().json() : Json();
    }

    // The list's Look up finishes the posts of kind as the program does, and the retail tab
    // pays; the posts are forgotten at the end.
    static auto finishFromTheList(postattempts::Kind kind)
    {
        installSettlementHooks(); // as main() wires the program: the retail tab pays
        postattempts::forgetAll();
        postattempts::setFinisher(kind, &StorageLinesController::finishFound);
        return qScopeGuard([kind] {
            postattempts::forgetAll();
            postattempts::setFinisher(kind, {});
        });
    }

    // The list of posts not confirmed over context, once it lists one.
    UnknownAttemptsDialog* openList(QWidget* context)
    {
        UnknownAttemptsDialog::open(context);
        auto* list = dialog<UnknownAttemptsDialog>();
        if (!list
            || !testutil::waitUntil([&] { return list->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp")); }))
            return nullptr;
        return list;
    }

    // Its one Look up, found booked; then it closes.
    void lookUpFoundBooked(UnknownAttemptsDialog* list)
    {
        ASSERT_NE(list, nullptr);
        toasts.clear();
        click(list->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp")));
        waitToast("str_unknown_attempts_found_recorded");
        closeDialog(list);
    }

    QByteArray tillToken;

    void waitToast(const char* key)
    {
        EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(Messages::text(QString::fromLatin1(key))); }))
            << key << ": " << toasts.join('|').toStdString();
    }
};

} // namespace

TEST_F(StorageDemoWalk, DepositTwoGoodsAndPickOneUp)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    home->onTabBarItemTapped(SettingPage::kHomeIndex);
    // The demo shop calls numbers: its kitchen tiles show on the first visit.
    for (const char* name : {"tile_kitchenDisplay", "tile_takeMeal"}) {
        EXPECT_TRUE(testutil::waitUntil([&] {
            auto* tile = home->findChild<QWidget*>(QString::fromLatin1(name));
            return tile && tile->isVisible();
        })) << name;
    }
    auto* deposit = openTile<GoodsStoragePage>(home, "tile_deposit");
    ASSERT_NE(deposit, nullptr);
    // The deposit grid's tiles show their goods the first time, read from the screen.
    EXPECT_TRUE(testutil::waitUntil([&] { return !tileprobe::tilesInView(window.get(), deposit).isEmpty(); }));
    EXPECT_TRUE(testutil::waitUntil([&] { return tileprobe::blankTiles(window.get(), deposit).isEmpty(); }))
        << tileprobe::blankTiles(window.get(), deposit).join('|').toStdString();
    MemberController* members = MemberController::current();
    auto* field = deposit->findChild<RawKeyboardTextField*>(QStringLiteral("storageScanField"));
    const auto scan = [&](const char* code) { DemoShellFixture::scanInto(field, QString::fromLatin1(code)); };
    // Lim Wei's card, then an Americano and a latte.
    scan("6200000000000005003");
    ASSERT_TRUE(testutil::waitUntil([&] { return members->isMemberLogin(); })) << toasts.join('|').toStdString();
    // The member's prices reload the goods behind the overlay; a scanner waits for it as a cashier does.
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
    scan("6901234560077");
    ASSERT_TRUE(testutil::waitUntil([&] { return deposit->storageController()->goodsList.size() == 1; }))
        << toasts.join('|').toStdString();
    scan("6901234560145");
    ASSERT_TRUE(testutil::waitUntil([&] { return deposit->storageController()->goodsList.size() == 2; }));
    EXPECT_EQ(deposit->findChild<QLabel*>(QStringLiteral("storagePieces"))->text(), QStringLiteral("2 pieces"));
    // The footer is what the two rows come to.
    qint64 rows = 0;
    for (QWidget* row : deposit->findChildren<QWidget*>(QStringLiteral("storageRow")))
        rows += std::llround(
            row->findChild<QLabel*>(QStringLiteral("rowTotal"))->text().remove(Constant::rmb_sysbol()).toDouble()
            * 100);
    EXPECT_GT(rows, 0);
    EXPECT_EQ(deposit->findChild<QLabel*>(QStringLiteral("storageTotal"))->text(),
              punctuation::captioned(Messages::text(QStringLiteral("str_hejim")), NumberUtil::money(rows / 100.0)));
    click(deposit->findChild<QWidget*>(QStringLiteral("storageSubmit")));
    waitToast("str_member_storage_goods_submit_success");
    EXPECT_TRUE(deposit->storageController()->goodsList.empty());
    EXPECT_FALSE(members->isMemberLogin()) << "the member logged in on the page leaves with the deposit";

    // Back to the tiles, then pick-up: the member by phone on the keypad.
    click(deposit->findChild<QWidget*>(QStringLiteral("storageBack")));
    auto* pickup = openTile<GoodsStoragePickupPage>(home, "tile_pickup");
    ASSERT_NE(pickup, nullptr);
    waitToast("str_member_not_login");
    click(pickup->findChild<QWidget*>(QStringLiteral("storageMember")));
    auto* login = dialog<MemberLoginDialog>();
    ASSERT_NE(login, nullptr);
    auto* keypad = login->findChild<NumberKeyBoardWidget*>();
    for (const QChar c : QStringLiteral("13900139002"))
        click(keypad->keyWidget(QString(c)));
    click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return members->isMemberLogin(); })) << toasts.join('|').toStdString();
    auto* deposits = pickup->findChild<StorageGoodsListPage*>();
    ASSERT_TRUE(testutil::waitUntil([&] { return deposits->depositGoodsList().size() == 3; }))
        << toasts.join('|').toStdString();
    int americano = -1;
    for (int i = 0; i < int(deposits->depositGoodsList().size()); ++i)
        if (deposits->depositGoodsList()[size_t(i)].name == QStringLiteral("Americano"))
            americano = i;
    ASSERT_GE(americano, 0);
    EXPECT_EQ(deposits->depositGoodsList()[size_t(americano)].residueCount, 1.0);
    QList<QPushButton*> tiles = deposits->findChildren<QPushButton*>(QStringLiteral("storageGoodsTile"));
    ASSERT_EQ(tiles.size(), 3);
    click(tiles[americano]);
    click(tiles[americano]);
    ASSERT_EQ(pickup->storageController()->goodsList.size(), 1u);
    EXPECT_EQ(pickup->storageController()->goodsList[0].number, 1.0) << "no more than was left";
    allAnswered();
    saveArtifact(QStringLiteral("storage-pickup-en.png"));
    click(pickup->findChild<QWidget*>(QStringLiteral("storagePickupSubmit")));
    waitToast("str_member_storage_goods_pick_up_submit_success");
    EXPECT_TRUE(pickup->storageController()->goodsList.empty());
    EXPECT_FALSE(members->isMemberLogin());
    EXPECT_TRUE(deposits->depositGoodsList().empty());
}

// The deposit's answer is lost after the demo booked it: return asks, leaving keeps the save
// held with its lines for the next visit, and sending it again from there books nothing twice.
TEST_F(StorageDemoWalk, ReturnFromAHeldDepositAsksAndTheSaveWaitsForTheNextVisit)
{
    HomePage* home = nullptr;
    GoodsStoragePage* deposit = nullptr;
    double before = 0.0;
    ASSERT_NO_FATAL_FAILURE(holdLimWeisDeposit(&home, &deposit, &before));
    EXPECT_EQ(residue(5003, 1001), before + 1) << "booked, though the till never heard";

    // Return asks first; leaving keeps the save.
    click(deposit->findChild<QWidget*>(QStringLiteral("storageBack")));
    QStringList said;
    ShowAlertDialog* question = heldQuestion(&said);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(said,
              (QStringList{Messages::text(QStringLiteral("str_attempt_leave_held")),
                           Messages::text(QStringLiteral("str_attempt_leave")),
                           Messages::text(QStringLiteral("str_attempt_send_now"))}));
    click(question->buttons()[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return home->findChild<GoodsStoragePage*>() == nullptr; }));

    // Back on the deposit page: the held Americano shows, and goods cannot be added to it.
    loseSaveAnswers(false);
    deposit = openTile<GoodsStoragePage>(home, "tile_deposit");
    ASSERT_NE(deposit, nullptr);
    ASSERT_EQ(deposit->storageController()->goodsList.size(), 1u);
    EXPECT_EQ(deposit->storageController()->goodsList[0].name, QStringLiteral("Americano"));
    EXPECT_EQ(deposit->findChild<QLabel*>(QStringLiteral("storagePieces"))->text(), QStringLiteral("1 piece"));
    toasts.clear();
    scanInto(deposit, "6901234560145");
    waitToast("str_attempt_held");
    EXPECT_EQ(deposit->storageController()->goodsList.size(), 1u);

    // Return again, and send it: the same save, which the demo knows, then the page leaves.
    click(deposit->findChild<QWidget*>(QStringLiteral("storageBack")));
    said.clear();
    question = heldQuestion(&said);
    ASSERT_NE(question, nullptr);
    click(question->buttons()[1]);
    waitToast("str_member_storage_goods_submit_success");
    ASSERT_TRUE(testutil::waitUntil([&] { return home->findChild<GoodsStoragePage*>() == nullptr; }));
    EXPECT_EQ(residue(5003, 1001), before + 1) << "booked once";
    const auto saves = stub.requests(QStringLiteral("CommSpDeposit/save"));
    ASSERT_FALSE(saves.isEmpty());
    for (const BackOfficeStub::Request& save : saves)
        EXPECT_EQ(save.body, saves[0].body) << "the one attempt, sent again";

    // A new visit starts empty and free.
    deposit = openTile<GoodsStoragePage>(home, "tile_deposit");
    ASSERT_NE(deposit, nullptr);
    EXPECT_TRUE(deposit->storageController()->goodsList.empty());
    EXPECT_FALSE(deposit->storageController()->hasKeptSave());
}

// The gateway answers 504 after the demo booked the deposit: the question stays, the cashier
// answers later and taps the deposit again, and the demo books the Americano once.
TEST_F(StorageDemoWalk, ADepositAnsweredByAGatewayTimeOutIsBookedOnceWhenTappedAgain)
{
    ASSERT_NO_FATAL_FAILURE(throughStub());
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    const double before = residue(5003, 1001);
    GoodsStoragePage* deposit = nullptr;
    ASSERT_NO_FATAL_FAILURE(depositLimWeisAmericano(home, &deposit));

    gatewayTimesOut();
    click(deposit->findChild<QWidget*>(QStringLiteral("storageSubmit")));
    ASSERT_NO_FATAL_FAILURE(answerSendAgain(false));
    EXPECT_EQ(residue(5003, 1001), before + 1) << "booked behind the gateway";
    ASSERT_EQ(deposit->storageController()->goodsList.size(), 1u) << "held as sent";

    // The back office answers again: the next tap sends the same save, which books nothing more.
    loseSaveAnswers(false);
    toasts.clear();
    click(deposit->findChild<QWidget*>(QStringLiteral("storageSubmit")));
    waitToast("str_member_storage_goods_submit_success");
    EXPECT_EQ(residue(5003, 1001), before + 1) << "booked once";
    EXPECT_TRUE(deposit->storageController()->goodsList.empty());
    const auto saves = stub.requests(QStringLiteral("CommSpDeposit/save"));
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[1].body, saves[0].body);
}

// The deposit's answer is lost: the avatar asks first, as return does. After a hand-over and the
// next login the held Americano comes back with Lim Wei's bar, and goes out as it was sent.
TEST_F(StorageDemoWalk, AHeldDepositAsksBeforeTheAvatarAndShowsItsMemberAfterALogout)
{
    HomePage* home = nullptr;
    GoodsStoragePage* deposit = nullptr;
    double before = 0.0;
    ASSERT_NO_FATAL_FAILURE(holdLimWeisDeposit(&home, &deposit, &before));

    // The avatar asks. Sent now and unanswered again, the cashier stays on the page; leaving
    // goes to the user centre.
    QStringList said;
    click(home->findChild<QWidget*>(QStringLiteral("homeAvatar")));
    ShowAlertDialog* question = heldQuestion(&said);
    ASSERT_NE(question, nullptr) << "the avatar left without a word";
    click(question->buttons()[1]);
    ASSERT_NO_FATAL_FAILURE(answerSendAgain(false));
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking() && allAnswered(); }));
    EXPECT_EQ(home->currentIndex(), SettingPage::kHomeIndex);
    EXPECT_TRUE(deposit->isVisible());
    click(home->findChild<QWidget*>(QStringLiteral("homeAvatar")));
    question = heldQuestion(&said);
    ASSERT_NE(question, nullptr);
    click(question->buttons()[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == UserCenterPage::kHomeIndex; }));

    // The shift handed over, the same cashier logs in again.
    ASSERT_NO_FATAL_FAILURE(tap("handOverButton"));
    ShowAlertDialog* handOver = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        handOver = window->findChild<ShowAlertDialog*>();
        return handOver && handOver->isVisible() && !slot()->isBlocking();
    }));
    QPointer<ShowAlertDialog> asked(handOver);
    click(handOver->buttons()[1]);
    LoginPage* login = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
        << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return asked.isNull(); }));
    login->phoneField()->editor()->clear();
    login->passwordField()->editor()->clear();
    QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13800138000"));
    QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("korvane-demo"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    MainPage* main = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (main = topAs<MainPage>()) != nullptr; }, 10000))
        << toasts.join('|').toStdString();
    home = main->homePage();
    ASSERT_TRUE(testutil::waitUntil([&] { return home->isBuildFinish() && !slot()->isBlocking(); }, 10000));

    // No member is logged in now: the held Americano shows whose it is.
    ASSERT_NO_FATAL_FAILURE(toSettings(home));
    deposit = openTile<GoodsStoragePage>(home, "tile_deposit");
    ASSERT_NE(deposit, nullptr);
    ASSERT_EQ(deposit->storageController()->goodsList.size(), 1u);
    EXPECT_FALSE(MemberController::current()->isMemberLogin());
    auto* bar = deposit->findChild<QWidget*>(QStringLiteral("heldMemberBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->findChild<CommonTextLabel*>(QStringLiteral("heldMemberName"))->text(), QStringLiteral("Lim Wei"));
    EXPECT_EQ(bar->findChild<CommonTextLabel*>(QStringLiteral("heldMemberPhone"))->text(),
              QStringLiteral("139****9002"));

    // Sent as it was: booked once, and the bar goes with the save.
    loseSaveAnswers(false);
    toasts.clear();
    click(deposit->findChild<QWidget*>(QStringLiteral("storageSubmit")));
    waitToast("str_member_storage_goods_submit_success");
    EXPECT_EQ(residue(5003, 1001), before + 1) << "booked once";
    EXPECT_TRUE(deposit->storageController()->goodsList.empty());
    EXPECT_TRUE(
        testutil::waitUntil([&] { return deposit->findChild<QWidget*>(QStringLiteral("heldMemberBar")) == nullptr; }));
}

// A pick-up whose answer a gateway loses after the demo booked it, left for later: the list
// names it, and its Look up shows the page what was booked: the held line goes and the member
// leaves with the pick-up, as after its own answer; the next sale has no member.
TEST_F(StorageDemoWalk, APickUpLookedUpFromTheListShowsWhatWasBooked)
{
    const auto forget = finishFromTheList(postattempts::Kind::pickup);
    ASSERT_NO_FATAL_FAILURE(throughStub());
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(toSettings(home));
    auto* pickup = openTile<GoodsStoragePickupPage>(home, "tile_pickup");
    ASSERT_NE(pickup, nullptr);
    click(pickup->findChild<QWidget*>(QStringLiteral("storageMember")));
    auto* login = dialog<MemberLoginDialog>();
    ASSERT_NE(login, nullptr);
    auto* keypad = login->findChild<NumberKeyBoardWidget*>();
    for (const QChar c : QStringLiteral("13900139002"))
        click(keypad->keyWidget(QString(c)));
    click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
    // Lim Wei's two deposits; one piece of the first is picked up.
    auto* deposits = pickup->findChild<StorageGoodsListPage*>();
    ASSERT_TRUE(testutil::waitUntil([&] {
        return deposits->depositGoodsList().size() == 2
            && deposits->findChildren<QPushButton*>(QStringLiteral("storageGoodsTile")).size() == 2;
    })) << toasts.join('|').toStdString();
    const QString name = deposits->depositGoodsList()[0].name.value_or(QString());
    const double before = deposits->depositGoodsList()[0].residueCount.value_or(0.0);
    const qint64 goodsId = deposits->depositGoodsList()[0].commodityId.value_or(0);
    click(deposits->findChildren<QPushButton*>(QStringLiteral("storageGoodsTile"))[0]);
    ASSERT_EQ(pickup->storageController()->goodsList.size(), 1u);

    gatewayTimesOut();
    click(pickup->findChild<QWidget*>(QStringLiteral("storagePickupSubmit")));
    ASSERT_NO_FATAL_FAILURE(answerSendAgain(false));
    ASSERT_EQ(pickup->storageController()->goodsList.size(), 1u) << "held as sent";
    loseSaveAnswers(false);

    UnknownAttemptsDialog* list = openList(pickup);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return list->findChild<QLabel*>(QStringLiteral("unknownAttemptGoods")); }));
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("unknownAttemptGoods"))->text(),
              name + QStringLiteral(" \u00D71"));
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("unknownAttemptAmount"))->text(),
              Messages::text(QStringLiteral("str_jian"), {QStringLiteral("1")}));
    ASSERT_NO_FATAL_FAILURE(lookUpFoundBooked(list));
    // Found booked, as its own answer: the member leaves with the pick-up.
    EXPECT_FALSE(MemberController::current()->isMemberLogin());
    EXPECT_TRUE(testutil::waitUntil([&] { return pickup->storageController()->goodsList.empty(); }));
    EXPECT_EQ(pickup->findChild<QLabel*>(QStringLiteral("storagePieces"))->text(), QStringLiteral("0 pieces"));
    // Booked once: one piece fewer on the back office; the member gone, their deposits go too.
    EXPECT_EQ(residue(5003, goodsId), before - 1);
    EXPECT_TRUE(testutil::waitUntil([&] { return deposits->depositGoodsList().empty(); }));

    // The next customer's sale is their own: no member on it.
    const Json sold = sellAnAmericanoInCash(home);
    ASSERT_TRUE(sold.is_object()) << toasts.join('|').toStdString();
    EXPECT_TRUE(sold.value("memberId", Json()).is_null()) << sold.dump();
}

// Lim Wei's deposit gets no answer and is left for later. Leaving the page for the retail tab
// with the deposit held takes Lim Wei along: the next sale has no member. Chen Jia, the next
// customer, stays logged in when the list's Look up finds the deposit booked behind the menu.
TEST_F(StorageDemoWalk, ADepositLeftHeldLendsItsMemberToNoSale)
{
    const auto forget = finishFromTheList(postattempts::Kind::deposit);
    HomePage* home = nullptr;
    GoodsStoragePage* deposit = nullptr;
    double before = 0.0;
    ASSERT_NO_FATAL_FAILURE(leaveLimWeisDepositHeld(&home, &deposit, &before));
    EXPECT_FALSE(MemberController::current()->isMemberLogin());
    const Json sold = sellAnAmericanoInCash(home);
    ASSERT_TRUE(sold.is_object()) << toasts.join('|').toStdString();
    EXPECT_TRUE(sold.value("memberId", Json()).is_null()) << sold.dump();

    // Chen Jia at the till; the deposit is looked up and found booked, once.
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    loseSaveAnswers(false);
    ASSERT_NO_FATAL_FAILURE(lookUpFoundBooked(openList(home->findChild<RetailPage*>())));
    EXPECT_EQ(residue(5003, 1001), before + 1);
    ASSERT_TRUE(MemberController::current()->isMemberLogin());
    EXPECT_EQ(MemberController::current()->memberInfo()->id.value_or(0), 5001) << "the customer at the till stays";
    EXPECT_TRUE(testutil::waitUntil([&] { return deposit->storageController()->goodsList.empty(); }));
    MemberController::current()->logout();
}

// Lim Wei's deposit held and its page left by the menu; on the retail tab Chen Jia logs in with
// an Americano in the cart; back on the deposit page, the list's Look up finds the deposit
// booked: Chen Jia stays and the Americano is paid on her card. The same again with Chen Jia
// logged in on the deposit page while it is in view: only the deposit's own member leaves.
TEST_F(StorageDemoWalk, ADepositFoundBookedOnItsPageLeavesTheCustomerAtTheTill)
{
    const auto forget = finishFromTheList(postattempts::Kind::deposit);
    HomePage* home = nullptr;
    GoodsStoragePage* deposit = nullptr;
    double before = 0.0;
    ASSERT_NO_FATAL_FAILURE(leaveLimWeisDepositHeld(&home, &deposit, &before));
    auto* retail = home->findChild<RetailPage*>();
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isVisible() && !slot()->isBlocking(); }));
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking() && allAnswered(); }));
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([] { return ShopCartForRetailController::current()->goodsList.size() == 1; }));

    // Back on the deposit page, its deposit looked up: booked once; Chen Jia is still at the till.
    home->onTabBarItemTapped(SettingPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return deposit->isVisible() && !slot()->isBlocking(); }));
    loseSaveAnswers(false);
    ASSERT_NO_FATAL_FAILURE(lookUpFoundBooked(openList(deposit)));
    EXPECT_EQ(residue(5003, 1001), before + 1);
    EXPECT_TRUE(testutil::waitUntil([&] { return deposit->storageController()->goodsList.empty(); }));
    ASSERT_TRUE(MemberController::current()->isMemberLogin());
    EXPECT_EQ(MemberController::current()->memberInfo()->id.value_or(0), 5001) << "the customer at the till stays";

    // Her Americano is paid on her card.
    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isVisible() && !slot()->isBlocking() && allAnswered(); }));
    const qsizetype saves = stub.requests(QStringLiteral("OrderOffline/save")).size();
    tap("tileSettle");
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const auto sold = stub.requests(QStringLiteral("OrderOffline/save"));
    ASSERT_EQ(sold.size(), saves + 1);
    EXPECT_EQ(sold.back().json().value("memberId", Json()), Json(5001)) << sold.back().json().dump();
    EXPECT_FALSE(MemberController::current()->isMemberLogin()) << "her sale paid takes her along";

    // Lim Wei's next deposit held with its page in view; Chen Jia logs in there. Found booked,
    // the deposit lets only Lim Wei go: Chen Jia stays.
    home->onTabBarItemTapped(SettingPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return deposit->isVisible() && !slot()->isBlocking(); }));
    scanInto(deposit, "6200000000000005003");
    ASSERT_TRUE(testutil::waitUntil([&] { return MemberController::current()->isMemberLogin(); }));
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
    scanInto(deposit, "6901234560077");
    ASSERT_TRUE(testutil::waitUntil([&] { return deposit->storageController()->goodsList.size() == 1; }));
    loseSaveAnswers(true);
    click(deposit->findChild<QWidget*>(QStringLiteral("storageSubmit")));
    ASSERT_NO_FATAL_FAILURE(answerSendAgain(false));
    MemberController::current()->logout();
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000"), "storageMember"));
    loseSaveAnswers(false);
    ASSERT_NO_FATAL_FAILURE(lookUpFoundBooked(openList(deposit)));
    EXPECT_EQ(residue(5003, 1001), before + 2);
    ASSERT_TRUE(MemberController::current()->isMemberLogin());
    EXPECT_EQ(MemberController::current()->memberInfo()->id.value_or(0), 5001) << "the customer at the till stays";
    MemberController::current()->logout();
}
