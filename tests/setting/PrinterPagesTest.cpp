// The printer list and edit pages driven by clicks in a real window: what is stored, what
// the list shows and what reaches the fake printer.
#include "SettingFixture.h"

#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/base/dialog/ShowSheetDialog.h"
#include "routes/common/dialog/CommonMoreSelectDialog.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/MultiChoiceGoodsDialog.h"
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/GbkCodec.h"
#include "routes/setting/ticket_printer/NetworkPrinterPage.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "routes/setting/ticket_printer/PrinterConfigurationItemWidget.h"
#include "printing/ticket/PrinterTestTicket.h"
#include "routes/setting/ticket_printer/TicketPrinterPage.h"
#include "printing/ticket/UsbAdapter.h"
#include "routes/setting/ticket_printer/UsbPrinterPage.h"
#include "support/FakeUsb.h"
#include "support/LoopbackPrinter.h"
#include "widgets/NumberSettingWidget.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Builds on loopbackPrinter and only fills in a name and a sale count; nothing reaches the store
// until a test passes the result to saveConfiguration or saves a page opened with it. The count
// goes through printCountBean, so loopbackPrinter has to return a configuration that already has
// one.
TicketPrinterConfiguration stored(const QString& id, const QString& name, qint64 saleCopies = 1)
{
    TicketPrinterConfiguration c = loopbackPrinter(id);
    c.name = name;
    c.printCountBean->offlineOrderCount = saleCopies;
    return c;
}

// Reads the names from the row widgets in list order, so a comparison with the result checks order
// as well as content. A row without a name adds an empty string instead of being skipped, which
// keeps the positions aligned with the rows.
QStringList rowNames(TicketPrinterPage* page)
{
    QStringList names;
    for (auto* row : page->rows())
        names << row->configuration().name.value_or(QString());
    return names;
}

} // namespace

// GoogleTest takes the suite name from the fixture class, so these empty classes exist to give
// each group of tests its own name on top of the shared SettingTest window.
class TicketPrinterPageTest : public SettingTest { };
class NetworkPrinterPageTest : public SettingTest { };

// A button can exist and count as visible while being drawn in the colour of its background, so
// this test looks at pixels and not only at the widget. The picture is cut out of the whole list,
// which includes whatever lies behind the button.
TEST_F(TicketPrinterPageTest, TheAddButtonOfAnEmptyListCanBeSeen)
{
    auto* list = openInPane(new TicketPrinterPage);
    QWidget* add = find(list, QStringLiteral("addPrinter"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(list->rows().isEmpty());
    // What the title bar shows there: some of its pixels stand out from the bar's ground.
    const QImage shot = list->grab(QRect(add->mapTo(list, QPoint(0, 0)), add->size())).toImage();
    // A pixel just inside the corner stands for the background. This holds as long as the button's
    // drawing leaves that corner free.
    const QColor ground = shot.pixelColor(1, 1);
    int standingOut = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            const int distance = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                + std::abs(c.blue() - ground.blue());
            // The distance adds up the differences of three colour channels and so runs from 0 to
            // 765. On a white ground a grey of 200 gives 3 * 55 = 165 and counts, while a grey of
            // 220 gives 105 and does not, so faint edge shades are left out.
            standingOut += distance > 120 ? 1 : 0;
        }
    // A few stray pixels are not enough to pass; more than 20 have to differ clearly.
    EXPECT_GT(standingOut, 20);
}

// Walks the whole way from the add button to the stored record. Each step waits for the dialog or
// page the previous click opens, because the next click needs a widget that is already laid out.
TEST_F(TicketPrinterPageTest, AddsANetworkPrinterThatListsAndStoresItsValues)
{
    auto* list = openInPane(new TicketPrinterPage);
    click(find(list, QStringLiteral("addPrinter")));
    auto* sheet = waitForDialog<ShowSheetDialog>();
    ASSERT_EQ(sheet->rows().size(), 3);
    click(sheet->rows()[1]);
    auto* page = waitForTop<NetworkPrinterPage>();
    ASSERT_NE(page, nullptr);

    type(page, QStringLiteral("nameRow"), QStringLiteral("Front desk"));
    type(page, QStringLiteral("ipRow"), QStringLiteral("127.0.0.1"));
    click(find(page, QStringLiteral("paperWidthRow")));
    // The dialog may be deleted while the wait below is still polling. QPointer turns null then,
    // where a plain pointer would dangle.
    QPointer<CommonSingleSelectDialog> widths = waitForDialog<CommonSingleSelectDialog>();
    widths->onTapRow(1);
    ASSERT_TRUE(testutil::waitUntil([&] { return widths.isNull() || !widths->isVisible(); }));
    click(find(page, QStringLiteral("printCountEdit")));
    auto* kinds = waitForDialog<CommonMoreSelectDialog>();
    kinds->onTapRow(0); // the checkout receipt
    kinds->onConfirm();
    // The count row appears only after the dialog's answer has been handled. Saving earlier would
    // find no ticket kind chosen, which the page refuses with a toast.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->printCountItems().size() == 1; }));
    click(find(page, QStringLiteral("saveButton")));

    // The list is behind the edit page and gains its row after the save, so the new row marks the
    // save as finished before the store is read.
    ASSERT_TRUE(testutil::waitUntil([&] { return list->rows().size() == 1; }));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
    const auto all = PrinterConfigurationHandler::queryConfigurations();
    ASSERT_EQ(all.size(), 1);
    const TicketPrinterConfiguration& c = all[0];
    // The page was opened without a configuration, so the id must have been made on the way to the
    // store. Its value is not fixed, only that it is not empty.
    EXPECT_FALSE(c.id.value_or(QString()).isEmpty());
    EXPECT_EQ(c.printerType, PrinterType::network);
    // Row 1 of the width dialog is the 80 mm paper; the row text checked at the end shows the same
    // choice.
    EXPECT_EQ(c.ticketPaperWidth, TicketPaperWidth::mm80);
    EXPECT_EQ(c.status, PrinterConfigurationStatus::enable);
    EXPECT_EQ(c.ticketPointType, TicketPointType::cashier);
    EXPECT_EQ(c.name, QStringLiteral("Front desk"));
    EXPECT_EQ(c.ipAddress, QStringLiteral("127.0.0.1"));
    // Nobody touched the stepper, so this is the count a newly ticked kind starts with.
    EXPECT_EQ(c.printCountBean->offlineOrderCount, 1);
    EXPECT_EQ(find<QLabel>(list->rows()[0], QStringLiteral("printerType"))->text(), QStringLiteral("network  80mm"));
}

// Saving an existing printer puts it at the end of the list even when nothing was changed, while
// going back leaves both content and order alone.
TEST_F(TicketPrinterPageTest, SavingMovesAPrinterLastAndBackLeavesItAsStored)
{
    PrinterConfigurationHandler::saveConfiguration(stored("a", "First"));
    PrinterConfigurationHandler::saveConfiguration(stored("b", "Second"));
    auto* list = openInPane(new TicketPrinterPage);
    ASSERT_EQ(rowNames(list), (QStringList{"First", "Second"}));

    // Back discards the edit: neither the store nor the list (nor a reopened page) has it.
    click(list->rows()[0]);
    auto* page = waitForTop<NetworkPrinterPage>();
    type(page, QStringLiteral("nameRow"), QStringLiteral("Renamed"));
    page->onBack();
    // Comparing with the original pointer shows that the same list page came back to the top, not
    // a new one.
    ASSERT_EQ(waitForTop<TicketPrinterPage>(), list);
    EXPECT_EQ(rowNames(list), (QStringList{"First", "Second"}));
    click(list->rows()[0]);
    // The pointer from the first visit belongs to a page that has been left, so it must be fetched
    // again before use.
    page = waitForTop<NetworkPrinterPage>();
    // The reopened page starts from the stored name. An edit written straight into the row's
    // configuration would show up here as the new name.
    EXPECT_EQ(page->configuration().name, QStringLiteral("First"));

    // The order goes from First, Second to Second, First with no field edited since the page was
    // reopened.
    click(find(page, QStringLiteral("saveButton")));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowNames(list) == QStringList{"Second", "First"}; }));
}

TEST_F(TicketPrinterPageTest, BluetoothOnlyToastsAndDeleteAsksFirst)
{
    auto disabled = stored("a", "Bar");
    disabled.status = PrinterConfigurationStatus::disable;
    PrinterConfigurationHandler::saveConfiguration(disabled);
    auto* list = openInPane(new TicketPrinterPage);
    EXPECT_NE(find(list->rows()[0], QStringLiteral("disabledBadge")), nullptr);

    click(find(list, QStringLiteral("addPrinter")));
    click(waitForDialog<ShowSheetDialog>()->rows()[2]);
    EXPECT_EQ(toasts, QStringList{text("str_current_platform_not_support_bluetooth_printer_tips")});
    // One route means the pane still holds just the list: the bluetooth row opened no edit page.
    EXPECT_EQ(pane()->routeCount(), 1);

    // The order of the buttons matters: button 0 declines and must leave the printer for the
    // second round, in which button 1 confirms and removes it.
    for (int button : {0, 1}) {
        list->rows()[0]->openPane();
        click(list->rows()[0]->deleteAction());
        auto* alert = waitForDialog<ShowAlertDialog>();
        click(alert->buttons()[button]);
        // findChild also returns hidden dialogs, so this waits until the old alert is really gone.
        // Otherwise the next round could meet it again.
        testutil::waitUntil([&] { return nav.findChild<ShowAlertDialog*>() == nullptr; });
        const qsizetype left = button == 1 ? 0 : 1;
        EXPECT_EQ(list->rows().size(), left);
        EXPECT_EQ(PrinterConfigurationHandler::queryConfigurations().size(), left);
    }
}

// The configuration asks for three sale copies and has the cash box linked. Neither may affect a
// test print, so the bytes are compared as a whole: a second copy, a cut, a feed or a pulse would
// each add bytes and break the equality.
TEST_F(NetworkPrinterPageTest, TestPrintIsOneTicketOnceWithoutCutFeedOrPulse)
{
    auto c = stored("a", "Front", 3);
    c.relationMoneyBox = true;
    auto* page = openInPane(new NetworkPrinterPage(c));
    click(find(page, QStringLiteral("testButton")));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    // An idle queue only says that the sending side is done. The bytes are complete on the
    // printer's side once its connection has closed, so both waits are needed before comparing.
    ASSERT_TRUE(printer.waitForClosed(1));

    const QByteArray expected = EscPosCmd::CMD_CLEAN_BUFFER() + GbkCodec::encode(PrinterTestTicket::build(c));
    // Comparing the list of connections, not just one content, also proves that the ticket came
    // over a single connection.
    EXPECT_EQ(printer.connections(), QList<QByteArray>{expected});
    const QString ticket = PrinterTestTicket::build(c);
    // In GBK a Chinese character takes two bytes and prints two columns wide, so the byte length
    // of a line equals its width on paper. No line may exceed 48 columns.
    for (const QString& line : ticket.split(QStringLiteral("\r\n")))
        EXPECT_LE(GbkCodec::byteLength(line), 48) << line.toStdString();
    // The label stands left and the time right on a 48 column line. The time "2022-06-15 14:20"
    // takes 16 columns, so a label of 20 bytes would be followed by 48 - 20 - 16 = 12 spaces.
    const QString timeLine = text("str_jiesuanshijian0")
        + QString(48 - int(GbkCodec::byteLength(text("str_jiesuanshijian0"))) - 16, ' ') + "2022-06-15 14:20";
    EXPECT_TRUE(ticket.contains(timeLine + "\r\n"));
    EXPECT_TRUE(ticket.contains(text("str_csspc")));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(NetworkPrinterPageTest, UnreachablePrinterIsToldAndGetsNothing)
{
    auto c = stored("a", "Kitchen");
    c.ipAddress = QStringLiteral("127.0.0.9");
    auto* page = openInPane(new NetworkPrinterPage(c));
    click(find(page, QStringLiteral("testButton")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }));
    // The message takes the printer's name as its argument, so the user can tell which printer
    // failed.
    EXPECT_EQ(toasts, QStringList{Messages::text("str_lianjiebushnag", {"Kitchen"})});
    EXPECT_EQ(printer.connectionCount(), 0);
}

// Each case is tried with both save and test print, since both must pass the same checks. The
// first case lacks name, address and ticket kind at once and must still report only the name.
TEST_F(NetworkPrinterPageTest, ChecksReportTheFirstFailureOnlyAndStoreNothing)
{
    struct Case {
        const char* what;
        QString name;
        QString ip;
        // Left empty, the page opens as for a new printer; otherwise the function changes a stored
        // configuration that the page then opens with.
        std::function<void(TicketPrinterConfiguration&)> adjust;
        const char* toast;
    };
    const Case cases[] = {
        {"empty name and address", "", "", {}, "str_qtxdyjmc"},
        {"no address", "Front", "", {}, "str_qsripdz"},
        {"name and address only", "Front", "10.0.0.8", {}, "str_qszdyx"},
        {"kitchen with a hand-over count only", "Hot", "10.0.0.8",
         [](TicketPrinterConfiguration& c) {
             c.ticketPointType = TicketPointType::kitchen;
             // A fresh bean drops the sale count set by stored(), leaving the hand-over count as
             // the only one. For a kitchen printer that does not count as a chosen ticket kind.
             c.printCountBean = TicketPrintCountBean{};
             c.printCountBean->handoverCount = 2;
         },
         "str_qszdyx"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        toasts.clear();
        std::optional<TicketPrinterConfiguration> given;
        if (k.adjust) {
            given = stored("k", "");
            k.adjust(*given);
        }
        auto* page = openInPane(new NetworkPrinterPage(given));
        // type clears the field before typing, so these values replace what a given configuration
        // had put there.
        type(page, QStringLiteral("nameRow"), k.name);
        type(page, QStringLiteral("ipRow"), k.ip);
        click(find(page, QStringLiteral("saveButton")));
        click(find(page, QStringLiteral("testButton")));
        // One toast from the save and one from the test print, both with the same text. A further
        // failing check would add more entries.
        EXPECT_EQ(toasts, (QStringList{text(k.toast), text(k.toast)}));
        EXPECT_TRUE(PrinterConfigurationHandler::queryConfigurations().isEmpty());
        // A refused save must not cost the user their input: the page's configuration and its
        // visible field both keep what was typed.
        EXPECT_EQ(page->configuration().name.value_or(QString()), k.name);
        EXPECT_EQ(find<QLineEdit>(find(page, QStringLiteral("ipRow")), QStringLiteral("rowField"))->text(), k.ip);
        // Closes the pane before the next case opens its own under the same id, and the turn of
        // the event loop lets the closing take effect.
        nav.pop();
        testutil::spin();
    }
    EXPECT_EQ(printer.connectionCount(), 0);
}

TEST_F(NetworkPrinterPageTest, StepperHoldsItsBoundsAndAnEmptyChoiceFailsTheSave)
{
    auto c = stored("a", "Front", 9);
    auto* page = openInPane(new NetworkPrinterPage(c));
    // The stepper is looked up anew for each click, because rows are rebuilt and a kept pointer
    // could refer to an old one.
    auto stepper = [&] { return find<NumberSettingWidget>(page, QStringLiteral("countStepper")); };
    // Starting from 9, the first click reaches 10 and the other two change nothing.
    for (int i = 0; i < 3; ++i)
        click(stepper()->addCell());
    EXPECT_EQ(page->configuration().printCountBean->offlineOrderCount, 10);
    // Nine of the eleven clicks go from 10 down to 1; the last two stay there. The stepper
    // therefore never reaches 0, and a kind is removed through the dialog instead.
    for (int i = 0; i < 11; ++i)
        click(stepper()->reduceCell());
    EXPECT_EQ(page->configuration().printCountBean->offlineOrderCount, 1);
    EXPECT_EQ(stepper()->text(), QStringLiteral("1"));

    click(find(page, QStringLiteral("printCountEdit")));
    auto* kinds = waitForDialog<CommonMoreSelectDialog>();
    kinds->onTapRow(0); // untick the only kind
    kinds->onConfirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return page->printCountItems().isEmpty(); }));
    click(find(page, QStringLiteral("saveButton")));
    EXPECT_EQ(toasts, QStringList{text("str_qszdyx")});
    EXPECT_TRUE(PrinterConfigurationHandler::queryConfigurations().isEmpty());
}

// Switching a kitchen printer to cashier takes the kitchen rows off the page but not their values
// out of the configuration, so they are saved along.
TEST_F(NetworkPrinterPageTest, KitchenBackToCashierHidesButKeepsPrintWayAndScope)
{
    auto c = stored("a", "Hot");
    c.ticketPointType = TicketPointType::kitchen;
    c.printCountBean->placeOrderCount = 1;
    auto* page = openInPane(new NetworkPrinterPage(c));
    ASSERT_NE(find(page, QStringLiteral("goodsScopeCard")), nullptr);
    click(find(page, QStringLiteral("printWayRow")));
    QPointer<CommonSingleSelectDialog> ways = waitForDialog<CommonSingleSelectDialog>();
    // The stored value counts from 1 while rows count from 0, so row 1 is saved as print way 2.
    ways->onTapRow(1);
    ASSERT_TRUE(testutil::waitUntil([&] { return ways.isNull() || !ways->isVisible(); }));
    click(find(page, QStringLiteral("scopeRow_3")));
    // The goods dialog opens for scope 3; closing it without goods keeps the scope.
    QPointer<MultiChoiceGoodsDialog> goods = waitForDialog<MultiChoiceGoodsDialog>();
    ASSERT_NE(goods, nullptr);
    // The dialog lies on the root navigator, above the pane, so the pop closes the dialog and
    // leaves the edit page open.
    nav.pop();
    ASSERT_TRUE(testutil::waitUntil([&] { return goods.isNull() || !goods->isVisible(); }));

    click(find(page, QStringLiteral("pointTypeRow")));
    waitForDialog<CommonSingleSelectDialog>()->onTapRow(0);
    ASSERT_TRUE(testutil::waitUntil([&] { return find(page, QStringLiteral("goodsScopeCard")) == nullptr; }));
    EXPECT_EQ(find(page, QStringLiteral("printWayRow")), nullptr);
    click(find(page, QStringLiteral("saveButton")));

    const auto all = PrinterConfigurationHandler::queryConfigurations();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].ticketPointType, TicketPointType::cashier);
    EXPECT_EQ(all[0].printWay, 2);
    // Scope 3 without goods passes here because the printer is now a cashier one; for a kitchen
    // printer the same scope is refused, as the next test shows.
    EXPECT_EQ(all[0].printGoodtype, 3);
}

// Scope 2 needs at least one category and scope 3 at least one item of goods, while scope 1 needs
// neither.
TEST_F(NetworkPrinterPageTest, AKitchenScopeWithNothingChosenIsNotSaved)
{
    struct Case {
        qint64 scope;
        std::vector<qint64> categories;
        std::vector<qint64> goods;
        bool saved;
    };
    const Case cases[] = {
        {2, {}, {}, false}, {3, {}, {}, false}, {2, {5}, {}, true}, {3, {}, {7}, true}, {1, {}, {}, true},
    };
    int saved = 0;
    int id = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scope);
        toasts.clear();
        // Every case gets its own id, k0 to k4. With a shared id a save could replace the earlier
        // record, and the growing count below would not show it.
        auto c = stored(QStringLiteral("k%1").arg(id++), "Hot");
        c.ticketPointType = TicketPointType::kitchen;
        c.printCountBean->placeOrderCount = 1;
        c.printGoodtype = k.scope;
        c.goddsType = k.categories;
        c.goddsIds = k.goods;
        auto* page = openInPane(new NetworkPrinterPage(c));
        click(find(page, QStringLiteral("saveButton")));
        // Counts the records expected so far: 0, 0, 1, 2 and 3 after the five cases. A refused
        // save must leave the number where it was.
        saved += k.saved ? 1 : 0;
        EXPECT_EQ(toasts, k.saved ? QStringList{} : QStringList{text("str_print_scope_empty")});
        EXPECT_EQ(PrinterConfigurationHandler::queryConfigurations().size(), saved);
    }

    // Choosing the goods scope and closing its dialog without goods: the save is refused.
    toasts.clear();
    auto c = stored("b", "Cold");
    c.ticketPointType = TicketPointType::kitchen;
    c.printCountBean->placeOrderCount = 1;
    auto* page = openInPane(new NetworkPrinterPage(c));
    click(find(page, QStringLiteral("scopeRow_3")));
    QPointer<MultiChoiceGoodsDialog> goods = waitForDialog<MultiChoiceGoodsDialog>();
    ASSERT_NE(goods, nullptr);
    nav.pop();
    ASSERT_TRUE(testutil::waitUntil([&] { return goods.isNull() || !goods->isVisible(); }));
    click(find(page, QStringLiteral("saveButton")));
    // The goods dialog's own query may still answer (and toast) after it closed.
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_print_scope_empty")); }))
        << toasts.join('|').toStdString();
    // Still the three records of the table: the printer with id b has not been added.
    EXPECT_EQ(PrinterConfigurationHandler::queryConfigurations().size(), saved);
}

namespace {

// The first two devices differ only in ids and serial number, so only the serial tells their names
// apart. The third has no texts at all and forces a name made from its ids.
QList<UsbDeviceDescription> threeDevices()
{
    return {{0x0416, 0x5011, "Winbond", "POS58", "A1"},
            {0x0483, 0x070b, "Winbond", "POS58", "B2"},
            {0x1fc9, 0x2016, "", "", ""}};
}

} // namespace

TEST_F(TicketPrinterPageTest, UsbPrinterStoresTheChosenDeviceAndPrintsToIt)
{
    QByteArray sink;
    QPair<int, int> opened;
    // The fake backend keeps pointers to sink and opened, so both locals have to live until the
    // backend is replaced at the end of its use.
    UsbAdapter::instance().setBackend(std::make_unique<FakeUsb>(&sink, threeDevices(), &opened));
    auto* page = openInPane(new UsbPrinterPage);
    type(page, QStringLiteral("nameRow"), QStringLiteral("Counter"));
    click(find(page, QStringLiteral("deviceRow")));
    auto* devices = waitForDialog<CommonSingleSelectDialog>();
    ASSERT_EQ(devices->rows().size(), 3);
    // Takes the second of the two devices with equal maker and product. A mix-up with the first
    // would show in the serial and in the ids below.
    devices->onTapRow(1);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->configuration().deviceName.has_value(); }));
    EXPECT_EQ(page->configuration().deviceName, QStringLiteral("Winbond POS58 (B2)"));
    EXPECT_EQ(page->configuration().usbVendorId, 0x0483);
    EXPECT_EQ(page->configuration().usbProductId, 0x070b);

    // No rows yet: the receipt comes through the dialog.
    click(find(page, QStringLiteral("printCountEdit")));
    auto* kinds = waitForDialog<CommonMoreSelectDialog>();
    kinds->onTapRow(0);
    kinds->onConfirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return !page->printCountItems().isEmpty(); }));
    click(find(page, QStringLiteral("testButton")));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    // The print went to the device that was chosen, by vendor and product id, not simply to the
    // first one listed.
    EXPECT_EQ(opened, (QPair<int, int>{0x0483, 0x070b}));
    EXPECT_TRUE(sink.contains(GbkCodec::encode(QStringLiteral("NO.1234567809"))));
    // Drops the fake while the locals it writes to still exist.
    UsbAdapter::instance().setBackend(nullptr);

    const QStringList names = UsbPrinterPage::displayNames(threeDevices());
    // Without maker, product and serial the name falls back to vendor and product id in four hex
    // digits.
    EXPECT_EQ(names, (QStringList{"Winbond POS58 (A1)", "Winbond POS58 (B2)", "USB 1fc9:2016"}));
}

TEST_F(TicketPrinterPageTest, UsbPageWithoutDevicesSaysSo)
{
    // A backend whose device listing gives no value at all, which differs from an empty list. The
    // other overrides are there because the interface needs them, and they report failure.
    class NoUsb : public UsbBackend {
    public:
        std::optional<QList<UsbDeviceDescription>> listDevices() override { return std::nullopt; }
        bool open(int, int) override { return false; }
        bool bulkWrite(const QByteArray&) override { return false; }
        void close() override { }
    };
    UsbAdapter::instance().setBackend(std::make_unique<NoUsb>());
    auto* page = openInPane(new UsbPrinterPage);
    click(find(page, QStringLiteral("deviceRow")));
    // No wait is needed: click runs the event loop before returning, and the toast has been
    // recorded by then.
    EXPECT_EQ(toasts, QStringList{text("str_mykxsb")});
    UsbAdapter::instance().setBackend(nullptr);
}
