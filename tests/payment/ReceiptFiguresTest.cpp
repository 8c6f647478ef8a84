// The money a receipt prints, read back from the ticket text: generated sales rung up through the
// settlement (weighed lines, member prices of three decimals, add-ons, reductions, wipe-zero,
// points, card commission, taxes on or off), saved on the demo back office and printed by the
// sale receipt's print job and template; the sign-bill, recharge, refund and reprinted receipts
// of the same road.
#include "payment/PaymentFixture.h"

#include "DemoBackOffice.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"
#include "routes/cashier/settlement/payment/PaymentTicketParams.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/order/service/OrderManagementPrinterHandler.h"
#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"
#include "printing/ticket/OrderPrintTemplate.h"
#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "utils/ArithmeticComputor.h"

#include <QFile>

#include <random>

namespace {

using Calc = ArithmeticComputor;

qint64 cents(double v)
{
    return std::llround(v * 100.0);
}

// Every sale, recharge and refund line of the ticket switched on.
std::shared_ptr<TicketTemplateConfigurationService> everyLineOn()
{
    return attributesOn({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 38, 41});
}

TicketPrinterConfiguration paper80()
{
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm80;
    return printer;
}

QStringList linesOf(const QString& ticket)
{
    return ticket.split(QStringLiteral("\r\n"));
}

// The figure at the end of the line captioned by the text of `key`; none without such a line.
std::optional<QString> figure(const QString& ticket, const char* key)
{
    const QString caption = Messages::text(QString::fromLatin1(key));
    for (const QString& line : linesOf(ticket))
        if (line.contains(caption))
            return line.trimmed().section(QLatin1Char(' '), -1);
    return std::nullopt;
}

qint64 centsOf(const QString& ticket, const char* key)
{
    const std::optional<QString> text = figure(ticket, key);
    EXPECT_TRUE(text) << key << "\n" << ticket.toStdString();
    return text ? qRound64(text->toDouble() * 100.0) : -1;
}

// A tax of a line: commodityRate 1 in the price, 2 on top.
TaxBean taxOf(qint64 id, const char* name, double rate, qint64 commodityRate)
{
    TaxBean tax;
    tax.id = id;
    tax.taxId = id;
    tax.name = QString::fromLatin1(name);
    tax.rate = rate;
    tax.commodityRate = commodityRate;
    return tax;
}

// The subtotal of each goods row, in cents, in print order.
std::vector<qint64> rowsOf(const QString& ticket)
{
    static const QRegularExpression row(QStringLiteral("\\s(\\d+\\.\\d{2})\\s+(\\d+\\.\\d{2,3})\\s+(\\d+\\.\\d{2})$"));
    std::vector<qint64> rows;
    bool inGoods = false;
    for (const QString& line : linesOf(ticket)) {
        if (line.contains(Messages::text(QStringLiteral("str_xiaojitwo")))) {
            inGoods = true;
            continue;
        }
        if (inGoods && line.startsWith(QLatin1Char('=')))
            break;
        if (const auto m = row.match(line); inGoods && m.hasMatch())
            rows.push_back(qRound64(m.captured(3).toDouble() * 100.0));
    }
    return rows;
}

class ReceiptFigures : public DemoSettlementTest {
protected:
    void SetUp() override
    {
        DemoSettlementTest::SetUp();
        random.seed(20261217);
        context.shopName = QStringLiteral("Riverside");
        context.cashierName = QStringLiteral("Ann");
    }

    // The order the demo back office saved for the body.
    Json save(const SettleMakeOrderParam& body)
    {
        tick();
        const Json answer = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, toJson(body), token).body;
        EXPECT_EQ(answer.value("code", Json()), 0) << answer.dump();
        return answer.value("data", Json::object());
    }

    QString saleReceipt(const Json& saved)
    {
        const std::optional<SettleOrderInfoBean> order = fromJson<SettleOrderInfoBean>(saved);
        EXPECT_TRUE(order) << saved.dump();
        const TicketPrintParam job = PaymentTicketParams::saleTicket(order.value_or(SettleOrderInfoBean{}), context);
        return OrderPrintTemplate(paper80(), job, everyLineOn()).createCashierOrderTemplate();
    }

    // A main line, weighed now and then, at a member price of up to three decimals now and then,
    // with up to two add-ons per unit.
    GoodsBean cartLine(qint64 id, bool taxed)
    {
        const bool weighed = pick(0, 2) == 0;
        const double original = money(50, 29999);
        const bool memberPrice = pick(0, 2) == 0;
        GoodsBean g = line(id, memberPrice ? Calc::multiply(original, pick(500, 995) / 1000.0, 3) : original,
                           weighed ? pick(1, 5000) / 1000.0 : pick(1, 5), original);
        g.name = QStringLiteral("Milk %1").arg(id);
        g.type = weighed ? 2 : 1;
        g.addMaterialId = QStringLiteral("main-%1").arg(id);
        if (taxed && pick(0, 1) == 0) {
            TaxBean tax;
            tax.id = 1;
            tax.rate = pick(1, 13);
            g.taxList = std::vector<TaxBean>{tax};
        }
        for (int k = pick(0, 3); k < 2; ++k) {
            GoodsBean a = line(id * 10 + k, money(10, 500), pick(1, 2));
            a.commodityExtraType = 2;
            // Two mains may share an add-on: each takes its own line.
            a.addMaterialId = QStringLiteral("addon-%1").arg(k);
            ChargingRelationItem link;
            link.commodityId = a.id;
            link.commodityNum = a.number;
            link.sellPrice = a.sellPrice;
            link.addMaterialId = a.addMaterialId;
            if (!g.chargings)
                g.chargings.emplace();
            g.chargings->push_back(a);
            if (!g.chargingRelationItems)
                g.chargingRelationItems.emplace();
            g.chargingRelationItems->push_back(link);
        }
        g.commodityExtraType = 1;
        return g;
    }

    // A main line and its add-ons at their list prices, in cents.
    static qint64 listedOf(const GoodsBean& main)
    {
        double sum = Calc::multiply(main.priceBeforeDiscount(), *main.number, 2);
        for (const GoodsBean& a : main.chargings.value_or(std::vector<GoodsBean>{}))
            sum = Calc::add(sum, Calc::multiply(a.priceBeforeDiscount(), ShopCartSeam::addOnQuantity(a, main), 2));
        return cents(sum);
    }

    PaymentTicketParams::Context context;
};

TEST_F(ReceiptFigures, GeneratedSalesPrintEachRowAtItsListPriceAndAddUpToThePaidAmount)
{
    logIn(100000, 0);
    struct Fixed {
        const char* name;
        double price;
        double weight;
        double wipeZero;
    };
    // Half cents that once printed a cent low, and a wipe-zero that printed a cent short.
    const Fixed fixed[] = {{"Milk 139", 94.97, 0.5, 0}, {"Pen 409", 169.61, 2.5, 4.7}, {"Tea 7", 94.965, 1, 0}};
    for (int n = 0; n < 240; ++n) {
        SCOPED_TRACE(n);
        const bool taxed = n >= 3 && pick(0, 1) == 0;
        config().isRate = taxed;
        config().taxesConfigs.clear();
        if (taxed && pick(0, 1) == 0) {
            TaxesConfigInfoBean tax;
            tax.id = 2;
            tax.rateType = TaxesConfigInfoBean::orderTaxRateType;
            tax.rate = pick(1, 10);
            config().taxesConfigs.push_back(tax);
        }
        std::vector<GoodsBean> mains;
        if (n < 3) {
            GoodsBean g = line(n + 1, fixed[n].price, fixed[n].weight);
            g.name = QString::fromLatin1(fixed[n].name);
            g.type = 2;
            g.commodityExtraType = 1;
            mains.push_back(g);
        } else {
            for (int i = pick(1, 5); i > 0; --i)
                mains.push_back(cartLine(n * 100 + i, taxed));
        }
        const bool points = n >= 3 && pick(0, 3) == 0;
        member->setPointDeduction(points ? std::optional<qint64>(100) : std::nullopt, points ? money(1, 300) : 0.0);
        SettlementController c(sale(ShopCartSeam::withAddOnCopies(mains)));
        c.init(&nav);
        if (n >= 3 && pick(0, 2) == 0)
            c.wholeOrderReduceAmount = std::min(money(1, 2000), Calc::multiply(c.goodsTotalAmount, 0.5, 2));
        c.updateSettlementInfo();
        if (n < 3)
            c.moLingAmount = fixed[n].wipeZero;
        else if (pick(0, 2) == 0)
            c.moLingAmount = SettleMoLingKeyBoard::amountsOf(*c.paidAmount)[size_t(pick(0, 3))];
        c.updateSettlementInfo();
        const std::optional<double> commission = n >= 3 && pick(0, 3) == 0 ? std::optional(0.006) : std::nullopt;
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams(commission);
        ASSERT_TRUE(body);
        const QString ticket = saleReceipt(save(*body));

        std::vector<qint64> listed;
        for (const GoodsBean& g : mains)
            listed.push_back(listedOf(g));
        EXPECT_EQ(rowsOf(ticket), listed) << ticket.toStdString();
        qint64 lines = 0;
        for (qint64 row : listed)
            lines += row;
        const qint64 paid = centsOf(ticket, "str_shishoujine8");
        EXPECT_EQ(paid, cents(*body->paidAmount));
        const qint64 tax = figure(ticket, "str_print_tax_amount_with_colon")
            ? centsOf(ticket, "str_print_tax_amount_with_colon")
            : 0;
        EXPECT_EQ(tax, cents(body->rateAmount.value_or(0)));
        const qint64 fee = figure(ticket, "str_order_fees_amount") ? centsOf(ticket, "str_order_fees_amount") : 0;
        EXPECT_EQ(fee, cents(body->commission.value_or(0)));
        const qint64 discount = centsOf(ticket, "str_youhuizongji8");
        const qint64 receivable = centsOf(ticket, "str_yingshoujine8");
        // The receivable is the saved order's, as the success dialog and the details say: the
        // rows at their list prices, the tax and the fee.
        EXPECT_EQ(receivable, cents(body->totalPrice.value_or(0))) << ticket.toStdString();
        EXPECT_EQ(receivable, lines + tax + fee) << ticket.toStdString();
        EXPECT_EQ(receivable - discount, paid) << ticket.toStdString();
        // The discount is everything taken off, to the cent.
        EXPECT_EQ(discount,
                  cents(body->discount.value_or(0)) + cents(body->priceReduce.value_or(0))
                      + cents(body->pointDeductionAmount.value_or(0)) + cents(body->wipeZero.value_or(0)))
            << ticket.toStdString();
    }
}

TEST_F(ReceiptFigures, SignBillAndRechargeReceiptsPrintWhatWasPaidIn)
{
    // A 6.00 sale signed for a company: signed is paid, and nothing was taken off.
    {
        SettlementController c(sale({line(1, 6, 1)}));
        c.init(&nav);
        c.setupPaymentMode(PaymentMode::signBill, 7);
        std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        body->payWay = 7;
        body->orderType = 11;
        body->creditId = 31;
        context.paymentMode = PaymentMode::signBill;
        context.signBillPerson = QStringLiteral("Acme Ltd");
        const Json saved = save(*body);
        EXPECT_DOUBLE_EQ(saved.value("paidAmount", 0.0), 6.0);
        const QString ticket = saleReceipt(saved);
        EXPECT_EQ(figure(ticket, "str_yingshoujine8"), QStringLiteral("6.00")) << ticket.toStdString();
        EXPECT_EQ(figure(ticket, "str_youhuizongji8"), QStringLiteral("0.00"));
        EXPECT_EQ(figure(ticket, "str_shishoujine8"), QStringLiteral("6.00"));
        EXPECT_TRUE(ticket.contains(Messages::text(QStringLiteral("str_qiandanren8")))) << ticket.toStdString();
        EXPECT_TRUE(ticket.contains(QStringLiteral("Acme Ltd")));
    }

    // 100 recharged with a 20 gift, 200 handed over in cash, on a card holding 200.50 + 30.00.
    SettleInfoParam recharge;
    recharge.orderType = OrderType::memberRecharge;
    recharge.goodsBeans = std::vector<GoodsBean>{line(1, 100, 1)};
    recharge.memberRechargeInfo = MemberRechargeInfoBean{5001, QStringLiteral("13900139000"), 100.0, 20.0};
    SettlementController c(recharge);
    c.init(&nav);
    c.setupPaymentMode(PaymentMode::cash, 1);
    c.collectionAmount = 200.0;
    c.collectionTyped = true;
    c.updateSettlementInfo();
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    const Json saved = save(*body);
    const std::optional<SettleOrderInfoBean> order = fromJson<SettleOrderInfoBean>(saved);
    ASSERT_TRUE(order);
    MemberInfoBean before;
    before.balance = 200.5;
    before.giveBalance = 30.0;
    context.paymentMode = PaymentMode::cash;
    const MemberRechargeTicketPrintParam job = PaymentTicketParams::rechargeTicket(*order, context, recharge, before);
    const QString ticket = MemberRechargeOrderPrintTemplate(paper80(), job, everyLineOn()).createTemplate();
    const std::pair<const char*, const char*> printed[] = {
        {"str_chongzhijine8", "100.00"}, {"str_zengsongjine8", "20.00"},  {"str_chuzhizonge8", "350.50"},
        {"str_shoukuanjine8", "200.00"}, {"str_zhaolingjine8", "100.00"},
    };
    for (const auto& [key, value] : printed)
        EXPECT_EQ(figure(ticket, key), QString::fromLatin1(value)) << key << "\n" << ticket.toStdString();
    // The back office credited the same.
    EXPECT_DOUBLE_EQ(saved.value("memberBalance", 0.0), 350.5);

    // Paid by card: no cash lines.
    context.paymentMode = PaymentMode::card;
    const QString byCard
        = MemberRechargeOrderPrintTemplate(
              paper80(), PaymentTicketParams::rechargeTicket(*order, context, recharge, before), everyLineOn())
              .createTemplate();
    EXPECT_FALSE(figure(byCard, "str_shoukuanjine8")) << byCard.toStdString();
    EXPECT_FALSE(figure(byCard, "str_zhaolingjine8"));
    EXPECT_EQ(figure(byCard, "str_chongzhijine8"), QStringLiteral("100.00"));
}

TEST_F(ReceiptFigures, ATaxInThePriceShowsOnItsRowAndAddsNothing)
{
    // Two bags of the demo's crisps at 8.50, 6 % sales tax in the price: 17.00 is paid and
    // receivable, and the row shows the 0.96 the price held; no tax line adds to the sale.
    config().isRate = true;
    config().taxesConfigs.clear();
    GoodsBean crisps = line(4004, 8.5, 2);
    crisps.name = QStringLiteral("Crisps");
    crisps.taxList = std::vector<TaxBean>{taxOf(3, "Sales tax", 6, 1)};
    SettlementController c(sale({crisps}));
    c.init(&nav);
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    const Json saved = save(*body);
    const QString ticket = saleReceipt(saved);
    EXPECT_EQ(figure(ticket, "str_shishoujine8"), QStringLiteral("17.00")) << ticket.toStdString();
    EXPECT_EQ(figure(ticket, "str_yingshoujine8"), QStringLiteral("17.00"));
    EXPECT_FALSE(figure(ticket, "str_print_tax_amount_with_colon"));
    EXPECT_TRUE(ticket.contains(QStringLiteral("0.96"))) << ticket.toStdString();
    // The reprint shows the same.
    const std::optional<OrderDetailBean> detail = fromJson<OrderDetailBean>(saved);
    ASSERT_TRUE(detail);
    OrderManagementPrinterHandler::Context shop{QStringLiteral("Riverside"), QStringLiteral("Ann"), std::nullopt,
                                                std::nullopt};
    const QString reprint
        = OrderPrintTemplate(paper80(), OrderManagementPrinterHandler::offlineOrderTicket(*detail, shop), everyLineOn())
              .createCashierOrderTemplate();
    EXPECT_TRUE(reprint.contains(QStringLiteral("0.96"))) << reprint.toStdString();
    EXPECT_EQ(figure(reprint, "str_yingshoujine8"), QStringLiteral("17.00"));
}

// A large pearl milk tea with pearls and cheese foam at 90 %, two of them, paid in cash: the
// receipt and the reprint print one row, at the list price of a cup with its add-ons, and that
// price times the count is the row; the discount holds what the 90 % took off.
TEST_F(ReceiptFigures, AnItemDiscountWithAddOnsPrintsOneRowFirstAndOnReprint)
{
    // The line as the line editor hands it back: 23.50 a cup set to 21.15, spread over the tea
    // and its add-ons.
    GoodsBean tea = line(2002, 16.2, 2, 18.0);
    tea.name = QStringLiteral("Pearl milk tea");
    tea.isPriceEdit = true;
    tea.commodityExtraType = 1;
    tea.addMaterialId = QStringLiteral("tea");
    const struct {
        qint64 id;
        const char* name;
        double price;
        double original;
    } toppings[] = {{2101, "Pearls", 1.8, 2.0}, {2102, "Cheese foam", 3.15, 3.5}};
    tea.chargings.emplace();
    tea.chargingRelationItems.emplace();
    for (const auto& t : toppings) {
        GoodsBean a = line(t.id, t.price, 1, t.original);
        a.name = QString::fromLatin1(t.name);
        a.isPriceEdit = true;
        a.commodityExtraType = 2;
        a.addMaterialId = QStringLiteral("am-%1").arg(t.id);
        ChargingRelationItem link;
        link.commodityId = t.id;
        link.name = a.name;
        link.commodityNum = 1;
        link.sellPrice = t.price;
        link.addMaterialId = a.addMaterialId;
        tea.chargings->push_back(a);
        tea.chargingRelationItems->push_back(link);
    }
    SettlementController c(sale(ShopCartSeam::withAddOnCopies({tea})));
    c.init(&nav);
    const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
    ASSERT_TRUE(body);
    ASSERT_EQ(cents(*body->paidAmount), 4230);
    const Json saved = save(*body);

    // The reprint reads the order as the order list's details give it.
    DemoBackOffice::Query byId;
    byId.insert(QStringLiteral("id"), QString::number(saved.value("id", qint64(0))));
    const Json listed = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, Json(), token).body["data"];
    const std::optional<OrderDetailBean> detail = fromJson<OrderDetailBean>(listed);
    ASSERT_TRUE(detail) << listed.dump();
    const OrderManagementPrinterHandler::Context shop{QStringLiteral("Riverside"), QStringLiteral("Ann"), std::nullopt,
                                                      std::nullopt};
    const QString reprint
        = OrderPrintTemplate(paper80(), OrderManagementPrinterHandler::offlineOrderTicket(*detail, shop), everyLineOn())
              .createCashierOrderTemplate();
    static const QRegularExpression teaRow(QStringLiteral("^Pearl milk tea\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)$"));
    for (const QString& ticket : {saleReceipt(saved), reprint}) {
        QStringList row;
        for (const QString& l : linesOf(ticket))
            if (const auto m = teaRow.match(l); m.hasMatch())
                row << m.captured(1) << m.captured(2) << m.captured(3);
        EXPECT_EQ(row, QStringList({QStringLiteral("23.50"), QStringLiteral("2.00"), QStringLiteral("47.00")}))
            << ticket.toStdString();
        EXPECT_EQ(figure(ticket, "str_youhuizongji8"), QStringLiteral("4.70")) << ticket.toStdString();
        EXPECT_EQ(figure(ticket, "str_shishoujine8"), QStringLiteral("42.30"));
    }
}

// A sale paid by card, mobile, stored value or a signature takes just what it charges: its receipt
// and its reprint receive the amount paid and give no change.
TEST_F(ReceiptFigures, NonCashSalesReceiveWhatTheyChargeWithNoChange)
{
    const OrderManagementPrinterHandler::Context shop{QStringLiteral("Riverside"), QStringLiteral("Ann"), std::nullopt,
                                                      std::nullopt};
    const std::pair<PaymentMode, qint64> ways[]
        = {{PaymentMode::card, 6}, {PaymentMode::mobile, 2}, {PaymentMode::storedValue, 5}, {PaymentMode::signBill, 7}};
    for (const auto& [mode, payWay] : ways) {
        SCOPED_TRACE(payWay);
        SettlementController c(sale({line(1, 41.32, 1)}));
        c.init(&nav);
        c.setupPaymentMode(mode, payWay);
        std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        if (mode == PaymentMode::signBill) {
            body->orderType = 11;
            body->creditId = 301;
        }
        context.paymentMode = mode;
        Json saved = save(*body);
        saved["isOrder"] = true;
        // Paid, as the order reads once its card or mobile payment is confirmed (one saved and
        // never confirmed reprints as unpaid).
        saved["isPay"] = 1;
        const std::optional<OrderDetailBean> detail = fromJson<OrderDetailBean>(saved);
        ASSERT_TRUE(detail) << saved.dump();
        const TicketPrintParam reprinted = mode == PaymentMode::signBill
            ? OrderManagementPrinterHandler::signBillTicket(*detail, shop)
            : OrderManagementPrinterHandler::offlineOrderTicket(*detail, shop);
        for (const QString& ticket :
             {saleReceipt(saved),
              OrderPrintTemplate(paper80(), reprinted, everyLineOn()).createCashierOrderTemplate()}) {
            EXPECT_EQ(figure(ticket, "str_shoukuanjine8"), QStringLiteral("41.32")) << ticket.toStdString();
            EXPECT_EQ(figure(ticket, "str_zhaolingjine8"), QStringLiteral("0.00")) << ticket.toStdString();
        }
    }
}

TEST_F(ReceiptFigures, TaxesRefundsAndReprintsPrintOnlyWhatTheOrderHolds)
{
    config().isRate = true;
    GoodsBean taxed = line(1, 10, 1);
    taxed.taxList = std::vector<TaxBean>{taxOf(1, "VAT", 10, 2)};

    // Wiped to 0.00: no tax collected, none posted, none printed.
    {
        SettlementController c(sale({taxed}));
        c.init(&nav);
        ASSERT_DOUBLE_EQ(*c.paidAmount, 11.0);
        c.moLingAmount = 11.0;
        c.updateSettlementInfo();
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->rateAmount, 0.0);
        // The wipe-zero took the goods; the tax on top was never collected.
        EXPECT_EQ(body->wipeZero, 10.0);
        const QString ticket = saleReceipt(save(*body));
        EXPECT_FALSE(figure(ticket, "str_print_tax_amount_with_colon")) << ticket.toStdString();
        EXPECT_FALSE(ticket.contains(QStringLiteral("VAT")));
        EXPECT_EQ(figure(ticket, "str_shishoujine8"), QStringLiteral("0.00"));
        EXPECT_EQ(figure(ticket, "str_youhuizongji8"), QStringLiteral("10.00"));
    }

    // A shop that charges no tax, the back office listing the goods' catalogue taxes anyway.
    config().isRate = false;
    {
        SettlementController c(sale({taxed}));
        c.init(&nav);
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        Json saved = save(*body);
        const Json listed = Json::array({{{"taxId", 1}, {"name", "VAT"}, {"rateAmount", 0}, {"commodityRate", 2}}});
        saved["taxList"] = listed;
        saved["detailList"][0]["taxList"] = listed;
        const QString ticket = saleReceipt(saved);
        EXPECT_FALSE(ticket.contains(QStringLiteral("VAT"))) << ticket.toStdString();
        EXPECT_FALSE(ticket.contains(Messages::text(QStringLiteral("str_print_ticket_tax_hint"))));
        EXPECT_EQ(figure(ticket, "str_shishoujine8"), QStringLiteral("10.00"));
    }

    // The return of a sale paid 0.00: the tea and its pearls give back nothing.
    const char* const pearls = R"([{"addMaterialId":"p","commodityNum":1,"sellPrice":3,"name":"Pearls"}])";
    const std::optional<SettleOrderInfoBean> returned
        = fromJson<SettleOrderInfoBean>(Json{{"orderNo", "TH1"},
                                             {"refundAmount", 0},
                                             {"detailList",
                                              Json::array({{{"name", "Tea"},
                                                            {"refundCount", 1},
                                                            {"refundPrice", 0},
                                                            {"commodityType", 1},
                                                            {"type", 1},
                                                            {"sunId", pearls}},
                                                           {{"name", "Pearls"},
                                                            {"refundCount", 1},
                                                            {"refundPrice", 0},
                                                            {"commodityType", 2},
                                                            {"addMaterialId", "p"}}})}});
    ASSERT_TRUE(returned);
    const QString refund = RefundOrderPrintTemplate(
                               paper80(), RefundOrderPrintService::refundTicket(*returned, std::nullopt), everyLineOn())
                               .createTemplate();
    static const QRegularExpression teaRow(QStringLiteral("^Tea\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)$"));
    QStringList rows;
    for (const QString& l : linesOf(refund))
        if (const auto m = teaRow.match(l); m.hasMatch())
            rows << m.captured(1) << m.captured(3);
    EXPECT_EQ(rows, QStringList({QStringLiteral("0.00"), QStringLiteral("0.00")})) << refund.toStdString();

    // A member sale reprinted: the balances the order holds, or no line at all.
    OrderManagementPrinterHandler::Context shop{QStringLiteral("Riverside"), QStringLiteral("Ann"), std::nullopt,
                                                std::nullopt};
    Json sold{{"isOrder", true},
              {"orderType", 1},
              {"payWay", 1},
              {"memberId", 5001},
              {"customerPhone", "13900139000"},
              {"totalPrice", 10},
              {"paidAmount", 10},
              {"detailList",
               Json::array({{{"name", "Tea"},
                             {"count", 1},
                             {"price", 10},
                             {"discountPrice", 10},
                             {"commodityType", 1},
                             {"type", 1}}})}};
    const auto reprint = [&](const Json& order) {
        const std::optional<OrderDetailBean> detail = fromJson<OrderDetailBean>(order);
        EXPECT_TRUE(detail);
        return OrderPrintTemplate(paper80(), OrderManagementPrinterHandler::offlineOrderTicket(*detail, shop),
                                  everyLineOn())
            .createCashierOrderTemplate();
    };
    const QString unknown = reprint(sold);
    EXPECT_FALSE(figure(unknown, "str_jifenyue8")) << unknown.toStdString();
    EXPECT_FALSE(figure(unknown, "str_chuzhiyue8"));
    EXPECT_TRUE(figure(unknown, "str_huiyaunshouji8"));
    sold["memberPoint"] = 1389;
    sold["memberBalance"] = 121.5;
    const QString known = reprint(sold);
    EXPECT_EQ(figure(known, "str_jifenyue8"), QStringLiteral("1389.00")) << known.toStdString();
    EXPECT_EQ(figure(known, "str_chuzhiyue8"), QStringLiteral("121.50"));
}

} // namespace
