// A sale whose fate the till learns after its answer was lost, with the demo back office behind
// the stub: booked and paid, it is over wherever its goods are (the cart, a parked copy), its own
// lines first, then by goods and quantity, and its paper prints once in full without the drawer; booked unpaid, it
// stays open on that order; a cart emptied line by line ends its sale. Whatever the road, the demo
// books exactly what was paid, once.
#include "payment/FoundSaleFixture.h"

#include "common/Constant.h"
#include "routes/cashier/settlement/MobilePayScanCodePage.h"
#include "routes/cashier/settlement/payment/PayStepTimer.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/service/WholeOrderRefundService.h"
#include "widgets/input/RawKeyboardTextField.h"

#include <QScopeGuard>

#include <deque>

namespace {

TEST_F(FoundSaleTest, ASaleFoundBookedFromTheListIsOverWhereverItsGoodsAreAndPrintsOnce)
{
    struct Case {
        const char* name;
        std::vector<GoodsBean> goods; // the sale paid, whose answer is lost
        bool member; // a member's sale: their block prints
        std::function<void()> meanwhile; // what happens to the cart before the Look up
        QStringList cartAfter;
        QStringList parkedAfter;
    };
    const std::vector<Case> cases{
        {"the cart keeps its line", {line(1, 35.32, 1)}, false, [] {}, {}, {}},
        {"a member's sale", {line(1, 35.32, 1)}, true, [] {}, {}, {}},
        // The login expired after the back office booked: the keeper parks the cart.
        {"its parked copy", {line(3, 18, 1)}, false, [this] { ASSERT_TRUE(cart.park()); }, {}, {}},
        // Priced again and noted before it was parked: the same goods all the same.
        {"its parked copy priced again",
         {line(3, 18, 1)},
         false,
         [this] {
             cart.goodsList[0].sellPrice = 16.0;
             cart.goodsList[0].remark = QStringLiteral("no lid");
             ASSERT_TRUE(cart.park());
         },
         {},
         {}},
        {"its parked copy with more goods",
         {line(3, 18, 1)},
         false,
         [this] {
             cart.goodsList.push_back(scanned(3, 18));
             cart.goodsList.push_back(scanned(4, 2));
             ASSERT_TRUE(cart.park());
         },
         {},
         {QStringLiteral("3x1"), QStringLiteral("4x1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        postattempts::forgetAll();
        HangOrderService().deleteOrderByUserId(Global::getUserId(), Global::getShopId());
        const QStringList before = salesBooked();
        now += 3600000;
        if (c.member) {
            member->login(QStringLiteral("13900139000"));
            ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
        }
        cart.goodsList.clear();
        for (GoodsBean g : c.goods) {
            g.addMaterialId = postattempts::newSaleId();
            cart.goodsList.push_back(g);
        }
        ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
        ASSERT_NO_FATAL_FAILURE(c.meanwhile());

        EXPECT_TRUE(lookUpFromList().isEmpty());
        EXPECT_EQ(cartGoods(), c.cartAfter);
        EXPECT_EQ(parkedGoods(), c.parkedAfter);
        const QString printed = paper();
        const QString amount = NumberUtil::money(c.goods[0].sellPrice);
        EXPECT_EQ(printer.allBytes().count(kFoundReceiptCut), 1) << printed.toStdString();
        EXPECT_FALSE(printer.allBytes().contains(kDrawer));
        EXPECT_TRUE(printed.contains(amount)) << printed.toStdString();
        if (c.member) {
            // Masked phone, the points and stored value the back office left.
            EXPECT_TRUE(printed.contains(QStringLiteral("139****9000"))) << printed.toStdString();
            EXPECT_FALSE(printed.contains(QStringLiteral("13900139000")));
            EXPECT_TRUE(printed.contains(Messages::text(QStringLiteral("str_jifenyue8")))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("230.50"))) << printed.toStdString();
        }
        EXPECT_EQ(salesBooked(), before + QStringList{amount});

        // The goods beyond the booked ones, picked up and paid, are a sale of their own.
        if (!c.parkedAfter.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(pickUpTheParked(false));
            now += 60000;
            ASSERT_NO_FATAL_FAILURE(payTheCart());
            EXPECT_EQ(salesBooked(), (before + QStringList{amount, QStringLiteral("20.00")}));
        }
        cart.goodsList.clear();
        if (member->isMemberLogin())
            member->logout();
    }
}

TEST_F(FoundSaleTest, GoodsDeletedAndScannedAgainLeaveAsBookedAndNewGoodsStay)
{
    // 20.00 of coffee goes unanswered; the line is deleted and scanned again (a new line id)
    // and a bag of 2.00 is added.
    cart.goodsList = {scanned(1, 20)};
    ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
    const QString first = cart.saleKey();
    cart.goodsList.push_back(scanned(4, 2));
    cart.removeOneByLocalId(cart.goodsList.front().addMaterialId.value_or(QString()));
    cart.goodsList.push_back(scanned(1, 20));
    ASSERT_EQ(cart.saleKey(), first);

    // The confirm finds the coffee booked: it leaves, the bag stays, a sale of its own.
    now += 60000;
    ASSERT_NO_FATAL_FAILURE(payTheCart(true));
    EXPECT_EQ(cartGoods(), QStringList{QStringLiteral("4x1")});
    EXPECT_NE(cart.saleKey(), first);
    now += 60000;
    ASSERT_NO_FATAL_FAILURE(payTheCart());
    EXPECT_EQ(salesBooked(), (QStringList{QStringLiteral("20.00"), QStringLiteral("2.00")}));
    EXPECT_TRUE(cart.goodsList.empty());
}

TEST_F(FoundSaleTest, TheBookedGoodsLeaveWhateverHappenedToTheirPriceRemarkOrWeightSince)
{
    const auto named = [this](bool in) {
        if (in)
            member->login(QStringLiteral("13900139000"));
        else
            member->logout();
        ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin() == in; }));
    };
    const auto bananas = [this](double kg) {
        GoodsBean g = scanned(5002, 5.8, kg);
        g.type = GoodsBean::typeWeighed;
        return g;
    };
    struct Case {
        const char* name;
        std::function<void()> before; // the cart and member as the sale is paid
        std::function<void()> meanwhile; // after its answer is lost, before the confirm
        QString booked;
        QStringList stays; // the goods beyond the booked ones, then paid as a sale of their own
        QString staysPaid;
    };
    const std::vector<Case> cases{
        {"her member card named since",
         [&] { cart.goodsList = {scanned(1001, 18)}; },
         [&] {
             named(true);
             cart.goodsList[0].sellPrice = 16.0;
         },
         QStringLiteral("18.00"),
         {},
         {}},
        {"posted at the member price, the member gone since",
         [&] {
             named(true);
             cart.goodsList = {scanned(1001, 16)};
         },
         [&] {
             named(false);
             cart.goodsList[0].sellPrice = 18.0;
         },
         QStringLiteral("16.00"),
         {},
         {}},
        {"a price typed since",
         [&] { cart.goodsList = {scanned(1001, 18)}; },
         [&] {
             cart.goodsList[0].sellPrice = 15.0;
             cart.goodsList[0].isPriceEdit = true;
         },
         QStringLiteral("18.00"),
         {},
         {}},
        {"a remark and a practice added since",
         [&] { cart.goodsList = {scanned(1001, 18)}; },
         [&] {
             cart.goodsList[0].remark = QStringLiteral("no lid");
             PracticeInfo less;
             less.id = 622;
             less.isCheck = true;
             PracticeBean ice;
             ice.wayId = 2;
             ice.valueList = std::vector<PracticeInfo>{less};
             cart.goodsList[0].wayList = std::vector<PracticeBean>{ice};
         },
         QStringLiteral("18.00"),
         {},
         {}},
        {"bananas weighed again heavier",
         [&] { cart.goodsList = {bananas(0.35)}; },
         [&] { cart.goodsList[0].number = 0.36; },
         QStringLiteral("2.03"),
         {},
         {}},
        {"bananas weighed again lighter",
         [&] { cart.goodsList = {bananas(0.35)}; },
         [&] { cart.goodsList[0].number = 0.3; },
         QStringLiteral("2.03"),
         {},
         {}},
        {"one more and a water added since",
         [&] { cart.goodsList = {scanned(1001, 18, 2)}; },
         [&] {
             cart.goodsList[0].number = 3.0;
             cart.goodsList.push_back(scanned(4001, 2));
         },
         QStringLiteral("36.00"),
         {QStringLiteral("1001x1"), QStringLiteral("4001x1")},
         QStringLiteral("20.00")},
    };
    QStringList booked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(payLosingTheAnswerThen(c.before, c.meanwhile, booked, c.booked));

        // The confirm finds it booked earlier: nothing is charged again and its goods leave.
        ASSERT_NO_FATAL_FAILURE(payTheCart(true));
        EXPECT_EQ(cartGoods(), c.stays);
        EXPECT_EQ(salesBooked(), booked);
        EXPECT_TRUE(postattempts::unknownHere().empty());
        ASSERT_NO_FATAL_FAILURE(payWhatStays(!c.stays.isEmpty(), booked, c.staysPaid));
        if (member->isMemberLogin()) {
            ASSERT_NO_FATAL_FAILURE(named(false));
        }
        cart.goodsList.clear();
    }
}

// A caffe latte at 22.00 is paid and its answer lost; another latte rung since keeps its own
// price or remark, one more scanned merges into the booked line, or a no-code line is deleted
// and keyed in again. Found booked by the confirm or from the list (its copy parked), the lines
// booked leave and those rung since stay as they were rung.
TEST_F(FoundSaleTest, TheLinesBookedLeaveAndThoseRungSinceStayAsRung)
{
    const auto add = [this](GoodsBean g) { QCoro::waitFor(cart.add(std::move(g))); };
    const auto noCode = [this](double price) {
        now += 1000; // its id is the moment it is keyed in
        return GoodsCommonHandler::createNoCodeGoodsBean(price);
    };
    const auto latteBeside = [&](const std::function<void(GoodsBean&)>& own) {
        GoodsBean beside = line(1002, 22, 1);
        own(beside);
        cart.goodsList.push_back(beside);
        cart.goodsList.back().addMaterialId = postattempts::newSaleId();
        cart.goodsList.back().operationTime = ++rung;
        add(line(1002, 22, 1)); // merges into the booked line
        ASSERT_EQ(cart.goodsList.size(), 2u);
    };
    struct Case {
        const char* name;
        std::function<void()> before; // the cart's lines besides the booked latte
        std::function<void()> meanwhile; // after its answer is lost
        QString booked;
        QStringList stays; // goods x number @ price, remark
        QString staysPaid;
    };
    const std::vector<Case> cases{
        {"a latte at a typed 20.00 beside",
         [] {},
         [&] {
             latteBeside([](GoodsBean& g) {
                 g.sellPrice = 20.0;
                 g.isPriceEdit = true;
             });
         },
         QStringLiteral("22.00"),
         {QStringLiteral("1002x1 @20.00 "), QStringLiteral("1002x1 @22.00 ")},
         QStringLiteral("42.00")},
        {"a latte with less ice beside",
         [] {},
         [&] { latteBeside([](GoodsBean& g) { g.remark = QStringLiteral("less ice"); }); },
         QStringLiteral("22.00"),
         {QStringLiteral("1002x1 @22.00 "), QStringLiteral("1002x1 @22.00 less ice")},
         QStringLiteral("44.00")},
        {"a no-code line deleted and keyed in again",
         [&] { add(noCode(5)); },
         [&] {
             cart.removeOneByLocalId(cart.goodsList.front().addMaterialId.value_or(QString()));
             add(noCode(5));
         },
         QStringLiteral("27.00"),
         {},
         {}},
    };
    const auto cartLines = [this] {
        QStringList out;
        for (const GoodsBean& g : cart.goodsList)
            out << (QStringLiteral("%1x%2 @%3 %4")
                        .arg(g.id.value_or(0))
                        .arg(g.number.value_or(0))
                        .arg(NumberUtil::money(g.sellPrice), g.remark.value_or(QString())));
        out.sort();
        return out;
    };
    QStringList booked = salesBooked();
    for (const bool fromList : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromList ? ", parked, from the list" : ", by the confirm"));
            const auto before = [&] {
                cart.goodsList = {scanned(1002, 22)};
                c.before();
            };
            ASSERT_NO_FATAL_FAILURE(payLosingTheAnswerThen(before, c.meanwhile, booked, c.booked));
            if (fromList) {
                ASSERT_TRUE(cart.park());
                EXPECT_TRUE(lookUpFromList().isEmpty());
                EXPECT_EQ(parkedGoods().size(), c.stays.size());
                if (!c.stays.isEmpty()) {
                    ASSERT_NO_FATAL_FAILURE(pickUpTheParked(true));
                }
            } else {
                ASSERT_NO_FATAL_FAILURE(payTheCart(true));
            }
            EXPECT_EQ(cartLines(), c.stays);
            EXPECT_EQ(salesBooked(), booked);
            ASSERT_NO_FATAL_FAILURE(payWhatStays(!c.stays.isEmpty(), booked, c.staysPaid));
            EXPECT_TRUE(cart.goodsList.empty());
            EXPECT_TRUE(postattempts::unknownHere().empty());
            cart.goodsList.clear();
        }
    }
}

TEST_F(FoundSaleTest, ACartEmptiedLineByLineEndsItsSaleAndTheNextCustomerPaysHerOwn)
{
    cart.goodsList = {scanned(1, 41.32)};
    ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
    const QString first = cart.saleKey();
    cart.removeOneByLocalId(cart.goodsList.front().addMaterialId.value_or(QString()));
    EXPECT_NE(cart.saleKey(), first);

    // The next customer's same goods: her own sale, booked; the earlier one stays listed.
    now += 60000;
    cart.goodsList = {scanned(1, 41.32)};
    ASSERT_NO_FATAL_FAILURE(payTheCart());
    EXPECT_EQ(salesBooked(), (QStringList{QStringLiteral("41.32"), QStringLiteral("41.32")}));
    EXPECT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_TRUE(cart.goodsList.empty());
}

TEST_F(FoundSaleTest, AReturnFromTheCartFoundBookedFromTheListLeavesTheCart)
{
    // Coffee given back from the retail cart; the return's answer is lost and the cashier
    // leaves it. Look up finds it booked: its paper prints and the goods leave the cart, so
    // they cannot be given back twice.
    RefundOrderPrintTemplate::install();
    TicketTemplateConfigurationService::setCurrent(attributesOn({4, 6, 7, 8}));
    cart.goodsList = {scanned(1, 22)};
    SettleInfoParam back = refund(22);
    back.goodsBeans = cart.findSettleGoodsList();
    back.saleKey = cart.saleKey();
    open(back);
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    ASSERT_EQ(bookedOfType(2).size(), 1u);
    ASSERT_EQ(cartGoods(), QStringList{QStringLiteral("1x1")});

    EXPECT_TRUE(lookUpFromList().isEmpty());
    EXPECT_TRUE(cart.goodsList.empty());
    // The money was never handed back: its paper prints and the drawer opens for it.
    ASSERT_TRUE(testutil::waitUntil([this] { return printer.allBytes().count(kFoundReceiptCut) == 1; }))
        << paper().toStdString();
    // As its own answer prints it: how the money goes back.
    for (const QString& shown : {QStringLiteral("22.00"), Messages::text(QStringLiteral("str_print_refund_way")),
                                 OrderCommonHandler::getPayWay(1, std::nullopt)})
        EXPECT_TRUE(paper().contains(shown)) << shown.toStdString() << '\n' << paper().toStdString();
    EXPECT_EQ(printer.allBytes().count(kDrawer), 1);
    EXPECT_EQ(bookedOfType(2).size(), 1u);
}

TEST_F(FoundSaleTest, ACashReturnFoundBookedWithTheReceiptSwitchOffOpensTheDrawerWithoutAPaper)
{
    // As above with the settlement's receipt switch off: no paper, but the cash still goes out.
    SettlementController::updatePrintTicketSwitch(false);
    receiptPrinter(1, true);
    cart.goodsList = {scanned(1, 22)};
    SettleInfoParam back = refund(22);
    back.goodsBeans = cart.findSettleGoodsList();
    back.saleKey = cart.saleKey();
    open(back);
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    ASSERT_EQ(bookedOfType(2).size(), 1u);

    EXPECT_TRUE(lookUpFromList().isEmpty());
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(printer.allBytes().count(kDrawer), 1);
    EXPECT_EQ(printer.allBytes().count(kFoundReceiptCut), 0) << paper().toStdString();
}

TEST_F(FoundSaleTest, ACombinedPaymentsWholeRefundFoundFromTheListNamesBothWaysAndOpensTheDrawer)
{
    // A sale paid 12.00 from stored value and 10.00 in cash, refunded whole from its details;
    // the answer is lost after the demo booked the refund, and the cashier checks later. Look
    // up: its paper names both ways with their amounts and the drawer opens for the cash.
    RefundOrderPrintTemplate::install();
    TicketTemplateConfigurationService::setCurrent(attributesOn({4, 7, 8}));
    receiptPrinter(1, true);
    const Json line{{"commodityId", 1003}, {"name", "Cappuccino"},  {"count", 1},
                    {"price", 22.0},       {"discountPrice", 22.0}, {"type", 1},
                    {"commodityType", 1},  {"totalPrice", 22.0}};
    const Json sale{{"macNo", "COMBINED-MAC"},  {"createTime", "2031-03-01 10:00:00"},
                    {"orderType", 1},           {"payWay", 5},
                    {"isTogether", true},       {"togetherWay", 5},
                    {"togetherAmount", 12.0},   {"togetherWayRe", 1},
                    {"togetherAmountRe", 10.0}, {"memberId", 5001},
                    {"balanceDeduction", 12.0}, {"givenBalance", 0.0},
                    {"totalPrice", 22.0},       {"paidAmount", 22.0},
                    {"payAmount", 22.0},        {"detailList", Json::array({line})}};
    const Json saved = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, sale, token).body["data"];
    const std::optional<OrderDetailBean> sold = fromJson<OrderDetailBean>(saved);
    ASSERT_TRUE(sold) << saved.dump();
    postAnswer = droppedReply();
    QCoro::Task<bool> refunding = WholeOrderRefundService::wholeOrderRefund(&nav, *sold);
    // Asked in a refund's words, as on the settlement: Later.
    ShowAlertDialog* asked = notConfirmedDialog();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(questionTexts(asked).contains(Messages::text(QStringLiteral("str_refund_not_confirmed_check"))));
    ASSERT_NO_FATAL_FAILURE(checkLater());
    EXPECT_FALSE(QCoro::waitFor(std::move(refunding)));
    postAnswer.reset();
    ASSERT_EQ(bookedOfType(2).size(), 1u);
    EXPECT_EQ(printer.connectionCount(), 0);

    EXPECT_TRUE(lookUpFromList().isEmpty());
    ASSERT_TRUE(testutil::waitUntil([this] { return printer.allBytes().count(kFoundReceiptCut) == 1; }))
        << paper().toStdString();
    const auto rowOf = [this](const QString& start) { return paperRowStartingWith(paper(), start); };
    EXPECT_FALSE(rowOf(Messages::text(QStringLiteral("str_print_refund_way"))).isEmpty()) << paper().toStdString();
    EXPECT_TRUE(rowOf(OrderCommonHandler::getPayWay(5, std::nullopt)).endsWith(QStringLiteral(" 12.00")));
    EXPECT_TRUE(rowOf(OrderCommonHandler::getPayWay(1, std::nullopt)).endsWith(QStringLiteral(" 10.00")));
    EXPECT_EQ(printer.allBytes().count(kDrawer), 1);
    EXPECT_EQ(bookedOfType(2).size(), 1u);
}

TEST_F(FoundSaleTest, AParkedSaleKeptAtAHandOverIsTheNextCashiersToFinish)
{
    // An Americano whose answer is lost is parked, and the cashier hands over: its parked copy
    // is kept, as its fate is not known.
    cart.goodsList = {scanned(3, 18)};
    ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
    ASSERT_TRUE(cart.park());
    handover::clearLocalUser();
    logInAs({kUserId + 1, 101});
    cashierNow(kUserId + 1);

    // The next cashier finds it under Order pickup; paid again, it is the order booked before.
    ASSERT_EQ(parkedGoods(), QStringList{QStringLiteral("3x1")});
    ASSERT_NO_FATAL_FAILURE(pickUpTheParked(true));
    now += 60000;
    ASSERT_NO_FATAL_FAILURE(payTheCart(true));
    EXPECT_EQ(salesBooked(), QStringList{QStringLiteral("18.00")});
    EXPECT_TRUE(cart.goodsList.empty());
    EXPECT_TRUE(postattempts::unknownHere().empty());
}

TEST_F(FoundSaleTest, ACardSaleFoundSavedUnpaidStaysOpenAndIsCollectedOnThatOrder)
{
    ok("GET", "EsShopBank/list", Json{{"content", Json::array()}});
    cart.goodsList = {scanned(3, 18)};
    ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer("payMode_card"));
    // The customer left; the cart is emptied (asked first on the page).
    cart.dropSale();

    // Look up: saved, not paid. The cashier is told; no paid receipt; its goods wait parked.
    EXPECT_EQ(lookUpFromList(), Messages::text(QStringLiteral("str_unknown_attempts_booked_unpaid")));
    EXPECT_EQ(printer.allBytes().count(kFoundReceiptCut), 0);
    EXPECT_EQ(parkedGoods(), QStringList{QStringLiteral("3x1")});

    // Picked up and paid in cash: the same order, paid now; one order, one receipt.
    ASSERT_NO_FATAL_FAILURE(pickUpTheParked(true));
    now += 60000;
    printer.clear();
    ASSERT_NO_FATAL_FAILURE(payTheCart());
    EXPECT_EQ(salesBooked(), QStringList{QStringLiteral("18.00")});
    const std::vector<Json> orders = bookedOfType(1);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].value("isPay", Json()), Json(1)) << orders[0].dump();
    EXPECT_EQ(orders[0].value("payWay", Json()), Json(1)) << orders[0].dump();
    EXPECT_EQ(printer.allBytes().count(kFoundReceiptCut), 1);
}

TEST_F(FoundSaleTest, ARechargeFoundBookedFromTheListPrintsItsReceipt)
{
    MemberRechargeOrderPrintTemplate::install();
    open(chensRecharge());
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    ASSERT_EQ(bookedOfType(3).size(), 1u);

    EXPECT_TRUE(lookUpFromList().isEmpty());
    const QString printed = paper();
    EXPECT_EQ(printer.allBytes().count(kFoundReceiptCut), 1) << printed.toStdString();
    EXPECT_FALSE(printer.allBytes().contains(kDrawer));
    EXPECT_TRUE(printed.contains(Messages::text(QStringLiteral("str_huiyuanchongzhi")))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("139****9000"))) << printed.toStdString();
    // 200.50 and 30.00 given before, 100.00 paid in.
    EXPECT_TRUE(printed.contains(QStringLiteral("330.50"))) << printed.toStdString();
    EXPECT_EQ(bookedOfType(3).size(), 1u);
}

TEST_F(FoundSaleTest, ATableSaleFoundFromTheListPrintsItsDiners)
{
    SettleInfoParam party = partySale(801, 41.32);
    party.deskModel->dinersNum = 3;
    open(party);
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());

    EXPECT_TRUE(lookUpFromList().isEmpty());
    const QString printed = paper();
    EXPECT_FALSE(printer.allBytes().contains(kDrawer));
    const QString diners = Messages::text(QStringLiteral("str_jiucanrenshu2"));
    const qsizetype at = printed.indexOf(diners);
    ASSERT_GE(at, 0) << printed.toStdString();
    EXPECT_TRUE(printed.mid(at, printed.indexOf(QLatin1Char('\n'), at) - at).trimmed().endsWith(QLatin1Char('3')))
        << printed.toStdString();
    EXPECT_EQ(salesBooked(), QStringList{QStringLiteral("41.32")});
}

TEST_F(FoundSaleTest, ATablesDishesPricedAgainSinceAreTheSaleBookedEarlier)
{
    // The party's Americano at 18.00 goes unanswered; her member card then prices it 16.00.
    open(partySale(801, 18));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    now += 60000;
    open(partySale(801, 16));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    payWith("payMode_cash");
    auto* dialog = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(label(dialog, "paySuccessNote").contains(QStringLiteral("18.00")));
    ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    EXPECT_EQ(salesBooked(), QStringList{QStringLiteral("18.00")});
    EXPECT_TRUE(postattempts::unknownHere().empty());
}

// A sale found booked takes only its own member along, by the confirm and by the list's Look
// up: the one it was posted for, or Chen Jia who logged in to it since when nothing of it stays
// (the next customer never gets her prices and points); when she came for a water added since,
// she stays with it and the water is her own order.
TEST_F(FoundSaleTest, ASaleFoundBookedTakesOnlyItsOwnMemberAlong)
{
    const auto logIn = [this] {
        member->login(QStringLiteral("13900139000"));
        ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    };
    struct Case {
        const char* name;
        bool postedForHer; // logged in when the sale went, else logged in after its answer was lost
        bool waterSince; // a water added after the answer was lost
        bool fromList; // found by the list's Look up, else by the confirm
        bool staysLoggedIn;
    };
    const Case cases[] = {
        {"she logs in since, nothing added", false, false, false, false},
        {"she logs in since for a water", false, true, false, true},
        {"posted for her, a water added since", true, true, false, false},
        {"she logs in since, looked up from the list", false, false, true, false},
        {"she logs in since for a water, looked up from the list", false, true, true, true},
        {"posted for her, a water added since, looked up from the list", true, true, true, false},
    };
    QStringList booked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now += 3600000;
        if (c.postedForHer) {
            ASSERT_NO_FATAL_FAILURE(logIn());
        }
        cart.goodsList = {scanned(1001, 18)};
        ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
        if (!c.postedForHer) {
            ASSERT_NO_FATAL_FAILURE(logIn());
        }
        if (c.waterSince)
            cart.goodsList.push_back(scanned(4001, 2));
        booked << QStringLiteral("18.00");

        now += 60000;
        if (c.fromList) {
            EXPECT_EQ(lookUpFromList(), QString());
        } else {
            ASSERT_NO_FATAL_FAILURE(payTheCart(true));
        }
        EXPECT_EQ(salesBooked(), booked);
        EXPECT_EQ(member->isMemberLogin(), c.staysLoggedIn);
        EXPECT_EQ(cartGoods(), c.waterSince ? QStringList{QStringLiteral("4001x1")} : QStringList{});
        const Json first = bookedOfType(1).front();
        EXPECT_EQ(first.value("customerPhone", Json()).is_string(), c.postedForHer) << first.dump();
        if (c.waterSince) {
            // The water is the customer's at the till now: on her card when she stayed.
            now += 60000;
            ASSERT_NO_FATAL_FAILURE(payTheCart());
            ASSERT_EQ(salesBooked().size(), booked.size() + 1);
            booked = salesBooked();
            const Json water = bookedOfType(1).front();
            EXPECT_EQ(water.value("customerPhone", Json()).is_string(), c.staysLoggedIn) << water.dump();
        }
        member->logout();
        cart.goodsList.clear();
    }
}

// Chen Jia's cash sale, its answer lost and left for later; she leaves and Lim Wei logs in. The
// confirm finds her sale booked: its paper prints her masked phone and the points the back
// office's order gives her, never Lim Wei's phone or points.
TEST_F(FoundSaleTest, ASaleFoundBookedOnTheConfirmPrintsItsOwnMembersFigures)
{
    const auto logIn = [this](const char* phone, qint64 id) {
        member->login(QString::fromLatin1(phone));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return member->isMemberLogin() && member->memberInfo() && member->memberInfo()->id == id; }));
    };
    ASSERT_NO_FATAL_FAILURE(logIn("13900139000", 5001));
    cart.goodsList = {scanned(1001, 18)};
    ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
    member->logout();
    ASSERT_NO_FATAL_FAILURE(logIn("13900139002", 5003));
    const QString otherPoints = NumberUtil::fixed(member->memberInfo()->point, 0);
    now += 60000;
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    printer.clear();
    ASSERT_NO_FATAL_FAILURE(payTheCart(true));

    const Json listed = bookedOfType(1).front();
    const DemoBackOffice::Query byId{{QStringLiteral("id"), QString::number(listed.value("id", qint64(0)))}};
    const Json booked = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
    ASSERT_EQ(booked.value("memberId", Json()), Json(5001)) << booked.dump();
    const QString printed = paper();
    EXPECT_TRUE(printed.contains(QStringLiteral("139****9000"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("139****9002"))) << printed.toStdString();
    QString points;
    for (const QString& row : printed.split(QLatin1Char('\n')))
        if (row.contains(Messages::text(QStringLiteral("str_jifenyue8"))))
            points = row.trimmed().section(QLatin1Char(' '), -1);
    // Her points as the back office's order gives them, or no points line.
    const Json hers = booked.value("memberPoint", Json());
    EXPECT_EQ(points, hers.is_number() ? NumberUtil::fixed(hers.get<double>(), 0) : QString()) << printed.toStdString();
    EXPECT_NE(points, otherPoints) << printed.toStdString();
    member->logout();
}

// Chen Jia at the till while goods that had no member go back: the refund is asked about in its
// own words when its answer is lost, listed without her, and confirmed again as a refund booked
// earlier; she stays logged in.
TEST_F(FoundSaleTest, ARefundLostWhileAnotherMemberIsLoggedInNamesNoneAndSpeaksOfARefund)
{
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    SettleInfoParam back = refund(20.5);
    back.saleKey = postattempts::visitSale(postattempts::newSaleId());
    open(back);
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    const std::vector<postattempts::Attempt> listed = postattempts::unknownHere();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].member, QString()) << listed[0].member.toStdString();

    now += 60000;
    open(back);
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    payWith("payMode_cash");
    auto* dialog = successDialog<PaySuccessDialog>();
    ASSERT_NE(dialog, nullptr) << toasts.join('|').toStdString();
    EXPECT_EQ(label(dialog, "paySuccessNote"),
              Messages::text(QStringLiteral("str_refund_booked_earlier"),
                             {OrderCommonHandler::getPayWay(1, std::nullopt), Constant::rmb_sysbol() + "20.50"}));
    ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    EXPECT_TRUE(postattempts::unknownHere().empty());
    EXPECT_EQ(bookedOfType(2).size(), 1u);
    EXPECT_TRUE(member->isMemberLogin()) << "the customer at the till stays";
    member->logout();
}

// A recharge paid by mobile on the demo, through the payment link or by the customer's code
// scanned: its paper names the wallet the demo booked it under, the one its workbench counts it
// in, never the shop's personal code.
TEST_F(FoundSaleTest, AMobileRechargesPaperNamesItsWayAsTheTillDoes)
{
    MemberRechargeOrderPrintTemplate::install();
    // The way paid is on the paper.
    TicketTemplateConfigurationService::setCurrent(attributesOn({4, 6, 7, 10, 13, 14, 15, 16, 17, 18, 19, 41}));
    std::deque<PayStepTimer::Step> steps;
    PayStepTimer::setScheduler([&steps](int, PayStepTimer::Step step) { steps.push_back(std::move(step)); });
    const auto restore = qScopeGuard([] { PayStepTimer::setScheduler({}); });
    MobilePayConfigurationBean link;
    link.mobilePaymentFlag = true;
    link.shopCodeFlag = 0;
    pay().mobilePayConfiguration = link;
    for (const QString& code : {QString(), QStringLiteral("134567890123450001")}) {
        SCOPED_TRACE(code.isEmpty() ? "the payment link" : "a scanned code");
        open(chensRecharge());
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        printer.clear();
        payWith("payMode_mobile");
        auto* scanPage = waitForDialog<MobilePayScanCodePage>();
        ASSERT_NE(scanPage, nullptr) << toasts.join('|').toStdString();
        if (!code.isEmpty()) {
            ASSERT_TRUE(testutil::waitUntil([&] { return !scanPage->isShowLoading(); }));
            auto* field = scanPage->findChild<RawKeyboardTextField*>(QStringLiteral("payCodeField"));
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, code);
            QTest::keyClick(field, Qt::Key_Return);
        }

        // The demo's link payment goes through at its third status query, a code at once.
        PaySuccessDialog* done = nullptr;
        for (int i = 0; i < 6 && !done; ++i) {
            ASSERT_TRUE(testutil::waitUntil(
                [&] { return !steps.empty() || (done = nav.findChild<PaySuccessDialog*>()) != nullptr; }));
            if (!done) {
                PayStepTimer::Step next = std::move(steps.front());
                steps.pop_front();
                next();
            }
        }
        ASSERT_NE(done, nullptr) << toasts.join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(closeSuccess(done));
        steps.clear();
        // Printed once the member's stored value after it is read back.
        ASSERT_TRUE(testutil::waitUntil([this] { return printer.allBytes().contains(kFoundReceiptCut); }));
        const QString printed = paper();
        qint64 last = 0;
        for (const Json& row : bookedOfType(3))
            last = std::max(last, row["id"].get<qint64>());
        const DemoBackOffice::Query byId{{QStringLiteral("id"), QString::number(last)}};
        const Json booked = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
        ASSERT_TRUE(booked.value("paySoft", Json()).is_number_integer()) << booked.dump();
        EXPECT_TRUE(printed.contains(OrderCommonHandler::settledPayWay(2, booked["paySoft"].get<qint64>())))
            << printed.toStdString();
        EXPECT_FALSE(printed.contains(Messages::text(QStringLiteral("str_sjzfgr")))) << printed.toStdString();
    }
}

} // namespace
