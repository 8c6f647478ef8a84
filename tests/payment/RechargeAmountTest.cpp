// A recharge in a shop that charges a 6 % order tax and passes a card's bank fee on: the member
// pays the recharge amount (a card's fee on top), the demo back office behind the stub credits
// the recharge amount and the gift, and the till, the paper and the demo read the same.
#include "payment/PaymentFixture.h"

#include "EscPosText.h"
#include "common/DetachedTask.h"
#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"
#include "routes/cashier/settlement/payment/CardPayBanksPage.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/member/MemberRechargeDialog.h"
#include "support/DemoOnStub.h"

#include <QScopeGuard>

#include <numeric>

namespace {

qint64 cents(const Json& v)
{
    return v.is_number() ? SettlementController::centsOf(v.get<double>()) : 0;
}

class RechargeAmountTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
        DemoBackOffice* server = demo.get();
        stub.on("POST", "OrderOffline/save", [this, server](const BackOfficeStub::Request& r) {
            bodies.push_back(r.json());
            return demoReplyTo(server, r);
        });
        SettlementController::updatePrintTicketSwitch(true);
        receiptPrinter(1, false);
        MemberRechargeOrderPrintTemplate::install();
        std::vector<int> every(45);
        std::iota(every.begin(), every.end(), 1);
        TicketTemplateConfigurationService::setCurrent(attributesOn(every));
        MemberRechargeDialog::setSettlementOpener([](QWidget* context, SettleInfoParam order) {
            return SettlementMainPage::openAndWait(context, std::move(order));
        });
    }
    void TearDown() override
    {
        MemberRechargeDialog::setSettlementOpener({});
        TicketTemplateConfigurationService::setCurrent(nullptr);
        config().taxesConfigs.clear();
        config().isRate = false;
        config().isCommission = false;
        PaymentTest::TearDown();
    }

    // Chen Jia's stored value on the demo, in cents.
    qint64 storedValue() const
    {
        const Json m = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, nullptr, token)
                           .body["data"];
        return cents(m.value("balance", Json(0.0))) + cents(m.value("giveBalance", Json(0.0)));
    }

    // The figure after a caption of the paper, in cents; -1 without the caption.
    static qint64 paperCents(const QString& paper, const char* key)
    {
        const QString caption = Messages::text(QString::fromLatin1(key));
        for (const QString& row : paper.split(QLatin1Char('\n')))
            if (row.contains(caption))
                return qRound64(row.section(caption, 1).trimmed().section(QLatin1Char(' '), -1).toDouble() * 100.0);
        return -1;
    }

    // The recharge dialog's keypad types amount into the field named, digit by digit.
    void typeInto(MemberRechargeDialog* dialog, const char* field, const char* amount)
    {
        auto* keys = dialog->findChild<NumberKeyBoardWidget*>(QStringLiteral("memberRechargeKeyboard"));
        ASSERT_NE(keys, nullptr);
        click(dialog->findChild<QWidget*>(QString::fromLatin1(field)));
        testutil::spin();
        for (const char* c = amount; *c != '\0'; ++c)
            click(keys->keyWidget(QString(QLatin1Char(*c))));
    }

    // The card pages: the first bank (0.6 % fee) chosen, then the payment confirmed on the terminal.
    void payByCardWithFee()
    {
        CardPayBanksPage* banks = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            banks = page->findChild<CardPayBanksPage*>();
            return banks && banks->isBuildFinish() && banks->isVisible();
        }));
        click(banks->findChild<QWidget*>(QStringLiteral("cardBank_0")));
        click(banks->findChild<QWidget*>(QStringLiteral("cardBankSubmit")));
        CardPayPersonalChannelPage* terminal = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            terminal = page->findChild<CardPayPersonalChannelPage*>();
            return terminal && terminal->isBuildFinish() && terminal->isVisible();
        }));
        click(terminal->findChild<QWidget*>(QStringLiteral("cardConfirmReceipt")));
    }

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
};

TEST_F(RechargeAmountTest, ARechargeIsCreditedItsAmountAndGiftWhateverTheOrderTaxAndTheBankFee)
{
    // Chen Jia recharges 100.00 with a 10.00 gift: no tax on it; by card the bank's 0.6 % is
    // paid on top and goes to the bank.
    config().isRate = true;
    orderTaxes({6});
    config().isCommission = true;
    struct Case {
        const char* name;
        const char* mode;
        qint64 paid;
        qint64 fee;
    };
    const Case cases[] = {
        {"cash", "payMode_cash", 10000, 0},
        {"card, the bank's fee passed on", "payMode_card", 10060, 60},
    };
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 before = storedValue();
        const qint64 shownBefore = SettlementController::centsOf(member->getAvailableBalance());
        bodies.clear();
        startDetached(MemberRechargeDialog::show(&nav, 5001, QStringLiteral("13900139000")), nullptr,
                      QStringLiteral("recharge"));
        auto* recharge = waitForDialog<MemberRechargeDialog>();
        ASSERT_NE(recharge, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(recharge, "rechargeAmountField", "100"));
        ASSERT_NO_FATAL_FAILURE(typeInto(recharge, "giveAmountField", "10"));
        click(recharge->findChild<NumberKeyBoardWidget*>(QStringLiteral("memberRechargeKeyboard"))
                  ->keyWidget(NumberKeyBoardWidget::kOk));
        page = waitForDialog<SettlementMainPage>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(testutil::waitUntil([this] {
            auto* amounts = page->findChild<SettleCommonPage*>();
            return amounts && amounts->isBuildFinish() && stub.pending() == 0;
        }));
        SettlementController* settlement = SettlementController::current();
        ASSERT_NE(settlement, nullptr);
        EXPECT_EQ(SettlementController::centsOf(settlement->paidAmount), 10000);
        EXPECT_EQ(SettlementController::centsOf(settlement->originalTotalAmount), 10000);
        // Stored value and sign bill cannot pay a recharge: they are not offered.
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("payMode_storedValue")), nullptr);
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("payMode_signBill")), nullptr);
        EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("payMode_cash")), nullptr);

        payWith(k.mode);
        if (std::string(k.mode) == "payMode_card") {
            ASSERT_NO_FATAL_FAILURE(payByCardWithFee());
        }
        auto* paid = successDialog<PaySuccessDialog>();
        ASSERT_NE(paid, nullptr);
        EXPECT_TRUE(printer.waitForClosed(1));
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        const QString paper = escpostext::render(printer.allBytes());

        ASSERT_EQ(bodies.size(), 1u);
        const Json& body = bodies.back();
        EXPECT_EQ(cents(body["paidAmount"]), k.paid) << body.dump();
        EXPECT_EQ(cents(body["rateAmount"]), 0);
        EXPECT_EQ(cents(body["commission"]), k.fee);
        EXPECT_EQ(cents(body["givenBalance"]), 1000);
        // The demo, the till and the paper: the recharge and its gift, never the tax or the fee.
        EXPECT_EQ(storedValue(), before + 11000);
        EXPECT_EQ(SettlementController::centsOf(member->getAvailableBalance()), shownBefore + 11000);
        EXPECT_EQ(paperCents(paper, "str_chongzhijine8"), 10000) << paper.toStdString();
        EXPECT_EQ(paperCents(paper, "str_zengsongjine8"), 1000);
        EXPECT_EQ(paperCents(paper, "str_chuzhizonge8"), storedValue());
        EXPECT_EQ(paperCents(paper, "str_shoukuanjine8"), k.fee == 0 ? 10000 : -1);
        // A card's paper says what it took, the fee in it, as the demo booked them.
        EXPECT_EQ(paperCents(paper, "str_shishouu"), k.fee == 0 ? -1 : k.paid);
        EXPECT_EQ(paperCents(paper, "str_order_fees_amount"), k.fee == 0 ? -1 : k.fee);
        EXPECT_TRUE(paper.contains(QStringLiteral("100.60")) == (k.fee != 0)) << paper.toStdString();

        tick(paid, 3);
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberRechargeDialog*>() == nullptr; }));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        printer.clear();
    }
}

} // namespace
