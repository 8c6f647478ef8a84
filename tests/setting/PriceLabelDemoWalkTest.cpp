// The README's price tag printer road on the in-process demo back office: settings item 4,
// the demo label printer chosen from the USB device list, a template made in the editor, the
// Coffee category printed twice, and what the demo printer told; the shipped default edited
// and printed after a payment; screenshots of the page and the editor in Chinese and English.
#include "PriceLabelFixture.h"

#include "DemoLabelPrinter.h"
#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "printing/label/SettleLabelPrinter.h"
#include "printing/ticket/JoinedUsbBackend.h"
#include "printing/ticket/UsbAdapter.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/base/TapArea.h"
#include "routes/common/GlobalController.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/SelectRow.h"
#include "routes/common/dialog/SingleChoiceGoodsCategoryDialog.h"
#include "routes/setting/ManagementPage.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/label/CreateEditLabelPage.h"
#include "routes/setting/label/LabelCanvas.h"
#include "routes/setting/label/LabelDialogs.h"
#include "routes/setting/label/PriceLabelPrinterPage.h"
#include "support/DemoOnStub.h"
#include "support/FakeUsb.h"
#include "widgets/AssetImage.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

void sendCanvasMouse(QWidget* w, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class PriceLabelDemoWalk : public PriceLabelTest {
protected:
    void SetUp() override
    {
        PriceLabelTest::SetUp();
        // Sizes follow the window, as in the program.
        SizeAdapter::setWindowSize(QSizeF(nav.size()));
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo));
        controller = new GlobalController(&nav);
        controller->init();
        GlobalController::setCurrent(controller);
        SettingPage::setAreaPageFactory(4, [] { return new PriceLabelPrinterPage; });
        // No USB device is attached; the demo label printer runs in the test's runtime folder.
        UsbAdapter::instance().setBackend(
            std::make_unique<JoinedUsbBackend>(std::make_unique<FakeUsb>(nullptr, QList<UsbDeviceDescription>{})));
        tool = std::make_unique<DemoLabelPrinter>(folder.filePath(QStringLiteral("labels.tspl")),
                                                  [this](const QString& line) { told << line; });
        QString error;
        ASSERT_TRUE(tool->listen(DemoLabelPrinterUsb::socketPath(), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        SettingPage::setAreaPageFactory(4, nullptr);
        PriceLabelTest::TearDown();
        SizeAdapter::setWindowSize(QSizeF(1920, 1080));
        tool.reset();
    }

    template <class P>
    P* top()
    {
        return waitForTop<P>();
    }

    // The settings tab, then item 4.
    PriceLabelPrinterPage* openFromSettings()
    {
        auto* settings = new SettingPage;
        nav.push(NestedRouteNavigator::build(settings, ManagementPage::kHomeNavigatorId));
        EXPECT_TRUE(testutil::waitUntil([settings] { return settings->isBuildFinish(); }));
        click(find(settings, QStringLiteral("settingItem_4")));
        auto* page = top<PriceLabelPrinterPage>();
        // The device check starts after 200 ms and ends in the printer row's status.
        EXPECT_TRUE(testutil::waitUntil([page] { return page && !page->status().isEmpty(); }));
        return page;
    }

    // Chooses the option of that text in the open choice dialog.
    void chooseOption(const QString& caption)
    {
        auto* dialog = waitForDialog<LabelSettingDialog>();
        ASSERT_NE(dialog, nullptr);
        for (int i = 0;; ++i) {
            QWidget* row = dialog->findChild<QWidget*>(QStringLiteral("option%1").arg(i));
            ASSERT_NE(row, nullptr) << caption.toStdString();
            if (row->findChild<QLabel*>()->text() == caption) {
                QPointer<LabelSettingDialog> closing(dialog);
                click(row);
                ASSERT_TRUE(testutil::waitUntil([&] { return closing.isNull() || !closing->isVisible(); }));
                return;
            }
        }
    }

    void typeInTextDialog(const QString& typed)
    {
        auto* dialog = waitForDialog<LabelTextEditDialog>();
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("textField"));
        // The field has the keys as the dialog shows, its old text chosen: what is typed replaces it.
        ASSERT_TRUE(testutil::waitUntil([&] { return dialog->window()->focusWidget() == field; }));
        EXPECT_EQ(field->selectedText(), field->text());
        // The test keyboard has Latin keys only; Chinese arrives as an input method would give it.
        if (typed.toLatin1() == typed.toUtf8())
            QTest::keyClicks(dialog->window()->focusWidget(), typed);
        else
            field->insert(typed);
        EXPECT_EQ(field->text(), typed);
        QPointer<LabelTextEditDialog> closing(dialog);
        click(dialog->findChild<QPushButton*>(QStringLiteral("doneButton")));
        ASSERT_TRUE(testutil::waitUntil([&] { return closing.isNull() || !closing->isVisible(); }));
    }

    // Drags the selected element from its corner to a place on the canvas.
    void dragSelected(CreateEditLabelPage* editor, QPointF to)
    {
        LabelCanvas* canvas = editor->canvas();
        QPointF from;
        for (const SubLabelItem& i : editor->workingTemplate().labelData)
            if (i.itemId == editor->selectedId())
                from = QPointF(double(*i.startX), double(*i.startY)) * canvas->scale() + QPointF(4, 4);
        sendCanvasMouse(canvas, QEvent::MouseButtonPress, from);
        sendCanvasMouse(canvas, QEvent::MouseMove, (from + to) / 2);
        sendCanvasMouse(canvas, QEvent::MouseMove, to);
        sendCanvasMouse(canvas, QEvent::MouseButtonRelease, to);
        testutil::spin();
    }

    // "new label": name, size 60 x 40, four contents and a custom text, each dragged to its
    // row; the editor is left open.
    CreateEditLabelPage* makeShelfLabel(PriceLabelPrinterPage* page, const QString& name, const QString& custom)
    {
        click(find(page, QStringLiteral("newLabel")));
        auto* editor = top<CreateEditLabelPage>();
        click(find(editor, QStringLiteral("labelItem1")));
        typeInTextDialog(name);
        click(find(editor, QStringLiteral("labelItem5")));
        auto* size = waitForDialog<LabelSizeEditDialog>();
        EXPECT_NE(size, nullptr);
        if (!size)
            return editor;
        EXPECT_TRUE(testutil::waitUntil([&] {
            return size->window()->focusWidget() == size->findChild<QLineEdit*>(QStringLiteral("widthField"));
        }));
        for (const auto& [field, value] : {std::pair{"widthField", "60"}, std::pair{"heightField", "40"}}) {
            auto* edit = size->findChild<QLineEdit*>(QString::fromLatin1(field));
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(value));
        }
        QPointer<LabelSizeEditDialog> sizing(size);
        click(size->findChild<QPushButton*>(QStringLiteral("doneButton")));
        EXPECT_TRUE(testutil::waitUntil([&] { return sizing.isNull() || !sizing->isVisible(); }));
        testutil::spin();
        const double row = editor->canvas()->height() / 6.0;
        const char* contents[] = {"str_shangpinmingchen", "str_lingshoujia", "str_space", "str_tiaoma2"};
        for (int i = 0; i < 4; ++i) {
            click(find(editor, QStringLiteral("addContent")));
            chooseOption(text(contents[i]));
            // The name in large letters, the price in medium, the rest small.
            if (i < 3)
                click(find(editor, QStringLiteral("font%1").arg(3 - i)));
            dragSelected(editor, QPointF(20, 10 + row * (i == 3 ? 4 : i)));
        }
        click(find(editor, QStringLiteral("addCustomText")));
        typeInTextDialog(custom);
        dragSelected(editor, QPointF(editor->canvas()->width() / 2.0, 10 + row * 2));
        editor->selectItem(-1);
        return editor;
    }

    // Scrolls the editor so the whole canvas shows.
    static void showCanvas(CreateEditLabelPage* editor)
    {
        if (auto* area = editor->findChild<QScrollArea*>())
            area->ensureWidgetVisible(editor->canvas(), 0, 0);
    }

    // The demo label printer, the only row of the device list, chosen and checked.
    void chooseDemoPrinter(PriceLabelPrinterPage* page)
    {
        click(find(page, QStringLiteral("labelPrinterRow")));
        auto* devices = waitForDialog<CommonSingleSelectDialog>();
        ASSERT_NE(devices, nullptr);
        click(devices->rows()[0]);
        ASSERT_TRUE(
            testutil::waitUntil([&] { return page->status() == QStringLiteral("Demo label printer (Connected)"); }));
    }

    // The window at that size, and the design sizes following it, as the program does.
    void useWindowSize(const QSize& size)
    {
        nav.resize(size);
        SizeAdapter::setWindowSize(QSizeF(size));
        testutil::spin();
    }

    // Back in the editor's title bar, as a person taps it.
    void tapBack(CreateEditLabelPage* editor)
    {
        ASSERT_NE(editor, nullptr);
        auto* back = editor->backButton()->findChild<TapArea*>();
        ASSERT_NE(back, nullptr);
        click(back);
    }

    // Where the demo printer's last label put its barcode: "x,y" of its BARCODE command.
    QString lastBarcodePlace() const
    {
        QFile file(folder.filePath(QStringLiteral("labels.tspl")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray tspl = file.readAll();
        const qsizetype at = tspl.lastIndexOf("BARCODE ");
        if (at < 0)
            return {};
        const QList<QByteArray> fields = tspl.mid(at + 8, 40).split(',');
        return fields.size() < 2 ? QString() : QString::fromLatin1(fields[0] + ',' + fields[1]);
    }

    // Prints a label and waits for the demo printer to tell it.
    template <class Print>
    QString barcodePlaceOf(Print print)
    {
        const qsizetype before = told.size();
        print();
        EXPECT_TRUE(testutil::waitUntil([&] { return told.size() > before; }, 15000));
        return lastBarcodePlace();
    }

    void saveShot(QWidget* window, const QString& name)
    {
        const QString shots = QStringLiteral(KORVANE_ARTIFACTS_DIR);
        QDir().mkpath(shots);
        testutil::waitUntil([window] { return testutil::scaledIn(window); });
        testutil::spin();
        EXPECT_TRUE(window->grab().save(shots + QLatin1Char('/') + name, "PNG")) << name.toStdString();
    }

    std::unique_ptr<DemoBackOffice> demo;
    GlobalController* controller = nullptr;
    std::unique_ptr<DemoLabelPrinter> tool;
    QStringList told;
};

TEST_F(PriceLabelDemoWalk, ATemplateMadeByHandPrintsTheCoffeesTwiceOnTheDemoPrinter)
{
    auto* page = openFromSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->status(), QStringLiteral("Not set"));

    // The demo label printer is in the device list; choosing it stores and checks it.
    click(find(page, QStringLiteral("labelPrinterRow")));
    auto* devices = waitForDialog<CommonSingleSelectDialog>();
    ASSERT_NE(devices, nullptr);
    ASSERT_EQ(devices->rows().size(), 1);
    EXPECT_EQ(devices->rows()[0]->findChild<CommonTextLabel*>()->text(), QStringLiteral("Demo label printer"));
    click(devices->rows()[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->status() == QStringLiteral("Demo label printer (Connected)"); }))
        << page->status().toStdString();

    CreateEditLabelPage* editor = makeShelfLabel(page, QStringLiteral("Shelf"), QStringLiteral("Fresh today"));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->workingTemplate().labelData.size(), 5u);
    showCanvas(editor);
    saveShot(&nav, QStringLiteral("label_editor_en.png"));
    click(find(editor, QStringLiteral("saveButton")));
    page = top<PriceLabelPrinterPage>();
    ASSERT_EQ(page->templates().size(), 2u);
    EXPECT_EQ(page->templates()[1].name, QStringLiteral("Shelf"));

    // Its picture chooses it.
    click(find(find(page, QStringLiteral("labelTemplate1")), QStringLiteral("labelPicture")));
    ASSERT_NE(page->chosenTemplate(), nullptr);
    EXPECT_EQ(page->chosenTemplate()->name, QStringLiteral("Shelf"));

    // classification: Coffee; two copies.
    click(find(page, QStringLiteral("scopeRow2")));
    auto* categories = waitForDialog<SingleChoiceGoodsCategoryDialog>();
    ASSERT_NE(categories, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return categories->rowCount() > 0; }));
    int coffee = -1;
    for (int i = 0; i < categories->oneLevelList().size(); ++i)
        if (categories->oneLevelList()[i].name == QStringLiteral("Coffee"))
            coffee = i;
    ASSERT_GE(coffee, 0);
    categories->onTapStatus(coffee);
    QPointer<SingleChoiceGoodsCategoryDialog> chosen(categories);
    click(categories->confirmButton());
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (chosen.isNull() || !chosen->isVisible()) && stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking();
    }));
    click(find<NumberSettingWidget>(page, QStringLiteral("printCount"))->addCell());
    EXPECT_EQ(page->printCount(), 2);
    saveShot(&nav, QStringLiteral("price_label_printer_en.png"));

    click(find(page, QStringLiteral("printButton")));
    auto* alert = waitForDialog<ShowAlertDialog>();
    ASSERT_NE(alert, nullptr);
    click(alert->buttons()[1]);
    ASSERT_TRUE(testutil::waitUntil([&] { return told.size() >= 14; }, 15000)) << told.join('\n').toStdString();
    EXPECT_TRUE(testutil::holdsFor([&] { return told.size() == 14; }, 200)) << told.join('\n').toStdString();
    EXPECT_EQ(
        told[0],
        QStringLiteral("label 60 mm x 40 mm, 1 copy: Americano | 350ml | barcode 6901234560077 | 18.00 | Fresh today"))
        << told.join('\n').toStdString();
    EXPECT_EQ(told[0], told[1]);
    EXPECT_TRUE(told[13].startsWith(QStringLiteral("label 60 mm x 40 mm, 1 copy: Pour-over Ethiopia")))
        << told[13].toStdString();

    // The file holds the TSPL as sent.
    QFile file(folder.filePath(QStringLiteral("labels.tspl")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray tspl = file.readAll();
    EXPECT_EQ(tspl.count("PRINT 1,1\r\n"), 14);
    EXPECT_TRUE(tspl.startsWith("SIZE 60 mm,40 mm\r\n")) << tspl.left(80).toStdString();
}

// A fresh terminal: the shipped default is the chosen template, ticked as the one sales print
// with, and it still is after another settings entry was shown in its place; it prints the whole
// catalogue.
TEST_F(PriceLabelDemoWalk, TheDefaultTemplateStaysChosenOnTheNextVisit)
{
    auto* page = openFromSettings();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->chosenTemplate(), nullptr);
    EXPECT_TRUE(
        find<CircleHookSelctorWidget>(find(page, QStringLiteral("labelTemplate0")), QStringLiteral("labelCheck"))
            ->selected());
    auto* settings = nav.findChild<SettingPage*>();
    ASSERT_NE(settings, nullptr);
    click(find(settings, QStringLiteral("settingItem_1")));
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<PriceLabelPrinterPage*>() == nullptr; }));
    click(find(settings, QStringLiteral("settingItem_4")));
    page = top<PriceLabelPrinterPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return !page->status().isEmpty(); }));
    ASSERT_EQ(page->templates().size(), 1u);
    ASSERT_NE(page->chosenTemplate(), nullptr);
    EXPECT_EQ(page->chosenTemplate()->id, PriceLabelModel::defaultTemplateId);
    EXPECT_TRUE(
        find<CircleHookSelctorWidget>(find(page, QStringLiteral("labelTemplate0")), QStringLiteral("labelCheck"))
            ->selected());

    ASSERT_NO_FATAL_FAILURE(chooseDemoPrinter(page));
    click(find(page, QStringLiteral("scopeRow1")));
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking(); }));
    click(find(page, QStringLiteral("printButton")));
    auto* alert = waitForDialog<ShowAlertDialog>();
    ASSERT_NE(alert, nullptr) << toasts.join('|').toStdString();
    click(alert->buttons()[1]);
    ASSERT_TRUE(testutil::waitUntil([&] { return !told.isEmpty(); }, 15000));
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("label 40 mm x 30 mm, 1 copy: "))) << told[0].toStdString();
    EXPECT_FALSE(toasts.contains(QStringLiteral("No template selected")));
}

// The shipped default, edited to 60 x 40 mm: its card shows the picture taken at the save, the
// labels of a paid order use it at once, and it is still the chosen one on the next visit.
TEST_F(PriceLabelDemoWalk, AnEditedDefaultTemplateIsUsedAtOnceAndShowsItsOwnPicture)
{
    SpUtil::putBool(PrefKeys::settlePagePrintLabelSwitch, true);
    auto* page = openFromSettings();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseDemoPrinter(page));
    ASSERT_EQ(page->templates().size(), 1u);
    EXPECT_EQ(page->templates()[0].name, text("str_label_template_default_name"));

    click(find(find(page, QStringLiteral("labelTemplate0")), QStringLiteral("labelEdit")));
    auto* editor = top<CreateEditLabelPage>();
    ASSERT_NE(editor, nullptr);
    click(find(editor, QStringLiteral("labelItem5")));
    auto* size = waitForDialog<LabelSizeEditDialog>();
    ASSERT_NE(size, nullptr);
    for (const auto& [field, value] : {std::pair{"widthField", "60"}, std::pair{"heightField", "40"}}) {
        auto* edit = size->findChild<QLineEdit*>(QString::fromLatin1(field));
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(value));
    }
    QPointer<LabelSizeEditDialog> sizing(size);
    click(size->findChild<QPushButton*>(QStringLiteral("doneButton")));
    ASSERT_TRUE(testutil::waitUntil([&] { return sizing.isNull() || !sizing->isVisible(); }));
    click(find(editor, QStringLiteral("saveButton")));
    page = top<PriceLabelPrinterPage>();
    ASSERT_NE(page, nullptr);

    // The card: the saved picture, not the built-in one, and the tick of the chosen template.
    const PriceLabelModel& edited = page->templates()[0];
    ASSERT_TRUE(edited.labelImageUrl && QFileInfo::exists(*edited.labelImageUrl));
    QWidget* card = find(page, QStringLiteral("labelTemplate0"));
    const QImage shown = find<QLabel>(card, QStringLiteral("labelPreview"))->pixmap().toImage();
    const QSize box(SizeAdapter::w(180), SizeAdapter::w(180));
    EXPECT_EQ(shown,
              QPixmap(*edited.labelImageUrl).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
    EXPECT_NE(shown, AssetImage::pixmap(QStringLiteral("images/icon_default_price_label.png"), QSizeF(box)).toImage());
    EXPECT_TRUE(find<CircleHookSelctorWidget>(card, QStringLiteral("labelCheck"))->selected());

    // A payment's labels, with the page still open: the edited size.
    SettleOrderInfoBean paid;
    CommodityDetail americano;
    americano.name = QStringLiteral("Americano");
    americano.count = 1;
    paid.detailList = std::vector<CommodityDetail>{americano};
    SettleLabelPrinter::printLable(paid);
    ASSERT_TRUE(testutil::waitUntil([&] { return !told.isEmpty(); }, 15000));
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("label 60 mm x 40 mm, 1 copy: Americano"))) << told[0].toStdString();

    // Left and opened again: still the chosen template, and so after a payment.
    nav.pop();
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<PriceLabelPrinterPage*>() == nullptr; }));
    page = openFromSettings();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->chosenTemplate(), nullptr);
    EXPECT_EQ(page->chosenTemplate()->labelWidth, 60);
    told.clear();
    SettleLabelPrinter::printLable(paid);
    ASSERT_TRUE(testutil::waitUntil([&] { return !told.isEmpty(); }, 15000));
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("label 60 mm x 40 mm"))) << told[0].toStdString();
    SpUtil::remove(PrefKeys::settlePagePrintLabelSwitch);
}

// Back in the editor, on a new label and on Edit, closes the editor in the settings pane and
// nothing else, on a small screen and on a laptop's; what the editor changed is dropped.
TEST_F(PriceLabelDemoWalk, BackClosesTheEditorInItsPaneAtEverySize)
{
    for (const QSize& size : {QSize(1024, 768), QSize(1440, 900)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        useWindowSize(size);
        auto* page = openFromSettings();
        ASSERT_NE(page, nullptr);
        auto* settings = nav.findChild<SettingPage*>();
        const size_t elements = page->templates()[0].labelData.size();
        for (const char* opener : {"newLabel", "labelEdit"}) {
            click(find(page, QString::fromLatin1(opener)));
            QPointer<CreateEditLabelPage> editor(top<CreateEditLabelPage>());
            ASSERT_NE(editor, nullptr) << opener;
            editor->createLabelItem(QStringLiteral("Fresh today"));
            ASSERT_NO_FATAL_FAILURE(tapBack(editor));
            ASSERT_TRUE(testutil::waitUntil([&] { return editor.isNull() || !editor->isVisible(); })) << opener;
            EXPECT_EQ(top<PriceLabelPrinterPage>(), page) << opener;
            EXPECT_TRUE(page->isVisible()) << opener;
            EXPECT_EQ(nav.findChild<SettingPage*>(), settings) << opener;
        }
        ASSERT_EQ(page->templates().size(), 1u);
        EXPECT_EQ(page->templates()[0].labelData.size(), elements);
        nav.pop();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<PriceLabelPrinterPage*>() == nullptr; }));
    }
}

// A label made on a laptop's screen and edited again on a small one: the barcode dragged to the
// lower left keeps its place on the canvas, in the stored template, on the test label and on a
// sale's label.
TEST_F(PriceLabelDemoWalk, AnElementKeepsItsPlaceOnTheLabelAtEveryWindowSize)
{
    SpUtil::putBool(PrefKeys::settlePagePrintLabelSwitch, true);
    SettleOrderInfoBean paid;
    CommodityDetail americano;
    americano.name = QStringLiteral("Americano");
    americano.barcode = QStringLiteral("6901234560077");
    americano.count = 1;
    paid.detailList = std::vector<CommodityDetail>{americano};
    const auto storedBarcode = [] {
        for (const auto& [id, stored] : LabelStore::instance().templateMap().items())
            if (stored.value("name", std::string()) == "Shelf")
                for (const Json& item : stored["labelData"])
                    if (item["mLabelAttrValue"] == 6)
                        return item;
        return Json();
    };

    useWindowSize({1440, 900});
    auto* page = openFromSettings();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseDemoPrinter(page));
    click(find(page, QStringLiteral("newLabel")));
    auto* editor = top<CreateEditLabelPage>();
    ASSERT_NE(editor, nullptr);
    click(find(editor, QStringLiteral("labelItem1")));
    ASSERT_NO_FATAL_FAILURE(typeInTextDialog(QStringLiteral("Shelf")));
    click(find(editor, QStringLiteral("addContent")));
    ASSERT_NO_FATAL_FAILURE(chooseOption(text("str_tiaoma2")));
    const QSizeF canvas = editor->canvas()->size();
    dragSelected(editor, QPointF(canvas.width() * 0.2, canvas.height() * 0.6));
    const QString tested = barcodePlaceOf([&] { click(find(editor, QStringLiteral("testPrintButton"))); });
    ASSERT_FALSE(tested.isEmpty());
    click(find(editor, QStringLiteral("saveButton")));
    page = top<PriceLabelPrinterPage>();
    ASSERT_EQ(page->templates().size(), 2u);
    click(find(find(page, QStringLiteral("labelTemplate1")), QStringLiteral("labelPicture")));
    const Json saved = storedBarcode();
    ASSERT_FALSE(saved.is_null());
    // 75 mm on 8 dots a millimetre, the 3 mm gap under it: the barcode in the lower left.
    const QStringList place = tested.split(QLatin1Char(','));
    EXPECT_NEAR(place[0].toDouble(), 0.2 * 600, 8) << tested.toStdString();
    EXPECT_NEAR(place[1].toDouble(), 0.6 * 600 + 24, 8) << tested.toStdString();
    EXPECT_EQ(barcodePlaceOf([&] { SettleLabelPrinter::printLable(paid); }), tested);

    useWindowSize({1024, 768});
    click(find(find(page, QStringLiteral("labelTemplate1")), QStringLiteral("labelEdit")));
    editor = top<CreateEditLabelPage>();
    ASSERT_NE(editor, nullptr);
    // Drawn where it was: a tap there, at the same share of the smaller canvas, selects it.
    const QSizeF small = editor->canvas()->size();
    EXPECT_LT(small.width(), canvas.width());
    sendCanvasMouse(editor->canvas(), QEvent::MouseButtonPress,
                    QPointF(small.width() * 0.2, small.height() * 0.6) + QPointF(3, 3));
    sendCanvasMouse(editor->canvas(), QEvent::MouseButtonRelease,
                    QPointF(small.width() * 0.2, small.height() * 0.6) + QPointF(3, 3));
    ASSERT_TRUE(testutil::waitUntil([&] { return editor->selectedId() >= 0; }));
    EXPECT_EQ(editor->workingTemplate().labelData.front().mLabelAttrValue, 6);
    EXPECT_EQ(barcodePlaceOf([&] { click(find(editor, QStringLiteral("testPrintButton"))); }), tested);
    click(find(editor, QStringLiteral("saveButton")));
    page = top<PriceLabelPrinterPage>();
    ASSERT_NE(page, nullptr);
    const Json again = storedBarcode();
    for (const char* key : {"startX", "startY", "mParentWidth", "mParentHeight"})
        EXPECT_EQ(again[key], saved[key]) << key;
    EXPECT_EQ(barcodePlaceOf([&] { SettleLabelPrinter::printLable(paid); }), tested);
    SpUtil::remove(PrefKeys::settlePagePrintLabelSwitch);
}

TEST_F(PriceLabelDemoWalk, ChineseScreenshots)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    auto* page = openFromSettings();
    ASSERT_NE(page, nullptr);
    CreateEditLabelPage* editor = makeShelfLabel(page, QStringLiteral("货架标签"), QStringLiteral("今日新鲜"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->workingTemplate().labelData.size(), 5u);
    showCanvas(editor);
    saveShot(&nav, QStringLiteral("label_editor_zh.png"));
    click(find(editor, QStringLiteral("saveButton")));
    page = top<PriceLabelPrinterPage>();
    click(find(find(page, QStringLiteral("labelTemplate1")), QStringLiteral("labelPicture")));
    saveShot(&nav, QStringLiteral("price_label_printer_zh.png"));
}

} // namespace
