// A sale whose save went unanswered stays held until its own answer: other posts answered in
// between, and a restart, leave it; its cart or table sends it again before anything new.
#include "payment/PaymentFixture.h"

#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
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

    // A table's goods handed to settlement, as the table cart does.
    static SettleInfoParam tableSale(std::vector<GoodsBean> lines)
    {
        SettleInfoParam order = sale(std::move(lines));
        order.industryMode = IndustryMode::restaurant;
        DeskModel table;
        table.id = 7;
        table.deskName = QStringLiteral("A7");
        order.deskModel = table;
        return order;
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

TEST_F(HeldSaleTest, AnUnknownSaleIsSentAgainWhateverIsAnsweredBetween)
{
    struct Case {
        const char* name;
        std::function<void()> between;
        bool table; // the sale is a table's, whose lines come back from the server with new ids
    };
    const std::vector<Case> cases{
        {"another customer's sale",
         [&] {
             cart.goodsList = {keyed(5, 3.5, "tea")};
             openAndSettle(sale(cart.findSettleGoodsList()));
             payAndClose();
         },
         false},
        {"a refund",
         [&] {
             openAndSettle(refund(5, 1));
             payAndClose();
             ASSERT_EQ(refunds.size(), 1u);
         },
         false},
        {"a member recharge",
         [&] {
             SettleInfoParam recharge;
             recharge.orderType = OrderType::memberRecharge;
             recharge.goodsBeans = std::vector<GoodsBean>{line(1, 100, 1)};
             recharge.memberRechargeInfo = MemberRechargeInfoBean{5001, QStringLiteral("13900139000"), 100.0, 20.0};
             openAndSettle(recharge);
             payAndClose();
         },
         false},
        {"a restart", [] {}, true},
    };
    qint64 now = QDateTime(QDate(2026, 12, 16), QTime(11, 0, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bodies.clear();
        refunds.clear();
        const std::vector<GoodsBean> first{keyed(1, 41.32, "coffee")};
        cart.goodsList = first;
        openAndSettle(c.table ? tableSale(first) : sale(cart.findSettleGoodsList()));
        receive(50);
        dropSaves = true;
        payWith("payMode_cash");
        ASSERT_NO_FATAL_FAILURE(checkLater());
        const Json held = bodies[0];
        // Kept where a restart finds it: the preferences.
        EXPECT_TRUE(SpUtil::getString(PrefKeys::heldSaves)
                        .value_or(QString())
                        .contains(QString::fromStdString(held["createTime"].get<std::string>())));
        QPointer<SettlementMainPage> closing(page);
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        dropSaves = false;
        now += 60000;
        const std::vector<GoodsBean> cartOfA = cart.goodsList;
        ASSERT_NO_FATAL_FAILURE(c.between());

        // The first sale again, now with 100 received: its held body goes, nothing new.
        now += 60000;
        const std::vector<GoodsBean> again{keyed(1, 41.32, c.table ? "coffee-reloaded" : "coffee")};
        cart.goodsList = c.table ? again : cartOfA;
        openAndSettle(c.table ? tableSale(again) : sale(cart.findSettleGoodsList()));
        receive(100);
        const size_t before = bodies.size();
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(bodies.size(), before + 1);
        EXPECT_EQ(bodies.back(), held);
        EXPECT_EQ(label(dialog, "paidAmount"), QStringLiteral("¥41.32"));
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));

        // Settled by its own answer: the next sale of that cart is a sale of its own.
        EXPECT_FALSE(SpUtil::getString(PrefKeys::heldSaves)
                         .value_or(QString())
                         .contains(QString::fromStdString(held["createTime"].get<std::string>())));
        now += 60000;
        cart.goodsList = {keyed(1, 41.32, "coffee")};
        openAndSettle(sale(cart.findSettleGoodsList()));
        payAndClose();
        EXPECT_NE(bodies.back()["createTime"], held["createTime"]);
        toasts.clear();
    }
}

} // namespace
