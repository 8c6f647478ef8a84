// A member's points deduction: it pays for the goods of a sale and for nothing else, and it
// stands for the cart whose sale is going on. Bodies are posted to the demo back office, which
// books them on its member as a real server would.
#include "settlement/SettlementFixture.h"

#include "app/MemberHooks.h"
#include "common/DetachedTask.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/main/HomePageController.h"
#include "routes/member/MemberRechargeDialog.h"
#include "utils/NumberUtil.h"

namespace {

class PointsForSales : public DemoSettlementTest {
protected:
    void SetUp() override
    {
        DemoSettlementTest::SetUp();
        // The demo's Chen Jia: 200.50 recharged, 30.00 given, 1280 points.
        ASSERT_NO_FATAL_FAILURE(logIn(200.5, 30));
    }

    Json post(const SettleMakeOrderParam& body)
    {
        tick();
        const Json answer = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, toJson(body), token).body;
        EXPECT_EQ(answer.value("code", Json()), 0) << answer.dump();
        return answer.value("data", Json::object());
    }
};

// 100 points worth 10.00 are chosen; a sale of 100.00 is paid 90.00 with them, a recharge of
// 100.00 asks and credits the whole 100.00 and leaves them for the next sale.
TEST_F(PointsForSales, PointsTakeOffASaleButNeverARecharge)
{
    struct Case {
        const char* what;
        SettleInfoParam order;
        const char* paid;
        double pointsPosted;
        const char* pointsAmountPosted;
        const char* balanceAfter;
    };
    const Case cases[] = {
        {"a sale", sale({line(1, 100, 1)}), "90.00", 100, "10.00", "200.50"},
        {"a recharge", MemberRechargeDialog::makeRechargeOrder(5001, QStringLiteral("13900139000"), 100.0, 0.0),
         "100.00", 0, "0.00", "300.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        member->setPointDeduction(100, 10.0);
        SettlementController settlement(c.order);
        settlement.init(&nav);
        EXPECT_EQ(NumberUtil::money(settlement.paidAmount), QString::fromLatin1(c.paid));
        EXPECT_EQ(NumberUtil::money(messages.back().message["paidAmount"].get<double>()), QString::fromLatin1(c.paid));
        const std::optional<SettleMakeOrderParam> body = settlement.createOrderParams();
        ASSERT_TRUE(body);
        EXPECT_EQ(NumberUtil::money(body->paidAmount), QString::fromLatin1(c.paid));
        EXPECT_EQ(body->pointDeduction.value_or(0), c.pointsPosted);
        EXPECT_EQ(NumberUtil::money(body->pointDeductionAmount), QString::fromLatin1(c.pointsAmountPosted));
        const Json saved = post(*body);
        EXPECT_EQ(NumberUtil::money(saved.value("paidAmount", 0.0)), QString::fromLatin1(c.paid)) << saved.dump();
        const Json booked
            = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, Json(), token).body;
        ASSERT_TRUE(booked.contains("data")) << booked.dump();
        EXPECT_EQ(NumberUtil::money(booked["data"].value("balance", 0.0)), QString::fromLatin1(c.balanceAfter))
            << booked.dump();
        // Nothing here clears the choice: the next sale still has it.
        EXPECT_EQ(member->pointDeduction(), 100);
    }
}

// A deduction of 30.00 confirmed for a table of 40.00 while the retail page, with an empty cart,
// is built: it stands on the restaurant tab, the retail sale on its own tab sees none of it, and
// back at the table it stands again.
TEST_F(PointsForSales, EachCartJudgesADeductionOnlyWhileItsSaleIsGoingOn)
{
    ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
    HomePageController home;
    HomePageController::setCurrent(&home);
    installMemberHooks();
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    ShopCartForRetailController* cart = retail->shopCartController();
    DeskShopCartController table;
    DeskShopCartController::setCurrent(&table);
    DeskModel desk;
    desk.id = 112;
    desk.deskName = QStringLiteral("A12");
    DeskOrderType group;
    group.goods = std::vector<GoodsBean>{line(3002, 40, 1)};
    desk.orderGroups = std::vector<DeskOrderType>{group};
    table.openTables({desk});
    ASSERT_EQ(NumberUtil::money(table.getGoodsTotalAmount()), QStringLiteral("40.00"));

    struct Step {
        const char* what;
        int tab;
        bool touchRetail;
        bool stands;
    };
    const Step steps[] = {
        {"chosen on the restaurant tab", ShopCartSeam::kRestaurantTabIndex, false, true},
        {"the retail cart changes behind the table", ShopCartSeam::kRestaurantTabIndex, true, true},
        {"the retail cart changes on its own tab", RetailPage::kHomeIndex, true, false},
        {"back at the table", ShopCartSeam::kRestaurantTabIndex, false, true},
    };
    global.setCurrentMenuTabIndex(ShopCartSeam::kRestaurantTabIndex);
    member->setPointDeduction(300, 30.0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        global.setCurrentMenuTabIndex(s.tab);
        if (s.touchRetail)
            cart->update();
        EXPECT_EQ(member->pointDeduction().has_value(), s.stands);
        EXPECT_EQ(NumberUtil::money(member->pointDeductionAmount()), QString::fromLatin1(s.stands ? "30.00" : "0.00"));
        if (s.stands) {
            EXPECT_EQ(NumberUtil::money(table.getOrderPaidAmount()), QStringLiteral("10.00"));
        }
    }
    DeskShopCartController::setCurrent(nullptr);
    while (nav.canPop())
        nav.pop();
    testutil::spin();
    HomePageController::setCurrent(nullptr);
    DataBaseManager::getInstance().closeStore();
}

// Chen Jia logged in on table A09 (40.00) with 1000 points (10.00) chosen; the cashier goes to
// the retail tab, sells an Americano (18.00) and comes back. The retail sale shows, charges and
// posts no member and no points; the table has both again, and neither cart was priced again.
TEST_F(PointsForSales, ATablesMemberAndPointsStayWithTheTableThroughARetailSale)
{
    ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
    HomePageController home;
    HomePageController::setCurrent(&home);
    installMemberHooks();
    std::vector<SubScreenMessage> retailShown;
    ShopCartForRetailController::setSubScreenSink([&](const SubScreenMessage& m) { retailShown.push_back(m); });
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    ShopCartForRetailController* cart = retail->shopCartController();
    DeskShopCartController table;
    DeskShopCartController::setCurrent(&table);
    DeskModel desk;
    desk.id = 109;
    desk.deskName = QStringLiteral("A09");
    desk.memberId = 5001;
    desk.memberPhone = QStringLiteral("13900139000");
    DeskOrderType group;
    group.goods = std::vector<GoodsBean>{line(1002, 40, 1)};
    desk.orderGroups = std::vector<DeskOrderType>{group};

    member->logout();
    global.setCurrentMenuTabIndex(ShopCartSeam::kRestaurantTabIndex);
    ASSERT_NO_FATAL_FAILURE(logIn(200.5, 30));
    // The table opens with her logged in, as its page logs its member in: priced for her.
    table.openTables({desk});
    member->setPointDeduction(1000, 10.0);
    ASSERT_EQ(NumberUtil::money(table.getOrderPaidAmount()), QStringLiteral("30.00"));

    global.setCurrentMenuTabIndex(RetailPage::kHomeIndex);
    EXPECT_FALSE(member->isMemberLogin());
    EXPECT_FALSE(member->pointDeduction().has_value());
    QWidget* memberBar = retail->findChild<QWidget*>(QStringLiteral("memberInfoLabel"));
    ASSERT_NE(memberBar, nullptr);
    EXPECT_FALSE(memberBar->isVisibleTo(retail));
    GoodsBean americano = line(1001, 18, 1);
    bool added = false;
    auto add = [](ShopCartForRetailController* target, GoodsBean goods, bool* done) -> QCoro::Task<> {
        co_await target->add(std::move(goods));
        *done = true;
    };
    startDetached(add(cart, americano, &added), &nav, QStringLiteral("add"));
    ASSERT_TRUE(testutil::waitUntil([&] { return added; }));
    EXPECT_EQ(NumberUtil::money(cart->getOrderPaidAmount()), QStringLiteral("18.00"));
    ASSERT_FALSE(retailShown.empty());
    const Json shown = retailShown.back().message;
    EXPECT_EQ(NumberUtil::money(shown.value("totalAmount", 0.0)), QStringLiteral("18.00")) << shown.dump();
    EXPECT_TRUE(shown.value("memberPhone", Json()).is_null()) << shown.dump();

    SettleInfoParam order = sale(cart->findSettleGoodsList());
    SettlementController settlement(order);
    settlement.init(&nav);
    EXPECT_EQ(NumberUtil::money(settlement.paidAmount), QStringLiteral("18.00"));
    EXPECT_EQ(NumberUtil::money(messages.back().message["paidAmount"].get<double>()), QStringLiteral("18.00"));
    const std::optional<SettleMakeOrderParam> body = settlement.createOrderParams();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->memberId.has_value());
    EXPECT_EQ(body->pointDeduction.value_or(0.0), 0.0);
    const Json saved = post(*body);
    EXPECT_EQ(NumberUtil::money(saved.value("paidAmount", 0.0)), QStringLiteral("18.00")) << saved.dump();
    EXPECT_TRUE(saved.value("memberId", Json()).is_null()) << saved.dump();
    // The sale ends as a paid one does.
    cart->clean();
    member->logout();

    global.setCurrentMenuTabIndex(ShopCartSeam::kRestaurantTabIndex);
    ASSERT_TRUE(member->isMemberLogin());
    EXPECT_EQ(member->loggedInId(), 5001);
    EXPECT_EQ(member->pointDeduction(), 1000);
    EXPECT_EQ(NumberUtil::money(member->pointDeductionAmount()), QStringLiteral("10.00"));
    EXPECT_EQ(NumberUtil::money(table.getOrderPaidAmount()), QStringLiteral("30.00"));
    // The goods pane may show the tiles at the shown member's prices; no cart line was priced.
    const auto noLinePriced = [&] {
        for (const auto& asked : stub.requests("CommSpCommodity/appList"))
            if (asked.query.hasQueryItem(QStringLiteral("ids")))
                return false;
        return true;
    };
    EXPECT_TRUE(testutil::holdsFor(noLinePriced, 200));

    ShopCartForRetailController::setSubScreenSink({});
    DeskShopCartController::setCurrent(nullptr);
    while (nav.canPop())
        nav.pop();
    testutil::spin();
    HomePageController::setCurrent(nullptr);
    DataBaseManager::getInstance().closeStore();
}

} // namespace
