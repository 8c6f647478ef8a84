// The start-up wiring of the shop configuration, against the stub and a real record store.
#include "app/ConfigurationHooks.h"
#include "http/HttpManager.h"
#include "routes/base/Navigator.h"
#include "routes/cashier/common/PettyCashDialog.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/KeptDeskLines.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/common/GlobalController.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/TokenExpiredHandler.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "support/TimedKeys.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every test starts as user 5 of shop 7, with preferences and database in a temporary directory
// and a stub server of its own. The services behind them are singletons, so SetUp points them at
// the new directory and address each time.
class ConfigurationHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(dir.isValid());
        // The override has to come before init, so that the preferences are read from and written
        // to the temporary directory.
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putInt("shopId", 7);
        SpUtil::putInt("userId", 5);
        SpUtil::putString("accessToken", QStringLiteral("tok"));
        SpUtil::putString("deviceId", QStringLiteral("dev-1"));
        SpUtil::putBool("isLogin", true);
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        HttpManager::instance().onRefreshCookies();
        // The hooks go in last, once the preferences, the store and the HTTP client are ready for
        // them.
        installConfigurationHooks();
    }

    // Registers a successful reply: the data in an envelope with code 0.
    void ok(const QByteArray& method, const QString& path, const Json& data)
    {
        stub.on(method, path,
                [data](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(data, 0); });
    }

    // A cart of one line, a single piece at 2.5. Tests that need several different lines change
    // the id and addMaterialId afterwards.
    static HangOrderCart cartOf(const char* name)
    {
        GoodsBean g;
        g.id = 1;
        g.name = QString::fromUtf8(name);
        g.number = 1;
        g.sellPrice = 2.5;
        g.addMaterialId = QStringLiteral("m");
        HangOrderCart cart;
        cart.lines.push_back(g);
        return cart;
    }

    QTemporaryDir dir;
    BackOfficeStub stub;
};

TEST_F(ConfigurationHooksTest, TokenExpiryKeepsEveryParkedOrder)
{
    // A parked order belongs to the user stored in the preferences at that moment, so switching
    // userId gives one order to user 9 and two to user 5.
    SpUtil::putInt("userId", 9);
    ASSERT_TRUE(HangOrderService().hangOrder(cartOf("someone else's")));
    SpUtil::putInt("userId", 5);
    ASSERT_TRUE(HangOrderService().hangOrder(cartOf("tea")));
    ASSERT_TRUE(HangOrderService().hangOrder(cartOf("milk")));
    ASSERT_EQ(HangOrderService().queryOrdersByUserId(5, 7).size(), 2u);
    // The server refuses both steps: the login still ends, and the orders parked on purpose wait
    // for the next login.
    stub.on("*", "*",
            [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(nullptr, 500, "down"); });

    bool loggedOut = false;
    TokenExpiredHandler handler(CommonLoadingProxy(), [&] { loggedOut = true; });
    handler.logout();
    ASSERT_TRUE(testutil::waitUntil([&] { return loggedOut; }, 10000));
    // Both counts are the ones from before the logout: neither the user's own orders nor the other
    // user's were dropped.
    EXPECT_EQ(HangOrderService().queryOrdersByUserId(5, 7).size(), 2u);
    EXPECT_EQ(HangOrderService().queryOrdersByUserId(9, 7).size(), 1u);
}

TEST_F(ConfigurationHooksTest, LoginLoadsTheTemplatesAndAsksForPettyCashInTheRealDialog)
{
    // The replies are registered before queryConfiguration runs, so its requests find them
    // waiting.
    ok("GET", "EsShopButton/list", Json::array({{{"mark", 15}, {"status", 1}}}));
    ok("POST", "CommConfigManage/getConfigManage", {{"isRate", false}});
    ok("GET", "EsShopTicketTemplate/list", Json::array());
    ok("GET", "EsTicketDetail/list", Json::array());

    Navigator nav;
    nav.resize(1440, 810);
    nav.push(new QWidget);
    nav.show();
    // The dialog is typed into later, which needs a window that is really on screen. patience()
    // stretches the time allowed for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 5000 * testutil::patience()));

    GlobalController controller;
    controller.init();
    GlobalController::setCurrent(&controller);
    // Kept to compare at the end: loading the configuration must leave this same service in place,
    // not swap it for another.
    const auto templates = TicketTemplateConfigurationService::current();
    ASSERT_NE(templates, nullptr);

    bool done = false;
    // The dialog is opened from the completion callback, so finding it below also proves that the
    // query came to its end.
    controller.queryConfiguration(CommonLoadingProxy(), [&] {
        done = true;
        (void)PettyCashService::getInstance().showPettyCashDialog(&nav);
    });
    PettyCashDialog* dialog = nullptr;
    // The assignment inside the condition keeps the pointer from the poll that succeeded, so the
    // dialog need not be searched for again.
    ASSERT_TRUE(testutil::waitUntil([&] { return (dialog = nav.findChild<PettyCashDialog*>()) != nullptr; }, 15000));
    EXPECT_TRUE(done);
    EXPECT_EQ(dialog->type(), PettyCashMode::PettyCash);
    EXPECT_EQ(stub.requests("EsShopTicketTemplate/list").size(), 1);
    EXPECT_EQ(TicketTemplateConfigurationService::current(), templates);

    // Storing the petty cash through the dialog is remembered for this login.
    ok("PUT", "EsHandover/insertPettyCash", nullptr);
    dialog->textField()->setFocus();
    // At a person's pace: a burst of keys and Enter would be a scanner's.
    timedkeys::type(dialog->textField(), QStringLiteral("100"), 1000, timedkeys::kPersonGap, true);
    ASSERT_TRUE(testutil::waitUntil([] { return PettyCashService::getInstance().getSubmitStatus(); }));
    EXPECT_EQ(stub.requests("EsHandover/insertPettyCash").size(), 1);
    // The controller is a local, so the global pointer is cleared before it goes out of scope.
    GlobalController::setCurrent(nullptr);
    testutil::spin();
}

TEST_F(ConfigurationHooksTest, TokenExpiryParksTheCartInProgress)
{
    ShopCartForRetailController cart;
    ShopCartForRetailController::setCurrent(&cart);
    std::vector<GoodsBean> lines;
    for (const char* name : {"tea", "milk", "bun"}) {
        HangOrderCart one = cartOf(name);
        // The size before the push gives the ids 1, 2 and 3. With a different addMaterialId as
        // well, the three lines are distinct goods and not one repeated.
        one.lines[0].id = qint64(lines.size() + 1);
        one.lines[0].addMaterialId = QString::fromUtf8(name);
        lines.push_back(one.lines[0]);
    }
    cart.goodsList = lines;
    // goodsList was assigned directly, so the controller has to be told of the change.
    cart.update();
    // Every request is answered with 401, those made by the logout included, so parking the cart
    // cannot depend on the server.
    stub.on("*", "*",
            [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(nullptr, 401, "expired"); });

    bool loggedOut = false;
    TokenExpiredHandler handler(CommonLoadingProxy(), [&] { loggedOut = true; });
    handler.logout();
    ASSERT_TRUE(testutil::waitUntil([&] { return loggedOut; }, 10000));
    ShopCartForRetailController::setCurrent(nullptr);
    // One parked order of the three lines, for the user who comes back to pick it up.
    const auto parked = HangOrderService().queryOrdersByUserId(5, 7);
    // The cart becomes a single order holding its three lines, not one order for each line.
    ASSERT_EQ(parked.size(), 1u);
    ASSERT_TRUE(parked[0].detail);
    EXPECT_EQ(parked[0].detail->size(), 3u);
    EXPECT_TRUE(cart.isEmpty());
    // The count is asked for the current user, so the user and shop are stored again as a new
    // login would do.
    SpUtil::putInt("userId", 5);
    SpUtil::putInt("shopId", 7);
    EXPECT_EQ(HangOrderService().getHangOrderCountWithCurrentUser(), 1);
}

TEST_F(ConfigurationHooksTest, TokenExpiryKeepsTheTableLinesNotYetSavedUntilTheTableIsReadAgain)
{
    DeskModel desk;
    desk.id = 31;
    desk.deskName = QStringLiteral("A08");
    desk.status = 3;
    // The start time tells one sitting from the next: the reopened table further down is a copy
    // that differs in this alone.
    desk.stime = QStringLiteral("2026-12-15 12:00:00");
    // An order id marks a line the server already has, and nullopt one that was never saved. Here
    // the rice carries 900, and the tea and the bun carry none.
    const auto dish = [](qint64 id, const char* name, std::optional<qint64> preOrder) {
        GoodsBean g;
        g.id = id;
        g.name = QString::fromUtf8(name);
        g.number = 2;
        g.sellPrice = 12;
        g.orderStatus = -1;
        g.tableId = 31;
        g.addMaterialId = QString::fromUtf8(name);
        g.deskOrderId = preOrder;
        return g;
    };
    // The rice was saved before; the tea and the bun only exist on this terminal.
    DeskOrderType group;
    group.isDelete = -1;
    group.goods
        = std::vector<GoodsBean>{dish(1, "rice", 900), dish(2, "tea", std::nullopt), dish(3, "bun", std::nullopt)};
    // Only this copy carries the lines. The plain desk stays without groups, so whatever is later
    // read into it must have come from the server or from what was kept.
    DeskModel open = desk;
    open.orderGroups = std::vector<DeskOrderType>{group};
    {
        // The controller lives in this block only, so the lines cannot reach the second login
        // through its memory.
        DeskShopCartController table;
        table.deskList = {open};
        DeskShopCartController::setCurrent(&table);
        stub.on("*", "*", [](const BackOfficeStub::Request&) {
            return BackOfficeStub::Reply::envelope(nullptr, 401, "expired");
        });
        bool loggedOut = false;
        TokenExpiredHandler handler(CommonLoadingProxy(), [&] { loggedOut = true; });
        handler.logout();
        ASSERT_TRUE(testutil::waitUntil([&] { return loggedOut; }, 10000));
        DeskShopCartController::setCurrent(nullptr);
    }

    // Logged in again, the same cashier opens the table: its saved rice comes from the server,
    // the tea and the bun from this terminal, still to be saved.
    SpUtil::putInt("shopId", 7);
    SpUtil::putInt("userId", 5);
    // Opens a table in a fresh controller, as after a restart, and gives the names of its lines
    // and whether unsaved ones are among them.
    const auto readTable = [&](const DeskModel& which) {
        DeskShopCartController table;
        table.deskList = {which};
        bool read = false;
        table.getDeskOrder(which, [&](bool) { read = true; });
        // EXPECT is used because an ASSERT returns without a value, which a lambda with a result
        // does not allow.
        EXPECT_TRUE(testutil::waitUntil([&] { return read; }));
        std::vector<QString> names;
        for (const GoodsBean& line : table.findSettleGoodsList())
            names.push_back(line.name.value_or(QString()));
        return std::make_pair(names, table.checkDeskContainUnSaveUnOrderGoods());
    };
    // The server reports no saved lines in this test, so the rice stays away and the names seen
    // are purely the kept ones.
    ok("GET", "OrderPre/find", Json::array());
    // Another sitting of another table is not touched; this table's lines come back once.
    DeskModel other = desk;
    other.id = 32;
    EXPECT_TRUE(readTable(other).first.empty());
    const auto [names, unsaved] = readTable(desk);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("tea"), QStringLiteral("bun")}));
    EXPECT_TRUE(unsaved);
    // The reading before this one used the kept lines up, so a second one must not add them again.
    EXPECT_TRUE(readTable(desk).first.empty());

    // Kept for a sitting that was settled since, the lines are not the new guests'.
    ASSERT_TRUE(KeptDeskLines::keep({open}, 5, 7));
    DeskModel reopened = desk;
    reopened.stime = QStringLiteral("2026-12-15 19:30:00");
    EXPECT_TRUE(readTable(reopened).first.empty());
    // The later sitting not only got nothing, it also discarded the kept lines, so even the
    // original start time finds none now.
    EXPECT_TRUE(readTable(desk).first.empty());
}

} // namespace
