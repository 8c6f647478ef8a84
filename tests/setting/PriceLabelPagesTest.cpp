// The price-label printer page and the label template editor on BackOfficeStub, with a fake
// USB label printer and the template store in a temporary folder.
#include "PriceLabelFixture.h"

#include "models/setting/PriceLabelPrinter.h"
#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "printing/label/SettleLabelPrinter.h"
#include "printing/ticket/UsbAdapter.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/setting/label/CreateEditLabelPage.h"
#include "routes/setting/label/LabelCanvas.h"
#include "routes/setting/label/PriceLabelPrinterPage.h"
#include "support/FakeUsb.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/SizeAdapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

constexpr int kLabelVendor = 0x1203;
constexpr int kLabelProduct = 0x0230;

} // namespace

class PriceLabelPrinterPageTest : public PriceLabelTest {
protected:
    void SetUp() override
    {
        PriceLabelTest::SetUp();
        UsbAdapter::instance().setBackend(std::make_unique<FakeUsb>(
            &usb, QList<UsbDeviceDescription>{{kLabelVendor, kLabelProduct, "TSC", "TTP-244", ""}}));
        serveTwoGoods();
    }

    void confirmAlert()
    {
        auto* alert = waitForDialog<ShowAlertDialog>();
        ASSERT_NE(alert, nullptr);
        click(alert->buttons()[1]);
    }

    QByteArray usb;
};

TEST_F(PriceLabelPrinterPageTest, EmptyStoreShowsTheChosenDefaultAndPrintsEachGoodsPerCopy)
{
    serveTwoGoods(500);
    auto* page = openInPane(new PriceLabelPrinterPage);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("CommSpCommodity/appList") == 1; }));
    ASSERT_EQ(page->templates().size(), 1u);
    EXPECT_EQ(page->templates()[0].name, QStringLiteral("System default label"));
    ASSERT_NE(page->chosenTemplate(), nullptr);
    EXPECT_TRUE(testutil::waitUntil([&] { return page->status() == QStringLiteral("Not set"); }));

    // Print without goods is refused.
    click(find(page, QStringLiteral("printButton")));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("No product selected")); }));

    // "whole" while the late goods list is on its way takes that answer, and again once it is
    // there asks nothing: one query.
    click(find(page, QStringLiteral("scopeRow1")));
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }));
    click(find(page, QStringLiteral("scopeRow1")));
    EXPECT_EQ(page->scope(), PriceLabelPrinterPage::allGoods);
    EXPECT_EQ(count("CommSpCommodity/appList"), 1);

    // "−" at 1 stays 1; two "+" make three copies.
    page->changeCount(-1);
    EXPECT_EQ(page->printCount(), 1);
    page->changeCount(1);
    page->changeCount(1);

    // A device choice stores the record and checks it.
    click(find(page, QStringLiteral("labelPrinterRow")));
    auto* select = waitForDialog<CommonSingleSelectDialog>();
    ASSERT_NE(select, nullptr);
    select->onTapRow(0);
    EXPECT_TRUE(testutil::waitUntil([&] { return page->status().endsWith(QStringLiteral("(Connected)")); }));
    const QString stored = SpUtil::getString(PrefKeys::priceLabelPrinterConfig).value_or(QString());
    EXPECT_EQ(stored.toStdString(),
              R"({"name":"TSC TTP-244","usbDeviceName":"TSC TTP-244","usbVendorId":4611,"usbProductId":560})");

    click(find(page, QStringLiteral("printButton")));
    confirmAlert();
    EXPECT_TRUE(testutil::waitUntil([&] { return usb.count("PRINT ") >= 6; }, 10000)) << usb.toStdString();

    // Leaving writes the page's templates and choices into the store.
    QPointer<QWidget> left(pane()->currentPage());
    pane()->pushReplacement(new QWidget);
    ASSERT_TRUE(testutil::waitUntil([&] { return left.isNull(); }));
    EXPECT_EQ(LabelStore::instance().templateList.size(), 1u);
    EXPECT_EQ(LabelStore::instance().printScope, PriceLabelPrinterPage::allGoods);
}

TEST_F(PriceLabelPrinterPageTest, EditorDefaultsRefusalsAndBackKeepTheTemplate)
{
    PriceLabelModel given;
    given.id = 77;
    given.name = QStringLiteral("Shelf");
    auto* editor = openInPane(new CreateEditLabelPage(given));
    const PriceLabelModel& w = editor->workingTemplate();
    EXPECT_EQ(w.direction, 0);
    EXPECT_EQ(w.printerDpi, 200);
    EXPECT_EQ(w.paperType, 0);
    EXPECT_EQ(editor->gap(), 3);
    EXPECT_EQ(w.labelWidth, 75);
    EXPECT_EQ(w.labelHeight, 75);
    EXPECT_EQ(editor->canvas()->size(), QSize(int(SizeAdapter::width(750)), int(SizeAdapter::width(750))));

    // No elements: refused.
    click(find(editor, QStringLiteral("saveButton")));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("No label content added")); }));

    // A caption equal to a mark text is that data field; any other is a custom text.
    editor->createLabelItem(Messages::text("str_shangpinmingchen"));
    EXPECT_EQ(w.labelData.back().mLabelAttrValue, 1);
    EXPECT_EQ(w.labelData.back().startX, 10);
    editor->createLabelItem(QString());
    EXPECT_EQ(w.labelData.back().mLabelAttrValue, SubLabelItem::customTextMark);
    EXPECT_EQ(editor->selectedId(), w.labelData.back().itemId);

    // A font step with nothing selected changes only later elements.
    editor->selectItem(-1);
    editor->chooseFont(3);
    EXPECT_EQ(w.labelData.front().mFontSize, 1);

    for (int i = 0; i < 5; ++i)
        editor->changeGap(-1);
    EXPECT_EQ(editor->gap(), 0);
    EXPECT_TRUE(given.labelData.empty()); // the given template never changes
}

TEST_F(PriceLabelPrinterPageTest, AFailedSaveOrDeleteKeepsTheEditorOpenAndTheStoredTemplates)
{
    PriceLabelModel shelf;
    shelf.id = 77;
    shelf.name = QStringLiteral("Shelf");
    shelf.isSelected = true;
    struct Case {
        const char* name;
        bool readFirst; // the store read the file before it became unusable
    };
    const Case cases[] = {{"label file unwritable", true}, {"label file unreadable", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString labels = root.filePath(QStringLiteral("labels"));
        ASSERT_TRUE(QDir().mkpath(labels));
        const QString file = QDir(labels).filePath(QString::fromLatin1(LabelStore::fileName));
        const QByteArray stored = QByteArray::fromStdString(Json{{"data", {{"77", shelf.toJson()}}}}.dump());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stored);
        f.close();
        LabelStore::setFolder(labels);
        if (c.readFirst) {
            ASSERT_TRUE(LabelStore::instance().init());
            // The folder moves away and a plain file takes its place: nothing can be written there.
            ASSERT_TRUE(QDir().rename(labels, labels + QStringLiteral(".kept")));
            QFile blocker(labels);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            // A folder where the file should be: it cannot be read.
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QDir().mkpath(file));
        }
        const std::vector<Json> listed = LabelStore::instance().templateList;

        auto* editor = openInPane(new CreateEditLabelPage(shelf));
        editor->createLabelItem(Messages::text("str_shangpinmingchen"));
        toasts.clear();
        for (const char* button : {"saveButton", "deleteButton"}) {
            click(find(editor, QString::fromLatin1(button)));
            ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_label_store_failed")); })) << button;
            toasts.clear();
            EXPECT_EQ(pane()->currentPage(), editor) << button;
        }
        EXPECT_EQ(LabelStore::instance().templateList, listed);
        if (c.readFirst) {
            EXPECT_EQ(LabelStore::instance().templateMap(), Json({{"77", shelf.toJson()}}));
            QFile kept(QDir(labels + QStringLiteral(".kept")).filePath(QString::fromLatin1(LabelStore::fileName)));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), stored);
        } else {
            EXPECT_TRUE(QFileInfo(file).isDir());
        }
        // The whole pane goes, so the next case's pane is the only one.
        nav.pop();
        ASSERT_TRUE(testutil::waitUntil([&] { return pane() == nullptr; }));
    }
}

// The template sales print with shows ticked from the first visit: the one ticked in the store,
// else the shipped default, first in the grid when the store does not hold it.
TEST_F(PriceLabelPrinterPageTest, TheTemplateSalesPrintWithShowsTicked)
{
    PriceLabelModel shelf;
    shelf.id = 77;
    shelf.name = QStringLiteral("Shelf");
    PriceLabelModel chosenShelf = shelf;
    chosenShelf.isSelected = true;
    const PriceLabelModel storedDefault = *SettleLabelPrinter::defaultTemplate();
    const qint64 shipped = PriceLabelModel::defaultTemplateId;
    struct Case {
        const char* what;
        std::vector<PriceLabelModel> stored;
        std::vector<qint64> shown; // the grid's ids in order
        qint64 ticked;
    };
    const Case cases[] = {
        {"a fresh terminal", {}, {shipped}, shipped},
        {"a template never chosen", {shelf}, {shipped, 77}, shipped},
        {"the default stored unticked", {shelf, storedDefault}, {77, shipped}, shipped},
        {"a chosen template", {chosenShelf}, {77}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir labels;
        LabelStore::setFolder(labels.path());
        ASSERT_TRUE(LabelStore::instance().init());
        for (const PriceLabelModel& t : c.stored)
            ASSERT_TRUE(LabelStore::instance().save(t.id, t.toJson()));
        auto* page = openInPane(new PriceLabelPrinterPage);
        std::vector<qint64> shown;
        for (const PriceLabelModel& t : page->templates())
            shown.push_back(t.id);
        EXPECT_EQ(shown, c.shown);
        ASSERT_NE(page->chosenTemplate(), nullptr);
        EXPECT_EQ(page->chosenTemplate()->id, c.ticked);
        for (size_t i = 0; i < shown.size(); ++i) {
            QWidget* card = find(page, QStringLiteral("labelTemplate%1").arg(i));
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(find<CircleHookSelctorWidget>(card, QStringLiteral("labelCheck"))->selected(),
                      shown[i] == c.ticked)
                << i;
        }
        nav.pop();
        ASSERT_TRUE(testutil::waitUntil([&] { return pane() == nullptr; }));
    }
}
