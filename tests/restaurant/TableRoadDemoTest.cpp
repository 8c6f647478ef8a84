// The table road as a new user walks it on the in-process demo back office: the map opens a
// free table, diners are typed, dishes go in, the order is placed (the kitchen ticket reaches
// the kitchen printer), the table is settled in cash and shown checked out, then cleared.
#include "RestaurantFixture.h"

#include "common/Constant.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/restaurant/DeskGetOrderNavigationService.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/cashier/settlement/payment/PaymentHandlerFactory.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnknownAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "routes/main/HomePageController.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/RestandPrintTemplate.h"
#include "support/DemoOnStub.h"
#include "support/FakePrinter.h"
#include "support/OverlayAnswers.h"
#include "support/RecordingSpeechEngine.h"
#include "support/TicketLineSwitches.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SettleTabBarItem.h"

#include <QDir>
#include <QList>
#include <QLabel>
#include <QMap>
#include <QPushButton>

#include <algorithm>

namespace {

class TableRoadDemoTest : public RestaurantTest {
protected:
    void SetUp() override
    {
        RestaurantTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, &data, &token));
        HomePageController::setCurrent(&home);
        global.setCurrentMenuTabIndex(0);
        DeskShopCartPage::setGoodsPaneFactory([](int) -> QWidget* { return new QWidget; });
        SpeechTtsManager::_getInstance().setEngineFactory(
            [this] { return std::make_unique<RecordingSpeechEngine>(&spoken); });
        QCoro::waitFor(SpeechTtsManager::_getInstance().initTts());
        BasePaymentHandler::forgetUnansweredSave();
        PaymentHandlerFactory::install();
        DeskShopCartController::setSettlementOpener(
            [](QWidget* context, const SettleInfoParam& order) { SettlementMainPage::open(context, order); });
        // A cashier and a kitchen printer on loopback.
        ASSERT_NO_FATAL_FAILURE(useLoopbackPrinters(cashierPrinter, kitchenPrinter));
    }
    void TearDown() override
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        while (nav.canPop())
            nav.pop();
        EXPECT_TRUE(testutil::deliverPosted(2));
        RestaurantTest::TearDown();
        NetworkAdapter::setPortForTesting(nullptr);
        PrintTemplates::kitchen() = nullptr;
        PrintTemplates::restaurant() = nullptr;
        TicketTemplateConfigurationService::setCurrent(nullptr);
        DeskShopCartController::setSettlementOpener({});
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
        DeskShopCartPage::setGoodsPaneFactory({});
        HomePageController::setCurrent(nullptr);
        postattempts::forgetAll();
        postattempts::setFinisher(postattempts::Kind::placeOrder, {});
    }

    // Place order, whose save the gateway answers 503; the cashier leaves it for later. The
    // saves after it reach the demo. Saved, the demo holds it back (frozen) until thawSave(): a
    // save of the table that reads it saved already tells its fate itself.
    void placeOrderLosingItsAnswer(DeskShopCartController* shopCart, bool saved)
    {
        auto lose = std::make_shared<bool>(true);
        stub.on("POST", QStringLiteral("OrderPre/save"), [this, lose, saved](const BackOfficeStub::Request& r) {
            if (!std::exchange(*lose, false))
                return demoReplyTo(demo.get(), r);
            if (saved)
                frozenSave = r;
            return BackOfficeStub::Reply::raw("Service Unavailable", 503);
        });
        shopCart->placeOrder();
        EXPECT_EQ(answerQuestion(0).value(0), text("str_place_order_not_confirmed_check")); // Later
    }
    // The table of the map opened again, its dishes read, and nothing running.
    void openWithItsDishes(qint64 table)
    {
        click(shown(QStringLiteral("tableTile_%1").arg(table)));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return pane->currentWidget() != map && shown(QStringLiteral("tileLeave")) && !map->isShowLoading()
                && map->shopCartController()->goodsNumber > 0;
        })) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(quiet());
    }
    // The next *failing reads of a table get a 503; the others reach the demo.
    void failFinds(std::shared_ptr<int> failing)
    {
        stub.on("GET", QStringLiteral("OrderPre/find"), [this, failing](const BackOfficeStub::Request& r) {
            if (*failing > 0) {
                --*failing;
                return BackOfficeStub::Reply::raw("Service Unavailable", 503);
            }
            return demoReplyTo(demo.get(), r);
        });
    }
    // The demo, thawed, saves the Place order it held back.
    void thawSave()
    {
        if (frozenSave)
            demoReplyTo(demo.get(), *std::exchange(frozenSave, std::nullopt));
    }
    // The table map with the tile of table shown, no post held and a Place order found by a
    // look-up finished as the program finishes it (until the test ends).
    void showMapHoldingPlaceOrders(qint64 table)
    {
        postattempts::forgetAll();
        postattempts::setFinisher(postattempts::Kind::placeOrder, &DeskShopCartController::finishFoundPlace);
        map = new RestaurantTablePage;
        pane = NestedRouteNavigator::build(map, RestaurantTablePage::kNavigatorId);
        nav.push(pane);
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return shown(QStringLiteral("tableTile_%1").arg(table)) && !map->isShowLoading(); }));
        ASSERT_TRUE(quiet());
    }

    void confirmPrompt()
    {
        auto* dialog = waitForDialog<RestaurantDialog>();
        ASSERT_NE(dialog, nullptr);
        click(dialog->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<RestaurantDialog*>() == nullptr; }));
    }
    std::optional<qint64> statusOnMap(qint64 id) const
    {
        for (const DeskModel& d : map->deskList())
            if (d.id == id)
                return d.status;
        return std::nullopt;
    }
    // The map back on top of 7004 with its tables reloaded and nothing running.
    bool mapSettled()
    {
        return testutil::waitUntil([&] {
            return pane->currentWidget() == map && !map->isShowLoading() && !nav.findChild<RestaurantDialog*>();
        });
    }
    GoodsBean catalogueDish(qint64 id) const
    {
        for (const auto& g : data["catalogue"]["goods"])
            if (g["id"] == id) {
                GoodsBean line = dish(id, g["sellPrice"].get<double>());
                line.name = QString::fromStdString(g["name"].get<std::string>());
                return line;
            }
        return dish(id, 1.0);
    }

    // No request open, no overlay up, and what their answers posted delivered.
    bool quiet()
    {
        return testutil::waitUntil([&] { return !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0; })
            && testutil::deliverPosted(2);
    }
    // Waits for the map's table of that id to hold what `wanted` asks for.
    bool mapShows(qint64 id, const std::function<bool(const DeskModel&)>& wanted)
    {
        return testutil::waitUntil([&] {
            for (const DeskModel& d : map->deskList())
                if (d.id == id)
                    return !map->isShowLoading() && wanted(d);
            return false;
        });
    }
    // The state text on the map's tile of that table; empty without the tile.
    QString tileState(qint64 id) const
    {
        QWidget* tile = shown(QStringLiteral("tableTile_%1").arg(id));
        auto* state = tile ? tile->findChild<CommonTextLabel*>(QStringLiteral("tableStatusText")) : nullptr;
        return state ? state->text() : QString();
    }
    void payInCash()
    {
        auto* settlement = waitForDialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr);
        // The page's start queries lay the keys out again as they answer: tap once they have.
        ASSERT_TRUE(testutil::waitUntil([&] { return !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0; }));
        click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
        auto* keyboard = settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        ASSERT_NE(keyboard, nullptr);
        click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
        auto* success = waitForDialog<PaySuccessDialog>();
        ASSERT_NE(success, nullptr) << toasts.join(u'|').toStdString();
        click(success->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    }
    void clearOnMap(qint64 id)
    {
        QWidget* tile = shown(QStringLiteral("tableTile_%1").arg(id));
        ASSERT_NE(tile, nullptr);
        click(tile->findChild<QWidget*>(QStringLiteral("tableCorner")));
        ASSERT_NO_FATAL_FAILURE(confirmPrompt());
    }

    // The free table on the map opens with two diners, and gets an Americano.
    void openForTwoWithAnAmericano(qint64 table)
    {
        ASSERT_NO_FATAL_FAILURE(openForTwo(table));
        add(map->shopCartController(), catalogueDish(1001));
    }
    // The free table on the map opens with two diners.
    void openForTwo(qint64 table)
    {
        DeskShopCartController* shopCart = map->shopCartController();
        click(shown(QStringLiteral("tableTile_%1").arg(table)));
        ASSERT_NO_FATAL_FAILURE(confirmPrompt());
        ASSERT_TRUE(testutil::waitUntil([&] { return shopCart->isShowDinerKeyBoard(); }));
        ASSERT_TRUE(testutil::waitUntil([&] { return !OverlaySlot::of(&nav)->isBlocking() && !map->isShowLoading(); }));
        ASSERT_TRUE(quiet());
        click(shown(QStringLiteral("dinerKey_DEL")));
        click(shown(QStringLiteral("dinerKey_2")));
        click(shown(QStringLiteral("dinerKeyConfirm")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !shopCart->isShowDinerKeyBoard(); }));
        ASSERT_TRUE(quiet());
    }
    // How often the kitchen's paper names the dish.
    int cooked(const char* dish) const
    {
        return int(kitchenPrinter.allBytes().count(GbkCodec::encode(QString::fromUtf8(dish))));
    }
    // The table opened for two, an Americano settled by card with the first bank: the demo saves
    // the order unpaid and checks the table out with it; the customer walks off and the
    // settlement is closed over the table's cart. The order the till keeps for the table.
    void saveUnpaidByCardAt(qint64 table, unpaidorders::UnpaidOrder* kept)
    {
        ASSERT_NO_FATAL_FAILURE(openForTwoWithAnAmericano(table));
        map->shopCartController()->settle();
        auto* settlement = waitForDialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr);
        ASSERT_NO_FATAL_FAILURE(payByCardUnconfirmed(settlement));
        const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::ofTable(table);
        ASSERT_TRUE(unpaid.has_value());
        *kept = *unpaid;
        ASSERT_EQ(demoOrder(*unpaid).value("isPay", Json()), Json(0)) << demoOrder(*unpaid).dump();
        QPointer<SettlementMainPage> closing(settlement);
        settlement->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        ASSERT_TRUE(quiet());
    }
    // Card on the open settlement with the first bank: the order is saved and the card terminal's
    // page waits for the cashier to confirm the money.
    void payByCardUnconfirmed(SettlementMainPage* settlement)
    {
        ASSERT_TRUE(quiet());
        click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_card")));
        click(settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
                  ->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("cardBank_0")) != nullptr; }))
            << toasts.join(u'|').toStdString();
        click(shown(QStringLiteral("cardBank_0")));
        click(shown(QStringLiteral("cardBankSubmit")));
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<CardPayPersonalChannelPage*>() != nullptr; }))
            << toasts.join(u'|').toStdString();
        ASSERT_TRUE(quiet());
    }
    // The demo's row of the order kept unpaid.
    Json demoOrder(const unpaidorders::UnpaidOrder& unpaid)
    {
        const DemoBackOffice::Query query{{QStringLiteral("keyword"), unpaid.order.orderNo.value_or(QString())}};
        const Json found = demo->answer("GET", QStringLiteral("OrderOffline/appList"), query, nullptr, token).body;
        const Json& rows = found["data"]["content"];
        return rows.is_array() && !rows.empty() ? rows[0] : Json();
    }
    // The demo's ordered pre-order of the table: its id and how often it holds a dish of that name.
    std::pair<qint64, QMap<QString, int>> orderedAt(qint64 table)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("shopId"), QStringLiteral("101"));
        query.insert(QStringLiteral("tableId"), QString::number(table));
        const Json held = demo->answer("GET", QStringLiteral("OrderPre/find"), query, Json(), token).body["data"];
        std::pair<qint64, QMap<QString, int>> out{0, {}};
        for (const Json& order : held)
            if (order.value("isDelete", Json(-1)) == 0) {
                out.first = order.value("id", Json(0)).get<qint64>();
                for (const Json& line : order.value("details", Json::array()))
                    out.second[QString::fromStdString(line.value("name", std::string()))] += 1;
            }
        return out;
    }
    // How many sales the demo holds.
    qint64 salesHeld()
    {
        const DemoBackOffice::Query sales{{QStringLiteral("orderType"), QStringLiteral("1")}};
        const Json list
            = demo->answer("GET", QStringLiteral("OrderOffline/appList"), sales, nullptr, token).body["data"];
        return list.value("totalSizes", Json(-1)).get<qint64>();
    }
    // The question about it: names the order and its amount, and that it stays unpaid.
    static QString askedAbout(const unpaidorders::UnpaidOrder& unpaid)
    {
        return Messages::text(QStringLiteral("str_unpaid_order_ask_clear_table"),
                              {unpaid.order.orderNo.value_or(QString()),
                               NumberUtil::money(unpaid.order.paidAmount, Constant::rmb_sysbol())});
    }

    std::optional<BackOfficeStub::Request> frozenSave;
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    Json data;
    HomePageController home;
    FakePrinter cashierPrinter;
    FakePrinter kitchenPrinter;
    QStringList spoken;
    QPointer<RestaurantTablePage> map;
    PaneNavigator* pane = nullptr;
};

TEST_F(TableRoadDemoTest, OpenOrderSettleInCashAndClearATable)
{
    map = new RestaurantTablePage;
    pane = NestedRouteNavigator::build(map, RestaurantTablePage::kNavigatorId);
    nav.push(pane);
    ASSERT_TRUE(testutil::waitUntil([&] { return map->deskList().size() == 20 && !map->isShowLoading(); }));
    EXPECT_EQ(map->deskCategoryList().size(), 7u);
    EXPECT_EQ(statusOnMap(108), 1);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableTile_108")) != nullptr; }));
    ASSERT_TRUE(quiet());
    QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
    nav.grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR "/table_map_demo.png"), "PNG");

    // 1. Open the free table A08 (its left-over member is unbound first) and type 2 diners.
    click(shown(QStringLiteral("tableTile_108")));
    ASSERT_NO_FATAL_FAILURE(confirmPrompt());
    DeskShopCartPage* cartPage = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (cartPage = pane->findChild<DeskShopCartPage*>()) != nullptr; }));
    DeskShopCartController* shopCart = map->shopCartController();
    ASSERT_TRUE(testutil::waitUntil([&] { return shopCart->isShowDinerKeyBoard(); }));
    EXPECT_EQ(count("EsShopDesk/clearMember"), 1);
    // The cart reads the table and the map reloads under the overlay; the keypad is typed on after.
    ASSERT_TRUE(testutil::waitUntil([&] { return !OverlaySlot::of(&nav)->isBlocking() && !map->isShowLoading(); }));
    ASSERT_TRUE(quiet());
    click(shown(QStringLiteral("dinerKey_DEL")));
    click(shown(QStringLiteral("dinerKey_2")));
    click(shown(QStringLiteral("dinerKeyConfirm")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !shopCart->isShowDinerKeyBoard(); }))
        << toasts.join(u'|').toStdString() << " " << (shown(QStringLiteral("dinerKeypadText")) != nullptr) << " "
        << count("EsShopDesk/editStatus");

    // 2. and 3. Two dishes, then the order goes to the kitchen and the map comes back.
    add(shopCart, catalogueDish(1001));
    add(shopCart, catalogueDish(3001));
    shopCart->placeOrder();
    ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
    EXPECT_TRUE(kitchenPrinter.allBytes().contains(GbkCodec::encode(QStringLiteral("Americano"))));
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(testutil::waitUntil([&] { return statusOnMap(108) == 3; }));

    // 4. Settle it in cash: the table is shown checked out.
    click(shown(QStringLiteral("tableTile_108")));
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return pane->currentWidget() != map && shopCart->getGoodsTotalAmount() > 0 && !map->isShowLoading(); }));
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    kitchenPrinter.clear();
    shopCart->settle();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(testutil::waitUntil([&] { return statusOnMap(108) == 4; }));
    EXPECT_EQ(count("OrderOffline/save"), 1);
    // The dishes went to the kitchen when the order was placed: paying sends them no second time.
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(kitchenPrinter.connectionCount(), 0);

    // 5. Clear the table from its corner button.
    QWidget* tile = shown(QStringLiteral("tableTile_108"));
    ASSERT_NE(tile, nullptr);
    click(tile->findChild<QWidget*>(QStringLiteral("tableCorner")));
    ASSERT_NO_FATAL_FAILURE(confirmPrompt());
    ASSERT_TRUE(testutil::waitUntil([&] { return statusOnMap(108) == 1 && !map->isShowLoading(); }));
}

// The joint group T05+T06 of the demo: a tapped dish is one portion for each table, the receipt
// and the saved order name the group and its diners, and once both tables are cleared they are free tables
// again, no longer part of a group.
TEST_F(TableRoadDemoTest, AJointGroupOrdersAPortionPerTableIsPaidAndClearedIntoFreeTables)
{
    SettlementController::updatePrintTicketSwitch(true);
    map = new RestaurantTablePage;
    pane = NestedRouteNavigator::build(map, RestaurantTablePage::kNavigatorId);
    nav.push(pane);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableArea_2")) && !map->isShowLoading(); }));
    click(shown(QStringLiteral("tableArea_2")));
    ASSERT_TRUE(mapShows(205, [](const DeskModel& d) { return d.isRelation == 1; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableTile_205")) != nullptr; }));
    ASSERT_TRUE(quiet());
    click(shown(QStringLiteral("tableTile_205")));
    DeskShopCartController* shopCart = map->shopCartController();
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return pane->currentWidget() != map && shopCart->deskList.size() == 3 && !map->isShowLoading(); }));
    ASSERT_EQ(shopCart->getCurDesk().isRelationDeskFlag, true);
    ASSERT_TRUE(quiet());
    const double before = shopCart->getGoodsTotalAmount();
    add(shopCart, catalogueDish(1001));
    EXPECT_DOUBLE_EQ(shopCart->getGoodsTotalAmount(), before + 36.0); // an Americano for each of the two tables

    cashierPrinter.clear();
    shopCart->settle();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(205, [](const DeskModel& d) { return d.status == 4; }));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_TRUE(cashierPrinter.allBytes().contains("T05+T06")) << cashierPrinter.allBytes().toStdString();
    // The saved order names the group and its four diners.
    ASSERT_EQ(count("OrderOffline/save"), 1);
    DemoBackOffice::Query list;
    list.insert(QStringLiteral("size"), QStringLiteral("100"));
    const Json rows = demo->answer("GET", QStringLiteral("OrderOffline/appList"), list, Json(), token).body["data"];
    DemoBackOffice::Query byId;
    for (const Json& row : rows["content"])
        if (row.value("deskName", Json()) == "T05+T06")
            byId.insert(QStringLiteral("id"), QString::number(row["id"].get<qint64>()));
    ASSERT_FALSE(byId.isEmpty()) << rows.dump();
    const Json saved = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, Json(), token).body["data"];
    EXPECT_EQ(saved.value("tableNumber", Json()), "T05+T06") << saved.dump();
    EXPECT_EQ(saved.value("dinnerNumber", Json()), 4) << saved.dump();

    // Both tables cleared: free tables of their own, open to a new join.
    for (qint64 id : {205, 206}) {
        ASSERT_NO_FATAL_FAILURE(clearOnMap(id));
        ASSERT_TRUE(mapShows(id, [](const DeskModel& d) { return d.status == 1; }));
    }
    for (qint64 id : {205, 206}) {
        ASSERT_TRUE(mapShows(id, [](const DeskModel& d) { return d.isRelation == 0 && !d.relationName; })) << id;
        auto* relation = shown(QStringLiteral("tableTile_%1").arg(id))
                             ->findChild<CommonTextLabel*>(QStringLiteral("tableRelation"));
        ASSERT_NE(relation, nullptr);
        EXPECT_TRUE(relation->text().isEmpty()) << relation->text().toStdString();
    }
}

// A Place order whose answer is lost, left for later and the table left by Table operation, the
// back office saving it only then (or never): the order is listed and asked about on leaving,
// and its Look up settles it by what the back office holds. Saved, its kitchen ticket prints
// once and the dishes read ordered; absent, nothing prints and the dishes are placed again,
// with their ticket then.
TEST_F(TableRoadDemoTest, APlaceOrderWithoutAnAnswerIsListedAskedAboutAndLookedUp)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(112));
    DeskShopCartController* shopCart = map->shopCartController();
    const struct {
        const char* name;
        qint64 table;
        const char* deskName;
        bool savedBeforeLost;
    } cases[] = {{"saved, then its answer lost", 102, "A02", true}, {"lost before it was saved", 112, "A12", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened once its order is read (a table with dishes shows them).
        const auto openTable = [&](bool withDishes) {
            click(shown(QStringLiteral("tableTile_%1").arg(c.table)));
            return testutil::waitUntil([&] {
                       return pane->currentWidget() != map && shown(QStringLiteral("tileLeave"))
                           && !map->isShowLoading() && (!withDishes || shopCart->goodsNumber > 0);
                   })
                && quiet();
        };
        // A12's muffin shows once its order is read: the dishes go in after that read.
        ASSERT_TRUE(openTable(!c.savedBeforeLost));
        add(shopCart, catalogueDish(1001));
        add(shopCart, catalogueDish(3001));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        kitchenPrinter.clear();
        ASSERT_NO_FATAL_FAILURE(placeOrderLosingItsAnswer(shopCart, c.savedBeforeLost));
        ASSERT_EQ(postattempts::unknownHere().size(), 1u);
        const postattempts::Attempt placed = postattempts::unknownHere().front();
        EXPECT_EQ(placed.kind, postattempts::Kind::placeOrder);
        EXPECT_EQ(placed.place, QString::fromLatin1(c.deskName));
        EXPECT_GT(shopCart->unOrderGoodsCount, 0); // not marked ordered

        // Table operation asks first: staying keeps the cart, leaving keeps the order listed.
        click(shown(QStringLiteral("tileLeave")));
        EXPECT_EQ(answerQuestion(0).value(0), text("str_unknown_attempts_ask_leave_table_order"));
        EXPECT_NE(pane->currentWidget(), map);
        click(shown(QStringLiteral("tileLeave")));
        EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_leave_table_order"));
        ASSERT_TRUE(mapSettled());
        ASSERT_TRUE(quiet());
        EXPECT_EQ(kitchenPrinter.connectionCount(), 0);
        EXPECT_EQ(postattempts::unknownHere().size(), 1u);
        thawSave();

        // The list's Look up reads the table on the demo.
        UnknownAttemptsDialog::open(map);
        auto* list = waitForDialog<UnknownAttemptsDialog>();
        ASSERT_NE(list, nullptr);
        auto* goods = list->findChild<QLabel*>(QStringLiteral("unknownAttemptGoods"));
        ASSERT_NE(goods, nullptr);
        EXPECT_TRUE(goods->text().contains(QStringLiteral("Americano"))) << goods->text().toStdString();
        toasts.clear();
        click(list->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp")));
        const QString told
            = text(c.savedBeforeLost ? "str_unknown_attempts_found_placed" : "str_unknown_attempts_not_placed");
        ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(told); })) << toasts.join(u'|').toStdString();
        EXPECT_TRUE(postattempts::unknownHere().empty());
        list->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<UnknownAttemptsDialog*>(); }));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        if (c.savedBeforeLost) {
            ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
            EXPECT_TRUE(kitchenPrinter.allBytes().contains(GbkCodec::encode(QStringLiteral("Americano"))));
        }
        EXPECT_EQ(kitchenPrinter.connectionCount(), c.savedBeforeLost ? 1 : 0);

        // The table again: saved, the demo holds its dishes ordered and none waiting; absent, they
        // are placed now, once.
        ASSERT_TRUE(openTable(true));
        if (c.savedBeforeLost) {
            DemoBackOffice::Query table;
            table.insert(QStringLiteral("shopId"), QStringLiteral("101"));
            table.insert(QStringLiteral("tableId"), QString::number(c.table));
            const Json held = demo->answer("GET", QStringLiteral("OrderPre/find"), table, Json(), token).body["data"];
            // A02's own waiting milk tea stays waiting; the two dishes placed are ordered.
            const auto holdsAmericano = [&](int state) {
                for (const Json& order : held)
                    if (order.value("isDelete", Json(-1)) == state)
                        for (const Json& line : order.value("details", Json::array()))
                            if (line.value("name", Json()) == "Americano")
                                return true;
                return false;
            };
            EXPECT_TRUE(holdsAmericano(0)) << held.dump();
            EXPECT_FALSE(holdsAmericano(-1)) << held.dump();
            click(shown(QStringLiteral("tileLeave")));
        } else {
            EXPECT_TRUE(testutil::waitUntil([&] { return shopCart->unOrderGoodsCount > 0; }));
            shopCart->placeOrder();
            ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
            EXPECT_TRUE(kitchenPrinter.allBytes().contains(GbkCodec::encode(QStringLiteral("Americano"))));
        }
        ASSERT_TRUE(mapSettled());
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        EXPECT_EQ(kitchenPrinter.connectionCount(), 1);
        EXPECT_TRUE(postattempts::unknownHere().empty());
    }
}

// A01's Americano: its Place order is answered 503, left for later, and the table left by Table
// operation; the demo saves it only then (or never). Opening the table again looks the
// order up first: saved, the Americano's kitchen ticket prints then, naming its order, and the
// croissant placed after prints alone; absent, the Americano is placed again with the croissant,
// once. When the look-up gets no answer but the table's read does, that read prints it. When
// neither answers, the cart shows the held Americano with the mark, and the next Place order
// asks first and sends it with the croissant. Every way, the demo's order holds each dish once
// and each is printed once.
TEST_F(TableRoadDemoTest, AHeldPlaceOrderIsLookedUpWhenItsTableOpensAgain)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(101));
    DeskShopCartController* shopCart = map->shopCartController();
    const struct {
        const char* name;
        qint64 table;
        const char* deskName;
        bool saved;
        int findsFailing; // at the table's opening: its look-up, then its read
    } cases[] = {{"saved, then its answer lost", 101, "A01", true, 0},
                 {"lost before it was saved", 109, "A09", false, 0},
                 {"saved, and only the table's read answers", 110, "A10", true, 1},
                 {"saved, and neither the look-up nor the read answers", 113, "A13", true, 2},
                 {"lost before it was saved, and nothing answers", 114, "A14", false, 2}};
    const QByteArray americano = GbkCodec::encode(QStringLiteral("Americano"));
    const QByteArray croissant = GbkCodec::encode(QStringLiteral("Butter croissant"));
    const QByteArray orderNoCaption = GbkCodec::encode(text("str_order_print_order_no"));
    const auto placeMark = [&] {
        auto* mark = qobject_cast<QLabel*>(shown(QStringLiteral("tablePlaceOrderUnknownMark")));
        return mark ? mark->text() : QString();
    };
    const auto ordered = [&](qint64 table) { return orderedAt(table); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        kitchenPrinter.clear();
        ASSERT_NO_FATAL_FAILURE(openForTwoWithAnAmericano(c.table));

        ASSERT_NO_FATAL_FAILURE(placeOrderLosingItsAnswer(shopCart, c.saved));
        // The cart says the order is not confirmed, in words of an order, not of a payment.
        ASSERT_TRUE(testutil::waitUntil([&] { return !placeMark().isEmpty(); }));
        EXPECT_EQ(placeMark(), text("str_unknown_attempts_mark_place_order"));
        EXPECT_EQ(shown(QStringLiteral("tableUnknownCartMark")), nullptr);
        click(shown(QStringLiteral("tileLeave")));
        EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_leave_table_order"));
        ASSERT_TRUE(mapSettled());
        // The map shows the table as the demo now holds it: ordered, or open for two.
        ASSERT_TRUE(mapShows(c.table, [](const DeskModel& d) { return d.dinersNum == 2; }));
        ASSERT_TRUE(quiet());
        ASSERT_EQ(postattempts::unknownHere().size(), 1u);
        thawSave();

        // Opening the table again looks the order up before anything else.
        failFinds(std::make_shared<int>(c.findsFailing));
        toasts.clear();
        ASSERT_NO_FATAL_FAILURE(openWithItsDishes(c.table));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        const bool printedAtOpening = c.saved && c.findsFailing < 2;
        if (printedAtOpening) {
            EXPECT_TRUE(toasts.contains(text("str_unknown_attempts_found_placed"))) << toasts.join(u'|').toStdString();
            ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
            EXPECT_EQ(kitchenPrinter.allBytes().count(americano), 1);
            // The ticket names the order the demo holds the Americano on.
            const QByteArray ticket = kitchenPrinter.allBytes();
            EXPECT_TRUE(ticket.contains(orderNoCaption)) << ticket.toStdString();
            EXPECT_TRUE(ticket.contains(QByteArray::number(ordered(c.table).first))) << ticket.toStdString();
            EXPECT_EQ(shopCart->unOrderGoodsCount, 0); // the Americano reads ordered
            EXPECT_TRUE(postattempts::unknownHere().empty());
            EXPECT_TRUE(placeMark().isEmpty());
        } else if (c.findsFailing == 0) {
            EXPECT_TRUE(toasts.contains(text("str_unknown_attempts_not_placed"))) << toasts.join(u'|').toStdString();
            EXPECT_EQ(kitchenPrinter.connectionCount(), 0);
            EXPECT_EQ(shopCart->unOrderGoodsCount, 1); // the Americano waits to be placed
            EXPECT_TRUE(postattempts::unknownHere().empty());
            EXPECT_TRUE(placeMark().isEmpty());
        } else {
            // Nothing known: the held Americano stays on the table, waiting, with the mark, and
            // the table says plainly that its order could not be read.
            EXPECT_EQ(kitchenPrinter.connectionCount(), 0);
            EXPECT_EQ(shopCart->unOrderGoodsCount, 1);
            EXPECT_EQ(postattempts::unknownHere().size(), 1u);
            EXPECT_EQ(placeMark(), text("str_unknown_attempts_mark_place_order"));
            ASSERT_NE(shown(QStringLiteral("tableUnreadNotice")), nullptr);
            // Read again: the read answers now; a saved order's Americano goes to the kitchen
            // then, once, on its order's number.
            click(shown(QStringLiteral("tableReadAgain")));
            ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableUnreadNotice")) == nullptr; }));
            ASSERT_TRUE(quiet());
            ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
            if (c.saved) {
                ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
                EXPECT_EQ(kitchenPrinter.allBytes().count(americano), 1);
                EXPECT_TRUE(kitchenPrinter.allBytes().contains(QByteArray::number(ordered(c.table).first)));
                EXPECT_TRUE(postattempts::unknownHere().empty());
            } else {
                EXPECT_EQ(kitchenPrinter.connectionCount(), 0);
            }
        }

        // A croissant, and Place order: it asks first while the Americano's order is held, and
        // says the Americano goes with it.
        const int ticketsBefore = kitchenPrinter.connectionCount();
        add(shopCart, catalogueDish(3001));
        shopCart->placeOrder();
        if (!postattempts::unknownHere().empty()) {
            const postattempts::Attempt held = postattempts::unknownHere().front();
            const QStringList said = answerQuestion(1);
            EXPECT_TRUE(said.value(0).contains(QString::fromLatin1(c.deskName))) << said.join(u'|').toStdString();
            EXPECT_TRUE(said.value(0).contains(QStringLiteral("Americano"))) << said.join(u'|').toStdString();
            EXPECT_EQ(said.value(0),
                      Messages::text(QStringLiteral("str_place_order_ask_held_sends"),
                                     {held.place, held.time, unknownattempts::goodsText(held)}));
        }
        ASSERT_TRUE(kitchenPrinter.waitForClosed(ticketsBefore + 1)) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(mapSettled());
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        EXPECT_EQ(kitchenPrinter.connectionCount(), ticketsBefore + 1);
        EXPECT_EQ(kitchenPrinter.allBytes().count(croissant), 1);
        EXPECT_EQ(kitchenPrinter.allBytes().count(americano), 1);
        EXPECT_TRUE(postattempts::unknownHere().empty());
        const QMap<QString, int> onTheOrder = ordered(c.table).second;
        EXPECT_EQ(onTheOrder.value(QStringLiteral("Americano")), 1);
        EXPECT_EQ(onTheOrder.value(QStringLiteral("Butter croissant")), 1);
        stub.on("GET", QStringLiteral("OrderPre/find"),
                [this](const BackOfficeStub::Request& r) { return demoReplyTo(demo.get(), r); });
    }
}

// An Americano's Place order whose answer is lost: a gateway's 503 after the demo saved it or
// before, the till giving up on a frozen demo that saved it at once, or the save answered and
// the read after it lost. Whichever road learns its fate finishes it as its own answer would:
// Check again (its read failing first, it asks again), leaving the table (the leave's save reads
// the table first), Settlement, or the save's own answer. The kitchen ticket prints once, on the
// road that learned it was saved, naming the demo's order; the Americano reads ordered; not
// saved, it is placed again once the table opens. Every way the demo's order holds it once.
TEST_F(TableRoadDemoTest, EachRoadThatLearnsAHeldPlaceOrderWasSavedPrintsItsTicketOnce)
{
    enum class Lost { afterSave, beforeSave, late, readBack };
    enum class Road { checkAgain, leave, settle, ownAnswer };
    const struct {
        const char* name;
        qint64 table;
        Lost lost;
        Road road;
        int findsFailing; // right after the loss
    } cases[] = {{"saved, then Check again", 101, Lost::afterSave, Road::checkAgain, 0},
                 {"not saved, then Check again", 109, Lost::beforeSave, Road::checkAgain, 0},
                 {"saved, then Check again whose read fails first", 110, Lost::afterSave, Road::checkAgain, 1},
                 {"answered after the till gave up, then Check again", 111, Lost::late, Road::checkAgain, 0},
                 {"saved, then the table left", 113, Lost::afterSave, Road::leave, 0},
                 {"answered after the till gave up, then the table left", 114, Lost::late, Road::leave, 0},
                 {"not saved, then the table left", 115, Lost::beforeSave, Road::leave, 0},
                 {"saved, then Settlement", 116, Lost::afterSave, Road::settle, 0},
                 {"answered, and the read after it lost", 117, Lost::readBack, Road::ownAnswer, 1}};
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(101));
    DeskShopCartController* shopCart = map->shopCartController();
    const QByteArray americano = GbkCodec::encode(QStringLiteral("Americano"));
    const QByteArray orderNoCaption = GbkCodec::encode(text("str_order_print_order_no"));
    const QString checkAgain = text("str_place_order_not_confirmed_check");
    const auto printedNow = [&] {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        return kitchenPrinter.allBytes().count(americano);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        kitchenPrinter.clear();
        ASSERT_NO_FATAL_FAILURE(openForTwoWithAnAmericano(c.table));
        std::optional<overlayanswers::ShortTimeOut> shortLimit;
        if (c.lost == Lost::late)
            shortLimit.emplace();
        auto first = std::make_shared<bool>(true);
        auto findsFailing = std::make_shared<int>(0);
        stub.on("POST", QStringLiteral("OrderPre/save"),
                [this, first, findsFailing, c](const BackOfficeStub::Request& r) {
                    if (!std::exchange(*first, false))
                        return demoReplyTo(demo.get(), r);
                    *findsFailing = c.findsFailing;
                    if (c.lost == Lost::beforeSave)
                        return BackOfficeStub::Reply::raw("Service Unavailable", 503);
                    BackOfficeStub::Reply reply = demoReplyTo(demo.get(), r);
                    if (c.lost == Lost::afterSave)
                        return BackOfficeStub::Reply::raw("Service Unavailable", 503);
                    if (c.lost == Lost::late)
                        reply.delayMs = overlayanswers::lateMs();
                    return reply;
                });
        failFinds(findsFailing);
        shopCart->placeOrder();

        switch (c.road) {
        case Road::checkAgain:
            for (int asked = 0; asked <= c.findsFailing; ++asked)
                EXPECT_EQ(answerQuestion(1).value(0), checkAgain);
            break;
        case Road::leave:
            EXPECT_EQ(answerQuestion(0).value(0), checkAgain);
            click(shown(QStringLiteral("tileLeave")));
            EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_leave_table_order"));
            break;
        case Road::settle: {
            EXPECT_EQ(answerQuestion(0).value(0), checkAgain);
            shopCart->settle();
            auto* settlement = waitForDialog<SettlementMainPage>();
            ASSERT_NE(settlement, nullptr) << toasts.join(u'|').toStdString();
            ASSERT_TRUE(quiet());
            QPointer<SettlementMainPage> closing(settlement);
            settlement->closeWith();
            ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
            click(shown(QStringLiteral("tileLeave")));
            break;
        }
        case Road::ownAnswer: break;
        }
        ASSERT_TRUE(mapSettled()) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(quiet());
        shortLimit.reset();
        // Saved, the road that learned it printed it; not saved, nothing went to the kitchen.
        const bool learnedSaved = c.lost != Lost::beforeSave || c.road == Road::checkAgain;
        EXPECT_EQ(printedNow(), learnedSaved ? 1 : 0) << toasts.join(u'|').toStdString();
        if (learnedSaved) {
            EXPECT_TRUE(postattempts::unknownHere().empty());
        }

        // The table again: the Americano reads ordered, or, never saved, is placed now.
        ASSERT_TRUE(mapShows(c.table, [](const DeskModel& d) { return d.dinersNum == 2; }));
        ASSERT_TRUE(quiet());
        ASSERT_NO_FATAL_FAILURE(openWithItsDishes(c.table));
        EXPECT_EQ(shopCart->unOrderGoodsCount, learnedSaved ? 0 : 1);
        if (learnedSaved)
            click(shown(QStringLiteral("tileLeave")));
        else
            shopCart->placeOrder();
        ASSERT_TRUE(mapSettled());
        ASSERT_TRUE(quiet());
        EXPECT_EQ(printedNow(), 1);
        // Its order-number line names the demo's order of the table.
        const QByteArray ticket = kitchenPrinter.allBytes();
        const QByteArray number = ' ' + QByteArray::number(orderedAt(c.table).first);
        const QList<QByteArray> lines = ticket.split('\n');
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QByteArray& line) {
            return line.contains(orderNoCaption) && line.trimmed().endsWith(number);
        })) << ticket.toStdString();
        EXPECT_EQ(orderedAt(c.table).second.value(QStringLiteral("Americano")), 1);
        EXPECT_TRUE(postattempts::unknownHere().empty());
    }
}

// A01's card order saved unpaid and the customer gone: clearing the checked-out table names the
// order first. Cancel keeps the table and the till's entry; going on frees the table and ends
// the entry, and the demo's order stays unpaid.
TEST_F(TableRoadDemoTest, ClearingATableWhoseCardOrderWasSavedUnpaidNamesTheOrderFirst)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(101));
    unpaidorders::UnpaidOrder unpaid;
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCardAt(101, &unpaid));
    click(shown(QStringLiteral("tileLeave")));
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(101, [](const DeskModel& d) { return d.status == 4; }));
    EXPECT_TRUE(askedAbout(unpaid).contains(QStringLiteral("18.00"))) << askedAbout(unpaid).toStdString();

    const int statusEdits = count("EsShopDesk/editStatus");
    click(shown(QStringLiteral("tableTile_101"))->findChild<QWidget*>(QStringLiteral("tableCorner")));
    EXPECT_EQ(answerQuestion(0).value(0), askedAbout(unpaid));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(count("EsShopDesk/editStatus"), statusEdits);
    EXPECT_EQ(statusOnMap(101), 4);
    EXPECT_TRUE(unpaidorders::ofTable(101).has_value());

    click(shown(QStringLiteral("tableTile_101"))->findChild<QWidget*>(QStringLiteral("tableCorner")));
    EXPECT_EQ(answerQuestion(1).value(0), askedAbout(unpaid));
    ASSERT_TRUE(mapShows(101, [](const DeskModel& d) { return d.status == 1; }));
    EXPECT_EQ(nav.findChild<RestaurantDialog*>(), nullptr); // asked once
    EXPECT_FALSE(unpaidorders::ofTable(101).has_value());
    EXPECT_EQ(demoOrder(unpaid).value("isPay", Json()), Json(0)) << demoOrder(unpaid).dump();
    EXPECT_EQ(count("OrderOffline/save"), 1);
}

// The same order left behind by cancelling the table's order in its cart: the question comes
// before the reason; cancel sends nothing, going on cancels the order and ends the entry.
TEST_F(TableRoadDemoTest, CancellingATableOrderWhoseCardOrderWasSavedUnpaidNamesTheOrderFirst)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(109));
    unpaidorders::UnpaidOrder unpaid;
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCardAt(109, &unpaid));
    DeskShopCartController* shopCart = map->shopCartController();
    ASSERT_TRUE(shopCart->isCanRomoveOrder());

    shopCart->cancelOrder(); // the cart's cancel-order button
    EXPECT_EQ(answerQuestion(0).value(0), askedAbout(unpaid));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(nav.findChild<RefundOrderDialog*>(), nullptr);
    EXPECT_EQ(count(QStringLiteral("OrderPre/delete/%1/109").arg(Global::getShopId().value_or(0))), 0);
    EXPECT_TRUE(unpaidorders::ofTable(109).has_value());

    shopCart->cancelOrder();
    EXPECT_EQ(answerQuestion(1).value(0), askedAbout(unpaid));
    ASSERT_NO_FATAL_FAILURE(answerReason(QStringLiteral("guest left")));
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(109, [](const DeskModel& d) { return d.status == 1; }));
    EXPECT_FALSE(unpaidorders::ofTable(109).has_value());
    EXPECT_EQ(demoOrder(unpaid).value("isPay", Json()), Json(0)) << demoOrder(unpaid).dump();
}

// A19's card order saved unpaid, the customer gone from the card terminal and the table left.
// Opened again, the table shows that order's dishes as unpaid and its amount, and its Settlement
// collects it on that order, in cash or by card again, whether the back office closed the table
// on the card save or left it open: the demo holds one order for the party, paid as it was paid
// at last, with one Americano off the stock.
TEST_F(TableRoadDemoTest, ATableWhoseCardOrderWasSavedUnpaidCollectsItOnThatOrder)
{
    const struct {
        const char* name;
        qint64 table;
        bool closedOnSave;
        bool byCard;
    } cases[] = {{"closed on the save, paid in cash", 119, true, false},
                 {"closed on the save, by card again", 111, true, true},
                 {"left open by the save, paid in cash", 113, false, false}};
    SettlementController::updatePrintTicketSwitch(true);
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(119));
    DeskShopCartController* shopCart = map->shopCartController();
    const double americanos = demoStockOf(*demo, 1001, token);
    const qint64 salesBefore = salesHeld();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Left open: the save reaches a back office that closes no table on an unpaid order.
        auto keepOpen = std::make_shared<bool>(!c.closedOnSave);
        stub.on("POST", QStringLiteral("OrderOffline/save"), [this, keepOpen](const BackOfficeStub::Request& r) {
            if (!std::exchange(*keepOpen, false))
                return demoReplyTo(demo.get(), r);
            Json body = r.json();
            body.erase("tableId");
            const auto reply = demo->answer(r.method, r.path, {}, body, token);
            return BackOfficeStub::Reply::json(reply.body, reply.status);
        });
        unpaidorders::UnpaidOrder unpaid;
        ASSERT_NO_FATAL_FAILURE(saveUnpaidByCardAt(c.table, &unpaid));
        click(shown(QStringLiteral("tileLeave")));
        ASSERT_TRUE(mapSettled());
        const qint64 status = c.closedOnSave ? 4 : 3;
        ASSERT_TRUE(mapShows(c.table, [status](const DeskModel& d) { return d.status == status; }));
        ASSERT_TRUE(quiet());
        // The map tells the table holds an order to collect: "Unpaid" where the back office
        // closed it, not "Closed".
        EXPECT_EQ(tileState(c.table), text(c.closedOnSave ? "str_weifukuan" : "str_yixiadan"));

        // The table again: the Americano, unpaid, 18.00 to pay, and Settlement open to it.
        click(shown(QStringLiteral("tableTile_%1").arg(c.table)));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return pane->currentWidget() != map && !map->isShowLoading() && shopCart->goodsNumber > 0;
        })) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(quiet());
        auto* title = qobject_cast<QLabel*>(shown(QStringLiteral("orderGroupTitle")));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), text(c.closedOnSave ? "str_weifukuan" : "str_yixiadan"));
        EXPECT_EQ(NumberUtil::money(shopCart->getOrderPaidAmount()), QStringLiteral("18.00"));
        EXPECT_EQ(shopCart->saleKey(), unpaid.saleKey);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        cashierPrinter.clear();
        shopCart->settle();
        auto* settlement = waitForDialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr);
        if (c.byCard) {
            ASSERT_NO_FATAL_FAILURE(payByCardUnconfirmed(settlement));
            click(shown(QStringLiteral("cardConfirmReceipt")));
            auto* success = waitForDialog<PaySuccessDialog>();
            ASSERT_NE(success, nullptr) << toasts.join(u'|').toStdString();
            click(success->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        } else {
            ASSERT_NO_FATAL_FAILURE(payInCash());
        }
        ASSERT_TRUE(mapSettled());
        ASSERT_TRUE(quiet());

        // The party's one order, paid on its own number, its receipt printed once; the till keeps
        // nothing unpaid.
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        const QByteArray receipt = QByteArrayLiteral("Table: Main hall A") + QByteArray::number(c.table - 100);
        EXPECT_EQ(cashierPrinter.allBytes().count(receipt), 1) << cashierPrinter.allBytes().toStdString();
        const Json order = demoOrder(unpaid);
        EXPECT_EQ(order.value("isPay", Json()), Json(1)) << order.dump();
        EXPECT_EQ(order.value("payWay", Json()), Json(c.byCard ? 6 : 1)) << order.dump();
        EXPECT_EQ(NumberUtil::money(order.value("paidAmount", 0.0)), QStringLiteral("18.00")) << order.dump();
        EXPECT_FALSE(unpaidorders::ofTable(c.table).has_value());
        ASSERT_TRUE(mapShows(c.table, [](const DeskModel& d) { return d.status == 4; }));
        ASSERT_TRUE(testutil::waitUntil([&] { return tileState(c.table) == text("str_yijiezhang"); }))
            << tileState(c.table).toStdString();
    }
    // One order for each party.
    EXPECT_EQ(salesHeld(), salesBefore + 3);
    EXPECT_EQ(demoStockOf(*demo, 1001, token), americanos - 3);
}

// A15's card order for an Americano saved unpaid; the card terminal's word reaches the back
// office, and a mineral water is ordered at the table since. Settled in cash, the collect is
// refused ("paid already") and looked up: the Americano's order is over as that card order (said
// as the card's 18, its receipt without the water), and the water stays on the table, to be paid
// as a sale of its own: the refused save checks nothing out, so the demo keeps the water ordered
// on the table. The demo holds both orders, the water sent to the kitchen once.
TEST_F(TableRoadDemoTest, ARefusedCollectFoundPaidLeavesTheDishesOrderedSinceOnTheTable)
{
    SettlementController::updatePrintTicketSwitch(true);
    TicketTemplateConfigurationService::setCurrent(attributesOn({4})); // the receipt lists its dishes
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(115));
    DeskShopCartController* shopCart = map->shopCartController();
    const qint64 salesBefore = salesHeld();
    unpaidorders::UnpaidOrder unpaid;
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCardAt(115, &unpaid));
    const DemoBackOffice::Query paid{{QStringLiteral("orderId"), QString::number(unpaid.order.id.value_or(0))}};
    ASSERT_EQ(demo->answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), paid, nullptr, token).status,
              200);
    add(shopCart, catalogueDish(4001));
    shopCart->placeOrder();
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(quiet());
    // The map reads the table again after the order: tapped before, its tile still shows the
    // table as opened, as it was before the card's save.
    ASSERT_TRUE(mapShows(115, [](const DeskModel& d) { return d.status == 3; }));
    ASSERT_NO_FATAL_FAILURE(openWithItsDishes(115));
    EXPECT_EQ(NumberUtil::money(shopCart->getOrderPaidAmount()), QStringLiteral("20.00"));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    cashierPrinter.clear();
    spoken.clear();

    shopCart->settle();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken, QStringList{Messages::text(QStringLiteral("str_skzfgxgl"), {QStringLiteral("18")})});
    // The table's cart stays open on the water alone, 2.00 to pay.
    ASSERT_TRUE(testutil::waitUntil([&] {
        return !nav.findChild<SettlementMainPage*>() && NumberUtil::money(shopCart->getOrderPaidAmount()) == "2.00";
    })) << NumberUtil::money(shopCart->getOrderPaidAmount()).toStdString();
    ASSERT_TRUE(quiet());
    EXPECT_NE(pane->currentWidget(), map);
    EXPECT_EQ(salesHeld(), salesBefore + 1);
    EXPECT_FALSE(unpaidorders::ofTable(115).has_value());
    EXPECT_EQ(orderedAt(115).second, (QMap<QString, int>{{QStringLiteral("Mineral water"), 1}}));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    const QByteArray water = GbkCodec::encode(QStringLiteral("Mineral water"));
    EXPECT_TRUE(cashierPrinter.allBytes().contains(GbkCodec::encode(QStringLiteral("Americano"))))
        << cashierPrinter.allBytes().toStdString();
    EXPECT_FALSE(cashierPrinter.allBytes().contains(water)) << cashierPrinter.allBytes().toStdString();

    // The water paid in cash: a second order, and the table checked out.
    shopCart->settle();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(115, [](const DeskModel& d) { return d.status == 4; }));
    EXPECT_EQ(salesHeld(), salesBefore + 2);
    const Json card = demoOrder(unpaid);
    EXPECT_EQ(card.value("payWay", Json()), Json(6)) << card.dump();
    EXPECT_EQ(NumberUtil::money(card.value("paidAmount", 0.0)), QStringLiteral("18.00")) << card.dump();
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(kitchenPrinter.allBytes().count(water), 1) << kitchenPrinter.allBytes().toStdString();
    EXPECT_TRUE(cashierPrinter.allBytes().contains(water)) << cashierPrinter.allBytes().toStdString();
}

// A Place order whose table read before the save gets no answer sent nothing: the question says
// so, not that the order may be saved; the demo holds nothing and the kitchen got nothing.
// Checked again, the Americano is placed once and printed once.
TEST_F(TableRoadDemoTest, APlaceOrderWhoseReadWentUnansweredSaysNothingWasSent)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(101));
    DeskShopCartController* shopCart = map->shopCartController();
    ASSERT_NO_FATAL_FAILURE(openForTwoWithAnAmericano(101));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    kitchenPrinter.clear();
    failFinds(std::make_shared<int>(1));
    shopCart->placeOrder();
    const QStringList asked = answerQuestion(0); // Later
    EXPECT_EQ(asked.value(0), text("str_place_order_not_sent_check")) << asked.join(u'|').toStdString();
    EXPECT_TRUE(orderedAt(101).second.isEmpty());
    EXPECT_TRUE(postattempts::unknownHere().empty());
    EXPECT_EQ(shopCart->unOrderGoodsCount, 1);

    // The read answers again: Place order sends the Americano once.
    shopCart->placeOrder();
    ASSERT_TRUE(testutil::waitUntil([&] { return orderedAt(101).second.value(QStringLiteral("Americano")) == 1; }))
        << toasts.join(u'|').toStdString();
    ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(kitchenPrinter.allBytes().count(GbkCodec::encode(QStringLiteral("Americano"))), 1);
    EXPECT_EQ(orderedAt(101).second.size(), 1);
}

// A01 holds an Americano and A09 a Butter croissant, both placed. A01 is opened while its read
// is slow: the cart says it is reading, and a Place order tapped meanwhile says it waits. A notice
// takes the loading overlay down, the cashier leaves A01 and opens A09; then A01's answer comes:
// it fills no cart. So does a joint group's read. A09 settles in cash on its croissant alone, and
// the demo keeps A01 ordered.
TEST_F(TableRoadDemoTest, ALateReadFillsOnlyItsOwnTable)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(101));
    DeskShopCartController* shopCart = map->shopCartController();
    ASSERT_NO_FATAL_FAILURE(openForTwoWithAnAmericano(101));
    shopCart->placeOrder();
    ASSERT_TRUE(mapSettled());
    ASSERT_NO_FATAL_FAILURE(openForTwo(109));
    add(shopCart, catalogueDish(3001));
    shopCart->placeOrder();
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(109, [](const DeskModel& d) { return d.status == 3; }));
    ASSERT_TRUE(quiet());
    const qsizetype placed = count(QStringLiteral("OrderPre/save"));

    // The read of the slow table (A01, then the joint group T05+T06) waits until the test lets it
    // go; by then A09 is open.
    const QString slowRead = QStringLiteral("slow read");
    auto slow = std::make_shared<std::function<bool(const BackOfficeStub::Request&)>>();
    stub.on("GET", QStringLiteral("OrderPre/find"), [this, slow, slowRead](const BackOfficeStub::Request& r) {
        BackOfficeStub::Reply reply = demoReplyTo(demo.get(), r);
        if (*slow && (*slow)(r))
            reply.gate = slowRead;
        return reply;
    });
    const auto notice = [&] {
        QWidget* shownNotice = shown(QStringLiteral("tableUnreadNotice"));
        auto* said = shownNotice ? shownNotice->findChild<QLabel*>(QStringLiteral("tableUnreadText")) : nullptr;
        return said ? said->text() : QString();
    };
    const auto names = [&] {
        QStringList held;
        for (const GoodsBean& line : shopCart->findSettleGoodsList())
            held << line.name.value_or(QString());
        return held;
    };
    // Shows the tiles of that area, nothing else on its way than the slow read.
    const auto showArea = [&](int area, qint64 tile) {
        click(shown(QStringLiteral("tableArea_%1").arg(area)));
        return testutil::waitUntil([&] {
                   return shown(QStringLiteral("tableTile_%1").arg(tile)) && !map->isShowLoading()
                       && stub.pending() == stub.heldAt(slowRead);
               })
            && testutil::deliverPosted(2);
    };
    const struct {
        const char* name;
        int area;
        qint64 tile;
        std::function<bool(const BackOfficeStub::Request&)> isSlow;
    } cases[] = {
        {"A01", 1, 101,
         [](const BackOfficeStub::Request& r) { return r.query.queryItemValue(QStringLiteral("tableId")) == "101"; }},
        {"the joint group T05+T06", 2, 205,
         [](const BackOfficeStub::Request& r) {
             return r.query.queryItemValue(QStringLiteral("isFictitious")) == QStringLiteral("true");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(showArea(c.area, c.tile));
        *slow = c.isSlow;
        click(shown(QStringLiteral("tableTile_%1").arg(c.tile)));
        ASSERT_TRUE(
            testutil::waitUntil([&] { return stub.heldAt(slowRead) == 1 && shown(QStringLiteral("tileLeave")); }));
        *slow = {};
        ASSERT_TRUE(testutil::waitUntil([&] { return notice() == text("str_table_order_reading"); }))
            << notice().toStdString();
        EXPECT_EQ(shown(QStringLiteral("tableReadAgain")), nullptr);
        shopCart->placeOrder();
        ASSERT_TRUE(testutil::waitUntil([&] { return notice() == text("str_table_order_reading_wait"); }))
            << notice().toStdString();
        EXPECT_EQ(stub.heldAt(slowRead), 1); // one read of the table at a time

        // A notice takes the loading overlay down; the cashier leaves and opens A09.
        ToastMan::show(QStringLiteral("Printer out of paper"), &nav);
        click(shown(QStringLiteral("tileLeave")));
        ASSERT_TRUE(testutil::waitUntil([&] { return pane->currentWidget() == map; }));
        ASSERT_TRUE(showArea(1, 109));
        click(shown(QStringLiteral("tableTile_109")));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return pane->currentWidget() != map && shopCart->getCurDesk().id == 109 && shopCart->goodsNumber > 0
                && !shopCart->orderUnread() && !OverlaySlot::of(&nav)->isBlocking();
        })) << toasts.join(u'|').toStdString();

        // The slow answer comes: A09's cart holds its croissant alone.
        ASSERT_EQ(stub.release(slowRead), 1);
        ASSERT_TRUE(quiet());
        EXPECT_EQ(names(), QStringList{QStringLiteral("Butter croissant")});
        EXPECT_EQ(NumberUtil::money(shopCart->getGoodsTotalAmount()), QStringLiteral("9.50"));
        EXPECT_EQ(shopCart->getCurDesk().id, 109);
        EXPECT_EQ(shopCart->deskList.size(), 1u);
        // The Place order tapped on the slow table went nowhere.
        EXPECT_EQ(count(QStringLiteral("OrderPre/save")), placed);
        if (&c != &cases[std::size(cases) - 1]) {
            click(shown(QStringLiteral("tileLeave")));
            ASSERT_TRUE(mapSettled());
            ASSERT_TRUE(quiet());
        }
    }

    shopCart->settle();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(quiet());
    const auto sales = stub.requests(QStringLiteral("OrderOffline/save"));
    ASSERT_EQ(sales.size(), 1);
    const Json sale = sales.front().json();
    EXPECT_EQ(NumberUtil::money(sale.value("paidAmount", 0.0)), QStringLiteral("9.50")) << sale.dump();
    EXPECT_NE(sale.dump().find("Butter croissant"), std::string::npos) << sale.dump();
    EXPECT_EQ(sale.dump().find("Americano"), std::string::npos) << sale.dump();
    ASSERT_TRUE(mapShows(109, [](const DeskModel& d) { return d.status == 4; }));
    EXPECT_EQ(statusOnMap(101), 3);
    EXPECT_EQ(orderedAt(101).second, (QMap<QString, int>{{QStringLiteral("Americano"), 1}}));
}

} // namespace

// A17: the table's order saved (its answer lost, or answered), the table left; at the next
// opening its read fails. The table says so plainly instead of looking free; Place order is
// refused while the read fails, keeping the Cold brew; the table can be left with it; once the
// order reads again, Place order sends every dish the order held with the Cold brew: the demo's
// order holds all three, and the kitchen got each once.
TEST_F(TableRoadDemoTest, ATableWhoseReadFailsIsNeverWrittenOver)
{
    const struct {
        const char* name;
        qint64 table;
        bool answerLost;
        bool leaveWhileUnread;
    } cases[] = {{"saved, its answer lost", 117, true, false}, {"placed and answered", 118, false, true}};
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(117));
    DeskShopCartController* shopCart = map->shopCartController();
    const auto notice = [&] { return shown(QStringLiteral("tableUnreadNotice")); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        kitchenPrinter.clear();
        ASSERT_NO_FATAL_FAILURE(openForTwo(c.table));
        add(shopCart, catalogueDish(1005));
        add(shopCart, catalogueDish(3001));
        if (c.answerLost) {
            ASSERT_NO_FATAL_FAILURE(placeOrderLosingItsAnswer(shopCart, true));
            thawSave();
            click(shown(QStringLiteral("tileLeave")));
            answerQuestion(1); // leave anyway: leaving reads the table and finds it saved
        } else {
            shopCart->placeOrder();
        }
        ASSERT_TRUE(mapSettled());
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        ASSERT_EQ(cooked("Cafe mocha"), 1);
        ASSERT_EQ(cooked("Butter croissant"), 1);
        const qint64 order = orderedAt(c.table).first;
        ASSERT_NE(order, 0);

        // The table opens with its read failing: it says so, with Read again, not as free.
        failFinds(std::make_shared<int>(1));
        click(shown(QStringLiteral("tableTile_%1").arg(c.table)));
        ASSERT_TRUE(testutil::waitUntil([&] { return notice() != nullptr; })) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(quiet());
        // A table the map shows as just opened asks for its diners again.
        if (shopCart->isShowDinerKeyBoard()) {
            ASSERT_TRUE(testutil::waitUntil([&] { return !OverlaySlot::of(&nav)->isBlocking(); }));
            click(shown(QStringLiteral("dinerKey_DEL")));
            click(shown(QStringLiteral("dinerKey_2")));
            click(shown(QStringLiteral("dinerKeyConfirm")));
            ASSERT_TRUE(testutil::waitUntil([&] { return !shopCart->isShowDinerKeyBoard(); }));
            ASSERT_TRUE(quiet());
        }
        EXPECT_EQ(qobject_cast<QLabel*>(notice()->findChild<QLabel*>(QStringLiteral("tableUnreadText")))->text(),
                  text("str_table_order_unread"));
        EXPECT_NE(shown(QStringLiteral("tableReadAgain")), nullptr);

        // A Cold brew, and Place order while the read still fails: refused plainly, the Cold
        // brew kept, nothing written.
        add(shopCart, catalogueDish(1011));
        failFinds(std::make_shared<int>(1));
        toasts.clear();
        const int saves = count(QStringLiteral("OrderPre/save"));
        shopCart->placeOrder();
        // The refusal replaces the read's own failure on screen.
        ASSERT_TRUE(testutil::waitUntil([&] {
            return OverlaySlot::of(&nav)->text() == text("str_table_order_unread_refused");
        })) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(quiet());
        EXPECT_EQ(count(QStringLiteral("OrderPre/save")), saves);
        EXPECT_EQ(shopCart->unOrderGoodsCount, 1);
        EXPECT_NE(notice(), nullptr);
        EXPECT_EQ(orderedAt(c.table).second.value(QStringLiteral("Cafe mocha")), 1);

        if (c.leaveWhileUnread) {
            // Left unread, nothing is written; the Cold brew waits on this till. Opened again
            // while the read still fails, the table shows it, not ordered.
            click(shown(QStringLiteral("tileLeave")));
            ASSERT_TRUE(mapSettled());
            ASSERT_TRUE(quiet());
            EXPECT_EQ(count(QStringLiteral("OrderPre/save")), saves);
            failFinds(std::make_shared<int>(1));
            click(shown(QStringLiteral("tableTile_%1").arg(c.table)));
            ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableReadAgain")) != nullptr; }))
                << toasts.join(u'|').toStdString();
            ASSERT_TRUE(quiet());
            const auto waiting = [&] {
                QStringList names;
                for (const GoodsBean& line : shopCart->findSettleGoodsList())
                    if (line.orderStatus.value_or(-1) == -1)
                        names << line.name.value_or(QString());
                return names;
            };
            EXPECT_EQ(waiting(), QStringList{QStringLiteral("Cold brew")});
            EXPECT_EQ(NumberUtil::money(shopCart->getGoodsTotalAmount()), QStringLiteral("25.00"));
            // Read again once the reads are back: the order and one Cold brew, not two.
            failFinds(std::make_shared<int>(0));
            click(shown(QStringLiteral("tableReadAgain")));
            ASSERT_TRUE(testutil::waitUntil([&] { return notice() == nullptr; }));
            ASSERT_TRUE(quiet());
            EXPECT_EQ(waiting(), QStringList{QStringLiteral("Cold brew")});
            EXPECT_EQ(shopCart->unOrderGoodsCount, 1);
        } else {
            failFinds(std::make_shared<int>(0));
        }
        // The network back: Place order reads the order first, then sends it whole.
        shopCart->placeOrder();
        ASSERT_TRUE(mapSettled()) << toasts.join(u'|').toStdString();
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        const std::pair<qint64, QMap<QString, int>> held = orderedAt(c.table);
        EXPECT_EQ(held.first, order);
        EXPECT_EQ(held.second.value(QStringLiteral("Cafe mocha")), 1);
        EXPECT_EQ(held.second.value(QStringLiteral("Butter croissant")), 1);
        EXPECT_EQ(held.second.value(QStringLiteral("Cold brew")), 1);
        EXPECT_EQ(cooked("Cafe mocha"), 1);
        EXPECT_EQ(cooked("Butter croissant"), 1);
        EXPECT_EQ(cooked("Cold brew"), 1);
        EXPECT_TRUE(kitchenPrinter.allBytes().contains(QByteArray::number(order)));
        stub.on("GET", QStringLiteral("OrderPre/find"),
                [this](const BackOfficeStub::Request& r) { return demoReplyTo(demo.get(), r); });
    }
}

// A19: an Americano saved unpaid by card (it reached the kitchen then), the table left and
// opened again, a Sparkling water placed, the table paid in cash: the kitchen got each dish
// once, whichever road (the save's read-back, the reopening, the settlement) learnt the order.
TEST_F(TableRoadDemoTest, AnUnpaidTableOrderPaidWithADishPlacedSinceCooksEachDishOnce)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(120));
    DeskShopCartController* shopCart = map->shopCartController();
    unpaidorders::UnpaidOrder unpaid;
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCardAt(120, &unpaid));
    click(shown(QStringLiteral("tileLeave")));
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(120, [](const DeskModel& d) { return d.status == 4; }));
    ASSERT_TRUE(quiet());
    ASSERT_NO_FATAL_FAILURE(openWithItsDishes(120));
    add(shopCart, catalogueDish(4002));
    shopCart->placeOrder();
    ASSERT_TRUE(mapSettled()) << toasts.join(u'|').toStdString();
    ASSERT_TRUE(mapShows(120, [](const DeskModel& d) { return d.status == 3; }));
    ASSERT_TRUE(quiet());
    ASSERT_NO_FATAL_FAILURE(openWithItsDishes(120));
    shopCart->settle();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(cooked("Americano"), 1) << kitchenPrinter.allBytes().toStdString();
    EXPECT_EQ(cooked("Sparkling water"), 1) << kitchenPrinter.allBytes().toStdString();
}

// A19's card order saved unpaid, then the table cleared by the back office (or another till):
// the map shows it free, so the till no longer keeps that order for the table. The next party
// pays in cash; its table reads Closed, not Unpaid, and clearing it asks as for any table.
TEST_F(TableRoadDemoTest, ATableClearedElsewhereNoLongerCollectsItsEarlierPartysOrder)
{
    ASSERT_NO_FATAL_FAILURE(showMapHoldingPlaceOrders(115));
    DeskShopCartController* shopCart = map->shopCartController();
    unpaidorders::UnpaidOrder unpaid;
    ASSERT_NO_FATAL_FAILURE(saveUnpaidByCardAt(115, &unpaid));
    const Json cleared{{"id", 115}, {"status", 1}, {"dinersNum", 0}};
    ASSERT_EQ(demo->answer("PUT", QStringLiteral("EsShopDesk/editStatus"), {}, cleared, token).status, 200);
    click(shown(QStringLiteral("tileLeave")));
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(115, [](const DeskModel& d) { return d.status == 1; }));
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(unpaidorders::ofTable(115).has_value());
    // The earlier party's order stays unpaid on the back office.
    EXPECT_EQ(demoOrder(unpaid).value("isPay", Json()), Json(0));

    ASSERT_NO_FATAL_FAILURE(openForTwoWithAnAmericano(115));
    shopCart->settle();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(mapSettled());
    ASSERT_TRUE(mapShows(115, [](const DeskModel& d) { return d.status == 4; }));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(tileState(115), text("str_yijiezhang"));
    ASSERT_NO_FATAL_FAILURE(clearOnMap(115));
    ASSERT_TRUE(mapShows(115, [](const DeskModel& d) { return d.status == 1; }));
}
