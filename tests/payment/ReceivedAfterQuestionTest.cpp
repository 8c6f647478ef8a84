// The received amount after the question of a save left unanswered: the cashier's Later gives
// the keys back to the received field, so what is tapped next is what is saved and printed.
#include "payment/PaymentFixture.h"

#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/common/PostAttempts.h"

#include <QPushButton>

#include <functional>

namespace {

class ReceivedAfterQuestionTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        postattempts::forgetAll();
        // The first save never reaches the books and its answer never comes; the look-up
        // after it finds nothing booked, so the next OK posts the sale as it then stands.
        stub.on("POST", "OrderOffline/save", [this](const BackOfficeStub::Request& r) {
            if (!lostSaves)
                return save(r);
            bodies.push_back(r.json());
            Reply dropped;
            dropped.dropConnection = true;
            return dropped;
        });
    }
    void TearDown() override
    {
        TicketTemplateConfigurationService::setCurrent(nullptr);
        postattempts::forgetAll();
        PaymentTest::TearDown();
    }

    // Table A9's party: one dish of 18.00.
    static SettleInfoParam tableSale()
    {
        SettleInfoParam order = sale({line(1, 18, 1)});
        order.industryMode = IndustryMode::restaurant;
        DeskModel table;
        table.id = 9;
        table.deskName = QStringLiteral("A9");
        order.deskModel = table;
        order.saleKey = postattempts::tableSale(QStringLiteral("9/order 901"));
        return order;
    }

    // The line of the paper that carries the caption of key, as printed.
    QString paperLine(const char* key) const
    {
        const QString caption = Messages::text(QString::fromLatin1(key));
        for (const QByteArray& raw : printer.allBytes().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.contains(caption))
                return line.trimmed();
        }
        return QString();
    }

    bool lostSaves = false;
};

TEST_F(ReceivedAfterQuestionTest, WhatIsTappedAfterLaterIsSavedAndPrinted)
{
    SettlementController::updatePrintTicketSwitch(true);
    receiptPrinter(1, false);
    // Every line of the sale's receipt on, the received amount and the change among them.
    TicketTemplateConfigurationService::setCurrent(
        attributesOn({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 38, 41}));
    const auto keyboard
        = [this] { return page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard")); };
    struct Case {
        const char* name;
        std::function<void()> tap;
    };
    const Case cases[] = {
        {"the quick key 20", [&] { click(page->findChild<QWidget*>(QStringLiteral("quickKey_20"))); }},
        {"the digits 2 and 0",
         [&] {
             click(keyboard()->keyWidget(QStringLiteral("2")));
             click(keyboard()->keyWidget(QStringLiteral("0")));
         }},
    };
    qint64 now = QDateTime(QDate(2026, 12, 17), QTime(12, 0, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bodies.clear();
        printer.clear();
        now += 60000;
        SettleCommonPage* amounts = open(tableSale());
        ASSERT_NE(amounts, nullptr);
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));

        lostSaves = true;
        payWith("payMode_cash");
        ASSERT_NO_FATAL_FAILURE(checkLater());
        lostSaves = false;
        // The keys are the received field's again.
        ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
        c.tap();
        EXPECT_EQ(amounts->collectionField()->text(), QStringLiteral("20"));
        const size_t before = bodies.size();
        click(keyboard()->keyWidget(NumberKeyBoardWidget::kOk));

        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(bodies.size(), before + 1) << "the look-up found nothing booked: the sale goes as tapped";
        const Json& saved = bodies.back();
        EXPECT_EQ(NumberUtil::money(saved.value("collection", 0.0)), QStringLiteral("20.00")) << saved.dump();
        EXPECT_EQ(NumberUtil::money(saved.value("changes", 0.0)), QStringLiteral("2.00")) << saved.dump();
        EXPECT_EQ(NumberUtil::money(saved.value("paidAmount", 0.0)), QStringLiteral("18.00")) << saved.dump();
        EXPECT_TRUE(label(dialog, "collectionAmount").endsWith(QStringLiteral("¥20.00")))
            << label(dialog, "collectionAmount").toStdString();
        EXPECT_TRUE(label(dialog, "changeAmount").endsWith(QStringLiteral("¥2.00")))
            << label(dialog, "changeAmount").toStdString();
        ASSERT_TRUE(printer.waitForClosed(1));
        EXPECT_TRUE(paperLine("str_shoukuanjine8").endsWith(QStringLiteral("20.00")))
            << printer.allBytes().toStdString();
        EXPECT_TRUE(paperLine("str_zhaolingjine8").endsWith(QStringLiteral("2.00")))
            << printer.allBytes().toStdString();
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    }
}

} // namespace
