// The demo label printer: its job lines, and the price-label printer page reaching it through
// the USB device list in the test's own runtime folder, as a user reaches it.
#include "PriceLabelFixture.h"

#include "DemoLabelPrinter.h"
#include "TsplJobReader.h"
#include "models/setting/PriceLabelPrinter.h"
#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/JoinedUsbBackend.h"
#include "printing/ticket/UsbAdapter.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/SelectRow.h"
#include "routes/setting/label/PriceLabelPrinterPage.h"
#include "support/FakeUsb.h"

#include <QFile>
#include "widgets/CommonTextLabel.h"
#include <QTemporaryDir>

// Checks the demo label printer from two sides: the reader that sums up each print job in one
// line, and the settings page that finds the printer among the USB devices and prints to it. The
// first test feeds job bytes to the reader in chunks and compares the lines. The page test starts
// the tool on its socket, chooses it in the device list, prints two labels and stops it again. The
// fixture joins one fake attached device with the demo printer, so the list is made the way the
// program makes it.
TEST(DemoLabelPrinterTest, TellsEachJobInOneLine)
{
    // The job has no PRINT command, so each case can add its own. The text is sent in GBK, and
    // \["] is how TSPL writes a quotation mark inside a string.
    const QByteArray job = "SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nCLS\r\nTEXT 10,10,\"TSS24.BF2\",0,1,1,\""
        + GbkCodec::encode(QStringLiteral("苹果")) + "\"\r\nTEXT 10,40,\"TSS24.BF2\",0,1,1,\"say \\[\"]hi\\[\"]\"\r\n"
        + "BARCODE 10,70,\"128\",30,1,0,2,2,\"6901\"\r\n";
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        QStringList lines; // from feed and finish together
    };
    // The copies are the product of both PRINT numbers, so 2,3 gives 6, and a missing second
    // number counts as 1. CLS drops the texts but keeps the label size, so the bare second job
    // still reports 40 mm x 30 mm. The receipt's length is given because its last byte is zero and
    // would otherwise be lost.
    const Case cases[] = {
        {"one job, split mid-line",
         {job.left(30), job.mid(30) + "PRI", "NT 1,1\r\n"},
         {QStringLiteral("label 40 mm x 30 mm, 1 copy: 苹果 | say \"hi\" | barcode 6901")}},
        {"sets times copies",
         {job + "PRINT 2,3\r\n"},
         {QStringLiteral("label 40 mm x 30 mm, 6 copies: 苹果 | say \"hi\" | barcode 6901")}},
        {"two jobs, the second bare",
         {job + "PRINT 1\r\nCLS\r\nPRINT 1,1\r\n"},
         {QStringLiteral("label 40 mm x 30 mm, 1 copy: 苹果 | say \"hi\" | barcode 6901"),
          QStringLiteral("label 40 mm x 30 mm, 1 copy")}},
        {"a receipt's bytes",
         {QByteArray("\x1b@Hello\n\x1dV\x00", 11)},
         {QStringLiteral("11 bytes without a PRINT command (not a label job)")}},
        {"a probe that sends nothing", {}, {}},
    };
    for (const Case& c : cases) {
        // A new reader for each case, as it keeps unfinished input between chunks.
        TsplJobReader reader;
        QStringList lines;
        for (const QByteArray& chunk : c.chunks)
            lines += reader.feed(chunk);
        // Reports what is still pending when the data ends, such as bytes that never led to a
        // PRINT.
        lines += reader.finish();
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

class DemoLabelPrinterPageTest : public PriceLabelTest {
protected:
    void SetUp() override
    {
        PriceLabelTest::SetUp();
        // The program's own joining of attached devices and the demo printer.
        UsbAdapter::instance().setBackend(std::make_unique<JoinedUsbBackend>(
            std::make_unique<FakeUsb>(nullptr, QList<UsbDeviceDescription>{{0x1203, 0x0230, "TSC", "TTP-244", ""}})));
        serveTwoGoods();
    }

    // The texts of the device list the page offers; the dialog stays open.
    QStringList deviceChoices(PriceLabelPrinterPage* page, CommonSingleSelectDialog** dialog)
    {
        click(find(page, QStringLiteral("labelPrinterRow")));
        *dialog = waitForDialog<CommonSingleSelectDialog>();
        // Stays empty when no dialog appears, so the comparison in the test fails instead of a
        // null dialog being read.
        QStringList texts;
        if (*dialog) {
            for (SelectRow* row : (*dialog)->rows())
                texts << row->findChild<CommonTextLabel*>()->text();
        }
        return texts;
    }
};

TEST_F(DemoLabelPrinterPageTest, ListedWhileItRunsChosenStoredAndPrintedTo)
{
    const QString out = folder.filePath(QStringLiteral("labels.tspl"));
    QStringList told;
    // The callback receives one line for each finished job, which is how the test learns that a
    // label has arrived.
    auto tool = std::make_unique<DemoLabelPrinter>(out, [&told](const QString& line) { told << line; });
    QString error;
    ASSERT_TRUE(tool->listen(DemoLabelPrinterUsb::socketPath(), &error)) << error.toStdString();
    EXPECT_TRUE(DemoLabelPrinterUsb::socketPath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    // Neither the group nor others may read or write the socket, so other users cannot print to
    // it.
    EXPECT_EQ(
        QFile::permissions(DemoLabelPrinterUsb::socketPath())
            & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup),
        QFileDevice::Permissions{});

    auto* page = openInPane(new PriceLabelPrinterPage);
    // The goods list must have been requested before anything is chosen or printed.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("CommSpCommodity/appList") == 1; }));
    CommonSingleSelectDialog* dialog = nullptr;
    // Attached devices come first and the demo printer last, which makes it row 1 in the tap
    // below.
    EXPECT_EQ(deviceChoices(page, &dialog),
              (QStringList{QStringLiteral("TSC TTP-244"), QStringLiteral("Demo label printer")}));
    ASSERT_NE(dialog, nullptr);
    dialog->onTapRow(1);
    EXPECT_TRUE(testutil::waitUntil([&] { return page->status() == QStringLiteral("Demo label printer (Connected)"); }))
        << page->status().toStdString();
    // The choice is stored with its name and ids; 4617 is 0x1209 in decimal.
    EXPECT_EQ(
        SpUtil::getString(PrefKeys::priceLabelPrinterConfig).value_or(QString()).toStdString(),
        R"({"name":"Demo label printer","usbDeviceName":"Demo label printer","usbVendorId":4617,"usbProductId":1})");

    // Every goods of the shop, one copy each: two TSPL jobs arrive in the file.
    click(find(page, QStringLiteral("scopeRow1")));
    click(find(page, QStringLiteral("printButton")));
    auto* alert = waitForDialog<ShowAlertDialog>();
    ASSERT_NE(alert, nullptr);
    click(alert->buttons()[1]);
    // Printing runs on after the click, so the test waits for both job lines before it opens the
    // file.
    ASSERT_TRUE(testutil::waitUntil([&] { return told.size() == 2; }, 10000)) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Apple"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("Pear"))) << told[1].toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One set of one copy for each of the two goods.
    EXPECT_EQ(bytes.count("PRINT 1,1\r\n"), 2);
    // The file starts with the first job's own SIZE command, with nothing written ahead of it.
    EXPECT_TRUE(bytes.startsWith("SIZE ")) << bytes.left(40).toStdString();

    // The tool stopped: the device is gone from the list and the stored choice reads as unplugged.
    QPointer<QWidget> left(pane()->currentPage());
    // The old page is replaced and its deletion awaited before the tool stops, so the status
    // checked below comes from a new page that reads the stored choice.
    pane()->pushReplacement(new QWidget);
    ASSERT_TRUE(testutil::waitUntil([&] { return left.isNull(); }));
    // Destroying the tool takes the demo printer out of the device list, while the stored choice
    // stays.
    tool.reset();
    auto* again = openInPane(new PriceLabelPrinterPage);
    EXPECT_TRUE(testutil::waitUntil([&] {
        return again->status() == QStringLiteral("Demo label printer (Unable to connect)");
    })) << again->status().toStdString();
    EXPECT_EQ(deviceChoices(again, &dialog), QStringList{QStringLiteral("TSC TTP-244")});
}
