// Posts whose answer is lost, through the payment handlers with the demo back office behind the
// stub: each is bound to its own sale, looked up before anything new of that sale goes, and
// every sale paid is booked exactly once, whatever is answered between.
#include "payment/UnknownAttemptFixture.h"

#include "routes/cashier/settlement/MobilePayFastCashierPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"

namespace {

TEST_F(UnknownAttemptTest, AnUnknownSaleIsLookedUpBeforeAnythingNewAndBookedOnce)
{
    struct Case {
        const char* name;
        bool booked; // the back office booked it before the answer went wrong
        Reply answer; // what came instead of its answer
        std::vector<Reply> lookUps; // the first answers to the look-up
    };
    const std::vector<Case> cases{
        {"no answer", true, droppedReply(), {}},
        {"408", true, statusReply(408), {}},
        {"429", true, statusReply(429), {}},
        {"520", true, statusReply(520), {}},
        {"524", true, statusReply(524), {}},
        {"look-up answered 500", true, droppedReply(), {statusReply(500)}},
        {"look-up refused", true, droppedReply(), {Reply::envelope(nullptr, 500, QStringLiteral("busy"))}},
        {"look-up answered 401", true, droppedReply(), {statusReply(401)}},
        {"not booked, 502", false, statusReply(502), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = salesBooked();
        now += 3600000;
        ring(41.32);
        receive(50);
        bookPosts = c.booked;
        postAnswer = c.answer;
        payWith("payMode_cash");
        ASSERT_NO_FATAL_FAILURE(checkLater());
        postAnswer.reset();
        bookPosts = true;
        ASSERT_EQ(postattempts::unknownHere().size(), 1u);
        closeSettlement();

        // The same sale again, 100 received: looked up first, whatever answers the look-up.
        now += 60000;
        lookUpAnswers = c.lookUps;
        open(sale(cart.findSettleGoodsList()));
        receive(100);
        payWith("payMode_cash");
        const bool unauthorised = !c.lookUps.empty() && c.lookUps[0].status == 401;
        if (!c.lookUps.empty() && !unauthorised) {
            ShowAlertDialog* question = notConfirmedDialog();
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(postattempts::unknownHere().size(), 1u);
            click(question->buttons().value(1));
        } else if (unauthorised) {
            // The login expired: it waits, held, and the next confirm looks it up.
            ASSERT_TRUE(testutil::waitUntil([&] { return lookUpAnswers.empty() && stub.pending() == 0; }));
            EXPECT_EQ(postattempts::unknownHere().size(), 1u);
            payWith("payMode_cash");
        }
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("¥41.32"));
        EXPECT_EQ(label(dialog, "paySuccessNote").isEmpty(), !c.booked);
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
        EXPECT_EQ(salesBooked(), before + QStringList{QStringLiteral("41.32")});
        EXPECT_TRUE(postattempts::unknownHere().empty());
        EXPECT_TRUE(cart.goodsList.empty());
    }
}

TEST_F(UnknownAttemptTest, ALaterSaleReturnOrRechargeNeverTakesAnOlderAttempt)
{
    struct Case {
        const char* name;
        std::function<SettleInfoParam()> first;
        std::function<SettleInfoParam()> next;
        qint64 later; // how long after the first
        int listType;
    };
    const auto refundOne = [] {
        SettleInfoParam back = refund(20.5);
        back.saleKey = postattempts::visitSale(postattempts::newSaleId());
        return back;
    };
    const auto recharge = [] { return chensRecharge(); };
    const std::vector<Case> cases{
        {"the next party at the table", [] { return partySale(601, 41.32); }, [] { return partySale(602, 88); },
         3600000, 1},
        {"a second return a day later", refundOne, refundOne, 86400000, 2},
        {"a new recharge a week later", recharge, recharge, 7 * 86400000LL, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        postattempts::forgetAll();
        const size_t before = bookedOfType(c.listType).size();
        now += 3600000;
        open(c.first());
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
        ASSERT_EQ(bookedOfType(c.listType).size(), before + 1);

        // The later one is its own: a post of its own, booked, the older one still listed.
        now += c.later;
        open(c.next());
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        const size_t posts = stub.requests().size();
        payWith("payMode_cash");
        auto* dialog = successDialog<PaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        // Read before it closes: a closed dialog is deleted.
        EXPECT_TRUE(label(dialog, "paySuccessNote").isEmpty());
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
        EXPECT_GT(stub.requests().size(), posts);
        const std::vector<Json> both = bookedOfType(c.listType);
        ASSERT_EQ(both.size(), before + 2);
        EXPECT_NE(both[0].value("createTime", Json()), both[1].value("createTime", Json()));

        // Looked up from the list, the older one is found booked and leaves it; nothing more is booked.
        const std::vector<postattempts::Attempt> listed = postattempts::unknownHere();
        ASSERT_EQ(listed.size(), 1u);
        const postattempts::LookUp found = QCoro::waitFor(postattempts::lookUp(listed[0]));
        EXPECT_EQ(found.found, postattempts::Found::booked);
        EXPECT_TRUE(postattempts::unknownHere().empty());
        EXPECT_EQ(bookedOfType(c.listType).size(), before + 2);
    }
}

TEST_F(UnknownAttemptTest, AnotherCashierSettlesTheTableAndTheFirstOneBackStartsTheNextParty)
{
    open(partySale(701, 41.32));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());

    // Another cashier on this till settles the same party: found booked, nothing new.
    cashierNow(kUserId + 1);
    now += 60000;
    open(partySale(701, 41.32));
    payWith("payMode_cash");
    auto* dialog = successDialog<CashPaySuccessDialog>();
    EXPECT_FALSE(label(dialog, "paySuccessNote").isEmpty());
    ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    EXPECT_EQ(salesBooked(), QStringList{QStringLiteral("41.32")});

    // The first one back: the next party's steak is a sale of its own.
    cashierNow(kUserId);
    now += 60000;
    open(partySale(702, 88));
    payWith("payMode_cash");
    dialog = successDialog<CashPaySuccessDialog>();
    EXPECT_TRUE(label(dialog, "paySuccessNote").isEmpty());
    EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("¥88.00"));
    ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    EXPECT_EQ(salesBooked(), (QStringList{QStringLiteral("41.32"), QStringLiteral("88.00")}));
}

TEST_F(UnknownAttemptTest, ASaleWhoseCustomerLeftIsListedLookedUpAndItsReceiptPrinted)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "a restart" : "the cart cleared");
        postattempts::forgetAll();
        const QStringList before = salesBooked();
        now += 3600000;
        ring(35.32);
        ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
        if (restart) {
            // The till starts afresh: its preferences read again, its services installed again.
            logInAs({kUserId, 101}, true);
            cashierNow(kUserId);
            postattempts::loadAtStart();
            PaymentHandlerFactory::install();
        }
        cart.clean();

        const std::vector<postattempts::Attempt> listed = postattempts::unknownHere();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].amountCents, 3532);
        const postattempts::LookUp found = QCoro::waitFor(postattempts::lookUp(listed[0]));
        ASSERT_EQ(found.found, postattempts::Found::booked);
        const postattempts::Finisher* finish = postattempts::finisherOf(postattempts::Kind::sale);
        ASSERT_NE(finish, nullptr);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        printer.clear();
        QCoro::waitFor((*finish)(listed[0], found, &nav));
        // Its receipt: printed and cut.
        EXPECT_TRUE(testutil::waitUntil([this] { return printer.allBytes().contains(QByteArray("\x1b\x6d", 2)); }));
        EXPECT_TRUE(postattempts::unknownHere().empty());

        // The next customer's same goods are a sale of their own.
        now += 60000;
        ring(35.32);
        payWith("payMode_cash");
        ASSERT_NO_FATAL_FAILURE(closeSuccess(successDialog<CashPaySuccessDialog>()));
        EXPECT_EQ(salesBooked(), (before + QStringList{QStringLiteral("35.32"), QStringLiteral("35.32")}));
    }
}

TEST_F(UnknownAttemptTest, TheFastCashierAfterAHeldCardSaleLooksItUpFirst)
{
    ok("GET", "EsShopBank/list", Json{{"content", Json::array()}});
    stub.onSequence("GET", "PayOrder/scannedPay", {Reply::envelope(nullptr, 0)});
    ring(16);
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer("payMode_card"));

    // The customer's code pays the card order booked unpaid: the same order, paid now.
    now += 60000;
    MobilePayFastCashierPage::open(&nav, sale(cart.findSettleGoodsList()), QStringLiteral("134567890123450001"));
    auto* dialog = successDialog<MobilePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    const auto charges = stub.requests(QStringLiteral("PayOrder/scannedPay"));
    ASSERT_EQ(charges.size(), 1u);
    click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<MobilePayFastCashierPage*>(); }));
    EXPECT_EQ(salesBooked(), QStringList{QStringLiteral("16.00")});
    EXPECT_TRUE(postattempts::unknownHere().empty());
}

TEST_F(UnknownAttemptTest, ACardOrderWhoseSettlementGoesBeforeItsAnswerStaysWithItsSale)
{
    ok("GET", "EsShopBank/list", Json{{"content", Json::array()}});
    // The settlement goes (a logout) while the save is out; its answer comes after.
    stub.on("POST", "OrderOffline/save", [this](const BackOfficeStub::Request& r) {
        if (page)
            page->closeWith();
        return demoReplyTo(demo.get(), r);
    });
    ring(16);
    QPointer<SettlementMainPage> closing(page);
    payWith("payMode_card");
    ASSERT_TRUE(testutil::waitUntil([&] { return !closing && stub.pending() == 0; }));
    ASSERT_TRUE(testutil::deliverPosted(2));

    // The next attempt of that sale takes that order: paid in cash now, still one order.
    now += 60000;
    open(sale(cart.findSettleGoodsList()));
    payWith("payMode_cash");
    ASSERT_NO_FATAL_FAILURE(closeSuccess(successDialog<CashPaySuccessDialog>()));
    EXPECT_EQ(salesBooked(), QStringList{QStringLiteral("16.00")});
}

TEST_F(UnknownAttemptTest, EachSaleKeepsItsOwnUnpaidCardOrderAcrossARestart)
{
    ok("GET", "EsShopBank/list", Json{{"content", Json::array()}});
    const double stockBefore = demoStockOf(*demo, 1001, token);
    const auto saleOf = [](const QString& key) {
        SettleInfoParam sold = sale({line(1001, 18, 1)});
        sold.saleKey = key;
        return sold;
    };
    // Sale A, then sale B: each saved unpaid by card, its customer gone from the card page.
    const QString saleA = postattempts::cartSale(postattempts::newSaleId());
    const QString saleB = postattempts::cartSale(postattempts::newSaleId());
    for (const QString& key : {saleA, saleB}) {
        now += 60000;
        open(saleOf(key));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        const size_t before = bookedOfType(1).size();
        payWith("payMode_card");
        ASSERT_TRUE(testutil::waitUntil([&] { return bookedOfType(1).size() == before + 1 && stub.pending() == 0; }));
        ASSERT_NO_FATAL_FAILURE(closeSettlement());
    }

    // The till restarts; then A is paid in cash: A's own order, paid now, and nothing new.
    logInAs({kUserId, 101}, true);
    cashierNow(kUserId);
    postattempts::loadAtStart();
    PaymentHandlerFactory::install();
    now += 60000;
    open(saleOf(saleA));
    payWith("payMode_cash");
    ASSERT_NO_FATAL_FAILURE(closeSuccess(successDialog<CashPaySuccessDialog>()));
    const std::vector<Json> booked = bookedOfType(1);
    ASSERT_EQ(booked.size(), 2u);
    // Newest first: B still waits for its money, A is paid in cash.
    EXPECT_EQ(booked[0].value("isPay", Json()), 0);
    EXPECT_EQ(booked[1].value("isPay", Json()), 1);
    EXPECT_EQ(booked[1].value("payWay", Json()), 1);
    EXPECT_DOUBLE_EQ(demoStockOf(*demo, 1001, token), stockBefore - 2);
}

TEST_F(UnknownAttemptTest, ASaleAndAReturnOfOneCartAreEachFound)
{
    const QString key = postattempts::cartSale(postattempts::newSaleId());
    SettleInfoParam sold = sale({line(1001, 18, 1)});
    sold.saleKey = key;
    SettleInfoParam back = refund(20.5);
    back.saleKey = key;
    // The sale's answer is lost, then the return's: both held under the cart's sale.
    for (const SettleInfoParam& settled : {sold, back}) {
        now += 60000;
        open(settled);
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    }
    ASSERT_EQ(postattempts::unknownHere().size(), 2u);
    const size_t sales = bookedOfType(1).size();
    const size_t returns = bookedOfType(2).size();

    // Each confirmed again is looked up as itself: found booked, nothing new goes.
    for (const SettleInfoParam& settled : {sold, back}) {
        now += 60000;
        open(settled);
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        payWith("payMode_cash");
        auto* dialog = successDialog<PaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(label(dialog, "paySuccessNote").isEmpty());
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    }
    EXPECT_TRUE(postattempts::unknownHere().empty());
    EXPECT_EQ(bookedOfType(1).size(), sales);
    EXPECT_EQ(bookedOfType(2).size(), returns);
}

TEST_F(UnknownAttemptTest, AClockSetBackNeverGivesALaterSaleAnEarlierOnesTime)
{
    // 10:58:00: a sale of 18.00, booked and answered.
    now = QDateTime(QDate(2031, 3, 1), QTime(10, 58, 0)).toMSecsSinceEpoch();
    ring(18);
    payWith("payMode_cash");
    ASSERT_NO_FATAL_FAILURE(closeSuccess(successDialog<CashPaySuccessDialog>()));
    // 11:00:00: a sale of 5.00; then the clock is set back two minutes and the till restarts.
    now += 120000;
    ring(5);
    payWith("payMode_cash");
    ASSERT_NO_FATAL_FAILURE(closeSuccess(successDialog<CashPaySuccessDialog>()));
    now -= 120000;
    logInAs({kUserId, 101}, true);
    cashierNow(kUserId);
    postattempts::loadAtStart();
    PaymentHandlerFactory::install();

    // The next customer's 18.00: its answer lost before the back office booked it.
    ring(18);
    bookPosts = false;
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    bookPosts = true;
    const std::vector<postattempts::Attempt> listed = postattempts::unknownHere();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_GT(listed[0].time, QStringLiteral("2031-03-01 11:00:00"));
    // Looked up, the earlier sale is not taken as its own; paid again, it is booked once.
    now += 60000;
    open(sale(cart.findSettleGoodsList()));
    payWith("payMode_cash");
    auto* dialog = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(label(dialog, "paySuccessNote").isEmpty());
    ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    EXPECT_EQ(salesBooked(), (QStringList{QStringLiteral("18.00"), QStringLiteral("5.00"), QStringLiteral("18.00")}));
    EXPECT_TRUE(cart.goodsList.empty());
}

// One sale with the clock a year ahead, its answer lost; then the clock set right. The next sales
// bear the clock's time, in the day's list; a year on, a sale at the held one's very second
// takes another, and each is looked up as itself.
TEST_F(UnknownAttemptTest, AClockSetRightIsFollowedAndEachSaleIsLookedUpAsItself)
{
    const QDateTime ahead(QDate(2032, 3, 1), QTime(11, 0, 0));
    now = ahead.toMSecsSinceEpoch();
    ring(18);
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    cart.clean();

    // Set right: two sales within one second.
    now = QDateTime(QDate(2031, 3, 1), QTime(11, 0, 0)).toMSecsSinceEpoch();
    for (const double price : {5.0, 7.0}) {
        ring(price);
        payWith("payMode_cash");
        ASSERT_NO_FATAL_FAILURE(closeSuccess(successDialog<CashPaySuccessDialog>()));
    }
    const DemoBackOffice::Query day{{QStringLiteral("orderType"), QStringLiteral("1")},
                                    {QStringLiteral("searchStartTime"), QStringLiteral("2031-03-01 00:00:00")},
                                    {QStringLiteral("searchEndTime"), QStringLiteral("2031-03-01 23:59:59")}};
    const Json rows
        = demo->answer("GET", QStringLiteral("OrderOffline/appList"), day, nullptr, token).body["data"]["content"];
    QStringList listed;
    for (const Json& row : rows)
        listed << QString::fromStdString(row.value("createTime", std::string()));
    EXPECT_EQ(listed, (QStringList{"2031-03-01 11:00:01", "2031-03-01 11:00:00"}));

    // A year on, at the held sale's second: 18.00 again, its answer lost before it was booked.
    now = ahead.toMSecsSinceEpoch();
    ring(18);
    bookPosts = false;
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());
    bookPosts = true;
    cart.clean();
    const std::vector<postattempts::Attempt> held = postattempts::unknownHere();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].time, QStringLiteral("2032-03-01 11:00:00"));
    EXPECT_EQ(held[1].time, QStringLiteral("2032-03-01 11:00:01"));
    EXPECT_EQ(QCoro::waitFor(postattempts::lookUp(held[0])).found, postattempts::Found::booked);
    EXPECT_EQ(QCoro::waitFor(postattempts::lookUp(held[1])).found, postattempts::Found::notBooked);
    EXPECT_EQ(salesBooked(), (QStringList{QStringLiteral("5.00"), QStringLiteral("7.00"), QStringLiteral("18.00")}));
}

} // namespace
