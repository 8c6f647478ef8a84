// One online order in its details page: the countdown, the buttons each status allows, the
// steps with their questions, the accept and its ticket (also when its answer is lost), the
// reprint and what the goods rows show.
#include "TakeOutFixture.h"

#include "eventbus/EventManager.h"
#include "languagepack/Punctuation.h"
#include "eventbus/Events.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/takeout/TakeOutOrderDetailsPage.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Ten minutes before the server's "date" of the settings below.
const char* const kCreated = "2026-12-15 08:50:00";

// Each test opens one order against a stubbed server and moves the clock by hand through `now`.
// The defaults put the server's time at 09:00 with a 15 minute limit, so the order created at
// 08:50 has five minutes left to be accepted.
class TakeOutOrderDetailsPageTest : public TakeOutTest {
protected:
    // Builds on detail() and gives the order a second goods row, so that one row has add-ons and
    // the other has none. Tests change single fields of the returned copy to reach a given state.
    static Json takeOutOrder(qint64 status, qint64 source = 6)
    {
        Json o = detail("WM7", source, status);
        o["id"] = 77;
        o["createTime"] = kCreated;
        o["sendType"] = 0;
        o["mealCode"] = "A017";
        // The add-ons in sunId are JSON text inside a string, not a nested array, so the page has
        // to parse them a second time. Two entries with different counts and prices show that each
        // keeps its own.
        Json tea{{"commodityId", 2001},
                 {"name", "Milk tea"},
                 {"count", 2.0},
                 {"price", 15},
                 {"discountPrice", 15},
                 {"commodityType", 1},
                 {"sunId",
                  R"([{"name":"Pearl","commodityNum":1,"sellPrice":2,"addMaterialId":"G"},)"
                  R"({"name":"Jelly","commodityNum":2,"sellPrice":1.5,"addMaterialId":"G"}])"},
                 {"addMaterialId", "G"}};
        o["detailList"].push_back(tea);
        // An empty array as text, which GoodsRows expects to give no add-ons label.
        o["detailList"][0]["sunId"] = "[]";
        return o;
    }

    void SetUp() override
    {
        TakeOutTest::SetUp();
        // Built in local time, like the createTime texts it is compared with, so the time left
        // doesn't depend on the time zone of the machine. The setting carries it as milliseconds
        // in a string.
        const qint64 serverNow = QDateTime(QDate(2026, 12, 15), QTime(9, 0)).toMSecsSinceEpoch();
        ok("GET", "wechat/getMiniproparmSetting",
           Json{{"timeOut", 15}, {"receipt", 0}, {"sendType", 1}, {"date", std::to_string(serverNow)}});
        ok("GET", "OrderOffline/take-out-food-order-accept-or-refuse", nullptr);
        ok("GET", "OrderOffline/user-pick-up-goods", nullptr);
        // The handler captures the fixture, so the subscription is held in a member that TearDown
        // can drop before the fixture goes.
        refreshes = std::make_unique<EventSubscription>(EventManager::instance().on<RefreshTakeOutOrderListEvent>(
            [this](const RefreshTakeOutOrderListEvent&) { ++listRefreshes; }));
    }
    void TearDown() override
    {
        refreshes.reset();
        // The refund road is static and would otherwise carry over from one test into the next.
        TakeOutOrderDetailsPage::setRefundRoad({});
        TakeOutTest::TearDown();
    }

    // Answers the order (then `after` on later loads) and opens its page.
    TakeOutOrderDetailsPage* open(const Json& order, std::optional<Json> after = std::nullopt)
    {
        QList<Reply> replies{Reply::envelope(order, 0)};
        if (after)
            replies << Reply::envelope(*after, 0);
        // The first load gets `order`. The reload that follows an action gets `after`, which is
        // how a test stages the server's new state before it clicks anything.
        stub.onSequence("GET", "OrderOffline/getOrderInfo", replies);
        TakeOutModelRow row;
        row.orderNo = QString::fromStdString(order["orderNo"].get<std::string>());
        auto* page = new TakeOutOrderDetailsPage(row);
        window.push(page);
        // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(testutil::waitUntil([page] { return page->findChild<QWidget*>("takeOutBaseCard") != nullptr; }));
        // A click made while the overlay blocks the window would be lost, so the page is handed
        // over only once it is idle. The settings request may still have been running when the
        // card appeared.
        testutil::waitUntil([this] { return !OverlaySlot::of(&window)->isBlocking() && stub.pending() == 0; });
        testutil::spin();
        return page;
    }

    // Null when the page has no such button, which the tests use to check that a step is not
    // offered.
    QPushButton* button(QWidget* page, const char* name) { return page->findChild<QPushButton*>(name); }
    // A null widget fails the test here, but the ASSERT leaves only this helper and the caller
    // carries on.
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Answers the open question with its button.
    void answer(int index)
    {
        // Filled in by the last run of the wait below, so after a successful wait it points to the
        // visible dialog. In these tests button 0 cancels and button 1 confirms.
        ShowAlertDialog* question = nullptr;
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return (question = window.findChild<ShowAlertDialog*>()) != nullptr && question->isVisible(); }));
        click(question->buttons()[index]);
    }

    using TakeOutModelRow = TakeOutOrderModel;
    // Tests check it only as a lower bound, so an action may announce its change more than once.
    int listRefreshes = 0;
    std::unique_ptr<EventSubscription> refreshes;
};

} // namespace

TEST_F(TakeOutOrderDetailsPageTest, TimeLeftToAccept)
{
    const qint64 serverNow = QDateTime(QDate(2026, 12, 15), QTime(9, 0)).toMSecsSinceEpoch();
    TakeOutSettingModel s;
    s.timeOut = 15;
    s.date = QString::number(serverNow);
    // With the server at 09:00 and a 15 minute limit, 08:50 ends at 09:05 and leaves 300,000 ms.
    // 08:45:00 ends exactly now and gives 0, while half a second later leaves 500. A creation time
    // ahead of the server's also gives 0. Text that is no time gives no value, which is not the
    // same as no time left.
    struct Case {
        const char* createTime;
        std::optional<qint64> left;
    } cases[] = {{"2026-12-15 08:50:00", 300'000}, {"2026-12-15 09:00:01", 0}, {"2026-12-15 08:45:00", 0},
                 {"2026-12-15 08:45:00.5", 500},   {"soon", std::nullopt},     {"", std::nullopt}};
    for (const Case& c : cases) {
        TakeOutOrderDetailModel o;
        o.createTime = QString::fromLatin1(c.createTime);
        EXPECT_EQ(TakeOutOrderDetailsPage::remainingMs(o, s), c.left) << c.createTime;
    }
    TakeOutOrderDetailModel o;
    o.createTime = QString::fromLatin1(kCreated);
    // An unreadable server time gives no value either, even though the order's own time is good.
    s.date = QStringLiteral("later");
    EXPECT_FALSE(TakeOutOrderDetailsPage::remainingMs(o, s));
}

TEST_F(TakeOutOrderDetailsPageTest, CountdownThenTimedOut)
{
    TakeOutOrderDetailsPage* page = open(takeOutOrder(2));
    QTimer* countdown = nullptr;
    // The timer exists only once the page knows the time limit, so finding it means that the
    // settings have arrived.
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (countdown = page->findChild<QTimer*>("takeOutCountdown")) != nullptr; }));
    // Read before the first tick, while the button has no time on it yet.
    EXPECT_EQ(button(page, "takeOutAccept")->text(), "Taking orders");
    now += 1000;
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutAccept")->text() == "Taking orders 00:04:59"; }));
    // Together with the second above this is 301 seconds, one past the deadline. The text must
    // stop at zero and not go negative.
    now += 300'000;
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutAccept")->text() == "Taking orders 00:00:00"; }));
    // Late: neither accept nor refuse is sent.
    click(button(page, "takeOutAccept"));
    click(button(page, "takeOutRefuse"));
    // The message shows that the page handled a late click itself, so the count of zero below
    // isn't just a request that has yet to leave.
    EXPECT_TRUE(testutil::waitUntil([this] { return toasts.contains(Messages::text("str_gddycs")); }));
    EXPECT_EQ(count("OrderOffline/take-out-food-order-accept-or-refuse"), 0);
}

TEST_F(TakeOutOrderDetailsPageTest, CountdownRunsToTheDeadline)
{
    // Half a second left: the order stays open until the clock reaches its deadline, and a
    // late tick loses no second.
    Json order = takeOutOrder(2);
    order["createTime"] = "2026-12-15 08:45:00.5";
    TakeOutOrderDetailsPage* page = open(order);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->findChild<QTimer*>("takeOutCountdown") != nullptr; }));
    // The 500 ms left are rounded up to a whole second. Zero is therefore shown only when the
    // order really has run out.
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutAccept")->text() == "Taking orders 00:00:01"; }));
    // One millisecond is left, which still reads as one second. The text is watched for a while
    // because the timer goes on ticking.
    now += 499;
    EXPECT_TRUE(
        testutil::holdsFor([&] { return button(page, "takeOutAccept")->text() == "Taking orders 00:00:01"; }, 50));
    now += 1;
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutAccept")->text() == "Taking orders 00:00:00"; }));

    TakeOutOrderDetailsPage* late = open(takeOutOrder(2));
    ASSERT_TRUE(testutil::waitUntil([&] { return late->findChild<QTimer*>("takeOutCountdown") != nullptr; }));
    // This leaves 298,999 ms, which rounds up to 299 seconds, or 00:04:59. Rounding down would
    // skip to 00:04:58 whenever a tick comes a millisecond late.
    now += 1001;
    ASSERT_TRUE(testutil::waitUntil([&] { return button(late, "takeOutAccept")->text() == "Taking orders 00:04:59"; }));
}

TEST_F(TakeOutOrderDetailsPageTest, ButtonsFollowTheStatus)
{
    // This road ends at once with false and no case clicks the refund button: only its presence
    // and text matter here.
    TakeOutOrderDetailsPage::setRefundRoad(
        [](QWidget*, TakeOutOrderDetailModel) -> QCoro::Task<bool> { co_return false; });
    // Each case changes an order of status 5 and names the exact buttons expected, in the order
    // the page holds them. An extra button or a different order fails as well.
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        QStringList shown;
        QString refundText;
    } cases[] = {
        {"waiting", [](Json& o) { o["status"] = 2; }, {"takeOutRefuse", "takeOutAccept"}, {}},
        {"completed and refunded", [](Json& o) { o["isRefund"] = 1; }, {"takeOutPrint"}, {}},
        {"nothing paid to give back", [](Json& o) { o.erase("paidAmount"); }, {"takeOutPrint"}, {}},
        {"refund failed",
         [](Json& o) {
             o["status"] = 8;
             o["refundFail"] = true;
         },
         {"takeOutRefund"},
         "Cash refund"},
        {"combined payment",
         [](Json& o) { o["isTogether"] = true; },
         {"takeOutRefund", "takeOutPrint"},
         "Whole order refund"},
        {"pick-up", [](Json& o) { o["status"] = 10; }, {"takeOutRefund", "takeOutPrint", "takeOutPickUp"}, "refund"},
        {"waiting for delivery", [](Json& o) { o["status"] = 11; }, {"takeOutPrint", "takeOutDelivery"}, {}},
        {"delivering", [](Json& o) { o["status"] = 9; }, {"takeOutPrint", "takeOutComplete"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json order = takeOutOrder(5);
        c.change(order);
        TakeOutOrderDetailsPage* page = open(order);
        const auto shownButtons = [page] {
            QStringList shown;
            // The search goes through all nested widgets, so the name prefix is what keeps other
            // buttons out of the list.
            for (QPushButton* b : page->findChildren<QPushButton*>())
                if (b->objectName().startsWith("takeOut"))
                    shown << b->objectName();
            return shown;
        };
        // Some buttons depend on the settings, which come in a request of their own, so the list
        // is polled until it matches instead of being read once.
        EXPECT_TRUE(testutil::waitUntil([&] {
            return count("wechat/getMiniproparmSetting") > 0 && shownButtons() == c.shown;
        })) << shownButtons().join('|').toStdString();
        // An empty text marks a case without a refund button, where button() would return null.
        if (!c.refundText.isEmpty()) {
            EXPECT_EQ(button(page, "takeOutRefund")->text(), c.refundText);
        }
        window.pop();
    }
    // Settings that say the shop does not deliver itself: no delivery step.
    ok("GET", "wechat/getMiniproparmSetting", Json{{"timeOut", 15}, {"sendType", 2}});
    // The same status 11 did offer delivery in the table above, where sendType was 1, so only the
    // setting makes the difference.
    Json order = takeOutOrder(11);
    TakeOutOrderDetailsPage* page = open(order);
    EXPECT_TRUE(testutil::holdsFor([&] { return button(page, "takeOutDelivery") == nullptr; }, 50));
}

TEST_F(TakeOutOrderDetailsPageTest, AcceptOnceAndPrintTheOrderAsItWas)
{
    addPrinters();
    // What the reload after the accept returns: the order has moved on to status 11.
    Json accepted = takeOutOrder(11);
    accepted["operation"] = "Ann";
    TakeOutOrderDetailsPage* page = open(takeOutOrder(2), accepted);
    QPushButton* accept = button(page, "takeOutAccept");
    click(accept);
    // The second click comes before the first has been answered and must not send another request,
    // which the count of one below checks.
    click(accept);
    // A closed connection means the printer got its whole ticket. Both the receipt and the kitchen
    // printer are due one.
    ASSERT_TRUE(receipt.waitForClosed(1));
    ASSERT_TRUE(kitchen.waitForClosed(1));
    // The delivery button belongs to status 11, so it shows that the page has reloaded and rebuilt
    // its buttons.
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutDelivery") != nullptr; }));
    const auto sent = stub.requests(QStringLiteral("OrderOffline/take-out-food-order-accept-or-refuse"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.queryItemValue("optState"), "1");
    EXPECT_EQ(sent[0].query.queryItemValue("orderNo"), "WM7");
    EXPECT_GE(listRefreshes, 1);
    // Once accepted the order has no deadline, and a timer left behind would go on writing to a
    // button that is no longer there.
    EXPECT_EQ(page->findChild<QTimer*>("takeOutCountdown"), nullptr);
}

TEST_F(TakeOutOrderDetailsPageTest, AnAcceptWhoseAnswerIsLostCountsOnceTheReloadShowsIt)
{
    addPrinters();
    // The connection drops without an answer, so the page can't tell from the request whether the
    // server took the accept.
    stub.on("GET", "OrderOffline/take-out-food-order-accept-or-refuse", [](const BackOfficeStub::Request&) {
        Reply r;
        r.dropConnection = true;
        return r;
    });
    // The reload shows status 11, and that alone is the proof that the accept went through.
    TakeOutOrderDetailsPage* page = open(takeOutOrder(2), takeOutOrder(11));
    click(button(page, "takeOutAccept"));
    ASSERT_TRUE(receipt.waitForClosed(1, 5000));
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutDelivery") != nullptr; }));
    // The ticket must not be printed a second time, so the connection count is watched for a while
    // after the first one closed.
    EXPECT_TRUE(testutil::holdsFor([this] { return receipt.connectionCount() == 1; }, 200));
    EXPECT_GE(listRefreshes, 1);
}

TEST_F(TakeOutOrderDetailsPageTest, PickUpAfterItsQuestion)
{
    TakeOutOrderDetailsPage* page = open(takeOutOrder(10), takeOutOrder(5));
    click(button(page, "takeOutPickUp"));
    // Cancelling leaves the order as it was, so the same button can be clicked again below.
    answer(0);
    EXPECT_TRUE(testutil::holdsFor([this] { return count("OrderOffline/user-pick-up-goods") == 0; }, 50));
    click(button(page, "takeOutPickUp"));
    answer(1);
    // The reload answers with status 5, which has no pick-up button.
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutPickUp") == nullptr; }));
    EXPECT_EQ(stub.requests(QStringLiteral("OrderOffline/user-pick-up-goods"))[0].query.queryItemValue("orderNo"),
              "WM7");
    // One load for opening and one after the confirmed pick-up. The cancelled question caused
    // none.
    EXPECT_EQ(count("OrderOffline/getOrderInfo"), 2);
}

TEST_F(TakeOutOrderDetailsPageTest, AReloadWithoutAnOrderKeepsTheOrderShown)
{
    // The pick-up went through, but the reload answers success without data.
    TakeOutOrderDetailsPage* page = open(takeOutOrder(10), Json());
    click(button(page, "takeOutPickUp"));
    answer(1);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/getOrderInfo") == 2; }));
    // The second request is counted before its answer has been handled. Only when the overlay is
    // down has the page had its chance to react to the empty data.
    ASSERT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&window)->isBlocking(); }));
    // The buttons of status 10 stay, since the page has nothing newer to show.
    EXPECT_NE(button(page, "takeOutPickUp"), nullptr);
    EXPECT_NE(page->findChild<QWidget*>("takeOutBaseCard"), nullptr);
}

TEST_F(TakeOutOrderDetailsPageTest, ReprintOnlyKitchenPrintersWithoutAQuestion)
{
    // The only printer saved is a kitchen one, so there is no receipt to ask about. The test never
    // calls answer(), and a question would hold the print back until the wait below fails.
    TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("kitchen"), TicketPointType::kitchen);
    PrinterConfigurationHandler::saveConfiguration(cook);
    TakeOutOrderDetailsPage* page = open(takeOutOrder(5));
    click(button(page, "takeOutPrint"));
    ASSERT_TRUE(kitchen.waitForClosed(1));
    EXPECT_TRUE(receipt.allBytes().isEmpty());
}

TEST_F(TakeOutOrderDetailsPageTest, GoodsRows)
{
    TakeOutOrderDetailsPage* page = open(takeOutOrder(5));
    const QList<QWidget*> rows = page->findChildren<QWidget*>("takeOutGoodsRow");
    // One row from detail() and the tea added by takeOutOrder().
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<QLabel*>("takeOutGoodsAddOns"), nullptr); // "[]"
    auto* addOns = rows[1]->findChild<QLabel*>("takeOutGoodsAddOns");
    ASSERT_NE(addOns, nullptr);
    // Prices get two decimals and counts none, so 1.5 and 2 read as ¥1.50 x2. The entries keep the
    // order they have in sunId.
    EXPECT_EQ(addOns->text(), Messages::text("str_jialiao") + QString::fromUtf8(" Pearl ¥2.00 x1, Jelly ¥1.50 x2"));
    QStringList cells;
    for (QLabel* l : rows[1]->findChildren<QLabel*>())
        cells << l->text();
    // The count comes as 2.0 and must be shown without decimals.
    EXPECT_TRUE(cells.contains("2")) << cells.join('|').toStdString();
    // The order has no delivery time, and the row still appears with its label and nothing after
    // the colon.
    EXPECT_EQ(page->findChild<QLabel*>("takeOutTime")->text(),
              Messages::text("str_take_out_order_delivery_time") + QString::fromUtf8(": "));
    EXPECT_NE(page->findChild<QWidget*>("takeOutReceiverCard"), nullptr);
}

TEST_F(TakeOutOrderDetailsPageTest, EachKindOfOrderNamesItsTypeWayAndTime)
{
    const QString colon = punctuation::colon();
    const auto text = [](const char* key) { return Messages::text(QString::fromLatin1(key)); };
    // An empty optional means that the field is missing from the order, not that it is zero. A
    // source 6 order without sendType is expected to read the same as one with sendType 2.
    struct Case {
        qint64 source;
        std::optional<qint64> sendType;
        std::optional<qint64> dinnerType;
        const char* kind;
        const char* wayLabel;
        const char* way;
        const char* time; // none: no time row
    } cases[] = {
        {5, std::nullopt, 1, "str_order_print_scan_code_food_order", "str_jiucanfangshi2", "str_dabao", nullptr},
        {6, 0, std::nullopt, "str_order_print_mini_app_order", "str_peisongfangshi", "str_shangjiazipeisong",
         "str_take_out_order_delivery_time"},
        {6, 2, std::nullopt, "str_order_print_mini_app_order", "str_peisongfangshi", "str_tangshi",
         "str_take_out_order_take_meal_time"},
        {6, 3, std::nullopt, "str_order_print_mini_app_order", "str_peisongfangshi", "str_dabao",
         "str_take_out_order_take_meal_time"},
        {6, std::nullopt, std::nullopt, "str_order_print_mini_app_order", "str_peisongfangshi", "str_tangshi",
         "str_take_out_order_take_meal_time"},
    };
    for (const Case& c : cases) {
        Json order = takeOutOrder(5, c.source);
        // takeOutOrder() always sets sendType to 0, so it has to go before a case can leave it
        // out.
        order.erase("sendType");
        if (c.sendType)
            order["sendType"] = *c.sendType;
        if (c.dinnerType)
            order["dinnerType"] = *c.dinnerType;
        TakeOutOrderDetailsPage* page = open(order);
        // These labels use their message key as object name. The "(none)" text tells a missing
        // label apart from one that is there but empty.
        const auto shown = [page](const char* name) {
            auto* l = page->findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QStringLiteral("(none)");
        };
        EXPECT_EQ(shown("str_dingdanleixing"), text("str_dingdanleixing") + " " + text(c.kind)) << c.source;
        // If both keys had the same text, the check above would also pass with the wrong label.
        EXPECT_NE(text("str_dingdanleixing"), text("str_jiedanleixing"));
        EXPECT_EQ(shown(c.wayLabel), text(c.wayLabel) + " " + text(c.way))
            << c.source << " " << c.sendType.value_or(-1);
        EXPECT_EQ(shown("takeOutTime"), c.time ? text(c.time) + colon : QStringLiteral("(none)"))
            << c.source << " " << c.sendType.value_or(-1);
        window.pop();
        // A popped page may be deleted a little later, so the next order waits until it is gone.
        testutil::waitUntil([&] { return window.findChild<TakeOutOrderDetailsPage*>() == nullptr; });
    }
}

TEST_F(TakeOutOrderDetailsPageTest, WholeOrderRefundOfACombinedPaymentIsLookedUpBeforeItGoesAgain)
{
    // A receipt printer that prints refunds.
    TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("front"));
    // One copy for returns, so the refund that succeeds prints exactly one ticket to wait for.
    cashier.printCountBean->returnOrderCount = 1;
    PrinterConfigurationHandler::saveConfiguration(cashier);
    Json order = takeOutOrder(5);
    order["isTogether"] = true;
    order["payWay"] = 3;
    order["togetherWay"] = 5;
    // The two parts of the payment, 10 here and 12 below, add up to the 22.0 that the refund must
    // carry.
    order["togetherAmount"] = 10;
    order["togetherWayRe"] = 3;
    order["togetherAmountRe"] = 12;
    order["givenBalance"] = 2;
    order["balanceDeduction"] = 8;
    order["sendAmount"] = 5;
    // Copied after the payment fields are set, so the order after the refund differs only in its
    // status, its refund mark and its list of returns.
    Json refunded = order;
    refunded["status"] = 7;
    refunded["isRefund"] = 1;
    // The first try meets a server error: nobody knows whether it went through. Looked up, it
    // is not among the returns the order's own record lists.
    refunded["refundList"] = Json::array();
    // The first post gets a 502 and the second one succeeds.
    stub.onSequence("POST", "OrderOffline/refund",
                    {Reply::json(Json::object(), 502),
                     Reply::envelope(Json{{"id", 9},
                                          {"orderNo", "TH9"},
                                          {"createTime", "2026-12-15 09:00:00"},
                                          {"refundAmount", 22.0},
                                          {"detailList", Json::array()}},
                                     0)});
    TakeOutOrderDetailsPage* page = open(order, refunded);
    EXPECT_EQ(button(page, "takeOutRefund")->text(), "Whole order refund");
    click(button(page, "takeOutRefund"));
    answer(0); // cancel: nothing sent
    EXPECT_TRUE(testutil::holdsFor([this] { return count("OrderOffline/refund") == 0; }, 50));
    click(button(page, "takeOutRefund"));
    answer(1);
    ASSERT_TRUE(testutil::waitUntil([this] { return count("OrderOffline/refund") == 1; }));
    // The look-up may still be running after the failed post, and the next click has to wait until
    // it is done.
    testutil::waitUntil([this] { return !OverlaySlot::of(&window)->isBlocking() && stub.pending() == 0; });
    testutil::spin();
    // With the clock moved, a refund built anew would carry a later createTime. Equal times in
    // both requests therefore show that the held one was sent again.
    now += 5000;
    click(button(page, "takeOutRefund"));
    // The second try asks its question again, and no request goes out without a new confirmation.
    answer(1);
    ASSERT_TRUE(receipt.waitForClosed(1, 5000));
    const auto sent = stub.requests(QStringLiteral("OrderOffline/refund"));
    ASSERT_EQ(sent.size(), 2);
    // Not found, the same refund goes again.
    EXPECT_EQ(sent[0].json()["createTime"], sent[1].json()["createTime"]);
    // The look-up goes through the order's own record and leaves the general list alone.
    EXPECT_EQ(count("OrderOffline/appList"), 0);
    // One load opened the page. At least one more is needed to look for the refund.
    EXPECT_GE(count("OrderOffline/getOrderInfo"), 2);
    EXPECT_EQ(sent[1].json()["givenBalance"], 2);
    EXPECT_EQ(sent[1].json()["balanceDeduction"], 8);
    EXPECT_EQ(sent[1].json()["refundAmount"], 22.0);
    // The button goes away once the page shows the refunded order.
    ASSERT_TRUE(testutil::waitUntil([&] { return button(page, "takeOutRefund") == nullptr; }));
    EXPECT_TRUE(toasts.contains(Messages::text("str_order_info_whole_order_refund_success_hint")));
}
