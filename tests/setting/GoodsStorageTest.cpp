// Member goods deposit and pick-up against the stub back office: the scanned labels, the
// lines and their pieces, the posted records, the member's login around a save, a save that
// got no answer, and the deposit list beside the pick-up.
#include "cashier/CashierFixture.h"
#include "support/DemoFixture.h"
#include "support/JsonBuilders.h"
#include "support/OverlayAnswers.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/setting/storage/GoodsStorageController.h"
#include "routes/setting/storage/GoodsStoragePage.h"
#include "routes/setting/storage/GoodsStoragePickupController.h"
#include "routes/setting/storage/GoodsStoragePickupPage.h"
#include "routes/setting/storage/StorageGoodsListPage.h"
#include "utils/Clock.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

GoodsBean labelled(double price)
{
    GoodsBean g;
    g.id = 12;
    g.type = 2;
    g.sellPrice = price;
    return g;
}

class GoodsStorageTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        global.setCurrentMenuTabIndex(GoodsStoragePage::kMenuIndex);
        stub.on("GET", "CommSpCommodity/appList", [](const BackOfficeStub::Request& r) {
            const QString code = r.query.queryItemValue("barcode");
            Json goods = Json::array();
            if (code == "6901")
                goods.push_back(Json{{"id", 11}, {"name", "Tea"}, {"sellPrice", 5.0}, {"type", 1}, {"goodsStatus", 1}});
            else if (code == "1234")
                goods.push_back(
                    Json{{"id", 12}, {"name", "Nuts"}, {"sellPrice", 30.0}, {"type", 2}, {"goodsStatus", 1}});
            return Reply::envelope(testutil::page(goods), 0);
        });
        ok("GET", "CommCategory/list", testutil::page(Json::array()));
        stub.on("GET", "EsMember/findByPhone/*", [](const BackOfficeStub::Request&) {
            return Reply::envelope({{"id", 77}, {"name", "Mia"}, {"phone", "13900139000"}, {"status", 1}}, 0);
        });
    }
    void TearDown() override
    {
        Clock::set({});
        CashierTest::TearDown();
    }

    void loginMember()
    {
        member->login(QStringLiteral("13900139000"));
        ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    }

    GoodsStoragePage* openDeposit()
    {
        auto* page = new GoodsStoragePage;
        nav.push(page);
        // The goods pane beside asks for its categories as it opens.
        EXPECT_TRUE(testutil::waitUntil([&] {
            return page->isBuildFinish() && !page->isShowLoading() && count("CommCategory/selectTree") > 0
                && stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking();
        }));
        return page;
    }

    // Types a scan once the loading overlay is down: the overlay holds every key of the window
    // back, a scan too.
    void typeScan(GoodsStoragePage* page, const QString& code)
    {
        auto* field = page->findChild<RawKeyboardTextField*>("storageScanField");
        ASSERT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); }));
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // A scan handled: its line added or counted, or a toast says why not.
    void scan(GoodsStoragePage* page, const QString& code, size_t lines)
    {
        QSignalSpy changed(page->storageController(), &GoodsStorageController::changed);
        const qsizetype told = toasts.size();
        typeScan(page, code);
        EXPECT_TRUE(testutil::waitUntil([&] {
            const auto& list = page->storageController()->goodsList;
            return (!changed.isEmpty() || toasts.size() > told) && list.size() == lines && !page->isShowLoading();
        })) << code.toStdString();
    }

    void answerSaves(bool drop)
    {
        stub.on("POST", "CommSpDeposit/save", [drop](const BackOfficeStub::Request&) {
            Reply reply = Reply::envelope(nullptr, 0);
            reply.dropConnection = drop;
            return reply;
        });
    }
    // A page with that status in the back office's answer (a gateway's for 502 to 504), or
    // with status 0 an answer that comes only after the client gave up.
    void answerSavesWithStatus(int status)
    {
        stub.on("POST", "CommSpDeposit/save", [status](const BackOfficeStub::Request&) {
            if (status != 0)
                return Reply::raw("<html><body>gateway</body></html>", status, "text/html");
            Reply late = Reply::envelope(nullptr, 0);
            late.delayMs = overlayanswers::lateMs();
            return late;
        });
    }
    // The question of a save whose booking is unknown: it says so; answered with send again
    // (yes) or later.
    void answerSendAgain(bool yes)
    {
        const QStringList said = answerQuestion(yes ? 1 : 0);
        EXPECT_TRUE(said.contains(text("str_attempt_send_again"))) << said.join('|').toStdString();
        testutil::waitUntil([&] { return stub.pending() == 0; });
    }
    // A fresh deposit page of the cashier and shop, with a member and one tea scanned.
    GoodsStoragePage* depositOfTea()
    {
        GoodsStoragePage* page = openDeposit();
        scan(page, QStringLiteral("6901"), 1);
        return page;
    }
    QList<QByteArray> saveBodies() const
    {
        QList<QByteArray> distinct;
        for (const BackOfficeStub::Request& r : stub.requests("CommSpDeposit/save"))
            if (distinct.isEmpty() || distinct.last() != r.body)
                distinct << r.body;
        return distinct;
    }

    template <class P>
    void submit(P* page)
    {
        QWidget* button = page->template findChild<QWidget*>(
            std::is_same_v<P, GoodsStoragePage> ? "storageSubmit" : "storagePickupSubmit");
        ASSERT_NE(button, nullptr);
        const int before = int(stub.requests("CommSpDeposit/save").size());
        const int toastsBefore = int(toasts.size());
        // Apart from the last click, so this one is no double click.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // A toast, or the question of a save whose booking is unknown.
        testutil::waitUntil([&] {
            const bool asked = nav.findChild<ShowAlertDialog*>() != nullptr;
            return (int(toasts.size()) > toastsBefore || asked)
                && int(stub.requests("CommSpDeposit/save").size()) >= before;
        });
        testutil::waitUntil([&] { return !page->isShowLoading() && stub.pending() == 0; }, 10000);
        testutil::spin();
    }
};

} // namespace

TEST_F(GoodsStorageTest, ScaleLabelsGiveWeightAndPrice)
{
    const struct {
        const char* code;
        double price;
        double weight;
        double sellPrice;
        std::optional<double> originalSellPrice;
    } cases[] = {
        {"2201234003001", 30.0, 0.3, 30.0, std::nullopt}, // weight only
        {"240123400300010001", 30.0, 0.3, 33.33, 30.0}, // total 10.00 for 0.300 kg
        {"240123400300009001", 30.0, 0.3, 30.0, std::nullopt}, // the total the list price gives
        {"230123400300025001", 30.0, 0.3, 25.0, 30.0}, // unit price label
        {"240123400000010001", 30.0, 0.0, 30.0, std::nullopt}, // no weight: no price step
        {"22012340", 30.0, 0.0, 30.0, std::nullopt}, // too short for a weight
    };
    for (const auto& c : cases) {
        GoodsBean goods = labelled(c.price);
        GoodsStorageController::applyScannedCode(goods, QString::fromLatin1(c.code));
        EXPECT_EQ(goods.number, c.weight) << c.code;
        EXPECT_EQ(goods.sellPrice, c.sellPrice) << c.code;
        EXPECT_EQ(goods.originalSellPrice, c.originalSellPrice) << c.code;
        EXPECT_EQ(goods.fromScanCodeAdd, true);
    }
}

TEST_F(GoodsStorageTest, ScansMakeLinesAndTheDepositIsPosted)
{
    GoodsStoragePage* page = openDeposit();
    for (int i = 0; i < 3; ++i)
        scan(page, QStringLiteral("6901"), 1);
    EXPECT_EQ(page->storageController()->goodsList[0].number, 3.0);
    EXPECT_EQ(page->findChild<QLabel*>("storagePieces")->text(), QStringLiteral("3 pieces"));
    scan(page, QStringLiteral("2201234003001"), 2);
    scan(page, QStringLiteral("2201234012505"), 3);
    EXPECT_EQ(page->findChild<QLabel*>("storagePieces")->text(), QStringLiteral("5 pieces"));
    // The footer totals the lines: 3 x 5.00, 0.3 kg and 1.25 kg at 30.00.
    EXPECT_EQ(page->findChild<QLabel*>("storageTotal")->text(), QStringLiteral("Total: 61.50"));

    // A weighed goods without weight digits asks; closing adds nothing.
    typeScan(page, QStringLiteral("240123400000010001"));
    auto* weight = waitForDialog<StockGoodsWeightDialog>();
    ASSERT_NE(weight, nullptr);
    QPointer<StockGoodsWeightDialog> closing(weight);
    weight->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return closing.isNull() || !closing->isVisible(); }));
    EXPECT_TRUE(testutil::holdsFor([&] { return page->storageController()->goodsList.size() == 3u; }, 50));

    // The swipe of the second weighed row removes that row, not the first line of its goods.
    const QString second = page->storageController()->goodsList[2].addMaterialId.value_or(QString());
    page->storageController()->removeLine(second);
    ASSERT_EQ(page->storageController()->goodsList.size(), 2u);
    EXPECT_EQ(page->storageController()->goodsList[1].number, 0.3);
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return page->findChild<QLabel*>("storageTotal")->text() == QStringLiteral("Total: 24.00"); }));

    // No member, then a member logged in here: the deposit, then the member leaves.
    submit(page);
    EXPECT_EQ(toasts.last(), text("str_member_not_login"));
    EXPECT_EQ(count("CommSpDeposit/save"), 0);
    loginMember();
    answerSaves(false);
    submit(page);
    ASSERT_EQ(count("CommSpDeposit/save"), 1) << toasts.join('|').toStdString();
    const Json body = Json::parse(stub.requests("CommSpDeposit/save")[0].body.toStdString());
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].dump(),
              Json({{"memberId", 77},
                    {"commodityId", 11},
                    {"inventoryCount", 3.0},
                    {"type", 1},
                    {"macNo", body[0]["macNo"]},
                    {"createTime", body[0]["createTime"]}})
                  .dump());
    EXPECT_EQ(body[1]["commodityId"], 12);
    EXPECT_EQ(body[1]["inventoryCount"], 0.3);
    EXPECT_EQ(toasts.last(), text("str_member_storage_goods_submit_success"));
    EXPECT_TRUE(page->storageController()->goodsList.empty());
    EXPECT_FALSE(member->isMemberLogin());

    // Empty lines: its toast. A member logged in before the page opened stays.
    submit(page);
    EXPECT_EQ(toasts.last(), text("str_member_not_login"));
    loginMember();
    GoodsStoragePage* again = openDeposit();
    scan(again, QStringLiteral("6901"), 1);
    submit(again);
    EXPECT_TRUE(member->isMemberLogin());
}

TEST_F(GoodsStorageTest, UnansweredDepositIsSentAgainUnchanged)
{
    Clock::set([] { return QDateTime(QDate(2030, 6, 1), QTime(9, 0, 0)).toMSecsSinceEpoch(); });
    loginMember();
    GoodsStoragePage* page = openDeposit();
    submit(page);
    EXPECT_EQ(toasts.last(), text("str_member_storage_goods_is_empty"));
    scan(page, QStringLiteral("6901"), 1);
    answerSaves(true);
    submit(page);
    // The question stays until answered: send again, then later.
    answerSendAgain(true);
    answerSendAgain(false);
    submit(page);
    answerSendAgain(false);
    ASSERT_EQ(saveBodies().size(), 1) << "the same attempt, byte for byte";
    // The page marks the deposit whose answer is lost until it is known.
    auto* mark = page->findChild<QLabel*>(QStringLiteral("storageCartPaneUnknownMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(testutil::waitUntil([&] { return mark->isVisible(); }));
    EXPECT_EQ(mark->text(), Messages::text(QStringLiteral("str_deposit_not_confirmed_mark")));
    EXPECT_EQ(page->storageController()->goodsList.size(), 1u);
    EXPECT_TRUE(member->isMemberLogin());
    EXPECT_EQ(Json::parse(saveBodies()[0].toStdString())[0]["createTime"], "2030-06-01 09:00:00");
    // It may be booked: the lines are held, so no edit posts the first goods again.
    toasts.clear();
    scan(page, QStringLiteral("2201234003001"), 1);
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_attempt_held")); }));
    page->storageController()->removeOneById(11);
    page->storageController()->clean();
    EXPECT_EQ(page->storageController()->goodsList.size(), 1u);
    answerSaves(false);
    submit(page);
    EXPECT_EQ(saveBodies().size(), 1);
    EXPECT_TRUE(page->storageController()->goodsList.empty());
    EXPECT_FALSE(mark->isVisible());
    // Answered: the next deposit is a new attempt.
    scan(page, QStringLiteral("2201234003001"), 1);
    submit(page);
    ASSERT_EQ(saveBodies().size(), 2);
    EXPECT_EQ(Json::parse(saveBodies()[1].toStdString())[0]["createTime"], "2030-06-01 09:00:01");
    EXPECT_TRUE(page->storageController()->goodsList.empty());
}

TEST_F(GoodsStorageTest, OnlyNoAnswerOrAGatewayLeavesTheDepositHeld)
{
    // Any 5xx (a gateway's, or the back office's own failure) may come after the save was
    // booked, and no answer (a time-out, status 0 here) says nothing either; any other failure
    // is the back office's refusal.
    const overlayanswers::ShortTimeOut shortLimit;
    const struct {
        int status;
        bool held;
    } cases[] = {{502, true}, {503, true}, {504, true}, {0, true}, {500, true}, {400, false}};
    loginMember();
    for (const auto& c : cases) {
        GoodsStoragePage* page = depositOfTea();
        const qsizetype sent = saveBodies().size();
        answerSavesWithStatus(c.status);
        submit(page);
        if (c.held)
            answerSendAgain(false);
        EXPECT_EQ(page->storageController()->hasKeptSave(), c.held) << c.status;
        EXPECT_EQ(page->storageController()->goodsList.size(), 1u) << c.status;
        // The next tap sends the same save when held, a new one when refused.
        answerSaves(false);
        submit(page);
        EXPECT_EQ(saveBodies().size(), sent + (c.held ? 1 : 2)) << c.status;
        EXPECT_TRUE(page->storageController()->goodsList.empty()) << c.status;
        EXPECT_FALSE(page->storageController()->hasKeptSave()) << c.status;
        nav.pop();
    }
}

TEST_F(GoodsStorageTest, AHeldDepositBelongsToTheTillAndItsShop)
{
    Clock::set([] { return QDateTime(QDate(2030, 6, 1), QTime(9, 0, 0)).toMSecsSinceEpoch(); });
    loginMember();
    GoodsStoragePage* page = depositOfTea();
    answerSaves(true);
    submit(page);
    answerSendAgain(false);
    ASSERT_EQ(saveBodies().size(), 1);
    const QByteArray held = saveBodies()[0];
    nav.pop();

    // After a logout another cashier of the shop finds the held tea: it is the till's.
    logInAs({kUserId + 1, kShopId});
    page = openDeposit();
    EXPECT_TRUE(page->storageController()->hasKeptSave());
    EXPECT_EQ(page->storageController()->goodsList.size(), 1u);
    nav.pop();

    // The cashier in another shop does not, and their deposit is an attempt of its own.
    for (const Login& other : {Login{kUserId, kShopId + 1}}) {
        logInAs(other);
        page = openDeposit();
        EXPECT_TRUE(page->storageController()->goodsList.empty()) << other.user << " " << other.shop;
        EXPECT_FALSE(page->storageController()->hasKeptSave());
        scan(page, QStringLiteral("2201234003001"), 1);
        answerSaves(false);
        submit(page);
        EXPECT_TRUE(stub.requests("CommSpDeposit/save").last().body.contains("\"commodityId\":12"));
        EXPECT_NE(stub.requests("CommSpDeposit/save").last().body, held);
        nav.pop();
    }

    // The cashier back in the shop after a restart: the held tea shows with the bar of its
    // member, who is not logged in now; logged in again, the member's own bar shows.
    logInAs({kUserId, kShopId}, true);
    member->logout();
    page = openDeposit();
    ASSERT_TRUE(page->storageController()->hasKeptSave());
    ASSERT_EQ(page->storageController()->goodsList.size(), 1u);
    EXPECT_EQ(page->storageController()->goodsList[0].id, 11);
    const auto heldBar = [&] {
        auto* bar = page->findChild<QWidget*>(QStringLiteral("heldMemberBar"));
        return bar && bar->isVisible() ? bar : nullptr;
    };
    ASSERT_NE(heldBar(), nullptr);
    EXPECT_EQ(heldBar()->findChild<CommonTextLabel*>(QStringLiteral("heldMemberName"))->text(), QStringLiteral("Mia"));
    EXPECT_EQ(heldBar()->findChild<CommonTextLabel*>(QStringLiteral("heldMemberPhone"))->text(),
              QStringLiteral("139****9000"));
    EXPECT_FALSE(SpUtil::getString(PrefKeys::postAttempts).value_or(QString()).contains(QStringLiteral("13900139000")))
        << "the held save keeps no full phone number";
    loginMember();
    EXPECT_TRUE(testutil::waitUntil([&] { return heldBar() == nullptr; }));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("memberBar"))->isVisible());
    member->logout();
    ASSERT_TRUE(testutil::waitUntil([&] { return heldBar() != nullptr; }));
    submit(page);
    EXPECT_EQ(stub.requests("CommSpDeposit/save").last().body, held);
    EXPECT_TRUE(page->storageController()->goodsList.empty());
    EXPECT_FALSE(page->storageController()->hasKeptSave());
    EXPECT_TRUE(testutil::waitUntil([&] { return heldBar() == nullptr; }));
}

TEST_F(GoodsStorageTest, PickUpFollowsWhatIsLeftAndTheMember)
{
    Json deposits = Json::array({Json{{"id", 1}, {"commodityId", 21}, {"residueCount", 2}, {"name", "Wine"}},
                                 Json{{"id", 2}, {"commodityId", 22}, {"residueCount", 0}, {"name", "Gone"}},
                                 Json{{"id", 3}, {"commodityId", 23}, {"residueCount", 1.5}, {"name", "Rice"}},
                                 Json{{"id", 4}, {"commodityId", 24}, {"name", "Unknown"}}});
    stub.on("GET", "CommSpDeposit/getList",
            [&deposits](const BackOfficeStub::Request&) { return Reply::envelope(testutil::page(deposits), 0); });
    // No member at the start: a toast and an empty grid.
    auto* page = new GoodsStoragePickupPage;
    nav.push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_member_not_login")); }));
    auto* list = page->findChild<StorageGoodsListPage*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->depositGoodsList().empty());
    EXPECT_EQ(count("CommSpDeposit/getList"), 0);

    loginMember();
    ASSERT_TRUE(testutil::waitUntil([&] { return list->depositGoodsList().size() == 4; }));
    EXPECT_EQ(stub.requests("CommSpDeposit/getList")[0].query.queryItemValue("memberId"), QStringLiteral("77"));
    EXPECT_EQ(list->findChildren<QPushButton*>("storageGoodsTile").size(), 4);
    GoodsStoragePickupController* pickup = page->storageController();
    for (int i = 0; i < 3; ++i)
        list->onGoodsTapped(0);
    list->onGoodsTapped(1);
    list->onGoodsTapped(3);
    ASSERT_EQ(pickup->goodsList.size(), 1u);
    EXPECT_EQ(pickup->goodsList[0].number, 2.0);
    list->onGoodsTapped(2);
    list->onGoodsTapped(2);
    list->onGoodsTapped(2);
    EXPECT_EQ(pickup->goodsList[1].number, 1.5);
    EXPECT_EQ(page->findChild<QLabel*>("storagePieces")->text(), QStringLiteral("4 pieces"));
    // Swiped away and tapped again: 1.
    pickup->removeOneById(21);
    list->onGoodsTapped(0);
    EXPECT_EQ(pickup->goodsList.back().number, 1.0);

    answerSaves(false);
    submit(page);
    ASSERT_EQ(count("CommSpDeposit/save"), 1) << toasts.join('|').toStdString();
    const Json body = Json::parse(stub.requests("CommSpDeposit/save")[0].body.toStdString());
    EXPECT_EQ(body[0]["commodityId"], 23);
    EXPECT_EQ(body[0]["inventoryCount"], 1.5);
    EXPECT_EQ(body[0]["type"], 2);
    EXPECT_EQ(body[1]["commodityId"], 21);
    // The member logged in on the page leaves, and the deposits go with them.
    EXPECT_TRUE(pickup->goodsList.empty());
    EXPECT_FALSE(member->isMemberLogin());
    EXPECT_TRUE(testutil::waitUntil([&] { return list->depositGoodsList().empty(); }));

    // Another member loads their own deposits with an empty pick-up list.
    loginMember();
    ASSERT_TRUE(testutil::waitUntil([&] { return list->depositGoodsList().size() == 4; }));
    list->onGoodsTapped(0);
    member->logout();
    EXPECT_TRUE(pickup->goodsList.empty());
    EXPECT_TRUE(list->depositGoodsList().empty());

    // A member logged in before the page opened leaves with the pick-up too, as after a paid
    // order: the next customer of the till gets no member prices.
    loginMember();
    auto* again = new GoodsStoragePickupPage;
    nav.push(again);
    auto* againList = again->findChild<StorageGoodsListPage*>();
    ASSERT_TRUE(testutil::waitUntil([&] { return againList->depositGoodsList().size() == 4; }));
    againList->onGoodsTapped(0);
    submit(again);
    ASSERT_EQ(count("CommSpDeposit/save"), 2) << toasts.join('|').toStdString();
    EXPECT_FALSE(member->isMemberLogin());
}

namespace {

class DemoDepositTest : public DemoFixture { };

} // namespace

TEST_F(DemoDepositTest, DepositsAndPickUpsAreBookedOnce)
{
    auto left = [this](qint64 commodityId) {
        const Json list = get(QStringLiteral("CommSpDeposit/getList"), {{"memberId", "5001"}, {"type", "1"}});
        for (const Json& d : list["content"])
            if (d["commodityId"] == commodityId)
                return d["residueCount"].get<double>();
        return -1.0;
    };
    EXPECT_EQ(left(1001), 2.0);
    Json deposit = Json::array({Json{{"memberId", 5001},
                                     {"commodityId", 1002},
                                     {"inventoryCount", 3.0},
                                     {"type", 1},
                                     {"macNo", "bWFj"},
                                     {"createTime", "2030-06-01 09:00:00"}}});
    EXPECT_EQ(call("POST", QStringLiteral("CommSpDeposit/save"), {}, deposit).body["code"], 0);
    EXPECT_EQ(call("POST", QStringLiteral("CommSpDeposit/save"), {}, deposit).body["code"], 0);
    EXPECT_EQ(left(1002), 3.0) << "a repeat books nothing more";

    // One line above what is left refuses the whole pick-up.
    Json pickup = Json::array({Json{{"memberId", 5001}, {"commodityId", 1002}, {"inventoryCount", 1.0}, {"type", 2}},
                               Json{{"memberId", 5001}, {"commodityId", 1001}, {"inventoryCount", 3.0}, {"type", 2}}});
    EXPECT_NE(call("POST", QStringLiteral("CommSpDeposit/save"), {}, pickup).body["code"], 0);
    EXPECT_EQ(left(1002), 3.0);
    pickup[1]["inventoryCount"] = 2.0;
    EXPECT_EQ(call("POST", QStringLiteral("CommSpDeposit/save"), {}, pickup).body["code"], 0);
    EXPECT_EQ(left(1002), 2.0);
    EXPECT_EQ(left(1001), 0.0);
    pickup[0]["commodityId"] = 1099;
    EXPECT_NE(call("POST", QStringLiteral("CommSpDeposit/save"), {}, pickup).body["code"], 0) << "never deposited";
}
