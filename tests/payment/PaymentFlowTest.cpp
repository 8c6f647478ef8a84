// Paying on the settlement page with the real handlers: the save, the member update, speech,
// printing on FakePrinter, the cart and member reset and the success dialog's count-down.
#include "payment/PaymentFixture.h"
#include "routes/cashier/common/TableKitchen.h"

#include "routes/common/PostAttempts.h"

#include "languagepack/Punctuation.h"
#include "utils/NumberUtil.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "support/OverlayAnswers.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/PrintTemplates.h"
#include "support/DemoOnStub.h"
#include "support/LoopbackPrinter.h"
#include "widgets/CommonTextLabel.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QByteArray kCut("\x1b\x6d", 2);

TEST_F(PaymentTest, CashSaleSavesOncePrintsOpensTheDrawerAndCloses)
{
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(2);
    const int counter = OfflineOrderController::instance().counter();
    openCart({line(1, 6, 2)});
    payWith("payMode_cash");

    auto* dialog = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["payWay"], 1);
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_xjzfgxgl"), {QStringLiteral("12")}));
    EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("¥12.00"));
    EXPECT_TRUE(cart.goodsList.empty());
    EXPECT_EQ(OfflineOrderController::instance().counter(), counter + 1);

    // Two copies on the printer linked to the drawer, the drawer first.
    ASSERT_TRUE(printer.waitForClosed(1));
    const QByteArray bytes = printer.allBytes();
    EXPECT_EQ(bytes.count(kCut), 2);
    EXPECT_EQ(bytes.indexOf(kDrawer), 2) << bytes.toHex(' ').toStdString();

    // A confirm while the dialog is up sends nothing more.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose"))->text(),
              Messages::text(QStringLiteral("str_guanbi"), {QStringLiteral("3")}));
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<CashPaySuccessDialog*>(); }));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(PaymentTest, StoredValueTakesBalanceThenGiftAndShowsWhatIsLeft)
{
    logIn(20, 50);
    std::vector<MemberInfoBean> seen;
    QObject::connect(member, &MemberController::changed, member, [&] {
        if (member->memberInfo())
            seen.push_back(*member->memberInfo());
    });
    openCart({line(1, 30, 1)});
    payWith("payMode_storedValue");

    auto* dialog = successDialog<StoredValuePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_DOUBLE_EQ(bodies[0]["balanceDeduction"].get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(bodies[0]["givenBalance"].get<double>(), 10.0);
    // The member as booked before the logout that ends the sale.
    ASSERT_FALSE(seen.empty());
    EXPECT_DOUBLE_EQ(*seen.back().balance, 0.0);
    EXPECT_DOUBLE_EQ(*seen.back().giveBalance, 40.0);
    EXPECT_EQ(label(dialog, "balance"), QStringLiteral("¥40.00"));
    EXPECT_FALSE(member->isMemberLogin());
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_czzfgxgl"), {QStringLiteral("30")}));
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
}

TEST_F(PaymentTest, ReceiptsOffOnlyCashOpensTheDrawer)
{
    struct Case {
        const char* mode;
        bool drawer;
    };
    for (const Case c : {Case{"payMode_cash", true}, Case{"payMode_storedValue", false}}) {
        SCOPED_TRACE(c.mode);
        SettlementController::updatePrintTicketSwitch(false);
        receiptPrinter(1);
        printer.clear();
        logIn(100, 0);
        openCart({line(1, 5, 1)});
        payWith(c.mode);
        auto* dialog = successDialog<PaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        if (c.drawer) {
            ASSERT_TRUE(printer.waitForClosed(1));
            EXPECT_TRUE(printer.allBytes().contains(kDrawer));
            EXPECT_EQ(printer.allBytes().count(kCut), 0);
        } else {
            ASSERT_TRUE(testutil::deliverPosted(2));
            EXPECT_TRUE(testutil::holdsFor([&] { return printer.connectionCount() == 0; }, 100));
        }
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    }
}

// A table's dishes reach the kitchen when they are ordered: its payment sends the kitchen only
// what never went there, and a kitchen printer with nothing new gets no job at all.
// A paid table's kitchen ticket holds what the kitchen's record of the table says it has not had
// of the dishes this till placed: never judged by a line's state, never another till's dish.
TEST_F(PaymentTest, APaidTableSendsTheKitchenEachDishOnce)
{
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(1);
    FakePrinter kitchen;
    ASSERT_NO_FATAL_FAILURE(kitchenPrinter(kitchen));

    struct Case {
        const char* what;
        std::vector<qint64> states; // of Goods 1, Goods 2...: 0 ordered at the table, -1 never
        std::vector<int> placed; // the goods this till placed on the table's order
        std::vector<int> cooked; // those the kitchen had
        const char* kitchenHas; // none: the kitchen gets no job
    };
    const Case cases[] = {
        {"every dish cooked", {0, 0}, {1, 2}, {1, 2}, nullptr},
        {"one dish placed, its ticket never printed", {0, 0}, {1, 2}, {1}, "1.Goods 2 x 1"},
        {"a dish its line calls not ordered, cooked already", {0, -1}, {1, 2}, {1, 2}, nullptr},
        {"another till's dish", {0, 0}, {1}, {1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printer.clear();
        kitchen.clear();
        tablekitchen::end(108);
        std::vector<GoodsBean> goods;
        std::vector<GoodsBean> placed;
        std::vector<GoodsBean> cooked;
        for (qint64 state : c.states) {
            const int number = int(goods.size() + 1);
            GoodsBean dish = line(number, 6, 1);
            dish.commodityExtraType = 1;
            dish.orderStatus = state;
            dish.addMaterialId = QStringLiteral("dish-%1").arg(number);
            if (std::count(c.placed.begin(), c.placed.end(), number))
                placed.push_back(dish);
            if (std::count(c.cooked.begin(), c.cooked.end(), number))
                cooked.push_back(dish);
            goods.push_back(dish);
        }
        tablekitchen::placed(108, placed);
        tablekitchen::sent(108, cooked);
        SettleInfoParam order = sale(goods);
        order.industryMode = IndustryMode::restaurant;
        DeskModel desk;
        desk.id = 108;
        desk.areaName = QStringLiteral("Main hall");
        desk.deskName = QStringLiteral("A08");
        order.deskModel = desk;
        open(order);
        ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty() && stub.pending() == 0; }));
        ASSERT_TRUE(testutil::deliverPosted(2));
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        // The guests' receipt is printed whatever went to the kitchen.
        ASSERT_TRUE(printer.waitForClosed(1));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        if (!c.kitchenHas) {
            EXPECT_EQ(kitchen.connectionCount(), 0);
        } else {
            ASSERT_TRUE(kitchen.waitForClosed(1));
            EXPECT_TRUE(kitchen.allBytes().contains(c.kitchenHas)) << kitchen.allBytes().toStdString();
            EXPECT_FALSE(kitchen.allBytes().contains("Goods 1"));
            // Told once: nothing of it is due any more.
            EXPECT_TRUE(tablekitchen::due(108, goods).empty());
        }
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        toasts.clear();
    }
    tablekitchen::end(108);
    PrintTemplates::kitchen() = nullptr;
}

TEST_F(PaymentTest, UnansweredSaveKeepsTheSaleAndLooksItUpBeforeAnythingNew)
{
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(1);
    qint64 now = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    openCart({line(1, 6, 2)});
    const int counter = OfflineOrderController::instance().counter();

    dropSaves = true;
    payWith("payMode_cash");
    // Not a failure: the order may be saved; the cashier leaves the check for later.
    ASSERT_NO_FATAL_FAILURE(checkLater());
    const size_t dropped = bodies.size();
    EXPECT_FALSE(cart.goodsList.empty());
    EXPECT_EQ(printer.connectionCount(), 0);
    EXPECT_TRUE(spoken.isEmpty());
    EXPECT_EQ(OfflineOrderController::instance().counter(), counter);
    ASSERT_NE(nav.findChild<SettlementMainPage*>(), nullptr);

    // A minute later the same sale is confirmed again: its attempt is looked up, found booked.
    now += 60000;
    dropSaves = false;
    payWith("payMode_cash");
    ASSERT_NE(successDialog<CashPaySuccessDialog>(), nullptr);
    EXPECT_EQ(bodies.size(), dropped);
    EXPECT_FALSE(stub.requests(QStringLiteral("OrderOffline/info")).isEmpty());
    EXPECT_EQ(bookedOrders.size(), 1u);
}

TEST_F(PaymentTest, TheQuestionAfterAnUnansweredSaveSpeaksOfWhatWasPosted)
{
    // A sale's question speaks of the order, a recharge's of the recharge.
    SettleInfoParam recharge;
    recharge.orderType = OrderType::memberRecharge;
    recharge.goodsBeans = std::vector<GoodsBean>{line(1, 100, 1)};
    recharge.memberRechargeInfo = MemberRechargeInfoBean{5001, QStringLiteral("13900139000"), 100.0, 0.0};
    const std::pair<SettleInfoParam, const char*> cases[] = {
        {sale({line(1, 6, 2)}), "str_settle_not_confirmed_check"},
        {recharge, "str_recharge_not_confirmed_check"},
    };
    for (const auto& [order, key] : cases) {
        SCOPED_TRACE(key);
        open(order);
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        dropSaves = true;
        payWith("payMode_cash");
        ShowAlertDialog* question = notConfirmedDialog();
        ASSERT_NE(question, nullptr);
        const QStringList said = questionTexts(question);
        EXPECT_TRUE(said.contains(Messages::text(QString::fromLatin1(key)))) << said.join('|').toStdString();
        click(question->buttons().value(0));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<ShowAlertDialog*>(); }));
        dropSaves = false;
        QPointer<SettlementMainPage> closing(page);
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
    }
}

TEST_F(PaymentTest, FrozenSaveEndsInADialogWhoseCheckFindsTheOrderAndPrintsOnce)
{
    const overlayanswers::ShortTimeOut shortLimit;
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(1);
    // The server saves at once but answers only after the client gave up while frozen; a
    // repeated "macNo" and "createTime" gets the order it saved first.
    bool frozen = true;
    std::map<std::string, Json> saved;
    stub.on("POST", "OrderOffline/save", [&](const BackOfficeStub::Request& r) {
        bodies.push_back(r.json());
        const std::string key = r.json()["macNo"].dump() + r.json()["createTime"].dump();
        if (!saved.contains(key)) {
            Json order = r.json();
            order["id"] = 9001 + int(saved.size());
            order["orderNo"] = "XS" + std::to_string(saved.size() + 1);
            saved[key] = order;
        }
        Reply reply = Reply::envelope(saved[key], 0);
        if (frozen)
            reply.delayMs = overlayanswers::lateMs();
        return reply;
    });
    openCart({line(1, 6, 2)});
    const int counter = OfflineOrderController::instance().counter();
    payWith("payMode_cash");

    // Each check while the server is frozen ends in the same dialog; nothing is finished meanwhile.
    for (int check = 0; check < 2; ++check) {
        SCOPED_TRACE(check);
        ShowAlertDialog* notConfirmed = notConfirmedDialog();
        ASSERT_NE(notConfirmed, nullptr);
        EXPECT_EQ(bodies.size(), size_t(check + 1));
        EXPECT_FALSE(cart.goodsList.empty());
        EXPECT_EQ(printer.connectionCount(), 0);
        EXPECT_TRUE(spoken.isEmpty());
        EXPECT_EQ(OfflineOrderController::instance().counter(), counter);
        frozen = check == 0;
        click(notConfirmed->buttons().value(1));
        ASSERT_TRUE(testutil::waitUntil([&] { return bodies.size() == size_t(check + 2); }));
    }

    auto* dialog = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(saved.size(), 1u);
    for (const Json& body : bodies)
        EXPECT_EQ(body["createTime"], bodies[0]["createTime"]);
    EXPECT_TRUE(cart.goodsList.empty());
    EXPECT_EQ(OfflineOrderController::instance().counter(), counter + 1);
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.allBytes().count(kDrawer), 1);
    EXPECT_EQ(printer.allBytes().count(kCut), 1);
    EXPECT_EQ(printer.connectionCount(), 1);
}

TEST_F(PaymentTest, AnUnansweredSaleIsReadBackBeforeAnyOtherTenderOrGoods)
{
    // Cash 41.32 with 50 received goes unanswered and is left for later; the cashier then
    // changes what is paid. The next confirm looks the unanswered body up and sends nothing:
    // found booked, the sale it saved is the sale, and the till
    // shows, says and sends to the display that sale, not what was chosen since. Only its
    // goods leave the cart.
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* mode;
        QStringList left; // the cart's lines after the sale
    };
    const std::vector<Case> cases{
        {"more received", [this] { receive(100); }, "payMode_cash", {}},
        {"card", [] {}, "payMode_card", {}},
        {"mobile", [] {}, "payMode_mobile", {}},
        {"a bag added, the page opened again",
         [&] {
             QPointer<SettlementMainPage> closing(page);
             page->closeWith();
             ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
             GoodsBean bag = line(2, 0.3, 1);
             bag.addMaterialId = QStringLiteral("bag");
             cart.goodsList.push_back(bag);
             open(sale(cart.findSettleGoodsList()));
             ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
             receive(100);
         },
         "payMode_cash",
         {QStringLiteral("bag")}},
    };
    qint64 now = QDateTime(QDate(2026, 12, 16), QTime(9, 0, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bodies.clear();
        spoken.clear();
        GoodsBean coffee = line(1, 41.32, 1);
        coffee.addMaterialId = QStringLiteral("coffee");
        openCart({coffee});
        receive(50);
        dropSaves = true;
        payWith("payMode_cash");
        ASSERT_NO_FATAL_FAILURE(checkLater());
        const Json held = bodies[0];
        EXPECT_DOUBLE_EQ(held["collection"].get<double>(), 50.0);
        const size_t dropped = bodies.size();

        now += 60000;
        dropSaves = false;
        ASSERT_NO_FATAL_FAILURE(c.change());
        messages.clear();
        payWith(c.mode);
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(bodies.size(), dropped);
        EXPECT_EQ(label(dialog, "collectionAmount"),
                  punctuation::captioned(text("str_shoukuanjines"), QStringLiteral("¥50.00")));
        EXPECT_EQ(label(dialog, "changeAmount"), punctuation::captioned(text("str_zhaolin"), QStringLiteral("¥8.68")));
        EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("¥41.32"));
        EXPECT_EQ(label(dialog, "paySuccessNote"),
                  Messages::text(QStringLiteral("str_settle_booked_earlier"),
                                 {text("str_xianjinzhifu"), QStringLiteral("¥41.32")}));
        ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
        EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_xjzfgxgl"), {QStringLiteral("41.32")}));
        const Json shown = lastSettlementShown();
        EXPECT_EQ(NumberUtil::money(shown.value("collection", Json(0.0)).get<double>()), QStringLiteral("50.00"))
            << shown.dump();
        EXPECT_EQ(NumberUtil::money(shown.value("change", Json(0.0)).get<double>()), QStringLiteral("8.68"))
            << shown.dump();
        QStringList left;
        for (const GoodsBean& g : cart.goodsList)
            left << g.addMaterialId.value_or(QString());
        EXPECT_EQ(left, c.left);
        EXPECT_FALSE(BasePaymentHandler::lastPostUnanswered());
        // The note waits for the cashier: no count-down closes it.
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        cart.goodsList.clear();
        toasts.clear();
    }
}

TEST_F(PaymentTest, ALookUpRefusedKeepsTheSaleHeldAndOneFoundAbsentLetsTheNewTenderGo)
{
    qint64 now = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    openCart({line(1, 41.32, 1)});
    // A gateway answers in the back office's place, which booked nothing.
    saveReply = Reply::raw("<html>gateway</html>", 502, "text/html");
    payWith("payMode_cash");
    ASSERT_NO_FATAL_FAILURE(checkLater());
    saveReply.reset();
    const size_t dropped = bodies.size();

    // The look-up is refused: nothing is known, the sale stays held and nothing new goes.
    now += 60000;
    stub.on("GET", "OrderOffline/appList",
            [](const BackOfficeStub::Request&) { return Reply::envelope(nullptr, 500, QStringLiteral("refused")); });
    receive(100);
    payWith("payMode_cash");
    ASSERT_NO_FATAL_FAILURE(checkLater());
    EXPECT_EQ(bodies.size(), dropped);
    EXPECT_EQ(postattempts::unknownHere().size(), 1u);

    // Answered and not found: it was not booked, and the new tender goes as a new attempt.
    stub.on("GET", "OrderOffline/appList", [this](const BackOfficeStub::Request& r) { return listBooked(r); });
    now += 60000;
    payWith("payMode_cash");
    auto* dialog = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(bodies.size(), dropped + 1);
    EXPECT_DOUBLE_EQ(bodies.back()["collection"].get<double>(), 100.0);
    EXPECT_NE(bodies.back()["createTime"], bodies[0]["createTime"]);
    EXPECT_TRUE(postattempts::unknownHere().empty());
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
}

TEST_F(PaymentTest, WithTheDemoFrozenASaleTappedAgainInAnotherWayIsBookedOnce)
{
    // The demo back office books each save at once; frozen, its answer comes only after the
    // till has given up waiting.
    const overlayanswers::ShortTimeOut shortLimit;
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    bool frozen = true;
    stub.on("POST", "OrderOffline/save", [&](const BackOfficeStub::Request& r) {
        bodies.push_back(r.json());
        Reply reply = demoReplyTo(demo.get(), r);
        if (frozen)
            reply.delayMs = overlayanswers::lateMs();
        return reply;
    });
    const auto stock = [&] { return demoStockOf(*demo, 3001, token); };
    const double before = stock();
    GoodsBean croissants = line(3001, 9.5, 2);
    croissants.addMaterialId = QStringLiteral("croissants");
    cart.goodsList = {croissants};
    open(sale(cart.findSettleGoodsList()));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));

    payWith("payMode_cash");
    ASSERT_NO_FATAL_FAILURE(checkLater());
    EXPECT_EQ(stock(), before - 2);

    // The back office answers again; the cashier, unsure, takes the card instead.
    frozen = false;
    payWith("payMode_card");
    auto* dialog = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stock(), before - 2);
    for (const Json& body : bodies) {
        EXPECT_EQ(body["createTime"], bodies[0]["createTime"]);
        EXPECT_EQ(body["payWay"], 1);
    }
    EXPECT_TRUE(cart.goodsList.empty());
    // Booked earlier: the dialog says so and waits for its button.
    EXPECT_FALSE(label(dialog, "paySuccessNote").isEmpty());
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
}

TEST_F(PaymentTest, RefusedSaveLeavesThePageForANewBody)
{
    struct Case {
        const char* name;
        Reply reply;
        const char* toast; // none: the server's message
    };
    const Json refused{{"code", 500}, {"msg", "refused"}, {"message", "refused"}, {"data", nullptr}};
    const Case cases[] = {{"refused", Reply::json(refused), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bodies.clear();
        spoken.clear();
        qint64 now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)).toMSecsSinceEpoch();
        Clock::set([&now] { return now; });
        saveReply = c.reply;
        openCart({line(1, 6, 1)});
        payWith("payMode_cash");
        const QString expected = c.toast ? text(c.toast) : QStringLiteral("refused");
        ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(expected); })) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(testutil::deliverPosted(2));
        EXPECT_TRUE(testutil::holdsFor([&] { return !cart.goodsList.empty() && spoken.isEmpty(); }, 100));

        now += 60000;
        saveReply.reset();
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_NE(bodies[1]["createTime"], bodies[0]["createTime"]);
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        toasts.clear();
    }
}

// A card sale is saved before the bank takes its money: when that save goes unanswered the
// question says no money was taken yet, instead of warning against taking it again.
TEST_F(PaymentTest, ALostCardSaveAsksBeforeAnyMoneyIsTaken)
{
    saveReply = Reply::raw("down", 500);
    openCart({line(1, 18, 1)});
    payWith("payMode_card");
    ShowAlertDialog* question = notConfirmedDialog();
    ASSERT_NE(question, nullptr);
    const QStringList shown = questionTexts(question);
    EXPECT_TRUE(shown.contains(Messages::text(QStringLiteral("str_settle_not_confirmed_unpaid_check"))))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.contains(Messages::text(QStringLiteral("str_settle_not_confirmed_check"))));
    click(question->buttons().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<ShowAlertDialog*>(); }));
    EXPECT_FALSE(cart.goodsList.empty());
    saveReply.reset();
}

TEST_F(PaymentTest, OnlyNoAnswerOrAGatewayLeavesASaleUnknown)
{
    // A status the back office gave itself is its refusal: shown, and the next OK sends the
    // new tender. No answer, a 5xx, or a success that carries no record may hide a booked
    // sale: the cashier is asked, and the next OK looks it up first; found absent (nothing
    // was booked), the new tender goes.
    const overlayanswers::ShortTimeOut shortLimit;
    qint64 now = QDateTime(QDate(2026, 12, 16), QTime(11, 0, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    std::vector<overlayanswers::SaveVerdict> verdicts = overlayanswers::saveVerdicts();
    verdicts.push_back({"success without data", Reply::envelope(nullptr, 0), true});
    verdicts.push_back({"success with an empty record", Reply::envelope(Json::object(), 0), true});
    verdicts.push_back({"success with a list", Reply::envelope(Json::array({1}), 0), true});
    for (const overlayanswers::SaveVerdict& c : verdicts) {
        SCOPED_TRACE(c.name);
        bodies.clear();
        stub.clear();
        saveReply = c.reply;
        openCart({line(1, 41.32, 1)});
        receive(50);
        payWith("payMode_cash");
        if (c.unknown) {
            ASSERT_NO_FATAL_FAILURE(checkLater());
        } else {
            ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("bad")); }));
            EXPECT_TRUE(testutil::holdsFor([&] { return !nav.findChild<ShowAlertDialog*>(); }, 100));
        }
        EXPECT_FALSE(cart.goodsList.empty());
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }, overlayanswers::lateMs() + 5000));

        now += 60000;
        saveReply.reset();
        receive(100);
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_GE(bodies.size(), 2u);
        EXPECT_NE(bodies.back()["createTime"], bodies.front()["createTime"]);
        EXPECT_DOUBLE_EQ(bodies.back()["collection"].get<double>(), 100.0);
        EXPECT_EQ(stub.requests(QStringLiteral("OrderOffline/appList")).isEmpty(), !c.unknown);
        // A sale booked earlier waits for the cashier to read how it was booked.
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        toasts.clear();
    }
}

} // namespace
