// A member's points deduction: it pays for the goods of a sale and for nothing else, and it
// stands for the cart whose sale is going on. Bodies are posted to the demo back office, which
// books them on its member as a real server would.
#include "settlement/SettlementFixture.h"

#include "app/MemberHooks.h"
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
// is built: it stands on the restaurant tab and goes only once the retail cart is the one going
// on and holds less than it.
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

} // namespace
