// The restaurant table ticket and the kitchen ticket: their lines, their bytes on 58 and
// 80 mm paper, and the table-order print run over cashier and kitchen printers.
#include "PrintFixture.h"

#include "languagepack/Messages.h"
#include "printing/ticket/CommonHandler.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/RestandPrintTemplate.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "support/TestUtil.h"
#include "utils/SpUtil.h"

#include <QCoroTask>

using printfixture::expand;
using printfixture::hex;
using printfixture::ticketFixture;

namespace {

// Every line of the shop's ticket on, with one header and one footer advertisement line.
std::shared_ptr<TicketTemplateConfigurationService> everyLineOn()
{
    // Built anew on each call, so a test can change or replace its service without affecting
    // another one.
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    Json attrs = Json::array();
    for (int id : {1, 2, 3, 4, 5, 6, 8, 9, 10})
        attrs.push_back({{"id", id}, {"type", 3}, {"status", 0}, {"ticketName", "line"}});
    service->setTemplates(Json::array({{{"id", 1},
                                        {"type", 3},
                                        {"headmsg", R"(["{\"value\":\"欢迎光临\"}"])"},
                                        {"tailmsg", R"(["{\"value\":\"谢谢惠顾\"}"])"},
                                        {"detail", "1,2,3,4,5,6,8,9,10"}}}));
    service->setAttributes(attrs);
    service->merge();
    return service;
}

// The figures default to 1.00 because many tests below look just at names, numbers and kinds.
TicketPrintGoodsInfoBean goods(const char* name, const char* number, const char* price = "1.00",
                               const char* total = "1.00")
{
    TicketPrintGoodsInfoBean g;
    g.goodsName = QString::fromUtf8(name);
    g.number = QString::fromUtf8(number);
    g.price = QString::fromUtf8(price);
    g.totalAmount = QString::fromUtf8(total);
    return g;
}

// The bill that the fixtures and the kind tests start from. It carries more than kind 8 prints, so
// a test can change the kind alone and see which lines come and go.
RestandPrintParam preCheckout()
{
    auto service = everyLineOn();
    RestandPrintParam p;
    p.shopName = "Korvane小店";
    p.headerAdContent = service->getTopAdText();
    p.footerAdContent = service->getBottomAdText();
    p.orderNo = "7001";
    p.settleDate = "2026-12-14 19:30:00";
    p.deskNumber = "Main hallA01";
    p.type = 8;
    p.dinnerType = 0;
    auto noodles = goods("牛肉面", "2.00", "20.00", "40.00");
    noodles.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(goods("加料：加蛋x1", "", "", ""));
    noodles.taste = "少辣";
    noodles.practice = "汤面";
    // The amounts fit together: 0.482 x 12.00 = 5.784, shown as 5.78; with 40.00 for the noodles
    // that is 45.78, less 0.78 gives 45.00.
    auto apples = goods("Apples", "0.482", "12.00", "5.78");
    apples.modityStatus = 2;
    p.commodities = std::vector<TicketPrintGoodsInfoBean>{noodles, apples};
    p.shouldReceiveAmount = "45.78";
    p.preferentialAmount = "0.78";
    p.actualReceiveAmount = "45.00";
    p.refundReason = "not printed for this kind";
    return p;
}

// Renders the text alone, without a printer or the queue, and hands the line switches over
// directly. The current service need not be set for it.
QString restaurantText(const RestandPrintParam& p, TicketPaperWidth width = TicketPaperWidth::mm58)
{
    TicketPrinterConfiguration c;
    c.ticketPaperWidth = width;
    return RestandPrintTemplate(c, p, everyLineOn()).createCashierOrderTemplate();
}

// Unlike the restaurant template, this one is built without a service for the line switches.
QString kitchenText(const KitchenTicketParam& p)
{
    TicketPrinterConfiguration c;
    c.ticketPaperWidth = TicketPaperWidth::mm80;
    return KitchenPrintTemplate(c, p).createCashierOrderTemplate();
}

// Fills the shared template slots before each test and empties them afterwards, together with the
// current line switches and the language. A test may change any of these without restoring them
// itself.
class TableTicket : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // The print service takes its templates from these slots, so tests that print through it
        // depend on both installs.
        KitchenPrintTemplate::install();
        RestandPrintTemplate::install();
    }
    void TearDown() override
    {
        PrintTemplates::kitchen() = nullptr;
        PrintTemplates::restaurant() = nullptr;
        TicketTemplateConfigurationService::setCurrent(nullptr);
        // Several tests switch the language, and a fatal check could leave a test halfway.
        // Restoring it here covers that case too.
        Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
        PrintFixture::TearDown();
    }
};

} // namespace

TEST_F(TableTicket, PreCheckoutBillOnBothWidths)
{
    TicketTemplateConfigurationService::setCurrent(everyLineOn());
    struct Case {
        TicketPaperWidth width;
        const char* fixture;
    };
    for (const Case& c : {Case{TicketPaperWidth::mm58, "table_58.txt"}, Case{TicketPaperWidth::mm80, "table_80.txt"}}) {
        FakePrinter printer;
        ASSERT_TRUE(printer.listen());
        // The first round's printer no longer exists in the second round. Its stored configuration
        // is removed so that it cannot be tried again.
        SpUtil::remove(PrefKeys::ticketPrinterConfigrations);
        store({networkPrinter("cashier", printer.port(), c.width)});
        // No kitchen job is given, so the run has just the receipt to print.
        auto service = std::make_shared<DeskOrderTicketPrinterService>(std::nullopt, preCheckout());
        PrintOptions options;
        options.isRestaurant = true;
        QCoro::waitFor(service->print(options));
        ASSERT_TRUE(printer.waitForClosed(1)) << c.fixture;
        const QByteArray expected = expand("{INIT}") + ticketFixture(c.fixture) + expand("{FEED}{CUT}");
        EXPECT_EQ(hex(printer.allBytes()), hex(expected)) << c.fixture;
    }
}

TEST_F(TableTicket, RestaurantLinesByKind)
{
    const QString typeLine = QStringLiteral("小票类型：");
    RestandPrintParam p = preCheckout();
    // Kind 8 shows the three amounts after the ticket type; the same job as kind 6 none of them.
    QString text = restaurantText(p);
    EXPECT_LT(text.indexOf(QStringLiteral("预结账")), text.indexOf(QStringLiteral("应收金额：")));
    EXPECT_TRUE(text.contains(QStringLiteral("优惠金额：")));
    EXPECT_FALSE(text.contains(QStringLiteral("原因："))); // a reason only for returns and cancels
    // Nothing but the kind changes, so the missing amounts are due to the kind and not to missing
    // data.
    p.type = 6;
    text = restaurantText(p);
    EXPECT_TRUE(text.contains(QStringLiteral("结账单")));
    EXPECT_FALSE(text.contains(QStringLiteral("应收金额：")));
    // An unknown kind prints the ticket without its type line; no kind prints nothing.
    p.type = 9;
    // An unknown kind and a missing kind differ: the first loses one line, the second gives an
    // empty text.
    EXPECT_FALSE(restaurantText(p).contains(typeLine));
    p.type.reset();
    EXPECT_TRUE(restaurantText(p).isEmpty());
    // A return prints its reason only when there is one.
    p.type = 3;
    // The reason that kind 8 left out appears now, without any change to the reason itself.
    EXPECT_TRUE(restaurantText(p).contains(QStringLiteral("原因：not printed for this kind\r\n")));
    // Here the caption goes away together with the reason. The kitchen ticket behaves differently
    // and keeps a bare caption for a cancelled order.
    p.refundReason.reset();
    text = restaurantText(p);
    EXPECT_FALSE(text.contains(QStringLiteral("原因：")));
    EXPECT_TRUE(text.contains(QStringLiteral("退菜")));
    // Without a way of serving and a table the goods block follows the first divider.
    p.dinnerType.reset();
    // The dashes and the equals signs are each 32 long, the full 58 mm line, and nothing may stand
    // between them.
    p.deskNumber.reset();
    text = restaurantText(p);
    EXPECT_TRUE(text.contains(QStringLiteral("--------------------------------\r\n================================")));
}

TEST_F(TableTicket, KitchenLinesByKind)
{
    // The English captions make the expected texts readable and show that the kitchen ticket takes
    // its words from the message table.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The kind is left unset on purpose: a job without a kind prints nothing, so each case below
    // has to choose one.
    KitchenTicketParam p;
    p.orderSource = 1;
    p.dinnerType = 2;
    p.deskNumber = "A1";
    p.settleDate = "2026-12-14 19:30:00";
    auto noodles = goods("Noodles", "2");
    noodles.serialNumber = "3";
    noodles.spec = "Large";
    // With goods type 1 the specification stays hidden although it is filled in; the set meal case
    // changes the type to 4 and it appears.
    noodles.commodityType = 1;
    p.commodities = std::vector<TicketPrintGoodsInfoBean>{noodles};

    // A case changes a copy of the base job and then lists the texts that must and must not
    // appear.
    struct Case {
        const char* what;
        std::function<void(KitchenTicketParam&)> change;
        std::vector<const char*> has;
        std::vector<const char*> lacks;
    };
    // The "3." before the noodles is the serial number set on the dish. The template prints it as
    // it stands; numbering from one happens in the print run.
    const Case cases[] = {
        {"order",
         [](KitchenTicketParam& k) { k.type = 1; },
         {"Back kitchen-Order", "3.Noodles x 2\r\n", "#Store order", "-dine-in", "Table: A1"},
         {"Specifications:", "Reason", "(original)", "modification"}},
        {"refund marks the head as the original order's",
         [](KitchenTicketParam& k) {
             // Kind 8 is a chargeback on the kitchen ticket, whereas on the restaurant ticket it
             // is the bill before checkout. The two tickets do not share one list of kinds.
             k.type = 8;
             k.orderNo = "XS1";
         },
         {"Back kitchen-Chargeback", "Table(original): A1", "Order number(original):"},
         {}},
        {"a returned dish reads as a return, its reason caption in the ticket's language",
         [](KitchenTicketParam& k) {
             k.type = 3;
             // The caption must come from the English messages, which is why the Chinese caption
             // is among the texts that must be missing.
             k.refundReason = "cold";
         },
         {"Back kitchen-Returning vegetables", "\r\nReason: cold\r\n"},
         {"Chargeback", "kill an order", "原因"}},
        {"cancelled order without reason",
         [](KitchenTicketParam& k) { k.type = 4; },
         {"kill an order", "\r\nReason:\r\n"},
         {}},
        {"set meal part shows its specification",
         [](KitchenTicketParam& k) {
             k.type = 2;
             (*k.commodities)[0].commodityType = 4;
         },
         {"Specifications: Large"},
         {}},
        {"delivery without time still prints the caption",
         [](KitchenTicketParam& k) {
             k.type = 1;
             // Serving way 0 asks for a delivery time. The job has a settle date, but that does
             // not stand in for the missing time.
             k.dinnerType = 0;
         },
         {"delivery time: \r\n"},
         {}},
        {"no order source: no head",
         [](KitchenTicketParam& k) {
             k.type = 1;
             // Without a source the table line goes too, although the table number is still set,
             // and so does the divider.
             k.orderSource.reset();
         },
         {},
         {"Table", "--------"}},
    };
    for (const Case& c : cases) {
        KitchenTicketParam job = p;
        job.commodities = p.commodities;
        // Works on a copy made for this round, so one case cannot affect the next.
        c.change(job);
        const QString text = kitchenText(job);
        for (const char* part : c.has)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << c.what << ": " << part << "\n" << text.toStdString();
        for (const char* part : c.lacks)
            EXPECT_FALSE(text.contains(QString::fromUtf8(part))) << c.what << ": " << part;
    }

    // The reason caption follows the language too.
    Messages::setLocale(QLocale(QLocale::Malay, QLocale::Malaysia));
    // The same return in another language: both the heading and the reason caption have to change,
    // while the reason itself is printed as given.
    KitchenTicketParam returned = p;
    returned.type = 3;
    returned.refundReason = "sejuk";
    EXPECT_TRUE(kitchenText(returned).contains(QStringLiteral("\r\nSebab: sejuk\r\n")))
        << kitchenText(returned).toStdString();
    EXPECT_TRUE(kitchenText(returned).contains(QStringLiteral("Pulangkan hidangan")));
    // The checks that follow expect English marks again.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    // A changed dish: before and after marks, an entry without a mark counts as after.
    KitchenTicketParam changed = p;
    changed.type = 7;
    auto before = goods("Tea", "1");
    before.modityStatus = 1;
    auto after = goods("Tea", "2");
    after.modityStatus = 2;
    // The third entry has neither a mark nor a serial number.
    changed.commodities = std::vector<TicketPrintGoodsInfoBean>{before, after, goods("Rice", "1")};
    const QString text = kitchenText(changed);
    // Each entry gets its own mark line, even when two "after" entries follow each other. With no
    // serial number set, the dish lines start with the name and have no "1." in front.
    EXPECT_TRUE(text.contains(QStringLiteral("Before modification:\r\nTea x 1\r\nAfter modification:\r\nTea x 2\r\n"
                                             "After modification:\r\nRice x 1")));
    // A job without kind prints nothing.
    changed.type.reset();
    EXPECT_TRUE(kitchenText(changed).isEmpty());
}

TEST_F(TableTicket, KitchenPrintersGetTheirDishesNumberedFromOneAndTheCashierEveryDish)
{
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    FakePrinter cashier, kitchenA, kitchenB, perDish;
    for (FakePrinter* f : {&cashier, &kitchenA, &kitchenB, &perDish})
        ASSERT_TRUE(f->listen());
    // Print way 1 puts the printer's dishes on one ticket, and way 2 makes a ticket for each.
    // Scope type 2 selects by category.
    const auto kitchen = [this](const char* id, quint16 port, std::vector<qint64> categories, qint64 way) {
        TicketPrinterConfiguration c = networkPrinter(QString::fromLatin1(id), port, TicketPaperWidth::mm58);
        c.ticketPointType = TicketPointType::kitchen;
        c.printGoodtype = 2;
        c.goddsType = std::move(categories);
        c.printWay = way;
        return c;
    };
    // Printers "A" and "each" have the same scope and differ in the print way, so their outputs
    // can be compared directly.
    store({networkPrinter("cashier", cashier.port(), TicketPaperWidth::mm80), kitchen("A", kitchenA.port(), {1}, 1),
           kitchen("B", kitchenB.port(), {2}, 1), kitchen("each", perDish.port(), {1}, 2)});

    // The run takes two records: kitchen printers print from the job and the cashier from the
    // receipt. Both get the same dishes below, so a missing dish is due to the scope and not to
    // the data.
    KitchenTicketParam job;
    job.type = 1;
    job.settleDate = "2026-12-14 19:30:00";
    RestandPrintParam receipt;
    receipt.type = 1;
    for (auto [name, category] : {std::pair{"Tea", 1}, std::pair{"Soup", 2}, std::pair{"Rice", 1}}) {
        TicketPrintGoodsInfoBean g = goods(name, "1");
        g.categoryId = category;
        // Makes sure that the list exists before a dish is added through the arrow.
        job.commodities = job.commodities.value_or(std::vector<TicketPrintGoodsInfoBean>{});
        job.commodities->push_back(g);
        receipt.commodities = receipt.commodities.value_or(std::vector<TicketPrintGoodsInfoBean>{});
        receipt.commodities->push_back(g);
    }
    TicketTemplateConfigurationService::setCurrent(everyLineOn());
    PrintOptions options;
    options.isRestaurant = true;
    QCoro::waitFor(std::make_shared<DeskOrderTicketPrinterService>(job, receipt)->print(options));
    for (FakePrinter* f : {&cashier, &kitchenA, &kitchenB, &perDish})
        ASSERT_TRUE(f->waitForClosed(1));
    // The printers receive GBK bytes, so the text searched for is encoded in the same way.
    const auto has
        = [](const FakePrinter& f, const char* text) { return f.allBytes().contains(GbkCodec::encode(text)); };
    // Rice is the third dish of the order but the second for this printer, so it is numbered 2.
    // Soup is likewise 1 on its own printer.
    EXPECT_TRUE(has(kitchenA, "1.Tea x 1\r\n2.Rice x 1\r\n"));
    EXPECT_FALSE(has(kitchenA, "Soup"));
    EXPECT_TRUE(has(kitchenB, "1.Soup x 1\r\n"));
    EXPECT_FALSE(has(kitchenB, "Tea"));
    // By dish: one ticket each, joined into one job.
    EXPECT_EQ(perDish.allBytes().count(GbkCodec::encode("Back kitchen-Order")), 2);
    // The number carries on over the separate tickets, so the second ticket starts with 2.
    EXPECT_TRUE(has(perDish, "2.Rice x 1"));
    for (const char* dish : {"Tea", "Soup", "Rice"})
        EXPECT_TRUE(has(cashier, dish)) << dish;
    // The cashier printer must get the receipt and not a copy of the kitchen ticket.
    EXPECT_FALSE(has(cashier, "Back kitchen"));
}

// The printer pages offer a tick per table event: a printer prints the events it has ticked,
// with that tick's copies, and every event while its checkout receipt is ticked.
TEST_F(TableTicket, EachTableEventGoesToThePrintersTickedForIt)
{
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    FakePrinter counter, cook, returns, everything;
    for (FakePrinter* f : {&counter, &cook, &returns, &everything})
        ASSERT_TRUE(f->listen());
    // Builds a printer with one count set. The 0 copies passed to networkPrinter matter: a
    // checkout count left on would make the printer print every event and hide what the given key
    // does.
    const auto printer = [this](const char* id, quint16 port, bool kitchen, const char* key, qint64 copies) {
        TicketPrinterConfiguration c = networkPrinter(QString::fromLatin1(id), port, TicketPaperWidth::mm58, 0);
        c.ticketPointType = kitchen ? TicketPointType::kitchen : TicketPointType::cashier;
        // Writes the count for the named key into the configuration's count record in place.
        CommonHandler::updateConfigurationPrintCount(
            c.printCountBean, {PrintCountItem::create(0, QString::fromLatin1(key), QString(), copies)});
        return c;
    };
    // Each printer stands for one rule: two copies on a cashier printer, one on a kitchen printer,
    // one for returned dishes, and one whose checkout count covers the events tested here.
    store({printer("counter", counter.port(), false, "placeOrderCount", 2),
           printer("cook", cook.port(), true, "placeOrderCount", 1),
           printer("returns", returns.port(), true, "returnFoodCount", 1),
           printer("everything", everything.port(), true, "offlineOrderCount", 1)});
    TicketTemplateConfigurationService::setCurrent(everyLineOn());

    struct Case {
        qint64 kind;
        int counter, cook, returns, everything; // copies of the event's ticket
    };
    // Kinds 1 and 2 both fall under placeOrderCount, giving 2 copies at the counter and 1 at the
    // cook. Kind 3 falls under returnFoodCount. Kind 5 matches neither key, so just the printer
    // with the checkout count prints it.
    for (const Case& c : {Case{1, 2, 1, 0, 1}, Case{2, 2, 1, 0, 1}, Case{3, 0, 0, 1, 1}, Case{5, 0, 0, 0, 1}}) {
        // Without clearing, the copies of earlier kinds would be added to this round's counts.
        for (FakePrinter* f : {&counter, &cook, &returns, &everything})
            f->clear();
        KitchenTicketParam job;
        job.type = c.kind;
        // A single dish that is named once per ticket, so the number of times "Tea" occurs equals
        // the number of copies.
        job.commodities = std::vector<TicketPrintGoodsInfoBean>{goods("Tea", "1")};
        RestandPrintParam receipt;
        receipt.type = c.kind;
        receipt.commodities = job.commodities;
        PrintOptions options;
        options.isRestaurant = true;
        QCoro::waitFor(std::make_shared<DeskOrderTicketPrinterService>(job, receipt)->print(options));
        const auto copies = [](const FakePrinter& f) { return int(f.allBytes().count(GbkCodec::encode("Tea"))); };
        // Some printers should get no connection at all, so waiting for each of them to close
        // would not work. The wait ends when the counts fit; if they never do, the checks below
        // name the printer and the kind.
        testutil::waitUntil([&] {
            return copies(counter) == c.counter && copies(cook) == c.cook && copies(returns) == c.returns
                && copies(everything) == c.everything;
        });
        EXPECT_EQ(copies(counter), c.counter) << "kind " << c.kind;
        EXPECT_EQ(copies(cook), c.cook) << "kind " << c.kind;
        EXPECT_EQ(copies(returns), c.returns) << "kind " << c.kind;
        EXPECT_EQ(copies(everything), c.everything) << "kind " << c.kind;
    }
}
