// Label print requests over the fake USB device: refusals, jobs and copies in order, and
// the labels after a paid order with the settlement's label switch.
#include "PrintFixture.h"

#include "models/order/SettleOrderInfoBean.h"
#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "printing/label/SettleLabelPrinter.h"
#include "printing/ticket/UsbAdapter.h"
#include "support/FakeUsb.h"
#include "support/TestUtil.h"
#include "utils/SpUtil.h"

#include <QCoroTask>
#include <QTemporaryDir>

namespace {

// The fake bus in SetUp() lists exactly this vendor and product pair, so a printer carrying any
// other ids finds no device to connect to.
constexpr int kVendor = 0x1fc9;
constexpr int kProduct = 0x2016;

PriceLabelPrinter labelPrinter(const QString& name = QStringLiteral("Label80"))
{
    PriceLabelPrinter p;
    p.name = name;
    p.usbDeviceName = name;
    p.usbVendorId = kVendor;
    p.usbProductId = kProduct;
    return p;
}

// A 40 x 30 template with a single item, attribute value 1, which prints the goods name. Each
// label therefore yields one TEXT command, and the tests can count labels by counting names.
PriceLabelModel nameOnly()
{
    PriceLabelModel t;
    t.labelWidth = 40;
    t.labelHeight = 30;
    t.labelInterval = 2;
    SubLabelItem name;
    name.isNeedPrint = true;
    name.mLabelAttrValue = 1;
    name.startX = 0;
    name.startY = 0;
    name.mParentWidth = 400;
    name.mParentHeight = 300;
    t.labelData = {name};
    return t;
}

GoodsBean goods(const QString& name)
{
    GoodsBean g;
    g.name = name;
    return g;
}

CommodityDetail orderLine(const QString& name)
{
    CommodityDetail l;
    l.name = name;
    l.count = 1;
    return l;
}

class LabelPrint : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        LabelStore::setFolder(folder.path());
        // No pause after a job, so the tests don't sit out the 500 ms that TearDown() puts back.
        PrintProcessor::setSettleTime(std::chrono::milliseconds(0));
        // The fake writes what it receives into usb and the opened ids into opened. Both are
        // members of this fixture, so the backend must be taken out again before the fixture is
        // destroyed.
        UsbAdapter::instance().setBackend(
            std::make_unique<FakeUsb>(&usb, QList<UsbDeviceDescription>{{kVendor, kProduct, "", "", ""}}, &opened));
    }
    void TearDown() override
    {
        // Goes first because it waits for the print queue to become idle; only then can the
        // backend be removed without pulling it from under a queued job.
        PrintFixture::TearDown();
        UsbAdapter::instance().setBackend(nullptr);
        PrintProcessor::setSettleTime(std::chrono::milliseconds(500));
        // The base set-up clears only the ticket printer configurations, so the switch and the
        // label printer saved by the paid-order test are removed here to keep them out of later
        // tests.
        SpUtil::remove(QStringLiteral("settlePagePrintLabelSwitch"));
        SpUtil::remove(PrefKeys::priceLabelPrinterConfig);
        LabelStore::setFolder(QString());
    }

    // The goods names of the labels in the order they reached the device.
    QStringList printedNames() const
    {
        QStringList names;
        for (const QString& line : QString::fromLatin1(usb).split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QStringLiteral("TEXT ")))
                names << line.section(QLatin1Char(','), 6).remove(QLatin1Char('"'));
        }
        return names;
    }

    QTemporaryDir folder;
    QByteArray usb;
    QPair<int, int> opened{0, 0};
};

} // namespace

TEST_F(LabelPrint, RefusesWithoutPrinterOrConnection)
{
    PrintProcessor::Goods list;
    list.goodsList = std::vector<GoodsBean>{goods("Tea")};
    QCoro::waitFor(PrintProcessor(nameOnly(), PriceLabelPrinter{}, list).printLabel());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("未设置打印设备")});
    EXPECT_EQ(opened, (QPair<int, int>{0, 0})) << "no USB access without a printer";

    auto unplugged = labelPrinter(QStringLiteral("Gone"));
    // The product id is not on the fake bus, so the lookup fails and the toast names the printer;
    // usb stays empty, without even the closing marker.
    unplugged.usbProductId = 0x9999;
    QCoro::waitFor(PrintProcessor(nameOnly(), unplugged, list).printLabel());
    EXPECT_EQ(toasts.last(), QStringLiteral("[Gone]连接不上"));
    EXPECT_TRUE(usb.isEmpty());
}

TEST_F(LabelPrint, EachLabelIsWrittenItsCopiesBeforeTheNext)
{
    PrintProcessor::Goods list;
    list.goodsList = std::vector<GoodsBean>{goods("Tea"), goods("Rice")};
    // Goods and order lines may be given together: goods are printed first, then the lines, and 3
    // copies of 3 names make 9 labels.
    list.commodityList = std::vector<CommodityDetail>{orderLine("Soup")};
    list.printCount = 3;
    QCoro::waitFor(PrintProcessor(nameOnly(), labelPrinter(), list).printLabel());
    EXPECT_EQ(opened, (QPair<int, int>{kVendor, kProduct}));
    EXPECT_EQ(printedNames(), (QStringList{"Tea", "Tea", "Tea", "Rice", "Rice", "Rice", "Soup", "Soup", "Soup"}));
    EXPECT_TRUE(usb.endsWith("PRINT 1,1\r\n<closed>"));
    EXPECT_TRUE(toasts.isEmpty());

    usb.clear();
    list.printCount = 0;
    QCoro::waitFor(PrintProcessor(nameOnly(), labelPrinter(), list).printLabel());
    EXPECT_EQ(usb, "<closed>") << "no copies: connect and disconnect only";

    usb.clear();
    PrintProcessor::Goods test;
    test.isPrintTest = true;
    // Two goods are passed on, yet a test print produces one label.
    test.goodsList = list.goodsList;
    QCoro::waitFor(PrintProcessor(nameOnly(), labelPrinter(), test).printLabel());
    EXPECT_EQ(printedNames().size(), 1);
}

TEST_F(LabelPrint, PaidOrderPrintsOneLabelPerLineWhenTheSwitchIsOn)
{
    SettleOrderInfoBean order;
    order.detailList = std::vector<CommodityDetail>{orderLine("Tea"), orderLine("Rice")};
    labelPrinter().save();

    SettleLabelPrinter::printLable(order);
    ASSERT_TRUE(waitForQueue());
    EXPECT_TRUE(usb.isEmpty()) << "label switch off";

    SpUtil::putBool(QStringLiteral("settlePagePrintLabelSwitch"), true);
    SettleLabelPrinter::printLable(order);
    // The closing marker is the last thing written, so once it shows up all labels of the job are
    // in usb. This is also why usb is cleared before each further job: an old marker would end the
    // wait at once.
    ASSERT_TRUE(testutil::waitUntil([&] { return usb.endsWith("<closed>"); }));
    // No template chosen: the shipped 40 x 30 mm default prints name, price and barcode.
    EXPECT_EQ(usb.count("SIZE 40 mm,30 mm\r\n"), 2);
    EXPECT_EQ(printedNames(), (QStringList{"Tea", "Rice"}));

    // A chosen template in the store wins.
    usb.clear();
    auto chosen = nameOnly();
    chosen.id = 77;
    chosen.name = "Shelf";
    chosen.isSelected = true;
    chosen.labelWidth = 50;
    // Must come before the list is assigned: the store reads its file only once per folder, so a
    // later init() leaves the list set here alone.
    LabelStore::instance().init();
    LabelStore::instance().templateList = {chosen.toJson()};
    SettleLabelPrinter::printLable(order);
    ASSERT_TRUE(testutil::waitUntil([&] { return usb.endsWith("<closed>"); }));
    EXPECT_EQ(usb.count("SIZE 50 mm,30 mm\r\n"), 2);

    // An order without lines connects and disconnects without printing.
    usb.clear();
    SettleLabelPrinter::printLable(SettleOrderInfoBean{});
    ASSERT_TRUE(testutil::waitUntil([&] { return usb.endsWith("<closed>"); }));
    EXPECT_EQ(usb, "<closed>");
}
