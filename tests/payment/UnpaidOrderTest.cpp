// A sale whose card order was saved unpaid, with the demo back office behind the stub: its next
// payment collects that order as the sale stands then (goods swapped included), a collect is
// taken only when its answer carries it (its goods too), a refused collect is looked up, the
// goods come back after a restart, a parked copy is deleted only after a question naming the
// order, and the till keeps no entry of a sale that is over, nor the member's phone.
#include "payment/FoundSaleFixture.h"

#include "common/Constant.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/member/MemberRechargeDialog.h"
#include "printing/ticket/PrintTemplates.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "widgets/CommonTextLabel.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

class UnpaidOrderTest : public FoundSaleTest {
protected:
    void SetUp() override
    {
        FoundSaleTest::SetUp();
        // No bank to choose: a card confirm saves the order at once.
        ok("GET", "EsShopBank/list", Json{{"content", Json::array()}});
    }

    // The cart's sale paid by card: saved unpaid, its card page left and the settlement closed.
    void saveUnpaidByCard()
    {
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        toasts.clear();
        payWith("payMode_card");
        ASSERT_TRUE(testutil::waitUntil([this] { return page->findChild<CardPayPersonalChannelPage*>() != nullptr; }))
            << toasts.join('|').toStdString();
        ASSERT_TRUE(unpaidorders::of(cart.saleKey()).has_value());
        ASSERT_NO_FATAL_FAILURE(closeSettlement());
    }

    // The one sale the demo booked in the test.
    Json theOrder()
    {
        const std::vector<Json> sales = bookedOfType(1);
        EXPECT_EQ(sales.size(), 1u);
        return sales.empty() ? Json() : sales[0];
    }

    // The question on the window: its text, answered with button (0 cancel, 1 confirm).
    QString answerTheQuestion(int button)
    {
        ShowAlertDialog* question = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            for (ShowAlertDialog* d : nav.findChildren<ShowAlertDialog*>())
                question = d->isVisible() ? d : question;
            return question != nullptr;
        }));
        if (!question)
            return {};
        QStringList said;
        for (const CommonTextLabel* line : question->findChildren<CommonTextLabel*>())
            said << line->text();
        QPointer<ShowAlertDialog> closing(question);
        click(question->buttons().value(button));
        EXPECT_TRUE(testutil::waitUntil([&] { return !closing || !closing->isVisible(); }));
        return said.value(0);
    }

    double stockOf(qint64 goods) { return demoStockOf(*demo, goods, token); }
};

TEST_F(UnpaidOrderTest, GoodsSwappedAfterACardOrderSavedUnpaidAreCollectedOnThatOrder)
{
    const double americanos = stockOf(1001);
    const double waters = stockOf(4001);
    const GoodsBean americano = scanned(1001, 18);
    cart.goodsList = {americano};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    EXPECT_EQ(stockOf(1001), americanos - 1);

    // The customer takes a water instead: scanned, then the Americano deleted; the same sale.
    const QString sale = cart.saleKey();
    cart.goodsList.push_back(scanned(4001, 2));
    cart.removeOneByLocalId(*americano.addMaterialId);
    ASSERT_EQ(cart.saleKey(), sale);
    now += 60000;
    ASSERT_NO_FATAL_FAILURE(payTheCart());

    // One order for the customer: the card order, now the water paid in cash.
    const Json order = theOrder();
    EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
    EXPECT_EQ(order.value("payWay", Json()), Json(1)) << order.dump();
    EXPECT_EQ(NumberUtil::money(order.value("paidAmount", 0.0)), QStringLiteral("2.00")) << order.dump();
    EXPECT_EQ(stockOf(1001), americanos);
    EXPECT_EQ(stockOf(4001), waters - 1);
    EXPECT_FALSE(unpaidorders::of(sale).has_value());
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
    EXPECT_TRUE(cart.goodsList.empty());
}

TEST_F(UnpaidOrderTest, ACollectIsTakenOnlyWhenItsAnswerCarriesIt)
{
    // The answer to the cash collect is the order as it stood (card, unpaid): the till looks it
    // up. booked: the demo took the collect all the same; else it did not, and it goes again.
    for (const bool booked : {true, false}) {
        SCOPED_TRACE(booked);
        cart.goodsList = {scanned(1001, 18)};
        ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
        const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::of(cart.saleKey());
        ASSERT_TRUE(unpaid.has_value());
        Json asItStood = toJson(unpaid->order);
        asItStood["isPay"] = 0;
        postAnswer = Reply::envelope(asItStood, 0);
        bookPosts = booked;
        now += 60000;
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        payWith("payMode_cash");

        // Not taken for paid: the cashier is told and checks again.
        ShowAlertDialog* notConfirmed = notConfirmedDialog();
        ASSERT_NE(notConfirmed, nullptr);
        postAnswer.reset();
        bookPosts = true;
        click(notConfirmed->buttons().value(1));
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));

        Json order;
        for (const Json& row : bookedOfType(1))
            order = row.value("orderNo", Json()) == unpaid->order.orderNo->toStdString() ? row : order;
        EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
        EXPECT_EQ(order.value("payWay", Json()), Json(1)) << order.dump();
        EXPECT_TRUE(postattempts::unknownHere().empty());
        EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
        EXPECT_TRUE(cart.goodsList.empty());
        now += 60000;
    }
    EXPECT_EQ(salesBooked(), (QStringList{QStringLiteral("18.00"), QStringLiteral("18.00")}));
}

TEST_F(UnpaidOrderTest, ACollectFoundBookedFromTheListEndsItsSaleAndItsEntry)
{
    cart.goodsList = {scanned(1001, 18)};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    const QString key = cart.saleKey();
    now += 60000;
    open(sale(cart.findSettleGoodsList()));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());

    EXPECT_TRUE(lookUpFromList().isEmpty());
    EXPECT_FALSE(unpaidorders::of(key).has_value());
    EXPECT_TRUE(cart.goodsList.empty());
    const Json order = theOrder();
    EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
    EXPECT_EQ(order.value("payWay", Json()), Json(1)) << order.dump();
}

TEST_F(UnpaidOrderTest, AParkedSaleWithAnUnpaidOrderIsDeletedOnlyAfterAQuestionNamingIt)
{
    const double stock = stockOf(1011);
    cart.goodsList = {scanned(1011, 25)};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    const QString sale = cart.saleKey();
    const QString number = unpaidorders::of(sale)->order.orderNo.value_or(QString());
    ASSERT_TRUE(cart.park());
    // Kept at a logout, to be collected.
    const std::vector<HangOrderInfo> parkedOrders
        = HangOrderService().queryOrdersByUserId(Global::getUserId(), Global::getShopId());
    ASSERT_EQ(parkedOrders.size(), 1u);
    EXPECT_TRUE(handover::keptAtLogout(parkedOrders[0].orderId.value_or(QString())));
    const QString asked = Messages::text(QStringLiteral("str_unpaid_order_ask_delete_parked"),
                                         {number, Constant::rmb_sysbol() + QStringLiteral("25.00")});

    // Under Order pickup, the card's close icon: cancelled, the parked sale and its order stay;
    // confirmed, the parked copy goes and the till forgets the order, unpaid on the demo.
    for (const int button : {0, 1}) {
        SCOPED_TRACE(button);
        QCoro::Task<std::optional<HangOrderInfo>> pickUp = HangOrderDialog::show(&nav);
        auto* parked = waitForDialog<HangOrderDialog>();
        ASSERT_NE(parked, nullptr);
        ASSERT_EQ(parked->orderList().size(), 1u);
        click(parked->findChild<QWidget*>(QStringLiteral("hangOrderCardClose")));
        EXPECT_EQ(answerTheQuestion(button), asked);
        if (button == 0) {
            EXPECT_EQ(parkedGoods(), QStringList{QStringLiteral("1011x1")});
            EXPECT_TRUE(unpaidorders::of(sale).has_value());
            parked->closeWith();
        }
        EXPECT_FALSE(QCoro::waitFor(std::move(pickUp)).has_value());
    }
    EXPECT_TRUE(parkedGoods().isEmpty());
    EXPECT_FALSE(unpaidorders::of(sale).has_value());
    const Json order = theOrder();
    EXPECT_EQ(order.value("isPay", Json()), Json(0)) << order.dump();
    EXPECT_EQ(order.value("orderNo", Json()), Json(number.toStdString()));
    EXPECT_EQ(stockOf(1011), stock - 1);
}

// The goods of an order saved unpaid were never paid for: a return of them reaching the payment
// handler (whatever road opened it) is refused naming that order; nothing is posted, printed or
// paid out, the goods stay in the cart and the order stays to be collected.
TEST_F(UnpaidOrderTest, NoMoneyIsPaidBackForTheGoodsOfAnOrderSavedUnpaid)
{
    cart.goodsList = {scanned(1001, 18)};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    const QString sale = cart.saleKey();
    const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::of(sale);
    ASSERT_TRUE(unpaid.has_value());
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    const QByteArray printedBefore = printer.allBytes();

    SettleInfoParam order;
    order.orderType = OrderType::refundByGoods;
    order.saleKey = sale;
    order.refundAmount = cart.getOrderPaidAmount();
    order.goodsBeans = cart.findSettleGoodsList();
    open(order);
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    toasts.clear();
    payWith("payMode_cash");

    const QString refused = unpaidorders::namedIn("str_unpaid_order_no_return", *unpaid);
    EXPECT_TRUE(refused.contains(unpaid->order.orderNo.value_or(QStringLiteral("?"))));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(refused); })) << toasts.join('|').toStdString();
    EXPECT_TRUE(bookedOfType(2).empty());
    EXPECT_EQ(cart.goodsList.size(), 1u);
    EXPECT_TRUE(unpaidorders::of(sale).has_value());
    EXPECT_EQ(theOrder().value("isPay", Json()), Json(0));
    EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(printer.allBytes(), printedBefore);
    EXPECT_EQ(nav.findChild<RefundSuccessDialog*>(), nullptr);
}

TEST_F(UnpaidOrderTest, TheUnpaidOrdersKeptHoldNoFullPhone)
{
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    cart.goodsList = {scanned(1001, 18)};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    const QString kept = SpUtil::getString(PrefKeys::unpaidOrders).value_or(QString());
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_FALSE(kept.contains(QStringLiteral("13900139000"))) << kept.toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("139****9000"))) << kept.toStdString();

    // Kept whole by an earlier version: read, it is written again masked.
    SpUtil::putString(PrefKeys::unpaidOrders,
                      QString(kept).replace(QStringLiteral("139****9000"), QStringLiteral("13900139000")));
    ASSERT_TRUE(unpaidorders::of(cart.saleKey()).has_value());
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders)->contains(QStringLiteral("13900139000")));
    member->logout();
}

// The Americano's card order saved unpaid; the customer swaps it for a water at the same price
// and pays by card again. The collect does not reach the demo and its answer is lost: the
// look-up finds the order as it stood (same number, amount and way, the Americano still on it),
// which is not the collect, so the collect goes again. The order is then the water, paid by
// card: the Americano back on the stock, the water off it.
TEST_F(UnpaidOrderTest, ALookUpTakesACollectOnlyWhenTheOrderHoldsItsGoods)
{
    const double americanos = stockOf(1001);
    const double waters = stockOf(4001);
    const GoodsBean americano = scanned(1001, 18);
    cart.goodsList = {americano};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    cart.goodsList.push_back(scanned(4001, 18));
    cart.removeOneByLocalId(*americano.addMaterialId);
    now += 60000;
    open(sale(cart.findSettleGoodsList()));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    bookPosts = false;
    postAnswer = droppedReply();
    payWith("payMode_card");
    ShowAlertDialog* notConfirmed = notConfirmedDialog();
    ASSERT_NE(notConfirmed, nullptr);
    bookPosts = true;
    postAnswer.reset();
    click(notConfirmed->buttons().value(1)); // check again
    QWidget* confirm = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (confirm = page ? page->findChild<QWidget*>(QStringLiteral("cardConfirmReceipt")) : nullptr) != nullptr;
    })) << toasts.join('|').toStdString();
    EXPECT_EQ(stockOf(4001), waters - 1);
    click(confirm);
    auto* dialog = successDialog<MobilePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));

    const Json order = theOrder();
    EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
    EXPECT_EQ(order.value("payWay", Json()), Json(6)) << order.dump();
    EXPECT_EQ(stockOf(1001), americanos);
    EXPECT_EQ(stockOf(4001), waters - 1);
    EXPECT_TRUE(postattempts::unknownHere().empty());
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
    EXPECT_TRUE(cart.goodsList.empty());
}

// A collect the back office refuses is looked up. The card order paid meanwhile by its own
// confirm (the card terminal's word reached the back office): the sale is over as that order,
// booked earlier by card, and no second order is made. Refused while the order still waits for
// its money: the entry stays, and the next payment collects it.
TEST_F(UnpaidOrderTest, ARefusedCollectIsLookedUp)
{
    for (const bool paidMeanwhile : {true, false}) {
        SCOPED_TRACE(paidMeanwhile);
        cart.goodsList = {scanned(1001, 18)};
        ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
        const QString key = cart.saleKey();
        const SettleOrderInfoBean card = unpaidorders::of(key)->order;
        if (paidMeanwhile) {
            const DemoBackOffice::Query paid{{QStringLiteral("orderId"), QString::number(card.id.value_or(0))}};
            ASSERT_EQ(
                demo->answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), paid, nullptr, token).status,
                200);
        } else {
            bookPosts = false;
            postAnswer = Reply::envelope(nullptr, 500, QStringLiteral("The order is busy"));
        }
        now += 60000;
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        payWith("payMode_cash");
        if (paidMeanwhile) {
            auto* dialog = successDialog<CashPaySuccessDialog>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(label(dialog, "paySuccessNote").contains(QStringLiteral("18.00")))
                << label(dialog, "paySuccessNote").toStdString();
            ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
            EXPECT_TRUE(cart.goodsList.empty());
            EXPECT_FALSE(unpaidorders::of(key).has_value());
            const Json order = theOrder();
            EXPECT_EQ(order.value("payWay", Json()), Json(6)) << order.dump();
            EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
            continue;
        }
        ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(QStringLiteral("The order is busy")); }));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        EXPECT_TRUE(unpaidorders::of(key).has_value());
        bookPosts = true;
        postAnswer.reset();
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
        Json order;
        for (const Json& row : bookedOfType(1))
            order = row.value("orderNo", Json()) == card.orderNo->toStdString() ? row : order;
        EXPECT_EQ(order.value("payWay", Json()), Json(1)) << order.dump();
        EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
    }
    EXPECT_EQ(salesBooked(), (QStringList{QStringLiteral("18.00"), QStringLiteral("18.00")}));
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
}

// The Americano's card order saved unpaid; the card terminal's word reaches the back office, yet
// the customer swaps the Americano for a water and pays cash. The collect is refused ("paid
// already") and looked up: the sale ends as that card order, its receipt and kitchen ticket
// naming the Americano alone, its speech the card's 18, and no drawer opens, papers on or off;
// the water stays in the cart as rung, then paid as a sale of its own. The demo holds one order
// of each goods a round.
TEST_F(UnpaidOrderTest, ARefusedCollectFoundPaidLeavesTheGoodsSwappedInSince)
{
    FakePrinter kitchen;
    ASSERT_NO_FATAL_FAILURE(kitchenPrinter(kitchen));
    const auto restore = qScopeGuard([] {
        PrintTemplates::kitchen() = nullptr;
        SettlementController::updatePrintTicketSwitch(true);
    });
    const double americanos = stockOf(1001);
    const double waters = stockOf(4001);
    QStringList booked;
    for (const bool papers : {true, false}) {
        SCOPED_TRACE(papers);
        SettlementController::updatePrintTicketSwitch(papers);
        const GoodsBean americano = scanned(1001, 18);
        cart.goodsList = {americano};
        ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
        const SettleOrderInfoBean card = unpaidorders::of(cart.saleKey())->order;
        const DemoBackOffice::Query paid{{QStringLiteral("orderId"), QString::number(card.id.value_or(0))}};
        ASSERT_EQ(demo->answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), paid, nullptr, token).status,
                  200);
        cart.goodsList.push_back(scanned(4001, 2));
        cart.removeOneByLocalId(*americano.addMaterialId);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        printer.clear();
        kitchen.clear();

        now += 60000;
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        spoken.clear();
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr) << toasts.join('|').toStdString();
        EXPECT_TRUE(label(dialog, "paySuccessNote").contains(QStringLiteral("18.00")))
            << label(dialog, "paySuccessNote").toStdString();
        // Said as it was booked: by card, 18, though the cashier tapped cash for the water's 2.
        ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
        EXPECT_EQ(spoken, QStringList{Messages::text(QStringLiteral("str_skzfgxgl"), {QStringLiteral("18")})});
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
        booked << QStringLiteral("18.00");
        EXPECT_EQ(salesBooked(), booked);
        EXPECT_EQ(cartGoods(), QStringList{QStringLiteral("4001x1")});
        const QString printed = paper();
        EXPECT_EQ(printed.contains(QStringLiteral("Goods 1001")), papers) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Goods 4001"))) << printed.toStdString();
        EXPECT_FALSE(printer.allBytes().contains(kDrawer));
        if (papers) {
            ASSERT_TRUE(kitchen.waitForClosed(1));
        }
        EXPECT_EQ(kitchen.allBytes().contains("Goods 1001"), papers) << kitchen.allBytes().toStdString();
        EXPECT_FALSE(kitchen.allBytes().contains("Goods 4001")) << kitchen.allBytes().toStdString();

        ASSERT_NO_FATAL_FAILURE(payWhatStays(true, booked, QStringLiteral("2.00")));
    }
    EXPECT_EQ(stockOf(1001), americanos - 2);
    EXPECT_EQ(stockOf(4001), waters - 2);
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
}

// The Americano's card order saved unpaid, then collected in cash; the collect's answer is lost,
// after the demo booked it or before, and the cashier leaves it for later. A water is rung
// meanwhile (after a restart in some rounds, the goods picked up again). The next confirm looks
// the collect up (failing once in a round, checked again): booked, the sale ends as that order
// and the water stays for a sale of its own; not booked, the order is collected with the cart as
// it stands. Either way the customer has one order for the Americano, the stock moves once and
// the kitchen gets the Americano once.
TEST_F(UnpaidOrderTest, ACollectWhoseAnswerIsLostFinishesOnlyItsOwnGoods)
{
    const struct {
        const char* name;
        bool booked; // the demo booked the collect before its answer was lost
        bool restart; // the program starts again before the water is rung
        bool lookUpFails; // the next confirm's first look-up fails
    } cases[] = {{"booked", true, false, false},
                 {"not booked", false, false, false},
                 {"booked, a restart, the look-up failing once", true, true, true},
                 {"not booked, a restart", false, true, false}};
    FakePrinter kitchen;
    ASSERT_NO_FATAL_FAILURE(kitchenPrinter(kitchen));
    const auto noKitchen = qScopeGuard([] { PrintTemplates::kitchen() = nullptr; });
    const double americanos = stockOf(1001);
    const double waters = stockOf(4001);
    QStringList booked;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cart.goodsList = {scanned(1001, 18)};
        ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
        const QString key = cart.saleKey();
        now += 60000;
        bookPosts = c.booked;
        ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
        bookPosts = true;
        if (c.restart) {
            cart.clean();
            ShopCartForRetailController::keepUnconfirmedSales();
            EXPECT_EQ(parkedGoods(), QStringList{QStringLiteral("1001x1")});
            ASSERT_NO_FATAL_FAILURE(pickUpTheParked(true));
            ASSERT_EQ(cart.saleKey(), key);
        }
        cart.goodsList.push_back(scanned(4001, 2));

        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        kitchen.clear();
        now += 60000;
        if (c.lookUpFails)
            lookUpAnswers = {statusReply(502)};
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        payWith("payMode_cash");
        if (c.lookUpFails) {
            ShowAlertDialog* notConfirmed = notConfirmedDialog();
            ASSERT_NE(notConfirmed, nullptr);
            click(notConfirmed->buttons().value(1)); // check again
        }
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr) << toasts.join('|').toStdString();
        EXPECT_EQ(label(dialog, "paySuccessNote").isEmpty(), !c.booked)
            << label(dialog, "paySuccessNote").toStdString();
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
        booked << (c.booked ? QStringLiteral("18.00") : QStringLiteral("20.00"));
        EXPECT_EQ(salesBooked(), booked);
        EXPECT_EQ(cartGoods(), c.booked ? QStringList{QStringLiteral("4001x1")} : QStringList{});
        // The kitchen gets the Americano once; the water only with the sale it is paid in.
        ASSERT_TRUE(kitchen.waitForClosed(1));
        EXPECT_EQ(kitchen.allBytes().count("Goods 1001"), 1) << kitchen.allBytes().toStdString();
        EXPECT_EQ(kitchen.allBytes().contains("Goods 4001"), !c.booked) << kitchen.allBytes().toStdString();
        ASSERT_NO_FATAL_FAILURE(payWhatStays(c.booked, booked, QStringLiteral("2.00")));
        EXPECT_FALSE(unpaidorders::of(key).has_value());
        EXPECT_TRUE(postattempts::unknownHere().empty());
    }
    EXPECT_EQ(stockOf(1001), americanos - 4);
    EXPECT_EQ(stockOf(4001), waters - 4);
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
}

// The card order saved unpaid, then the program starts again: the cart's goods come back under
// pick-up as that sale, with their order, and picked up they are collected on it.
TEST_F(UnpaidOrderTest, TheGoodsComeBackAfterARestartWithTheirUnpaidOrder)
{
    const double americanos = stockOf(1001);
    cart.goodsList = {scanned(1001, 18)};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    const QString key = cart.saleKey();
    // The program's end: the cart goes (a new one starts empty), the preferences and the parked
    // orders stay.
    cart.clean();
    ShopCartForRetailController::keepUnconfirmedSales();
    EXPECT_EQ(parkedGoods(), QStringList{QStringLiteral("1001x1")});
    ShopCartForRetailController::keepUnconfirmedSales(); // once, however often it starts
    EXPECT_EQ(parkedGoods(), QStringList{QStringLiteral("1001x1")});
    // Under Order pickup its card names the order the card saved, unpaid, as the cart's question
    // does; the cashier reads it there, then takes the goods up.
    {
        const QString number = unpaidorders::of(key)->order.orderNo.value_or(QString());
        QCoro::Task<std::optional<HangOrderInfo>> pickUp = HangOrderDialog::show(&nav);
        auto* parked = waitForDialog<HangOrderDialog>();
        ASSERT_NE(parked, nullptr);
        ASSERT_TRUE(
            testutil::waitUntil([&] { return parked->findChild<QLabel*>(QStringLiteral("hangOrderUnpaidMark")); }));
        EXPECT_EQ(parked->findChild<QLabel*>(QStringLiteral("hangOrderUnpaidMark"))->text(),
                  Messages::text(QStringLiteral("str_unpaid_order_mark"),
                                 {number, Constant::rmb_sysbol() + QStringLiteral("18.00")}));
        EXPECT_TRUE(parked->findChild<QLabel*>(QStringLiteral("hangOrderNumber"))->text().endsWith(number));
        parked->closeWith();
        EXPECT_FALSE(QCoro::waitFor(std::move(pickUp)).has_value());
    }
    ASSERT_NO_FATAL_FAILURE(pickUpTheParked(true));
    EXPECT_EQ(cart.saleKey(), key);
    now += 60000;
    ASSERT_NO_FATAL_FAILURE(payTheCart());
    const Json order = theOrder();
    EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
    EXPECT_EQ(order.value("payWay", Json()), Json(1)) << order.dump();
    EXPECT_EQ(stockOf(1001), americanos - 1);
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
}

// The demo: a stored-value collect of an order saved by card before the member was named books
// on that member: the card pays its 18.00 and the order names the member.
TEST_F(UnpaidOrderTest, AStoredValueCollectBooksOnTheMemberNamedSince)
{
    cart.goodsList = {scanned(1001, 18)};
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCard());
    const auto memberBalance = [this] {
        const Json found
            = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, nullptr, token)
                  .body["data"];
        // Stored value paid from the balance and the gift alike.
        return NumberUtil::money(ArithmeticComputor::add(found.value("balance", 0.0), found.value("giveBalance", 0.0)));
    };
    const QString before = memberBalance();
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    now += 60000;
    open(sale(cart.findSettleGoodsList()));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    payWith("payMode_storedValue");
    auto* dialog = successDialog<StoredValuePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    const DemoBackOffice::Query byId{{QStringLiteral("id"), QString::number(theOrder().value("id", qint64(0)))}};
    const Json order = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
    EXPECT_EQ(order.value("payWay", Json()), Json(5)) << order.dump();
    EXPECT_EQ(NumberUtil::money(order.value("balanceDeduction", 0.0)), QStringLiteral("18.00")) << order.dump();
    EXPECT_TRUE(order.value("memberId", Json()).is_number_integer()) << order.dump();
    EXPECT_EQ(memberBalance(), NumberUtil::money(ArithmeticComputor::subtract(before.toDouble(), 18.0)));
    member->logout();
}

// Chen Jia's recharges keep her phone whole nowhere: a card recharge saved unpaid and a cash one
// whose answer is lost leave the preferences and the log with it masked, the line named after
// her phone included; what an earlier version kept whole is written again masked at start.
TEST_F(UnpaidOrderTest, ARechargeKeepsNoFullPhoneInThePreferencesOrTheLog)
{
    const QString phone = QStringLiteral("13900139000");
    const QString masked = QStringLiteral("139****9000");
    QStringList logged;
    MLog::setSink([&logged](const QString& line) { logged << line; });
    MLog::setEnabled(true);
    const auto quiet = qScopeGuard([] {
        MLog::setEnabled(false);
        MLog::setSink({});
    });
    const auto recharge = [&] {
        SettleInfoParam order = MemberRechargeDialog::makeRechargeOrder(5001, phone, 100.0, 0.0);
        order.saleKey = postattempts::visitSale(postattempts::newSaleId());
        return order;
    };
    open(recharge());
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    payWith("payMode_card");
    ASSERT_TRUE(testutil::waitUntil([this] { return page->findChild<CardPayPersonalChannelPage*>() != nullptr; }))
        << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(closeSettlement());
    now += 60000;
    open(recharge());
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer());

    const auto kept = [] {
        return QStringList{SpUtil::getString(PrefKeys::postAttempts).value_or(QString()),
                           SpUtil::getString(PrefKeys::unpaidOrders).value_or(QString())};
    };
    for (const QString& text : kept()) {
        EXPECT_FALSE(text.contains(phone)) << text.toStdString();
        EXPECT_TRUE(text.contains(masked)) << text.toStdString();
    }
    EXPECT_FALSE(logged.isEmpty());
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(phone)) << line.toStdString();

    // Kept whole by an earlier version: written again masked at start.
    SpUtil::putString(PrefKeys::postAttempts, kept()[0].replace(masked, phone));
    SpUtil::putString(PrefKeys::unpaidOrders, kept()[1].replace(masked, phone));
    postattempts::loadAtStart();
    unpaidorders::loadAtStart();
    for (const QString& text : kept()) {
        EXPECT_FALSE(text.contains(phone)) << text.toStdString();
        EXPECT_TRUE(text.contains(masked)) << text.toStdString();
    }
}

} // namespace
