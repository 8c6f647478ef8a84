// A sale whose save went unanswered stays held until its fate is known: other posts answered in
// between, and a restart, leave it; its table looks it up before anything new goes.
#include "payment/PaymentFixture.h"

#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/common/PostAttempts.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <QPushButton>

namespace {

class HeldSaleTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        bookRefunds(refunds);
    }

    static GoodsBean keyed(qint64 id, double price, const char* localId)
    {
        GoodsBean g = line(id, price, 1);
        g.addMaterialId = QString::fromLatin1(localId);
        return g;
    }

    // A table's goods handed to settlement, as the table cart does: its party's sale.
    static SettleInfoParam tableSale(std::vector<GoodsBean> lines)
    {
        SettleInfoParam order = sale(std::move(lines));
        order.industryMode = IndustryMode::restaurant;
        DeskModel table;
        table.id = 7;
        table.deskName = QStringLiteral("A7");
        order.deskModel = table;
        order.saleKey = postattempts::tableSale(QStringLiteral("7/order 501"));
        return order;
    }

    static bool heldKeeps(const Json& body)
    {
        return SpUtil::getString(PrefKeys::postAttempts)
            .value_or(QString())
            .contains(QString::fromStdString(body["createTime"].get<std::string>()));
    }

    void openAndSettle(const SettleInfoParam& order)
    {
        open(order);
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        toasts.clear();
    }

    // Pays the open settlement in cash and closes its success dialog.
    void payAndClose()
    {
        payWith("payMode_cash");
        auto* dialog = successDialog<PaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    }

    std::vector<Json> refunds;
};

TEST_F(HeldSaleTest, AnUnknownSaleIsLookedUpWhateverIsAnsweredBetween)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"another customer's sale",
         [&] {
             cart.goodsList = {keyed(5, 3.5, "tea")};
             openAndSettle(sale(cart.findSettleGoodsList()));
             payAndClose();
         }},
        {"a refund",
         [&] {
             openAndSettle(refund(5, 1));
             payAndClose();
             ASSERT_EQ(refunds.size(), 1u);
         }},
        {"a member recharge",
         [&] {
             SettleInfoParam recharge;
             recharge.orderType = OrderType::memberRecharge;
             recharge.goodsBeans = std::vector<GoodsBean>{line(1, 100, 1)};
             recharge.memberRechargeInfo = MemberRechargeInfoBean{5001, QStringLiteral("13900139000"), 100.0, 20.0};
             openAndSettle(recharge);
             payAndClose();
         }},
        {"a restart",
         [&] {
             // The till starts afresh: its preferences read again, its services installed again.
             logInAs({kUserId, kShopId}, true);
             postattempts::loadAtStart();
             PaymentHandlerFactory::install();
         }},
    };
    qint64 now = QDateTime(QDate(2026, 12, 16), QTime(11, 0, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    for (const auto& [name, between] : cases) {
        SCOPED_TRACE(name);
        bodies.clear();
        refunds.clear();
        bookedOrders.clear();
        openAndSettle(tableSale({keyed(1, 41.32, "coffee")}));
        receive(50);
        dropSaves = true;
        payWith("payMode_cash");
        ASSERT_NO_FATAL_FAILURE(checkLater());
        const Json held = bodies[0];
        // Kept where a restart finds it: the preferences.
        EXPECT_TRUE(heldKeeps(held));
        QPointer<SettlementMainPage> closing(page);
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        dropSaves = false;
        now += 60000;
        ASSERT_NO_FATAL_FAILURE(between());
        EXPECT_TRUE(heldKeeps(held));

        // The same party again, now with 100 received: looked up and found, nothing new posted.
        now += 60000;
        openAndSettle(tableSale({keyed(1, 41.32, "coffee-reloaded")}));
        receive(100);
        const size_t before = bodies.size();
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(bodies.size(), before);
        EXPECT_FALSE(stub.requests(QStringLiteral("OrderOffline/info")).isEmpty());
        EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("¥41.32"));
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));

        // Settled by its look-up: the next sale is a sale of its own.
        EXPECT_FALSE(heldKeeps(held));
        now += 60000;
        cart.goodsList = {keyed(1, 41.32, "coffee")};
        openAndSettle(sale(cart.findSettleGoodsList()));
        payAndClose();
        EXPECT_NE(bodies.back()["createTime"], held["createTime"]);
        EXPECT_EQ(std::count_if(bookedOrders.begin(), bookedOrders.end(),
                                [&](const Json& o) { return o["createTime"] == held["createTime"]; }),
                  1);
        toasts.clear();
    }
}

} // namespace
