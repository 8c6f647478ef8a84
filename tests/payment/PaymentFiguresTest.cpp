// Cash sales with member prices, taxes, reductions and wipe-zero keys paid through the real
// handler: the success dialog and the saved order read receivable less discounts as the amount
// paid, and a received amount nobody typed hands back no change.
#include "payment/PaymentFixture.h"

#include "common/Constant.h"

#include "routes/cashier/settlement/SettleQuickKey.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"

namespace {

// "¥41.03" as 4103.
qint64 shownCents(const QString& text)
{
    QString digits = text;
    digits.remove(Constant::rmb_sysbol()).remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : -1;
}

class PaymentFiguresTest : public PaymentTest {
protected:
    static GoodsBean taxed(qint64 id, double memberPrice, double listPrice, double number, double rate)
    {
        GoodsBean g = line(id, memberPrice, number, listPrice);
        if (rate != 0.0) {
            TaxBean tax;
            tax.id = 1;
            tax.rate = rate;
            g.taxList = std::vector<TaxBean>{tax};
        }
        return g;
    }
};

TEST_F(PaymentFiguresTest, SuccessDialogAndSavedOrderAddUp)
{
    config().moLingSwitch = true;
    struct Case {
        std::vector<GoodsBean> lines;
        bool taxes;
        double orderRate;
        const char* reduction; // typed, empty for none
        int wipeKey; // 0 for none
    };
    const Case cases[] = {
        {{taxed(1, 16, 18, 1, 0), taxed(2, 20, 22, 1, 6)}, true, 0, "5", 0},
        {{taxed(1, 16, 18, 1, 0), taxed(2, 20, 22, 1, 6)}, true, 0, "", 2},
        {{taxed(1, 391.94, 391.94, 1, 0)}, false, 0, "162.48", 4},
        {{taxed(1, 11.9, 12.5, 3, 13), taxed(2, 7.35, 7.35, 2, 6)}, true, 3.5, "7.77", 3},
    };
    for (const Case& k : cases) {
        const std::string where = std::to_string(k.lines.size()) + " lines, reduction " + k.reduction;
        config().isRate = k.taxes;
        orderTax(k.orderRate);
        const size_t saved = bodies.size();
        openCart(k.lines);
        auto* amounts = page->findChild<SettleCommonPage*>();
        ASSERT_NE(amounts, nullptr);
        if (*k.reduction != '\0')
            amounts->reduceField()->setText(QString::fromLatin1(k.reduction));
        if (k.wipeKey != 0) {
            QWidget* key = nullptr;
            ASSERT_TRUE(testutil::waitUntil([&] {
                for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("moLingKey_%1").arg(k.wipeKey)))
                    if (w->isVisible())
                        key = w;
                return key != nullptr;
            })) << where;
            click(key);
        }
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr) << where;
        const qint64 total = shownCents(label(dialog, "totalAmount"));
        const qint64 discount = shownCents(label(dialog, "discountAmount"));
        const qint64 paid = shownCents(label(dialog, "paidAmount"));
        EXPECT_EQ(total - discount, paid) << where << ": " << label(dialog, "totalAmount").toStdString() << " - "
                                          << label(dialog, "discountAmount").toStdString();
        EXPECT_NE(label(dialog, "collectionAmount").indexOf(label(dialog, "paidAmount")), -1) << where;
        EXPECT_TRUE(label(dialog, "changeAmount").endsWith(QStringLiteral("¥0.00")))
            << where << " " << label(dialog, "changeAmount").toStdString();

        // The saved order: receivable less each discount is the amount paid, with no change.
        ASSERT_EQ(bodies.size(), saved + 1) << where;
        const Json& body = bodies.back();
        const auto cents = [&body](const char* key) {
            return body.contains(key) && body[key].is_number() ? SettlementController::centsOf(body[key].get<double>())
                                                               : 0;
        };
        EXPECT_EQ(cents("totalPrice") - cents("discount") - cents("priceReduce") - cents("pointDeductionAmount")
                      - cents("wipeZero"),
                  cents("paidAmount"))
            << where;
        EXPECT_EQ(cents("paidAmount"), paid) << where;
        EXPECT_EQ(cents("collection"), paid) << where;
        EXPECT_EQ(cents("changes"), 0) << where;

        tick(dialog, 3);
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); })) << where;
    }
}

} // namespace
