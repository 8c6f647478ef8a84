// Print jobs over several printers: copies, cash drawer, unreachable printers, kitchen
// scopes, reprints, the drawer service, USB and the one print queue.
#include "PrintFixture.h"

#include "printing/ticket/BluetoothAdapter.h"
#include "printing/ticket/OpenMoneyBoxService.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/Printer.h"
#include "printing/ticket/TicketPrintGoodsFilter.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "printing/ticket/UsbAdapter.h"
#include "support/FakeUsb.h"

#include <QCoroTask>

using printfixture::expand;
using printfixture::hex;
using printfixture::ticketFixture;

namespace {

// The empty sale ticket on 58 mm paper, one copy: text, feeds, cut.
QByteArray emptyCopy58()
{
    // One copy carries no {INIT}, because the printer is initialised once per connection and the
    // copies then follow one another, each with its own feed and cut.
    return ticketFixture("empty_sale_58.txt") + expand("{FEED}{CUT}");
}

// A sale that asks for the drawer and is otherwise empty, so its text equals the empty ticket. The
// flag alone opens nothing: the pulse goes out just on a printer that also has relationMoneyBox
// set.
TicketPrintParam cashSale()
{
    TicketPrintParam p;
    p.isOpenBox = true;
    return p;
}

// Kitchen tickets rendered as "serial name" lines, one block per ticket.
QString kitchenStub(const TicketPrinterConfiguration&, const KitchenTicketParam& job)
{
    // The order number in brackets starts each block, so the number of "[K1]" marks in the output
    // shows how many times the template was called for the job.
    QString t = "[" + job.orderNo.value_or(QString()) + "]\r\n";
    // A job without a goods list is treated as an empty one and still gives its bracket line.
    for (const auto& g : job.commodities.value_or(std::vector<TicketPrintGoodsInfoBean>{}))
        t += g.serialNumber.value_or(QString()) + " " + g.goodsName.value_or(QString()) + "\r\n";
    return t;
}

// Three dishes in two categories. The goods id is the category times ten, so Tea and Rice share 10
// and Soup has 20, which lets one job serve both the category scope and the goods scope. No serial
// number is set here; the numbers seen in the tickets are given during printing.
KitchenTicketParam kitchenJob()
{
    KitchenTicketParam job;
    job.orderNo = "K1";
    for (auto [name, category] : {std::pair{"Tea", 1}, std::pair{"Soup", 2}, std::pair{"Rice", 1}}) {
        TicketPrintGoodsInfoBean g;
        g.goodsName = name;
        g.categoryId = category;
        g.goodsId = category * 10;
        // Creates the list on the first pass and assigns it back to itself on later ones. Without
        // it the arrow access below would touch an empty optional.
        job.commodities = job.commodities.value_or(std::vector<TicketPrintGoodsInfoBean>{});
        job.commodities->push_back(g);
    }
    return job;
}

// Two printers listen on loopback ports before each test body, and a test points its stored
// configurations at a.port() and b.port(). The fake printers record what arrives, so the tests
// compare bytes and connection counts and not the service's own state.
class PrintService : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // port that was never opened.
        ASSERT_TRUE(a.listen());
        ASSERT_TRUE(b.listen());
    }
    void TearDown() override
    {
        // The template slot is shared by the whole process. A stub left in it would still render
        // the kitchen tickets of later tests.
        PrintTemplates::kitchen() = nullptr;
        PrintFixture::TearDown();
    }

    // The framework builds a new fixture object for each test, so the recorded bytes and
    // connection counts start from zero.
    FakePrinter a;
    FakePrinter b;
};

} // namespace

// Drives Printer directly, without a service or the queue. The stream holds the five pulse bytes
// and nothing else, so connecting and disconnecting add no bytes of their own; the {INIT} seen in
// the other tests belongs to a print job.
TEST_F(PrintService, OpenMoneyBoxSendsTheDrawerPulse)
{
    auto config = networkPrinter("drawer", a.port(), TicketPaperWidth::mm58);
    Printer printer(Printer::adapterFor(PrinterType::network), config);
    ASSERT_TRUE(QCoro::waitFor(printer.connect()));
    QCoro::waitFor(printer.openMoneyBox());
    QCoro::waitFor(printer.disconnect());
    // The bytes are complete once the connection has closed, so this wait must come before they
    // are read.
    ASSERT_TRUE(a.waitForClosed(1));
    EXPECT_EQ(a.allBytes().toHex(' '), QByteArray("1b 70 00 50 50"));
}

TEST_F(PrintService, TwoPrintersWithTheirOwnCopiesAndTheDrawerOnTheLinkedOne)
{
    // Two copies and the linked drawer on one printer, against one copy and no drawer on the
    // other, so a mix-up of the two configurations shows in the bytes.
    auto first = networkPrinter("first", a.port(), TicketPaperWidth::mm58, 2);
    first.relationMoneyBox = true;
    store({first, networkPrinter("second", b.port(), TicketPaperWidth::mm58, 1)});

    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(cashSale())->print());
    ASSERT_TRUE(a.waitForClosed(1));
    ASSERT_TRUE(b.waitForClosed(1));
    // The pulse comes once, after {INIT} and before the text. With two copies the order is init,
    // drawer, text, feed, cut, text, feed, cut, all over one connection.
    EXPECT_EQ(hex(a.allBytes()), hex(expand("{INIT}{DRAWER}") + emptyCopy58() + emptyCopy58()));
    // The sale asks for the drawer, yet this printer is not linked to one, so it gets no pulse.
    EXPECT_EQ(hex(b.allBytes()), hex(expand("{INIT}") + emptyCopy58()));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(PrintService, DrawerOpensOnCashSaleEvenWithoutCopies)
{
    auto linked = networkPrinter("till", a.port(), TicketPaperWidth::mm80, 0);
    linked.relationMoneyBox = true;
    store({linked});

    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(cashSale())->print());
    ASSERT_TRUE(a.waitForClosed(1));
    // With zero copies the connection is opened for the pulse alone: no text, no feed and no cut
    // follow it.
    EXPECT_EQ(hex(a.allBytes()), hex(expand("{INIT}{DRAWER}")));

    // Not a cash sale: a printer without copies is not even connected.
    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(TicketPrintParam{})->print());
    // The one connection is that of the cash sale above; the recorder was not cleared in between.
    EXPECT_EQ(a.connectionCount(), 1);
}

TEST_F(PrintService, UnreachableOrTypelessPrinterIsSkippedAndTheRestPrint)
{
    // Listening first and closing afterwards yields a port number that was really in use a moment
    // ago and now has no listener, which avoids a hard-coded port.
    FakePrinter off;
    ASSERT_TRUE(off.listen());
    const quint16 offPort = off.port();
    off.close(); // switched off: nothing listens there any more

    // This one points at a live printer, so a connection to a would show that a missing type had
    // been replaced by some default.
    auto typeless = networkPrinter("typeless", a.port(), TicketPaperWidth::mm58);
    typeless.printerType.reset();
    // The two faulty printers stand before the working one, so "Front" prints just if neither of
    // them ends the run.
    store({networkPrinter("Bar", offPort, TicketPaperWidth::mm58), typeless,
           networkPrinter("Front", b.port(), TicketPaperWidth::mm58)});

    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(TicketPrintParam{})->print());
    ASSERT_TRUE(b.waitForClosed(1));
    EXPECT_EQ(hex(b.allBytes()), hex(expand("{INIT}") + emptyCopy58()));
    EXPECT_EQ(a.connectionCount(), 0);
    // One message, with the configured name in brackets. The printer without a type is passed over
    // silently.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("[Bar]连接不上")});
}

TEST_F(PrintService, DisabledPrinterGetsNothingButAReprintGoesToIt)
{
    // Two reasons not to print at once: the printer is disabled and its copy count is 0. A reprint
    // has to override both.
    auto disabled = networkPrinter("old", a.port(), TicketPaperWidth::mm58, 0);
    disabled.status = PrinterConfigurationStatus::disable;
    store({disabled, networkPrinter("other", b.port(), TicketPaperWidth::mm58, 3)});

    PrintOptions reprint;
    // In a reprint the configuration handed over in the options takes the place of the stored
    // list, so "other" stays idle although it is enabled with three copies.
    reprint.isMakeUp = true;
    reprint.makeUpPrintConfiguration = disabled;
    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(TicketPrintParam{})->print(reprint));
    ASSERT_TRUE(a.waitForClosed(1));
    // One copy comes out despite the stored count of 0.
    EXPECT_EQ(hex(a.allBytes()), hex(expand("{INIT}") + emptyCopy58()));
    EXPECT_EQ(b.connectionCount(), 0);
}

TEST_F(PrintService, KitchenPrintersGetTheirScopeNumberedFromOne)
{
    PrintTemplates::kitchen() = kitchenStub;
    // Scope type 2 selects by category through goddsType. Category 1 holds Tea and Rice, and print
    // way 2 asks for a ticket per dish.
    auto hot = networkPrinter("hot", a.port(), TicketPaperWidth::mm80, 1);
    hot.ticketPointType = TicketPointType::kitchen;
    hot.printGoodtype = 2;
    hot.goddsType = std::vector<qint64>{1};
    hot.printWay = 2;
    auto cold = networkPrinter("cold", b.port(), TicketPaperWidth::mm80, 1);
    cold.ticketPointType = TicketPointType::kitchen;
    // Scope type 3 selects by goods id through goddsIds. Id 20 matches Soup, the second dish of
    // the job, which must still be numbered 1 on this printer.
    cold.printGoodtype = 3;
    cold.goddsIds = std::vector<qint64>{20};
    // Shares the port of "hot", so a job sent for this printer would show up as a second
    // connection on a.
    auto none = networkPrinter("none", a.port(), TicketPaperWidth::mm80, 1);
    none.ticketPointType = TicketPointType::kitchen;
    none.printGoodtype = 2; // no category chosen: no ticket, and no empty job either
    store({none, hot, cold});

    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(TicketPrintParam{}, kitchenJob())->print());
    ASSERT_TRUE(b.waitForClosed(1));
    ASSERT_TRUE(a.waitForClosed(1));
    // By goods: one text holding a ticket per line, then one feed and one cut.
    ASSERT_EQ(a.connectionCount(), 1);
    // The numbering runs over the printer's whole share and does not restart with each ticket: Tea
    // is 1 and Rice is 2, though each stands under its own "[K1]".
    EXPECT_EQ(hex(a.connections().at(0)), hex(expand("{INIT}[K1]\n1 Tea\n[K1]\n2 Rice\n{FEED}{CUT}")));
    EXPECT_EQ(hex(b.allBytes()), hex(expand("{INIT}[K1]\n1 Soup\n{FEED}{CUT}")));

    // A sale without kitchen data gives kitchen printers nothing.
    a.clear();
    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(TicketPrintParam{})->print());
    EXPECT_EQ(a.connectionCount(), 0);
}

TEST_F(PrintService, JobsStartedTogetherRunOneAfterAnother)
{
    store({networkPrinter("front", a.port(), TicketPaperWidth::mm58, 1)});
    auto first = std::make_shared<OrderTicketPrinterService>(TicketPrintParam{});
    // Both jobs go to the same printer, which has no drawer. The cash flag of the second one
    // therefore leaves no trace in its bytes.
    auto second = std::make_shared<OrderTicketPrinterService>(cashSale());
    // Started without waiting, then dropped by the caller.
    first->print();
    second->print();
    // The caller lets go of both services while their tasks may still be waiting, so a job must
    // not rely on these references to stay alive until it has printed.
    first.reset();
    second.reset();
    // Nobody awaits the two tasks, so the test has to wait for the queue itself before it reads
    // any bytes.
    ASSERT_TRUE(waitForQueue());
    ASSERT_TRUE(a.waitForClosed(2));
    // Each job has a connection of its own holding one whole ticket. Had the jobs overlapped, the
    // texts could have been mixed or a connection cut short.
    EXPECT_EQ(hex(a.connections().at(0)), hex(expand("{INIT}") + emptyCopy58()));
    EXPECT_EQ(hex(a.connections().at(1)), hex(expand("{INIT}") + emptyCopy58()));
}

TEST_F(PrintService, DrawerServicePulsesTheLinkedPrinterAndLeavesTheOthersAlone)
{
    QCoro::waitFor(OpenMoneyBoxService::open());
    // No printer is stored yet, and the message asks for one to be set up. Taking the message off
    // the list means the next check cannot read it again.
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请先设置打印机"));

    auto unlinked = networkPrinter("unlinked", a.port(), TicketPaperWidth::mm58);
    // Linked to the drawer but disabled. It counts as no link at all, so the second message
    // differs from the first: printers exist, but none can open the drawer.
    auto linkedButOff = networkPrinter("linkedOff", b.port(), TicketPaperWidth::mm58);
    linkedButOff.relationMoneyBox = true;
    linkedButOff.status = PrinterConfigurationStatus::disable;
    store({unlinked, linkedButOff});
    QCoro::waitFor(OpenMoneyBoxService::open());
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请在小票设置中关联钱箱"));
    EXPECT_EQ(a.connectionCount() + b.connectionCount(), 0);

    auto linked = networkPrinter("linked", b.port(), TicketPaperWidth::mm58);
    linked.relationMoneyBox = true;
    store({linked});
    // A kitchen printer without a drawer gets no job when the drawer opens (as at a hand-over).
    auto kitchen = networkPrinter("kitchen", a.port(), TicketPaperWidth::mm58);
    kitchen.ticketPointType = TicketPointType::kitchen;
    store({unlinked, kitchen, linked});
    QCoro::waitFor(OpenMoneyBoxService::open());
    ASSERT_TRUE(b.waitForClosed(1));
    // A job wrongly queued for another printer could still be on its way when b closes. Once the
    // queue is empty, the zero count on a can be relied on.
    ASSERT_TRUE(waitForQueue());
    // Both the unlinked cashier printer and the kitchen printer use this port, so one count covers
    // the two.
    EXPECT_EQ(a.connectionCount(), 0);
    EXPECT_EQ(hex(b.allBytes()), hex(expand("{INIT}{DRAWER}")));
}

TEST_F(PrintService, UsbPrinterGetsTheBytesInOrderAndBluetoothIsRefused)
{
    QByteArray usbBytes;
    // The adapter is a single shared instance that takes ownership of the fake, while the fake
    // writes into a local buffer of this test. The buffer must outlive the backend, which is why
    // the backend is removed again at the end.
    UsbAdapter::instance().setBackend(std::make_unique<FakeUsb>(&usbBytes));
    TicketPrinterConfiguration usb;
    usb.id = "usb";
    usb.name = "USB58";
    usb.printerType = PrinterType::usb;
    usb.usbVendorId = 0x0416;
    usb.usbProductId = 0x5011;
    usb.ticketPaperWidth = TicketPaperWidth::mm58;
    usb.status = PrinterConfigurationStatus::enable;
    usb.ticketPointType = TicketPointType::cashier;
    // The counts are optional and must exist before one of them is set through the arrow. One copy
    // under offlineOrderCount is what makes the sale print here.
    usb.printCountBean = TicketPrintCountBean{};
    usb.printCountBean->offlineOrderCount = 1;
    // Copies of the USB configuration differ from it in id, name and one deciding field, so a
    // refusal can be put down to that field.
    auto bluetooth = usb;
    bluetooth.id = "bt";
    bluetooth.name = "BT";
    bluetooth.printerType = PrinterType::bluetooth;
    auto missing = usb;
    missing.id = "gone";
    missing.name = "Gone";
    // The vendor id stays the same and the product id does not fit, so a match on the vendor alone
    // would wrongly print here.
    missing.usbProductId = 0x9999;
    // The working printer comes last, which shows that the two failures before it do not end the
    // run.
    store({bluetooth, missing, usb});

    QCoro::waitFor(std::make_shared<OrderTicketPrinterService>(TicketPrintParam{})->print());
    // The marker stands behind the cut, so the device is closed after the last byte and not
    // between the parts of the job.
    EXPECT_EQ(hex(usbBytes), hex(expand("{INIT}") + emptyCopy58() + "<closed>"));
    // The messages follow the order in which the printers were stored.
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("[BT]连接不上"), QStringLiteral("[Gone]连接不上")}));
    EXPECT_FALSE(BluetoothAdapter::isSupported());
    // Must run before usbBytes goes out of scope. The checks above are non-fatal, so this line is
    // reached even when one of them fails.
    UsbAdapter::instance().setBackend(nullptr);
}

// The category picker returns first-level categories chosen whole and second-level ones; a
// kitchen line is in the scope when either of its categories is among them.
TEST_F(PrintService, CategoryScopeTakesFirstAndSecondLevelCategories)
{
    // The second-level category is optional because goods may sit directly in a first-level one,
    // as the Croissant does.
    const auto line = [](const char* name, qint64 first, std::optional<qint64> second) {
        TicketPrintGoodsInfoBean g;
        g.goodsName = QString::fromLatin1(name);
        g.categoryId = first;
        g.subCategoryId = second;
        return g;
    };
    const std::vector<TicketPrintGoodsInfoBean> lines{line("Americano", 10, 11), line("Cold brew", 10, 12),
                                                      line("Milk tea", 20, 21), line("Croissant", 30, std::nullopt)};
    struct Case {
        std::vector<qint64> chosen;
        QStringList kept;
    };
    // Choosing 10 keeps both coffees through their first level; choosing 11 keeps just the
    // Americano through its second level. The third case mixes the levels, and 30 matches the
    // Croissant, which has no second level. An empty choice keeps nothing rather than everything.
    for (const Case& c : {Case{{10}, {"Americano", "Cold brew"}}, Case{{11}, {"Americano"}},
                          Case{{11, 21, 30}, {"Americano", "Milk tea", "Croissant"}}, Case{{}, {}}}) {
        TicketPrinterConfiguration kitchen;
        kitchen.printGoodtype = 2;
        kitchen.goddsType = c.chosen;
        QStringList kept;
        // The filter is called directly, so no printer, copy count or queue plays a part, and the
        // kept lines must come back in their original order.
        for (const TicketPrintGoodsInfoBean& g : TicketPrintGoodsFilter::doFilter(kitchen, lines))
            kept << g.goodsName.value_or(QString());
        EXPECT_EQ(kept, c.kept) << c.chosen.size();
    }
}
