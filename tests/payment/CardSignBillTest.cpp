// Card and sign-bill payments on the settlement page: the bank choice with its commission,
// the saved card order confirmed as paid, leaving the card pages with the pay mode, and the
// sign-bill page with its signer list, the signer kept by the settlement and its refund.
#include "payment/PaymentFixture.h"

#include "common/Global.h"
#include "support/DemoOnStub.h"

#include "routes/cashier/settlement/payment/CardPayBanksPage.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/cashier/settlement/payment/SignBillPaymentPage.h"
#include "widgets/CommonTextLabel.h"

#include <QPushButton>

#include <nlohmann/json.hpp>

namespace {

// Plays card and sign-bill payments through the settlement page against a stubbed back office. The
// fixture answers the bank list, the signer list, the paid confirmation and the refund, and
// records what each confirmation and refund sent. A test fills the cart or opens a refund, picks a
// pay mode, waits for its page and clicks widgets found by object name. It then compares the
// recorded requests with the amounts, toasts and spoken texts the cashier gets. Requests and page
// changes finish asynchronously, so results are waited for before they are checked.
class ChannelPaymentTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // The second bank has no "commission" key at all, which makes it the case of a missing
        // rate, not of a rate of zero.
        ok("GET", "EsShopBank/list",
           Json{{"content",
                 Json::array({Json{{"id", 1}, {"shopId", 101}, {"name", "Harbour Bank"}, {"commission", 0.6}},
                              Json{{"id", 2}, {"shopId", 101}, {"name", "River Bank"}}})}});
        ok("GET", "EsCreditUser/list",
           Json{{"totalSizes", 2},
                {"content",
                 Json::array({Json{{"id", 301}, {"name", "Lee Trading"}, {"phone", "13700137001"}},
                              Json{{"id", 302}, {"name", "Zhou Catering"}, {"phone", "13700137002"}}})}});
        // The query is recorded before the refusal is decided, so a refused confirmation counts in
        // `confirmations` too.
        stub.on("PUT", "OrderOffline/updateOrderPayStatus", [this](const BackOfficeStub::Request& r) {
            confirmations.push_back(r.query);
            // Read anew on each request, so a test can flip the flag between two clicks without
            // registering the route again.
            if (refuseConfirmation)
                return Reply::envelope(nullptr, 500, QStringLiteral("not paid yet"));
            return Reply::envelope(nullptr, 0);
        });
        stub.on("POST", "OrderOffline/refund", [this](const BackOfficeStub::Request& r) {
            refunds.push_back(r.json());
            // A second copy takes the id and order number, so `refunds` keeps the body exactly as
            // the page sent it.
            Json order = r.json();
            order["id"] = 70001;
            order["orderNo"] = "TK1";
            return Reply::envelope(order, 0);
        });
    }

    // Waits for a page of this type that is both built and visible. The result is null when none
    // turns up in time, so callers assert on it before they click. If several match, the last
    // child found wins.
    template <class Page>
    Page* channelPage()
    {
        // A page that has just left may linger hidden until it is deleted.
        Page* found = nullptr;
        testutil::waitUntil([&] {
            // Cleared on every poll, so the answer reflects the page tree as it is now and not a
            // page seen earlier.
            found = nullptr;
            for (Page* candidate : page ? page->findChildren<Page*>() : QList<Page*>())
                if (candidate->isBuildFinish() && candidate->isVisible())
                    found = candidate;
            return found != nullptr;
        });
        return found;
    }

    // A missing parent or label gives an empty string, so a failed lookup shows up as a text
    // mismatch and not as a crash.
    QString labelText(QWidget* parent, const char* name) const
    {
        auto* l = parent ? parent->findChild<CommonTextLabel*>(QString::fromLatin1(name)) : nullptr;
        return l ? l->text() : QString();
    }

    // Queries of the paid confirmations in order of arrival, refused ones included.
    std::vector<QUrlQuery> confirmations;
    std::vector<Json> refunds;
    // While true, the confirmation route answers code 500 with the message "not paid yet".
    bool refuseConfirmation = false;
};

// Two pieces at 50 make 100.00. The first bank's 0.6 % turns that into 100.60, and the second bank
// brings it back to 100.00. The order is saved on the way to the terminal page, and a separate
// confirmation then marks it paid.
TEST_F(ChannelPaymentTest, CardWithCommissionIsSavedThenConfirmedAsPaid)
{
    config().isCommission = true;
    openCart({line(1, 50, 2)});
    payWith("payMode_card");
    auto* banks = channelPage<CardPayBanksPage>();
    ASSERT_NE(banks, nullptr);
    // Member operations are locked while the card pages are open; the end of the sale, or another
    // pay mode, unlocks them.
    EXPECT_FALSE(page->controller()->enableMemberOperation());
    EXPECT_EQ(labelText(banks, "cardBankAmount"), QStringLiteral("¥100.00"));

    // Bank A adds its 0.6 %; bank B has none, so nothing is added any more.
    click(banks->findChild<QWidget*>(QStringLiteral("cardBank_0")));
    EXPECT_EQ(labelText(banks, "cardBankAmount"), QStringLiteral("¥100.60"));
    click(banks->findChild<QWidget*>(QStringLiteral("cardBank_1")));
    // Going from the first bank to the second shows that the fee is worked out from the bare
    // amount and not added to the previous total.
    EXPECT_EQ(labelText(banks, "cardBankAmount"), QStringLiteral("¥100.00"));
    EXPECT_DOUBLE_EQ(banks->commissionAmount(), 0.0);
    click(banks->findChild<QWidget*>(QStringLiteral("cardBankSubmit")));

    auto* terminal = channelPage<CardPayPersonalChannelPage>();
    ASSERT_NE(terminal, nullptr);
    // The order is already saved when the terminal page appears, before any confirmation.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["payWay"], 6);
    EXPECT_EQ(bodies[0]["payBank"], "River Bank");
    EXPECT_DOUBLE_EQ(bodies[0]["paidAmount"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(bodies[0]["commission"].get<double>(), 0.0);
    // Nothing is announced yet, because a saved card order is not a paid one.
    EXPECT_TRUE(spoken.isEmpty());

    // A refused confirmation stays on the page; the next one finishes the sale.
    refuseConfirmation = true;
    click(terminal->findChild<QWidget*>(QStringLiteral("cardConfirmReceipt")));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("not paid yet")); }));
    // Comparing the pointers proves that the same page stayed open, not that a new one of its type
    // replaced it.
    EXPECT_EQ(page->findChild<CardPayPersonalChannelPage*>(), terminal);
    refuseConfirmation = false;
    click(terminal->findChild<QWidget*>(QStringLiteral("cardConfirmReceipt")));
    auto* dialog = successDialog<MobilePaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    // One refused and one accepted call, so index 1 below is the accepted one.
    ASSERT_EQ(confirmations.size(), 2u);
    // The saved order's id (the stub numbers saves from 9001) and its points.
    EXPECT_EQ(confirmations[1].queryItemValue(QStringLiteral("orderId")), QStringLiteral("9001"));
    EXPECT_EQ(confirmations[1].queryItemValue(QStringLiteral("point")), QStringLiteral("0"));
    // Confirming refers to the saved order by id; neither attempt saves it a second time.
    EXPECT_EQ(bodies.size(), 1u);
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_skzfgxgl"), {QStringLiteral("100")}));
    EXPECT_TRUE(cart.goodsList.empty());
    EXPECT_TRUE(page->controller()->enableMemberOperation());
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
}

// With the commission switched off, the 0.6 % of the chosen bank is ignored: the label and the
// saved amount both stay at 100.00, while the bank's name is still sent.
TEST_F(ChannelPaymentTest, CommissionOffSendsTheBankNameOnly)
{
    config().isCommission = false;
    openCart({line(1, 50, 2)});
    payWith("payMode_card");
    auto* banks = channelPage<CardPayBanksPage>();
    ASSERT_NE(banks, nullptr);
    click(banks->findChild<QWidget*>(QStringLiteral("cardBank_0")));
    EXPECT_EQ(labelText(banks, "cardBankAmount"), QStringLiteral("¥100.00"));
    click(banks->findChild<QWidget*>(QStringLiteral("cardBankSubmit")));
    ASSERT_NE(channelPage<CardPayPersonalChannelPage>(), nullptr);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["payBank"], "Harbour Bank");
    EXPECT_DOUBLE_EQ(bodies[0]["paidAmount"].get<double>(), 100.0);

    // Another pay mode leaves the card page; the saved order stays unpaid, the sale open.
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    // findChild also sees hidden pages, so this waits until the card page is really deleted, not
    // merely out of sight.
    ASSERT_TRUE(testutil::waitUntil([&] { return !page->findChild<CardPayPersonalChannelPage*>(); }));
    EXPECT_TRUE(confirmations.empty());
    EXPECT_FALSE(cart.goodsList.empty());
    EXPECT_TRUE(page->controller()->enableMemberOperation());
}

TEST_F(ChannelPaymentTest, ADeclinedCardConfirmedAgainThenCashKeepsOneOrder)
{
    // A server that knows an attempt by "macNo" and "createTime": an unpaid order takes the
    // tender it is sent again with.
    std::map<std::string, Json> orders;
    // Takes over the save answer for this test, so that a repeated attempt updates its order where
    // a plain numbering would add another.
    stub.on("POST", "OrderOffline/save", [&](const BackOfficeStub::Request& r) {
        bodies.push_back(r.json());
        // Both values together identify an attempt; a save with a different "createTime" would
        // open a second order here.
        const std::string attempt = r.json()["macNo"].dump() + r.json()["createTime"].dump();
        Json order = r.json();
        // The size is read before the insert, so the first order becomes 9001 with number XS1.
        order["id"] = 9001 + int(orders.size());
        order["orderNo"] = "XS" + std::to_string(orders.size() + 1);
        // The whole "or" is the condition: pay ways 2 and 6 are stored unpaid, others paid. The
        // card save (6) gives 0 and the cash save (1) gives 1.
        order["isPay"] = order["payWay"] == 2 || order["payWay"] == 6 ? 0 : 1;
        // A known attempt keeps its first id and number; everything else is replaced by the new
        // body.
        if (const auto found = orders.find(attempt); found != orders.end()) {
            order["id"] = found->second["id"];
            order["orderNo"] = found->second["orderNo"];
        }
        orders[attempt] = order;
        return Reply::envelope(order, 0);
    });
    config().isCommission = false;
    openCart({line(1, 50, 2)});

    // The card is declined twice: each confirm by card shows the order saved first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        payWith("payMode_card");
        auto* banks = channelPage<CardPayBanksPage>();
        ASSERT_NE(banks, nullptr);
        click(banks->findChild<QWidget*>(QStringLiteral("cardBank_1")));
        click(banks->findChild<QWidget*>(QStringLiteral("cardBankSubmit")));
        ASSERT_NE(channelPage<CardPayPersonalChannelPage>(), nullptr);
        // Checked in both rounds: in the second one the submit has to reach the terminal page
        // without posting another save.
        EXPECT_EQ(bodies.size(), 1u);
        click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !page->findChild<CardPayPersonalChannelPage*>(); }));
    }

    // Cash then is the same order, now paid in cash.
    payWith("payMode_cash");
    auto* dialog = successDialog<CashPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    // One save by card and one by cash, although the card was submitted twice.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1]["payWay"], 1);
    // The unchanged "createTime" is what lets the server match the cash save to the card order,
    // leaving a single entry in the map.
    EXPECT_EQ(bodies[1]["createTime"], bodies[0]["createTime"]);
    EXPECT_EQ(orders.size(), 1u);
    // The cash save itself carries the payment, so no separate confirmation follows.
    EXPECT_TRUE(confirmations.empty());
    EXPECT_TRUE(cart.goodsList.empty());
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
}

// Opening the bank choice must not save by itself; only its submit button does.
TEST_F(ChannelPaymentTest, LeavingTheBankChoiceSavesNothing)
{
    config().isCommission = true;
    openCart({line(1, 50, 2)});
    payWith("payMode_card");
    ASSERT_NE(channelPage<CardPayBanksPage>(), nullptr);
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !page->findChild<CardPayBanksPage*>(); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // The absence of a request can't be waited for, so the list is watched for 100 ms to catch a
    // save that arrives late.
    EXPECT_TRUE(testutil::holdsFor([&] { return bodies.empty(); }, 100));
    EXPECT_TRUE(testutil::waitUntil([&] { return page->controller()->enableMemberOperation(); }));
}

// A sign-bill sale has to name who signs. The test tries without a signer, picks one, leaves and
// returns, then checks that the saved order carries both the signer and the logged-in member.
TEST_F(ChannelPaymentTest, SignBillNeedsASignerKeepsItAndRecordsTheMember)
{
    logIn(100, 0);
    openCart({line(1, 30, 1)});
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_signBill")));
    auto* signBill = channelPage<SignBillPaymentPage>();
    ASSERT_NE(signBill, nullptr);
    // The signers are loaded by request, so their rows can be clicked only after the reply has
    // arrived.
    ASSERT_TRUE(testutil::waitUntil([&] { return signBill->signBillPersons().size() == 2; }));
    // Unlike the card pages, the sign-bill page leaves member operations enabled.
    EXPECT_TRUE(page->controller()->enableMemberOperation());
    EXPECT_EQ(labelText(signBill, "signBillPersonName"), Messages::text(QStringLiteral("str_xzqdr")));

    click(signBill->findChild<QWidget*>(QStringLiteral("signBillConfirm")));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(Messages::text(QStringLiteral("str_qxzqdr"))); }));
    // Without a signer the confirm button ends in a toast and no order is saved.
    EXPECT_TRUE(bodies.empty());

    click(signBill->findChild<QWidget*>(QStringLiteral("signBillPersonBox")));
    ASSERT_TRUE(signBill->isPersonListOpen());
    // Rows count from 0, so this is the second signer, id 302, which the saved order must carry as
    // "creditId".
    click(signBill->findChild<QWidget*>(QStringLiteral("signBillPerson_1")));
    EXPECT_FALSE(signBill->isPersonListOpen());
    EXPECT_EQ(labelText(signBill, "signBillPersonName"), QStringLiteral("Zhou Catering"));

    // Away and back: the settlement still knows the signer.
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    // The first page must be gone before the return, or the lookup could pick it up again; its old
    // pointer is not used after this.
    ASSERT_TRUE(testutil::waitUntil([&] { return !page->findChild<SignBillPaymentPage*>(); }));
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_signBill")));
    signBill = channelPage<SignBillPaymentPage>();
    ASSERT_NE(signBill, nullptr);
    // Checked before the reloaded list is waited for, since the name has to come from the
    // settlement and not from a new choice.
    EXPECT_EQ(labelText(signBill, "signBillPersonName"), QStringLiteral("Zhou Catering"));
    ASSERT_TRUE(testutil::waitUntil([&] { return signBill->signBillPersons().size() == 2; }));

    click(signBill->findChild<QWidget*>(QStringLiteral("signBillConfirm")));
    auto* dialog = successDialog<SignBillPaySuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["orderType"], 11);
    EXPECT_EQ(bodies[0]["payWay"], 7);
    EXPECT_EQ(bodies[0]["creditId"], 302);
    EXPECT_EQ(bodies[0]["memberId"], 5001);
    EXPECT_EQ(bodies[0]["customerPhone"], "13900139000");
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken.last(), Messages::text(QStringLiteral("str_qdzfgxgl"), {QStringLiteral("30")}));
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
}

// A refund needs no signer: the box exists but is hidden, and confirming goes straight to the
// refund route without a save.
TEST_F(ChannelPaymentTest, SignBillRefundHidesTheSignerBoxAndRefunds)
{
    // The 7 is the pay way the refund must send back. No pay mode is clicked, because the
    // settlement opens on the sign-bill page by itself.
    open(refund(30, 7));
    auto* signBill = channelPage<SignBillPaymentPage>();
    ASSERT_NE(signBill, nullptr);
    EXPECT_FALSE(signBill->findChild<QWidget*>(QStringLiteral("signBillPersonBox"))->isVisible());
    click(signBill->findChild<QWidget*>(QStringLiteral("signBillConfirm")));
    auto* dialog = successDialog<RefundSuccessDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(refunds.size(), 1u);
    EXPECT_EQ(refunds[0]["payWay"], 7);
    EXPECT_TRUE(bodies.empty());
    tick(dialog, 3);
    ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
}

TEST_F(ChannelPaymentTest, ACardOrderOpenedAgainAndPaidInCashIsOneCashOrder)
{
    // Card with the 0.6 % bank saves the order unpaid (16.10); the cashier closes the settlement,
    // opens it again on the same cart, a line changed or not, and takes cash. The back office
    // holds one order, its stock taken once, kept as the cash sale: no fee, the amount received
    // and the change, in the order, its row in the list and the shift's figures.
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    // A fatal assertion inside the helper would leave only the helper; this wrapper stops the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    std::vector<Json> answers;
    // Registered after the demo routes so that saves pass through here: the body is kept, the demo
    // back office does the real work, and its answer is kept for comparing ids.
    stub.on("POST", "OrderOffline/save", [&](const BackOfficeStub::Request& r) {
        bodies.push_back(r.json());
        Reply reply = demoReplyTo(demo.get(), r);
        answers.push_back(Json::parse(reply.body.toStdString()));
        return reply;
    });
    // Opening the shift and reading its figures at the end use this same query, so both address
    // the same shop and device.
    const DemoBackOffice::Query shift{{QStringLiteral("shopId"), QStringLiteral("101")},
                                      {QStringLiteral("macNo"), Global::getDeviceIdWithBase64Encode()}};
    demo->answer("POST", QStringLiteral("EsHandover/add"), shift, Json(), token);
    config().isCommission = true;
    // Whole cents avoid comparing fractions: 16.1 becomes 1610. A missing or non-numeric field
    // gives -1, which matches none of the expected amounts.
    const auto cents = [](const Json& v) { return v.is_number() ? std::llround(v.get<double>() * 100.0) : -1LL; };
    const struct {
        const char* name;
        double count; // of the line when the settlement is opened again
        int received;
        // At 8 each, two pieces cost 16.00 and leave 4.00 of 20; three cost 24.00 and leave 6.00
        // of 30.
        qint64 paid, change; // cents
    } cases[] = {{"opened again", 2, 20, 1600, 400}, {"a line changed", 3, 30, 2400, 600}};
    qint64 paidInShift = 0;
    qint64 now = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)).toMSecsSinceEpoch();
    // The clock reads `now` by reference, so adding to the variable moves the time the program
    // sees.
    Clock::set([&now] { return now; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bodies.clear();
        answers.clear();
        // Read in each round, because the round before has already lowered the stock.
        const double stock = demoStockOf(*demo, 3001, token);
        GoodsBean croissants = line(3001, 8, 2);
        croissants.addMaterialId = QString::fromLatin1(c.name);
        cart.goodsList = {croissants};
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        payWith("payMode_card");
        auto* banks = channelPage<CardPayBanksPage>();
        ASSERT_NE(banks, nullptr);
        click(banks->findChild<QWidget*>(QStringLiteral("cardBank_0")));
        click(banks->findChild<QWidget*>(QStringLiteral("cardBankSubmit")));
        ASSERT_NE(channelPage<CardPayPersonalChannelPage>(), nullptr);
        ASSERT_EQ(bodies.size(), 1u);
        // 16.00 plus 0.6 % is 16.096, rounded to 16.10.
        EXPECT_EQ(cents(bodies[0]["paidAmount"]), 1610);

        // Not confirmed: the settlement is closed and opened again on the cart.
        QPointer<SettlementMainPage> closing(page);
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        // A minute passes, so a "createTime" taken afresh on reopening would differ and the
        // comparison below would catch it.
        now += 60000;
        cart.goodsList[0].number = c.count;
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        // It opens on the card, the pay mode chosen last.
        click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
        receive(c.received);
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_EQ(bodies[1]["createTime"], bodies[0]["createTime"]);
        EXPECT_EQ(answers[1]["data"]["id"], answers[0]["data"]["id"]);
        // Stock drops by the final count alone. With the changed line that is 3, not 5 for the
        // card save and the cash save together.
        EXPECT_EQ(demoStockOf(*demo, 3001, token), stock - c.count);

        const Json id = answers[1]["data"]["id"];
        const DemoBackOffice::Query byId{{QStringLiteral("id"), QString::number(id.get<qint64>())}};
        // Asks the demo back office directly, so the checks see what was stored and not what the
        // page believes.
        const Json kept = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, Json(), token).body["data"];
        EXPECT_EQ(kept["payWay"], 1);
        EXPECT_EQ(kept["isPay"], 1);
        EXPECT_EQ(cents(kept["commission"]), 0);
        EXPECT_EQ(cents(kept["totalPrice"]), c.paid);
        EXPECT_EQ(cents(kept["paidAmount"]), c.paid);
        // The cash handed over is kept as it was received, separate from the amount due: 20
        // against 16.00 in the first round.
        EXPECT_EQ(cents(kept["collection"]), c.received * 100);
        EXPECT_EQ(cents(kept["changes"]), c.change);
        ASSERT_EQ(kept["detailList"].size(), 1u);
        EXPECT_EQ(cents(kept["detailList"][0]["count"]), std::llround(c.count * 100));
        const DemoBackOffice::Query byNo{
            {QStringLiteral("keyword"), QString::fromStdString(kept["orderNo"].get<std::string>())}};
        const Json rows
            = demo->answer("GET", QStringLiteral("OrderOffline/appList"), byNo, Json(), token).body["data"]["content"];
        // A search by order number must give a single row, so the abandoned card attempt left no
        // second one in the list.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["payWay"], 1);
        EXPECT_EQ(cents(rows[0]["totalPrice"]), c.paid);
        EXPECT_EQ(cents(rows[0]["paidAmount"]), c.paid);
        paidInShift += c.paid;
        // Moves time on again before the next round starts its own order.
        now += 60000;
        tick(dialog, 3);
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        toasts.clear();
    }
    const Json figures = demo->answer("GET", QStringLiteral("EsHandover/find"), shift, Json(), token).body["data"];
    // 16.00 and 24.00 make 4000 cents over both rounds. The whole sum counts as cash and nothing
    // as card, although both orders were first saved by card.
    EXPECT_EQ(cents(figures["orderTotalAmount"]), paidInShift) << figures.dump();
    EXPECT_EQ(cents(figures["cashPayAmount"]), paidInShift) << figures.dump();
    EXPECT_EQ(cents(figures["cardPayAmount"]), 0) << figures.dump();
}

} // namespace
