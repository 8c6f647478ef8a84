// A sale whose fate the till learns after its answer was lost, with the demo back office behind
// the stub: booked and paid, it is over wherever its goods are (the cart, a parked copy), matched
// by goods and quantity, and its paper prints once in full without the drawer; booked unpaid, it
// stays open on that order; a cart emptied line by line ends its sale. Whatever the road, the demo
// books exactly what was paid, once.
#include "payment/FoundSaleFixture.h"

#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/service/WholeOrderRefundService.h"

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
        now += 3600000;
        ASSERT_NO_FATAL_FAILURE(c.before());
        ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
        ASSERT_NO_FATAL_FAILURE(c.meanwhile());
        booked << c.booked;
        ASSERT_EQ(salesBooked(), booked);

        // The confirm finds it booked earlier: nothing is charged again and its goods leave.
        now += 60000;
        ASSERT_NO_FATAL_FAILURE(payTheCart(true));
        EXPECT_EQ(cartGoods(), c.stays);
        EXPECT_EQ(salesBooked(), booked);
        EXPECT_TRUE(postattempts::unknownHere().empty());
        if (!c.stays.isEmpty()) {
            now += 60000;
            ASSERT_NO_FATAL_FAILURE(payTheCart());
            booked << c.staysPaid;
            EXPECT_EQ(salesBooked(), booked);
            EXPECT_TRUE(cart.goodsList.empty());
        }
        if (member->isMemberLogin()) {
            ASSERT_NO_FATAL_FAILURE(named(false));
        }
        cart.goodsList.clear();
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
    // the answer is lost after the demo booked the refund. Look up: its paper names both ways
    // with their amounts and the drawer opens for the cash.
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
    EXPECT_FALSE(QCoro::waitFor(WholeOrderRefundService::wholeOrderRefund(&nav, *sold)));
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
    SettleInfoParam paidIn;
    paidIn.orderType = OrderType::memberRecharge;
    paidIn.goodsBeans = std::vector<GoodsBean>{line(1, 100, 1)};
    paidIn.memberRechargeInfo = MemberRechargeInfoBean{5001, QStringLiteral("13900139000"), 100.0, 0.0};
    paidIn.saleKey = postattempts::visitSale(postattempts::newSaleId());
    open(paidIn);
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

} // namespace
