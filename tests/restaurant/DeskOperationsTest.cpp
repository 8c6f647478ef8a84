// The table cart's operations against the stub back office: placing the order with its
// tickets, settling, served marks, returns and deletions, cancelling the order, leaving the
// cart and cancelling a joint group; and the print data of a table operation.
#include "RestaurantFixture.h"

#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/common/PlaceOrderAttempt.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnknownAttempts.h"
#include "widgets/CommonTextLabel.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/RestandPrintTemplate.h"
#include "support/FakePrinter.h"
#include "utils/ArithmeticComputor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

namespace {

struct Printed {
    qint64 tableId;
    qint64 handleType;
    QString reason;
    std::size_t lines;
};

class DeskOperationsTest : public RestaurantTest {
protected:
    void SetUp() override
    {
        RestaurantTest::SetUp();
        ok("POST", QStringLiteral("OrderPre/save"), nullptr);
        ok("GET", QStringLiteral("OrderPre/find"), Json::array());
        ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
        cart->singleDeskMakeOrderPrint = [this](const DeskModel& desk, std::optional<QString> reason, bool) {
            printed.push_back({desk.id.value_or(0), desk.handleType.value_or(0), reason.value_or(QString()),
                               desk.makeOrderGoods.value_or(std::vector<GoodsBean>{}).size()});
        };
        DeskShopCartController::setSettlementOpener(
            [this](QWidget*, const SettleInfoParam& order) { settlements.push_back(order); });
        locale = Messages::locale();
        Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    }
    void TearDown() override
    {
        Messages::setLocale(locale);
        DeskShopCartController::setSettlementOpener({});
        RestaurantTest::TearDown();
    }
    void single(std::vector<DeskOrderType> groups, qint64 status = 3)
    {
        DeskModel desk = table(101, "A01");
        desk.status = status;
        desk.orderGroups = std::move(groups);
        cart->deskList = {desk};
        cart->setCurDeskIndex(0);
        cart->update();
    }
    // A joint group of n member tables (901...), the virtual table (900) current.
    void jointGroup(int members, std::vector<GoodsBean> shared = {})
    {
        DeskModel virtualTable = table(900, "T05+T06", 1);
        virtualTable.isRelationDeskFlag = true;
        virtualTable.relationDesk = 900;
        if (!shared.empty())
            virtualTable.orderGroups = std::vector<DeskOrderType>{group(-1, std::move(shared), 900)};
        cart->deskList = {virtualTable};
        for (int i = 0; i < members; ++i) {
            DeskModel seat = table(901 + i, "Member", 1);
            seat.relationDesk = 900;
            cart->deskList.push_back(seat);
        }
        cart->setCurDeskIndex(0);
        cart->update();
    }
    // The cart page on navigator 7004 above the table map; its pop result lands in popped.
    void onCartPage()
    {
        pane = new PaneNavigator(DeskShopCartController::kRestaurantNavigatorId);
        nav.push(pane);
        pane->push(new QWidget);
        auto* page = new QWidget;
        pane->push(page)->onResult(page, [this](const QVariant& r) { popped = r; });
        cart->dialogContext = page;
    }
    // Real tickets: the print service writes to a cashier and a kitchen printer on loopback.
    void printForReal(FakePrinter& cashier, FakePrinter& kitchen)
    {
        ASSERT_NO_FATAL_FAILURE(useLoopbackPrinters(cashier, kitchen));
        cart->singleDeskMakeOrderPrint = [](const DeskModel& desk, std::optional<QString> reason, bool isEdit) {
            MakeOrderPrintService().singleDeskMakeOrderPrint(desk, std::move(reason), isEdit);
        };
    }
    void stopPrinting()
    {
        NetworkAdapter::setPortForTesting(nullptr);
        PrintTemplates::kitchen() = nullptr;
        PrintTemplates::restaurant() = nullptr;
    }
    std::vector<QString> paths() const
    {
        std::vector<QString> out;
        for (const auto& r : stub.requests())
            out.push_back(r.path);
        return out;
    }
    Json lastStatus() const { return stub.requests(QStringLiteral("EsShopDesk/editStatus")).last().json(); }
    void tick(std::size_t desk, std::size_t groupIndex, std::size_t line)
    {
        (*(*cart->deskList[desk].orderGroups)[groupIndex].goods)[line].isSelect = true;
    }
    // Types the reason into the open reason dialog and confirms it.
    bool run(QCoro::Task<> task)
    {
        bool done = false;
        auto wrap = [](QCoro::Task<> t, bool* finished) -> QCoro::Task<> {
            co_await std::move(t);
            *finished = true;
        };
        startDetached(wrap(std::move(task), &done), &nav, QStringLiteral("operation"));
        return testutil::waitUntil([&] { return done; });
    }

    std::vector<Printed> printed;
    std::vector<SettleInfoParam> settlements;
    PaneNavigator* pane = nullptr;
    QVariant popped;
    QLocale locale;
};

GoodsBean saved(GoodsBean line, qint64 preOrder)
{
    line.deskOrderId = preOrder;
    return line;
}

} // namespace

TEST_F(DeskOperationsTest, AJointGroupCommitsOneShareOfEachGroupLineToEveryMember)
{
    GoodsBean apples = dish(5, 10.0, 1.2, 2);
    jointGroup(3, {dish(1, 5.0, 3.0), apples});
    cart->deskList[1].orderGroups = std::vector<DeskOrderType>{group(-1, {dish(2, 6.0)}, 901)};
    cart->deskList[2].dinersNum = 3;
    EXPECT_TRUE(await([&](auto done) { cart->commitOrder(done); }));

    const Json bodies = lastSave();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0]["tableId"], 900);
    EXPECT_EQ(bodies[0]["details"], Json::array());
    for (int memberIndex : {1, 2, 3}) {
        const Json& details = bodies[memberIndex]["details"];
        const std::size_t own = memberIndex == 1 ? 1 : 0;
        ASSERT_EQ(details.size(), own + 2) << memberIndex;
        EXPECT_EQ(details[own]["count"], 1.0) << memberIndex; // 3 portions over three tables
        EXPECT_EQ(bodies[memberIndex]["isDelete"], 0);
    }
    // 1.2 kg over three tables is 0.4 each, not 0.6.
    EXPECT_DOUBLE_EQ(bodies[1]["details"][2]["count"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(bodies[3]["details"][1]["count"].get<double>(), 0.4);

    // The status goes to the members only, with each one's diners: none while none was asked,
    // as its seats are not diners.
    const Json status = lastStatus();
    EXPECT_EQ(status["status"], 10);
    EXPECT_EQ(status["dinersNum"], 0);
    ASSERT_EQ(status["list"].size(), 3u);
    EXPECT_EQ(status["list"][0], (Json{{"id", 901}, {"status", 3}, {"dinersNum", 0}}));
    EXPECT_EQ(status["list"][1], (Json{{"id", 902}, {"status", 3}, {"dinersNum", 3}}));

    // Shares add up to the line: weighed lines cut to 3 decimals with the last member taking
    // the rest, counted lines in whole units (a member with none gets no line).
    struct Case {
        double quantity;
        int members;
        qint64 type;
        std::vector<double> shares;
    };
    const Case shares[] = {
        {1.2, 2, 2, {0.6, 0.6}},           {1.0, 3, 2, {0.333, 0.333, 0.334}}, {2.0, 2, 2, {1.0, 1.0}},
        {2.0, 3, 1, {1.0, 1.0, 0.0}},      {3.0, 3, 1, {1.0, 1.0, 1.0}},       {5.0, 2, 1, {3.0, 2.0}},
        {1.0, 4, 1, {1.0, 0.0, 0.0, 0.0}},
    };
    for (const Case& c : shares) {
        jointGroup(c.members, {dish(5, 12.5, c.quantity, c.type)});
        double sum = 0.0;
        double amount = 0.0;
        for (int m = 0; m < c.members; ++m) {
            const std::vector<GoodsBean> goods = cart->getRelationDeskGoods(std::size_t(m));
            const double expected = c.shares[std::size_t(m)];
            ASSERT_EQ(goods.size(), expected == 0.0 ? 0u : 1u) << c.quantity << "/" << m;
            const double got = goods.empty() ? 0.0 : goods[0].number.value_or(0);
            EXPECT_DOUBLE_EQ(got, expected) << c.quantity << "/" << m;
            sum = ArithmeticComputor::add(sum, got);
            amount = ArithmeticComputor::add(amount, ArithmeticComputor::multiply(12.5, got, 2));
        }
        EXPECT_DOUBLE_EQ(sum, c.quantity);
        EXPECT_DOUBLE_EQ(amount, ArithmeticComputor::multiply(12.5, c.quantity, 2));
    }
    // Lines ordered later on the virtual table count too; no virtual table, no joint goods.
    (*cart->deskList[0].orderGroups).push_back(group(-1, {dish(6, 1.0, 2.0)}, 900));
    EXPECT_EQ(cart->getRelationDeskGoods().size(), 2u);
    single({});
    EXPECT_TRUE(cart->getRelationDeskGoods().empty());
}

TEST_F(DeskOperationsTest, TwoCoffeesForThreeTablesReachTheKitchenAsTwoCoffees)
{
    FakePrinter cashier, kitchen;
    ASSERT_NO_FATAL_FAILURE(printForReal(cashier, kitchen));
    jointGroup(3, {dish(7, 3.0, 2.0)});
    onCartPage();
    cart->placeOrder();
    ASSERT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    const Json split = lastSave();
    ASSERT_EQ(split.size(), 4u);
    ASSERT_EQ(split[1]["details"].size(), 1u);
    ASSERT_EQ(split[2]["details"].size(), 1u);
    EXPECT_EQ(split[1]["details"][0]["count"], 1.0);
    EXPECT_EQ(split[2]["details"][0]["count"], 1.0);
    EXPECT_TRUE(split[3]["details"].empty());
    // Two kitchen tickets of one whole coffee each; the third table has none to print.
    ASSERT_TRUE(kitchen.waitForClosed(2));
    EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return kitchen.connectionCount() == 2; }, 100));
    EXPECT_EQ(kitchen.allBytes().count(GbkCodec::encode(QStringLiteral("1.Dish 7 x 1"))), 2);
    EXPECT_FALSE(kitchen.allBytes().contains(GbkCodec::encode(QStringLiteral("Dish 7 x 0"))));
    stopPrinting();
}

TEST_F(DeskOperationsTest, PlacingTheOrderSavesReadsSetsTheStatusPrintsAndLeaves)
{
    // Real tickets: one cashier and one kitchen printer on loopback.
    FakePrinter cashier, kitchen;
    ASSERT_NO_FATAL_FAILURE(printForReal(cashier, kitchen));
    single({group(-1, {dish(1, 5.0, 2.0)}, 101)}, 2);
    onCartPage();
    stub.clear();
    ok("POST", QStringLiteral("OrderPre/save"), nullptr);
    ok("GET", QStringLiteral("OrderPre/find"), Json::array());
    ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);

    cart->placeOrder();
    cart->placeOrder(); // a second tap while the first runs is ignored
    ASSERT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    EXPECT_EQ(popped.toInt(), 1);
    const std::vector<QString> expected{"OrderPre/find", "OrderPre/save", "OrderPre/find", "EsShopDesk/editStatus"};
    EXPECT_EQ(paths(), expected);
    EXPECT_EQ(lastStatus(), (Json{{"id", 101}, {"status", 3}, {"dinersNum", 4}}));
    ASSERT_TRUE(cashier.waitForClosed(1));
    ASSERT_TRUE(kitchen.waitForClosed(1));
    EXPECT_TRUE(cashier.allBytes().contains(GbkCodec::encode(QStringLiteral("点单"))));
    EXPECT_TRUE(cashier.allBytes().contains(GbkCodec::encode(QStringLiteral("桌台： Main hall A01"))));
    EXPECT_TRUE(kitchen.allBytes().contains(GbkCodec::encode(QStringLiteral("1.Dish 1 x 2"))));
    EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    stopPrinting();

    // A failed save: a toast, no status, no tickets, the cart stays and a new tap works.
    popped = QVariant();
    single({group(-1, {dish(1, 5.0)}, 101)}, 2);
    fail("POST", QStringLiteral("OrderPre/save"), 500, QStringLiteral("table locked"));
    const int statuses = count(QStringLiteral("EsShopDesk/editStatus"));
    cart->placeOrder();
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("table locked")); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor(
        [&] { return count(QStringLiteral("EsShopDesk/editStatus")) == statuses && !popped.isValid(); }, 100));
    const int saves = count(QStringLiteral("OrderPre/save"));
    cart->placeOrder();
    EXPECT_TRUE(testutil::waitUntil([&] { return count(QStringLiteral("OrderPre/save")) == saves + 1; }));
}

TEST_F(DeskOperationsTest, SettlingOpensTheSettlementWithTheTablesGoods)
{
    stub.on("GET", QStringLiteral("CommSpCommodity/appList"), [](const BackOfficeStub::Request&) {
        return Reply::envelope(Json{{"totalSizes", 0}, {"totalPages", 1}, {"content", Json::array()}}, 0);
    });
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* toast; // none: the settlement opens
        int saves;
        std::size_t goods;
    };
    const Case cases[] = {
        {"member table of a joint group",
         [&] {
             jointGroup(2);
             cart->setCurDeskIndex(1);
         },
         "str_qzltzjxjs", 0, 0},
        {"empty table", [&] { single({}, 2); }, "str_qxtjsp", 0, 0},
        {"all ordered: no save", [&] { single({group(0, {saved(dish(1, 5.0), 7001)}, 101)}); }, nullptr, 0, 1},
        {"not ordered lines are ordered first",
         [&] {
             single({group(0, {saved(dish(1, 5.0), 7001)}, 101), group(-1, {dish(2, 6.0)}, 101)});
         },
         nullptr, 1, 2},
    };
    for (const Case& c : cases) {
        c.arrange();
        toasts.clear();
        settlements.clear();
        printed.clear();
        const int saves = count(QStringLiteral("OrderPre/save"));
        cart->settle();
        if (c.toast) {
            ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); })) << c.what;
            EXPECT_EQ(toasts.first(), text(c.toast)) << c.what;
            EXPECT_TRUE(settlements.empty()) << c.what;
            continue;
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return !settlements.empty(); })) << c.what;
        EXPECT_EQ(count(QStringLiteral("OrderPre/save")), saves + c.saves) << c.what;
        EXPECT_EQ(settlements[0].industryMode, IndustryMode::restaurant) << c.what;
        EXPECT_EQ(settlements[0].goodsBeans->size(), c.goods) << c.what;
        EXPECT_EQ(settlements[0].deskModel->id, 101) << c.what;
        EXPECT_FALSE(settlements[0].numberPlate.has_value()) << c.what;
        // Lines ordered at settle time get their tickets once, as a placed order's do.
        ASSERT_EQ(printed.size(), std::size_t(c.saves)) << c.what;
        if (c.saves) {
            EXPECT_EQ(printed[0].handleType, 2) << c.what;
            EXPECT_EQ(printed[0].lines, 1u) << c.what;
        }
    }
}

TEST_F(DeskOperationsTest, PlaceOrderOrSettleWithoutAnAnswerAsksAsASaleDoes)
{
    stub.on("GET", QStringLiteral("CommSpCommodity/appList"), [](const BackOfficeStub::Request&) {
        return Reply::envelope(Json{{"totalSizes", 0}, {"totalPages", 1}, {"content", Json::array()}}, 0);
    });
    for (const bool settling : {false, true}) {
        SCOPED_TRACE(settling ? "settle" : "place order");
        popped = QVariant();
        settlements.clear();
        single({group(-1, {dish(1, 5.0)}, 101)}, 2);
        onCartPage();
        // The first save's answer is lost; the one after the question is answered.
        auto answered = std::make_shared<bool>(false);
        stub.on("POST", QStringLiteral("OrderPre/save"), [answered](const BackOfficeStub::Request&) {
            Reply reply = Reply::envelope(nullptr, 0);
            reply.dropConnection = !*answered;
            return reply;
        });
        if (settling)
            cart->settle();
        else
            cart->placeOrder();
        // Never a silent end: the question of a sale, and checking again goes on.
        ShowAlertDialog* question = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            return (question = nav.findChild<ShowAlertDialog*>(QStringLiteral("settleNotConfirmed"))) != nullptr;
        }));
        ASSERT_TRUE(testutil::deliverPosted(2));
        *answered = true;
        QTest::mouseClick(question->buttons().value(1), Qt::LeftButton);
        if (settling)
            EXPECT_TRUE(testutil::waitUntil([&] { return !settlements.empty(); }));
        else
            EXPECT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    }
}

// Two dishes placed without an answer (the back office saved them), left for later. A held dish
// cannot be deleted while its order's fate is unknown (the back office may hold it: deleted here
// it would come back ordered, cooked and billed); the next Place order sends both again, and the
// kitchen gets each dish once, on its order's number, also when a look-up finds that order again.
TEST_F(DeskOperationsTest, AHeldDishStaysAndGoesWithTheNextPlaceOrderOnce)
{
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    std::vector<QString> kitchen;
    std::vector<std::optional<qint64>> orderNumbers;
    cart->singleDeskMakeOrderPrint = [&](const DeskModel& desk, std::optional<QString>, bool) {
        for (const GoodsBean& line : desk.makeOrderGoods.value_or(std::vector<GoodsBean>{}))
            kitchen.push_back(line.name.value_or(QString()));
        orderNumbers.push_back(MakeOrderPrintService::getOrder(desk).id);
    };
    // The back office keeps every dish saved as ordered; the first save's answer is lost.
    auto held = std::make_shared<Json>(Json::array());
    auto lose = std::make_shared<bool>(true);
    stub.on("POST", QStringLiteral("OrderPre/save"), [held, lose](const BackOfficeStub::Request& r) {
        for (const Json& body : r.json())
            if (body.value("isDelete", Json(-1)) == 0)
                for (const Json& detail : body["details"])
                    if (std::none_of(held->begin(), held->end(),
                                     [&](const Json& d) { return d["addMaterialId"] == detail["addMaterialId"]; }))
                        held->push_back(detail);
        Reply reply = Reply::envelope(nullptr, 0);
        reply.dropConnection = std::exchange(*lose, false);
        return reply;
    });
    stub.on("GET", QStringLiteral("OrderPre/find"), [held](const BackOfficeStub::Request&) {
        if (held->empty())
            return Reply::envelope(Json::array(), 0);
        return Reply::envelope(Json::array({Json{{"id", 7001}, {"tableId", 101}, {"isDelete", 0}, {"details", *held}}}),
                               0);
    });
    single({group(-1, {dish(1, 5.0), dish(2, 6.0)}, 101)}, 2);
    onCartPage();
    cart->placeOrder();
    EXPECT_EQ(answerQuestion(0).value(0), text("str_place_order_not_confirmed_check")); // Later
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_EQ(placeorder::placedIn(postattempts::unknownHere().front().extra).size(), 2);

    // Deleting dish 2 is refused and says why; it stays in the cart.
    toasts.clear();
    ASSERT_TRUE(run(cart->removeGoods((*(*cart->deskList[0].orderGroups)[0].goods)[1])));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.first(), text("str_table_dish_fate_unknown"));
    EXPECT_EQ((*cart->deskList[0].orderGroups)[0].goods->size(), 2u);
    // Editing it (made two, say) is refused the same way, before the editor opens.
    (*(*cart->deskList[0].orderGroups)[0].goods)[1].isSelect = true;
    toasts.clear();
    ASSERT_TRUE(run(cart->editSelectedGoods()));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.first(), text("str_table_dish_fate_unknown"));
    EXPECT_EQ(nav.findChild<GoodsInfoPage*>(), nullptr);
    (*(*cart->deskList[0].orderGroups)[0].goods)[1].isSelect = false;
    const postattempts::Attempt first = postattempts::unknownHere().front();
    cart->placeOrder();
    const QStringList asked = answerQuestion(1);
    EXPECT_EQ(asked.value(0),
              Messages::text(QStringLiteral("str_place_order_ask_held_sends"),
                             {first.place, first.time, unknownattempts::goodsText(first)}));
    ASSERT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    // Both go with the new order, which takes them from the held one: each dish once.
    std::vector<QString> sorted = kitchen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<QString>{QStringLiteral("Dish 1"), QStringLiteral("Dish 2")}));
    for (const std::optional<qint64>& number : orderNumbers)
        EXPECT_EQ(number, 7001);
    EXPECT_TRUE(postattempts::unknownHere().empty());

    // A look-up of the first order on its way meanwhile finds it too: nothing prints twice.
    const placeorder::OrderedDishes ordered{{QStringLiteral("line-0-0"), placeorder::OrderedDish{7001, 1.0, {}}},
                                            {QStringLiteral("line-0-1"), placeorder::OrderedDish{7001, 1.0, {}}}};
    const postattempts::LookUp found = placeorder::foundIn(first, ordered);
    ASSERT_EQ(found.found, postattempts::Found::booked);
    auto finish = [](postattempts::Attempt attempt, postattempts::LookUp lookUp) -> QCoro::Task<> {
        co_await DeskShopCartController::finishFoundPlace(attempt, lookUp, nullptr);
    };
    ASSERT_TRUE(run(finish(first, found)));
    EXPECT_EQ(kitchen.size(), 2u);
}

TEST_F(DeskOperationsTest, AFailedStatusAfterAGoodSaveStillSendsTheDishesToTheKitchen)
{
    FakePrinter cashier, kitchen;
    ASSERT_NO_FATAL_FAILURE(printForReal(cashier, kitchen));
    single({group(-1, {dish(1, 5.0, 2.0)}, 101)}, 2);
    onCartPage();
    // The server holds what was saved, as its ordered pre-order.
    stub.on("GET", QStringLiteral("OrderPre/find"), [this](const BackOfficeStub::Request&) {
        const auto saves = stub.requests(QStringLiteral("OrderPre/save"));
        if (saves.isEmpty())
            return Reply::envelope(Json::array(), 0);
        const Json body = saves.last().json()[0];
        return Reply::envelope(
            Json::array({Json{{"id", 7001}, {"tableId", 101}, {"isDelete", 0}, {"details", body["details"]}}}), 0);
    });
    fail("PUT", QStringLiteral("EsShopDesk/editStatus"), 500, QStringLiteral("status busy"));

    cart->placeOrder();
    ASSERT_TRUE(kitchen.waitForClosed(1));
    EXPECT_TRUE(kitchen.allBytes().contains(GbkCodec::encode(QStringLiteral("1.Dish 1 x 2"))));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("status busy")); }));
    EXPECT_FALSE(popped.isValid()); // the cart stays for another try

    // The next tap only changes the status: the dishes are ordered and print nothing again.
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    const QByteArray before = kitchen.allBytes();
    ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
    cart->placeOrder();
    ASSERT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_TRUE(testutil::holdsFor([&] { return kitchen.allBytes() == before; }, 200));
    stopPrinting();
}

TEST_F(DeskOperationsTest, TickedLinesDecideWhatTheButtonsAllow)
{
    GoodsBean served = saved(dish(2, 5.0), 7001);
    served.alreadyCount = 1.0;
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, std::size_t>> ticks; // group, line
        bool batch;
        bool crossOut, cancel, edit;
    };
    const Case cases[] = {
        {"one ordered line never crossed out", {{0, 0}}, false, true, false, true},
        {"one crossed out line", {{0, 1}}, false, false, true, true},
        {"one of each", {{0, 0}, {0, 1}}, true, false, false, false},
        {"a not-ordered line", {{1, 0}}, false, false, false, true},
        {"nothing ticked", {}, false, false, false, false},
        {"one not-ordered line in batch mode", {{1, 0}}, true, false, false, false},
    };
    for (const Case& c : cases) {
        single({group(0, {saved(dish(1, 5.0), 7001), served}, 101), group(-1, {dish(3, 6.0)}, 101)});
        cart->isBatch = c.batch;
        for (auto [g, l] : c.ticks)
            tick(0, g, l);
        EXPECT_EQ(cart->isCanCrossOut(), c.crossOut) << c.what;
        EXPECT_EQ(cart->isCanCrossOutCancel(), c.cancel) << c.what;
        EXPECT_EQ(cart->isCanEditGoods(), c.edit) << c.what;
    }
    cart->isBatch = false;
    // A checked-out line cannot be edited; a line without state cannot be crossed out.
    single({group(1, {dish(1, 5.0)}, 101)});
    tick(0, 0, 0);
    EXPECT_FALSE(cart->isCanEditGoods());
    (*(*cart->deskList[0].orderGroups)[0].goods)[0].orderStatus.reset();
    EXPECT_FALSE(cart->isCanCrossOutOrCancel());

    // Cancelling the order: an opened or ordered single table only.
    const std::pair<qint64, bool> removable[] = {{1, false}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (auto [status, can] : removable) {
        single({}, status);
        EXPECT_EQ(cart->isCanRomoveOrder(), can) << status;
    }
    jointGroup(2);
    cart->deskList[0].status = 3;
    EXPECT_FALSE(cart->isCanRomoveOrder());
}

TEST_F(DeskOperationsTest, CrossOutSendsOneElementPerPreOrderAndMarksTheLines)
{
    ok("POST", QStringLiteral("OrderPre/alreadyDetail"), nullptr);
    single({group(0, {saved(dish(1, 5.0, 2.0), 7001), saved(dish(2, 6.0), 7002), saved(dish(3, 7.0), 7001)}, 101)});
    // Nothing ticked: the kind's toast, nothing sent.
    EXPECT_FALSE(await([&](auto done) { cart->crossOutDeskGoods(done, 2); }));
    EXPECT_EQ(toasts.last(), text("str_desk_goods_cross_out_cancel_goods_empty"));
    EXPECT_EQ(count(QStringLiteral("OrderPre/alreadyDetail")), 0);

    for (std::size_t i : {0, 1, 2})
        tick(0, 0, i);
    EXPECT_TRUE(await([&](auto done) { cart->crossOutDeskGoods(done, 1); }));
    const Json body = stub.requests(QStringLiteral("OrderPre/alreadyDetail")).last().json();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0]["id"], 7001);
    ASSERT_EQ(body[0]["details"].size(), 2u);
    EXPECT_EQ(body[0]["details"][0],
              (Json{{"commodityId", 1},
                    {"addMaterialId", "line-1-0"},
                    {"alreadyCount", 2.0},
                    {"cancelAlreadyCount", nullptr}}));
    EXPECT_EQ(body[1]["id"], 7002);
    const auto& lines = *(*cart->deskList[0].orderGroups)[0].goods;
    EXPECT_EQ(lines[0].alreadyCount, 2.0);
    EXPECT_FALSE(lines[0].isSelect.value_or(false));

    // A refused request keeps marks and ticks.
    fail("POST", QStringLiteral("OrderPre/alreadyDetail"), 500, QStringLiteral("busy"));
    tick(0, 0, 1);
    EXPECT_FALSE(await([&](auto done) { cart->crossOutDeskGoods(done, 2); }));
    EXPECT_TRUE(toasts.contains(QStringLiteral("busy")));
    EXPECT_EQ(lines[1].alreadyCount, 1.0);
    EXPECT_TRUE(lines[1].isSelect.value_or(false));
}

TEST_F(DeskOperationsTest, ReturnsAndDeletionsChangeTheCartOnlyOnceSaved)
{
    // A joint group's return: one print per member table holding returned lines.
    jointGroup(2);
    cart->deskList[1].orderGroups = std::vector<DeskOrderType>{group(0, {saved(dish(1, 5.0), 7001)}, 901)};
    cart->deskList[2].orderGroups = std::vector<DeskOrderType>{group(0, {saved(dish(2, 5.0), 7002)}, 902)};
    tick(1, 0, 0);
    tick(2, 0, 0);
    QCoro::Task<> task = cart->removeAllGoods(1);
    bool done = false;
    auto wrap = [](QCoro::Task<> t, bool* finished) -> QCoro::Task<> {
        co_await std::move(t);
        *finished = true;
    };
    startDetached(wrap(std::move(task), &done), &nav, QStringLiteral("return"));
    answerReason(QStringLiteral("cold"));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].tableId, 901);
    EXPECT_EQ(printed[0].handleType, 3);
    EXPECT_EQ(printed[0].reason, QStringLiteral("cold"));
    EXPECT_EQ(printed[0].lines, 1u);
    EXPECT_EQ((*(*cart->deskList[2].orderGroups)[0].goods)[0].updateType, 3);

    // A save whose read-back fails still prints its return ticket.
    printed.clear();
    stub.onSequence("GET", QStringLiteral("OrderPre/find"),
                    {Reply::envelope(Json::array(), 0),
                     Reply::json(Json{{"code", 500}, {"msg", "read failed"}, {"message", "read failed"}})});
    single({group(0, {saved(dish(1, 5.0), 7001)}, 101)});
    tick(0, 0, 0);
    done = false;
    startDetached(wrap(cart->removeAllGoods(1), &done), &nav, QStringLiteral("return"));
    answerReason(QStringLiteral("burnt"));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_TRUE(toasts.contains(QStringLiteral("read failed")));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].handleType, 3);
    EXPECT_EQ(printed[0].reason, QStringLiteral("burnt"));
    EXPECT_EQ(printed[0].lines, 1u);
    ok("GET", QStringLiteral("OrderPre/find"), Json::array());

    // A refused save leaves the cart as it was and prints nothing.
    printed.clear();
    fail("POST", QStringLiteral("OrderPre/save"), 500, QStringLiteral("table locked"));
    single({group(0, {saved(dish(1, 5.0), 7001)}, 101), group(-1, {dish(2, 6.0), dish(3, 6.0)}, 101)});
    tick(0, 0, 0);
    done = false;
    startDetached(wrap(cart->removeAllGoods(1), &done), &nav, QStringLiteral("return"));
    answerReason(QStringLiteral("cold"));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_EQ((*(*cart->deskList[0].orderGroups)[0].goods)[0].updateType, 1);
    EXPECT_TRUE(printed.empty());

    // Deleting keeps ordered lines and, refused, keeps the lines it would delete.
    tick(0, 1, 1);
    ASSERT_TRUE(run(cart->removeAllGoods(2)));
    EXPECT_EQ((*cart->deskList[0].orderGroups)[1].goods->size(), 2u);
    ok("POST", QStringLiteral("OrderPre/save"), nullptr);
    ASSERT_TRUE(run(cart->removeAllGoods(2)));
    EXPECT_EQ((*cart->deskList[0].orderGroups)[0].goods->size(), 1u);
    ASSERT_EQ((*cart->deskList[0].orderGroups)[1].goods->size(), 1u);
    EXPECT_EQ((*(*cart->deskList[0].orderGroups)[1].goods)[0].id, 2);
    EXPECT_TRUE(printed.empty());
}

TEST_F(DeskOperationsTest, CancellingTheOrderDeletesThePreOrdersFreesTheTableAndPrints)
{
    ok("PATCH", QStringLiteral("OrderPre/delete/7/101"), nullptr);
    single({group(0, {saved(dish(1, 5.0), 7001)}, 101)});
    onCartPage();
    cart->cancelOrder();
    answerReason(QStringLiteral("guest left"));
    ASSERT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    EXPECT_EQ(popped.toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("OrderPre/delete/7/101")), 1);
    EXPECT_TRUE(testutil::waitUntil([&] { return count(QStringLiteral("EsShopDesk/editStatus")) == 1; }));
    EXPECT_EQ(lastStatus()["status"], 1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].handleType, 4);
    EXPECT_EQ(printed[0].reason, QStringLiteral("guest left"));

    // Refused: the reason comes back with the failure; no status, no print.
    fail("PATCH", QStringLiteral("OrderPre/delete/7/101"), 500, QStringLiteral("paid already"));
    std::optional<QVariantMap> outcome;
    startDetached(cart->deleteDeskOrder([&](const QVariantMap& m) { outcome = m; }), &nav, QStringLiteral("cancel"));
    answerReason(QStringLiteral("oops"));
    ASSERT_TRUE(testutil::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->value(QStringLiteral("isSuccess")).toBool());
    EXPECT_EQ(outcome->value(QStringLiteral("refundReason")).toString(), QStringLiteral("oops"));
    EXPECT_TRUE(toasts.contains(QStringLiteral("paid already")));
    EXPECT_EQ(count(QStringLiteral("EsShopDesk/editStatus")), 1);
}

TEST_F(DeskOperationsTest, LeavingSavesUnsavedLinesAndStaysWhenTheSaveFails)
{
    // Everything saved: leaves at once, without a request.
    single({group(0, {saved(dish(1, 5.0), 7001)}, 101)});
    onCartPage();
    stub.clear();
    EXPECT_TRUE(await([&](auto done) { cart->goBackCheck(done, true); }));
    EXPECT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    EXPECT_TRUE(stub.requests().isEmpty());

    // An unsaved line whose save fails: the toast, and the cart stays.
    onCartPage();
    popped = QVariant();
    single({group(-1, {dish(2, 6.0)}, 101)}, 2);
    fail("POST", QStringLiteral("OrderPre/save"), 500, QStringLiteral("table locked"));
    EXPECT_FALSE(await([&](auto done) { cart->goBackCheck(done, true); }));
    EXPECT_TRUE(toasts.contains(QStringLiteral("table locked")));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return !popped.isValid(); }, 100));
    EXPECT_EQ(lastSave()[0]["isDelete"], -1);
}

TEST_F(DeskOperationsTest, CancellingAJointGroupHandsItsGoodsToTheMembersFirst)
{
    // A line only on a member table: no question, the line is saved, then the group goes.
    jointGroup(2);
    cart->deskList[1].orderGroups = std::vector<DeskOrderType>{group(-1, {dish(2, 6.0)}, 901)};
    onCartPage();
    ASSERT_TRUE(run(cart->cancelDeskRelation()));
    ASSERT_TRUE(testutil::waitUntil([&] { return popped.isValid(); }));
    EXPECT_EQ(lastStatus(), (Json{{"id", 900}, {"status", 11}, {"dinersNum", 0}}));
    const Json bodies = lastSave();
    ASSERT_EQ(bodies.size(), 3u); // the group's empty ordered body and one per member
    EXPECT_EQ(bodies[0]["details"], Json::array());
    EXPECT_EQ(bodies[2]["tableId"], 902); // a member without orders still gets its body

    // Goods on the virtual table: asked first (named after the group); declining sends nothing.
    GoodsBean shared = dish(1, 5.0, 2.0);
    shared.addMaterialId = QStringLiteral("group-line");
    jointGroup(2, {shared});
    const int saves = count(QStringLiteral("OrderPre/save"));
    bool done = false;
    auto wrap = [](QCoro::Task<> t, bool* finished) -> QCoro::Task<> {
        co_await std::move(t);
        *finished = true;
    };
    startDetached(wrap(cart->cancelDeskRelation(), &done), &nav, QStringLiteral("cancel"));
    auto* dialog = waitForDialog<RestaurantDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->findChild<CommonTextLabel*>(QStringLiteral("restaurantDialogMessage")), nullptr);
    EXPECT_TRUE(
        dialog->findChild<CommonTextLabel*>(QStringLiteral("restaurantDialogMessage"))->text().contains("T05+T06"));
    dialog->findChild<QPushButton*>(QStringLiteral("restaurantDialogCancel"))->click();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_EQ(count(QStringLiteral("OrderPre/save")), saves);

    // Confirmed: each member's not-ordered body holds one portion.
    done = false;
    startDetached(wrap(cart->cancelDeskRelation(), &done), &nav, QStringLiteral("cancel"));
    dialog = waitForDialog<RestaurantDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm"))->click();
    ASSERT_TRUE(testutil::waitUntil([&] { return count(QStringLiteral("OrderPre/save")) == saves + 1; }));
    const Json handed = lastSave();
    ASSERT_EQ(handed.size(), 3u);
    for (std::size_t memberIndex : {1u, 2u}) {
        EXPECT_EQ(handed[memberIndex]["isDelete"], -1);
        ASSERT_EQ(handed[memberIndex]["details"].size(), 1u);
        EXPECT_EQ(handed[memberIndex]["details"][0]["count"], 1.0);
    }

    // A member that cannot be cleared stays bound.
    fail("PUT", QStringLiteral("EsShopDesk/clearMember"), 500, QStringLiteral("offline"));
    DeskModel desk = table(108, "A08");
    desk.memberId = 5001;
    desk.memberPhone = QStringLiteral("13900139000");
    std::optional<bool> cleared;
    auto clear = [](DeskShopCartController* c, DeskModel* d, std::optional<bool>* out) -> QCoro::Task<> {
        *out = co_await c->clearDeskMemberAsync(*d);
    };
    startDetached(clear(cart, &desk, &cleared), &nav, QStringLiteral("clear"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cleared.has_value(); }));
    EXPECT_FALSE(*cleared);
    EXPECT_EQ(desk.memberId, 5001);
    EXPECT_TRUE(toasts.contains(QStringLiteral("offline")));
}

// The pre-checkout bill: the receivable at the original prices, the discount given and what
// is paid, three figures that add up as printed.
TEST_F(DeskOperationsTest, ThePreCheckoutBillShowsTheDiscountGiven)
{
    const auto priced = [](qint64 id, double original, double sell, double number, qint64 type = 1) {
        GoodsBean line = dish(id, sell, number, type);
        line.originalSellPrice = original;
        line.commodityExtraType = 1;
        return line;
    };
    GoodsBean returned = priced(3, 10.0, 8.0, 1.0);
    returned.updateType = 3;
    struct Case {
        const char* name;
        std::vector<GoodsBean> lines;
        const char* receivable;
        const char* discount;
        const char* paid;
    };
    const Case cases[] = {
        {"at the list price", {priced(1, 10.0, 10.0, 1.0)}, "10.00", "0.00", "10.00"},
        {"sold at 8.00", {priced(1, 10.0, 8.0, 1.0)}, "10.00", "2.00", "8.00"},
        {"two at a member price beside one at the list price",
         {priced(1, 9.99, 7.5, 2.0), priced(2, 3.0, 3.0, 1.0)},
         "22.98",
         "4.98",
         "18.00"},
        {"a weighed line rounds each figure, the discount between them",
         {priced(5, 10.1, 9.9, 0.125, 2)},
         "1.26",
         "0.02",
         "1.24"},
        {"an add-on counts for each portion",
         {withAddOn(priced(4, 15.0, 13.5, 2.0), 9, 2.0, 1.0)},
         "34.00",
         "3.00",
         "31.00"},
        {"a returned dish counts for nothing", {priced(1, 10.0, 8.0, 1.0), returned}, "10.00", "2.00", "8.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeskModel desk = table(101, "A01");
        desk.orderGroups = std::vector<DeskOrderType>{group(0, c.lines, 101)};
        desk.handleType = 8;
        const auto jobs = MakeOrderPrintService::buildJobs(desk, {}, false);
        ASSERT_TRUE(jobs.has_value());
        EXPECT_EQ(jobs->receipt.shouldReceiveAmount, QString::fromLatin1(c.receivable));
        EXPECT_EQ(jobs->receipt.preferentialAmount, QString::fromLatin1(c.discount));
        EXPECT_EQ(jobs->receipt.actualReceiveAmount, QString::fromLatin1(c.paid));
    }
}

TEST_F(DeskOperationsTest, PrintDataOfATableOperation)
{
    DeskModel desk = table(101, "A01");
    GoodsBean returned = saved(dish(1, 12.5, 2.0), 7001);
    returned.updateType = 3;
    desk.orderGroups = std::vector<DeskOrderType>{group(0, {saved(dish(2, 8.0, 0.5, 2), 7001)}, 101)};
    (*desk.orderGroups)[0].id = 7001;

    // Nothing to show: no jobs.
    desk.handleType = 3;
    EXPECT_FALSE(MakeOrderPrintService::buildJobs(desk, {}, false).has_value());

    // A return prints its one line with the reason, and counts for no amount.
    desk.makeOrderGoods = std::vector<GoodsBean>{returned};
    auto jobs = MakeOrderPrintService::buildJobs(desk, QStringLiteral("cold"), false);
    ASSERT_TRUE(jobs.has_value());
    ASSERT_EQ(jobs->receipt.commodities->size(), 1u);
    EXPECT_EQ(jobs->receipt.refundReason, QStringLiteral("cold"));
    EXPECT_EQ(jobs->receipt.shouldReceiveAmount, QStringLiteral("0.00"));
    EXPECT_EQ(jobs->receipt.preferentialAmount, QStringLiteral("0.00"));
    EXPECT_EQ(jobs->receipt.actualReceiveAmount, QStringLiteral("0.00"));
    EXPECT_EQ((*jobs->receipt.commodities)[0].number, QStringLiteral("2.00"));
    EXPECT_EQ(jobs->kitchen.type, 3);
    EXPECT_EQ(jobs->kitchen.dinnerType, 2);
    EXPECT_EQ(jobs->kitchen.orderSource, 1);
    EXPECT_EQ((*jobs->kitchen.commodities)[0].serialNumber, QStringLiteral("1"));

    // A change of table prints the ordered lines under "from moved to".
    desk.handleType = 5;
    DeskModel target = table(205, "T05");
    target.areaName = QStringLiteral("Terrace");
    jobs = MakeOrderPrintService::buildJobs(desk, {}, false, target);
    ASSERT_TRUE(jobs.has_value());
    EXPECT_EQ(jobs->receipt.deskNumber, QStringLiteral("Main hall A01转至Terrace T05"));
    EXPECT_EQ(jobs->receipt.orderNo, QStringLiteral("7001"));
    EXPECT_EQ((*jobs->receipt.commodities)[0].number, QStringLiteral("0.500")); // weighed: 3 decimals
    EXPECT_EQ(jobs->receipt.actualReceiveAmount, QStringLiteral("4.00"));

    // The pre-checkout bill goes to the guests only, never to the kitchen.
    desk.handleType = 8;
    jobs = MakeOrderPrintService::buildJobs(desk, {}, false);
    ASSERT_TRUE(jobs.has_value());
    EXPECT_EQ(jobs->receipt.commodities->size(), 1u);
    EXPECT_FALSE(jobs->kitchen.commodities.has_value());

    // Cancel, change of table and a return keep a dish's add-on on the kitchen ticket, the add-on
    // held under its dish as a read-back line holds it.
    GoodsBean tea = saved(withAddOn(dish(4, 10.0), 9, 2.0, 1.0), 7001);
    tea.commodityExtraType = 1;
    tea.name = QStringLiteral("Milk tea");
    (*tea.chargings)[0].name = QStringLiteral("Pearls");
    desk.orderGroups = std::vector<DeskOrderType>{group(0, {tea}, 101)};
    for (qint64 kind : {3, 4, 5}) {
        SCOPED_TRACE(kind);
        desk.handleType = kind;
        desk.makeOrderGoods = std::vector<GoodsBean>{(*(*desk.orderGroups)[0].goods)[0]};
        jobs = MakeOrderPrintService::buildJobs(desk, QStringLiteral("cold"), false, target);
        ASSERT_TRUE(jobs.has_value());
        ASSERT_EQ(jobs->kitchen.commodities->size(), 1u);
        EXPECT_EQ((*jobs->kitchen.commodities)[0].charging, QStringLiteral("Pearlsx1"));
    }

    // An edit marks the superseded line 1 and the new line 2.
    GoodsBean before = saved(dish(3, 5.0), 7001);
    before.updateType = 2;
    desk.handleType = 7;
    desk.makeOrderGoods = std::vector<GoodsBean>{before, saved(dish(3, 6.0), 7001)};
    jobs = MakeOrderPrintService::buildJobs(desk, {}, true);
    ASSERT_TRUE(jobs.has_value());
    EXPECT_EQ((*jobs->receipt.commodities)[0].modityStatus, 1);
    EXPECT_EQ((*jobs->receipt.commodities)[1].modityStatus, 2);
    EXPECT_EQ((*jobs->kitchen.commodities)[1].modityStatus, 2);
    // Only the current line counts: 6.00.
    EXPECT_EQ(jobs->receipt.actualReceiveAmount, QStringLiteral("6.00"));
}

// A Place order is found saved only when the order holds every dish it sent, in its quantity:
// one dish missing (lost before the back office saw it) or held in less means not saved, and
// the order then lists only the dishes there, so those still reach the kitchen.
TEST(PlaceOrderLookUp, IsSavedOnlyWhenTheOrderHoldsEveryDishInItsQuantity)
{
    postattempts::Attempt attempt;
    placeorder::keepPlaced(attempt, {{101, false}}, {QStringLiteral("mocha"), QStringLiteral("brew")},
                           {{QStringLiteral("mocha"), 1.0}, {QStringLiteral("brew"), 2.0}});
    using placeorder::OrderedDish;
    const struct {
        const char* what;
        placeorder::OrderedDishes ordered;
        postattempts::Found found;
        int listed;
    } cases[] = {
        {"both, in full",
         {{"mocha", OrderedDish{7001, 1.0, {}}}, {"brew", OrderedDish{7001, 2.0, {}}}},
         postattempts::Found::booked,
         2},
        {"the brew never reached it", {{"mocha", OrderedDish{7001, 1.0, {}}}}, postattempts::Found::notBooked, 1},
        {"the brew held once of twice",
         {{"mocha", OrderedDish{7001, 1.0, {}}}, {"brew", OrderedDish{7001, 1.0, {}}}},
         postattempts::Found::notBooked,
         2},
        {"none there", {}, postattempts::Found::notBooked, 0},
    };
    for (const auto& c : cases) {
        const postattempts::LookUp found = placeorder::foundIn(attempt, c.ordered);
        EXPECT_EQ(found.found, c.found) << c.what;
        EXPECT_EQ(placeorder::placedIn(found.order).size(), c.listed) << c.what;
    }
    // An attempt kept by an older till has no quantities: the dishes being there is enough.
    attempt.extra.erase("numbers");
    const placeorder::OrderedDishes both{{"mocha", OrderedDish{7001, 1.0, {}}}, {"brew", OrderedDish{7001, 1.0, {}}}};
    EXPECT_EQ(placeorder::foundIn(attempt, both).found, postattempts::Found::booked);
}

// A joint group's Place order saved while its answer was lost: a look-up finds each member
// table's share on that table's own order, and each table's ticket names that order.
TEST_F(DeskOperationsTest, AJointGroupsHeldDishesPrintOnEachTablesOwnOrder)
{
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    std::map<qint64, std::vector<std::optional<qint64>>> numbers;
    cart->singleDeskMakeOrderPrint = [&](const DeskModel& desk, std::optional<QString>, bool) {
        numbers[desk.id.value_or(0)].push_back(MakeOrderPrintService::getOrder(desk).id);
    };
    // The back office keeps each member table's share on an order of that table.
    auto held = std::make_shared<Json>(Json::array());
    stub.on("POST", QStringLiteral("OrderPre/save"), [held](const BackOfficeStub::Request& r) {
        for (const Json& body : r.json())
            if (body.value("isDelete", Json(-1)) == 0 && !body["details"].empty())
                held->push_back(Json{{"id", 7000 + body["tableId"].get<qint64>() % 100},
                                     {"tableId", body["tableId"]},
                                     {"isDelete", 0},
                                     {"details", body["details"]}});
        Reply reply = Reply::envelope(nullptr, 0);
        reply.dropConnection = true;
        return reply;
    });
    stub.on("GET", QStringLiteral("OrderPre/find"),
            [held](const BackOfficeStub::Request&) { return Reply::envelope(*held, 0); });
    jointGroup(2, {dish(7, 3.0, 2.0)});
    onCartPage();
    cart->placeOrder();
    EXPECT_EQ(answerQuestion(0).value(0), text("str_place_order_not_confirmed_check")); // Later
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    ASSERT_EQ(held->size(), 2u);
    EXPECT_TRUE(numbers.empty());

    const postattempts::Attempt attempt = postattempts::unknownHere().front();
    auto lookUpAndFinish = [](postattempts::Attempt a) -> QCoro::Task<> {
        const postattempts::LookUp found = co_await postattempts::lookUp(a);
        EXPECT_EQ(found.found, postattempts::Found::booked);
        co_await DeskShopCartController::finishFoundPlace(a, found, nullptr);
    };
    ASSERT_TRUE(run(lookUpAndFinish(attempt)));
    const std::map<qint64, std::vector<std::optional<qint64>>> expected{{901, {7001}}, {902, {7002}}};
    EXPECT_EQ(numbers, expected);
}
