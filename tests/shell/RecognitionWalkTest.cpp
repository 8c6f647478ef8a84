// Goods recognition on the demo back office, through the real local socket of the native
// host in a private runtime folder: without a host the switch boxes stay hidden; with one,
// the README's road from the switch to weighed lines in the retail and the stock-in carts.
#include "DemoShellFixture.h"
#include "WalkSettings.h"
#include "support/ContrastProbe.h"
#include "support/CutTextProbe.h"
#include "support/TileProbe.h"

#include "OwnerOnlyListen.h"
#include "app/ProgramHooks.h"
#include "common/Constant.h"
#include "common/JsonLineChannel.h"
#include "routes/cashier/goods/AiMainPageAndroid.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/common/NativeHostLink.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "routes/common/goods/RecognitionBar.h"
#include "routes/common/goods/RecognitionSwitchBox.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/management/StockAiPageAndroid.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockManagementPage.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/CustomSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLocalServer>
#include <QPropertyAnimation>

#include <algorithm>

using namespace shelltest;

namespace {

// Records a recognition switch or strip shown as a window of its own, even for a moment.
class RecognitionWindowWatch : public QObject {
public:
    explicit RecognitionWindowWatch(QStringList* shown) : _shown(shown) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && w->isWindow() && (qobject_cast<RecognitionSwitchBox*>(w) || qobject_cast<RecognitionBar*>(w)))
                *_shown << QString::fromLatin1(w->metaObject()->className());
        return false;
    }

private:
    QStringList* _shown;
};

class RecognitionWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        ASSERT_TRUE(runtime.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        installProgramHooks(); // as main() wires the program
        RetailPage::install();
        SettingPage::install();
        StockManagementPage::install();
        qApp->installEventFilter(&windowWatch);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&windowWatch);
        if (StockCartForRetailController* stockCart = StockCartForRetailController::existing()) {
            stockCart->clean();
            stockCart->loadingProxy.reset();
        }
        DemoShellFixture::TearDown();
        link.reset();
        for (int index : {RetailPage::kHomeIndex, SettingPage::kHomeIndex, StockManagementPage::kHomeIndex})
            HomePage::setPageFactory(index, {});
        NativeMethodChannel::getInstance().setHost(nullptr);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    // The host's end of the socket, as the demo host listens: owner-only, in the runtime folder.
    void listenAsHost()
    {
        QString error;
        ASSERT_TRUE(listenOwnerOnly(&server, NativeHostLink::socketPath(), QStringLiteral("native host"), &error))
            << error.toStdString();
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
            QLocalSocket* cashier = server.nextPendingConnection();
            lines = std::make_unique<JsonLineChannel>(cashier);
            lines->setOnObject([this](Json object) { received.push_back(object); });
        });
    }

    // The cashier looks for its host once, when it starts, as main() does.
    NativeHostLink* startLink()
    {
        link = std::make_unique<NativeHostLink>();
        link->start();
        return link.get();
    }

    void push(const char* method, const char* argument)
    {
        ASSERT_TRUE(lines);
        ASSERT_TRUE(lines->send(Json{{"method", method}, {"argument", argument}}));
    }

    static void dragUp(QWidget* strip)
    {
        const QPoint from = strip->rect().center();
        QTest::mousePress(strip, Qt::LeftButton, {}, from);
        QTest::mouseMove(strip, from - QPoint(0, 30));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, from - QPoint(0, 60));
    }

    // A page pushed with a slide has reached its place: nothing in the window moves any more.
    bool slideEnded() const
    {
        const auto moves = window->findChildren<QPropertyAnimation*>();
        return std::none_of(moves.begin(), moves.end(), [](const QPropertyAnimation* a) {
            return a->propertyName() == "pos" && a->state() == QAbstractAnimation::Running;
        });
    }

    bool hostGot(const Json& line) const { return std::find(received.begin(), received.end(), line) != received.end(); }

    StockManagementPage* openStockIn(HomePage* home)
    {
        home->onTabBarItemTapped(SettingPage::kHomeIndex);
        QWidget* tile = nullptr;
        if (!testutil::waitUntil([&] {
                tile = home->findChild<QWidget*>(QStringLiteral("tile_stock"));
                return tile && tile->isVisible() && !slot()->isBlocking();
            }))
            return nullptr;
        click(tile);
        if (!testutil::waitUntil([&] { return home->currentIndex() == StockManagementPage::kHomeIndex; }, 5000))
            return nullptr;
        auto* page = qobject_cast<StockManagementPage*>(home->page(StockManagementPage::kHomeIndex));
        if (page)
            testutil::waitUntil([&] { return page->isBuildFinish() && !slot()->isBlocking(); });
        return page;
    }

    QTemporaryDir runtime;
    QByteArray savedRuntime;
    QLocalServer server;
    std::unique_ptr<JsonLineChannel> lines;
    std::vector<Json> received;
    std::unique_ptr<NativeHostLink> link;
    QStringList windowsShown;
    RecognitionWindowWatch windowWatch{&windowsShown};
};

} // namespace

TEST_F(RecognitionWalk, WithoutAHostNeitherSwitchShows)
{
    startLink();
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    EXPECT_FALSE(link->installed());
    EXPECT_FALSE(NativeMethodChannel::getInstance().hasHost());

    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    auto* retailSwitch = retail->findChild<RecognitionSwitchBox*>(QStringLiteral("recognitionSwitch"));
    ASSERT_NE(retailSwitch, nullptr);
    ASSERT_TRUE(allAnswered());
    saveArtifact(QStringLiteral("recognition_no_host_retail_en.png"));
    EXPECT_FALSE(retailSwitch->isVisible());
    EXPECT_FALSE(retail->findChild<QWidget*>(QStringLiteral("recognitionBar"))->isVisible());

    StockManagementPage* stock = openStockIn(home);
    ASSERT_NE(stock, nullptr) << toasts.join('|').toStdString();
    auto* stockSwitch = stock->findChild<RecognitionSwitchBox*>(QStringLiteral("recognitionSwitch"));
    ASSERT_NE(stockSwitch, nullptr);
    ASSERT_TRUE(allAnswered());
    saveArtifact(QStringLiteral("recognition_no_host_stock_en.png"));
    EXPECT_FALSE(stockSwitch->isVisible());
    EXPECT_FALSE(stock->findChild<QWidget*>(QStringLiteral("recognitionBar"))->isVisible());
}

TEST_F(RecognitionWalk, SwitchOnDragUpPushWeightAndBarcodeTapALine)
{
    listenAsHost();
    startLink();
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(link->installed());
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);

    // Switch on: the host is asked to start, and the goods list shows the strip.
    auto* box = retail->findChild<RecognitionSwitchBox*>(QStringLiteral("recognitionSwitch"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return box->isVisible(); }));
    CustomSwitch* toggle = box->switchWidget();
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->pillRect().center().toPoint());
    ASSERT_TRUE(testutil::waitUntil([&] { return hostGot(Json{{"method", "initAiSdk"}, {"argument", nullptr}}); }));
    EXPECT_TRUE(toggle->value());
    QWidget* strip = retail->findChild<QWidget*>(QStringLiteral("recognitionBar"));
    ASSERT_TRUE(testutil::waitUntil([&] { return strip->isVisible(); }));
    auto* stripText = strip->findChild<CommonTextLabel*>();
    EXPECT_EQ(stripText->text(), QStringLiteral("Press and hold the up slide to turn on AI recognition"));

    // Drag up on the strip: the recognition page slides up over the goods list.
    dragUp(strip);
    AiMainPageAndroid* page = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        page = retail->findChild<AiMainPageAndroid*>();
        return page && page->isBuildFinish() && page->isVisible();
    }));
    ASSERT_TRUE(testutil::waitUntil([&] { return slideEnded(); }));
    auto* hint = page->findChild<CommonTextLabel*>(QStringLiteral("recognitionHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Swipe down to turn off AI recognition"));
    auto* weight = page->findChild<CommonTextLabel*>(QStringLiteral("weightText"));
    EXPECT_EQ(weight->text(), QStringLiteral("0.0 kg"));
    click(page->findChild<QWidget*>(QStringLiteral("zeroButton")));
    click(page->findChild<QWidget*>(QStringLiteral("tareButton")));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return hostGot(Json{{"method", "scaleClearZero"}, {"argument", nullptr}})
            && hostGot(Json{{"method", "scaleTare"}, {"argument", nullptr}});
    }));

    // The host pushes 1.250 kg and the apples' barcode: one large tile.
    push("onWeightInfoChanged", "1.250");
    ASSERT_TRUE(testutil::waitUntil([&] { return weight->text() == QStringLiteral("1.25 kg"); }))
        << weight->text().toStdString();
    push("onAiRecognitionResult", "1234");
    GoodsItemBuilder* tile = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        tile = page->findChild<GoodsItemBuilder*>();
        return tile && tile->isVisible();
    })) << toasts.join('|').toStdString();
    EXPECT_EQ(tile->goodsBean().name, QStringLiteral("Fuji apples"));
    EXPECT_EQ(page->grid()->spec().columns, 4);
    EXPECT_TRUE(testutil::waitUntil([&] { return tileprobe::blankTiles(window.get(), page).isEmpty(); }))
        << "the recognition tile shows its goods on screen";
    // The tile reads whole on both screens, and no tile lies over the hint behind the grid.
    for (const QSize size : {QSize(1024, 768), QSize(1440, 810)}) {
        window->resize(size);
        EXPECT_TRUE(testutil::waitUntil([&] { return window->size() == size && cuttext::find(page).isEmpty(); }))
            << size.width() << ": " << cuttext::describe(cuttext::find(page)).toStdString();
    }
    const QRect hintBox(hint->mapTo(window.get(), QPoint()), hint->size());
    for (const GoodsItemBuilder* shownTile : page->findChildren<GoodsItemBuilder*>())
        EXPECT_FALSE(hint->isVisible() && shownTile->isVisible()
                     && QRect(shownTile->mapTo(window.get(), QPoint()), shownTile->size()).intersects(hintBox));
    testutil::deliverPosted(2);
    saveArtifact(QStringLiteral("recognition_page_en.png"));

    // A tap: a line of 1.25 kg in the cart, and the host says the name. The tiles were laid
    // out anew for each size.
    ASSERT_TRUE(testutil::waitUntil([&] {
        tile = page->findChild<GoodsItemBuilder*>();
        return tile && tile->isVisible();
    }));
    click(tile);
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    QList<ShopCartGoodsItemWidget*> rows;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (rows = retail->findChildren<ShopCartGoodsItemWidget*>()).size() == 1; }));
    const auto shown = [&](const char* name) { return rows[0]->findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_TRUE(shown("rowName").startsWith(QStringLiteral("Fuji apples"))) << shown("rowName").toStdString();
    EXPECT_EQ(shown("rowQuantity"), QStringLiteral("1.25"));
    EXPECT_EQ(shown("rowPrice"), Constant::rmb_sysbol() + QStringLiteral("6.50"));
    EXPECT_EQ(shown("rowTotal"), Constant::rmb_sysbol() + QStringLiteral("8.13"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return hostGot(Json{{"method", "startTextToSpeech"}, {"argument", {{"message", "Fuji apples"}}}});
    }));
    saveArtifact(QStringLiteral("recognition_cart_en.png"));

    // Typed instead: B finds the bananas, three a row; a tap adds them and teaches the host.
    click(page->keyboard()->keyOf(QStringLiteral("B")));
    GoodsItemBuilder* bananas = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        for (GoodsItemBuilder* t : page->findChildren<GoodsItemBuilder*>())
            if (t->goodsBean().name == QStringLiteral("Bananas") && t->isVisible())
                bananas = t;
        return bananas != nullptr;
    })) << toasts.join('|').toStdString();
    EXPECT_EQ(page->grid()->spec().columns, 3);
    click(bananas);
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; })) << toasts.join('|').toStdString();
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (rows = retail->findChildren<ShopCartGoodsItemWidget*>()).size() == 2; }));
    QStringList shownLines;
    for (ShopCartGoodsItemWidget* row : rows)
        shownLines << row->findChild<QLabel*>(QStringLiteral("rowName"))->text().section(QStringLiteral("  "), 0, 0)
                + ' ' + row->findChild<QLabel*>(QStringLiteral("rowQuantity"))->text() + ' '
                + row->findChild<QLabel*>(QStringLiteral("rowTotal"))->text();
    shownLines.sort();
    const QString yuan = Constant::rmb_sysbol();
    EXPECT_EQ(shownLines, (QStringList{"Bananas 1.25 " + yuan + "7.25", "Fuji apples 1.25 " + yuan + "8.13"}));
    const Json learn{{"goodsCode", "1235"}, {"goodsName", "Bananas"}, {"unitPrice", 5.8}, {"imageUrl", ""}};
    ASSERT_TRUE(testutil::waitUntil([&] {
        return hostGot(Json{{"method", "syncGoodsAndLearn"}, {"argument", learn.dump()}});
    }));

    // Goods off the scale empty the grid.
    push("onWeightInfoChanged", "0");
    ASSERT_TRUE(testutil::waitUntil([&] { return weight->text() == QStringLiteral("0.0 kg"); }));
    EXPECT_TRUE(page->goodsList().isEmpty());

    // The settings close the page. On the stock-in page, built now, the strip shows at once.
    QPointer<AiMainPageAndroid> gone(page);
    StockManagementPage* stock = openStockIn(home);
    ASSERT_NE(stock, nullptr) << toasts.join('|').toStdString();
    EXPECT_TRUE(gone.isNull());
    auto* stockBox = stock->findChild<RecognitionSwitchBox*>(QStringLiteral("recognitionSwitch"));
    ASSERT_TRUE(stockBox && stockBox->isVisible());
    EXPECT_TRUE(stockBox->switchWidget()->value());
    QWidget* stockStrip = stock->findChild<QWidget*>(QStringLiteral("recognitionBar"));
    ASSERT_TRUE(testutil::waitUntil([&] { return stockStrip->isVisible(); }));
    dragUp(stockStrip);
    StockAiPageAndroid* stockPage = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        stockPage = stock->findChild<StockAiPageAndroid*>();
        return stockPage && stockPage->isBuildFinish() && stockPage->isVisible();
    }));
    push("onWeightInfoChanged", "2");
    push("onAiRecognitionResult", "1235,999999");
    GoodsItemBuilder* recognised = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        recognised = stockPage->findChild<GoodsItemBuilder*>();
        return recognised && recognised->isVisible();
    })) << toasts.join('|').toStdString();
    EXPECT_EQ(stockPage->goodsList().size(), 1); // the unknown barcode is left out
    EXPECT_EQ(stockPage->findChild<CommonTextLabel*>(QStringLiteral("weightText"))->text(), QStringLiteral("2.0 kg"));
    click(recognised);
    StockCartForRetailController* stockCart = stock->shopCartController();
    ASSERT_TRUE(testutil::waitUntil([&] { return stockCart->goodsList.size() == 1; }))
        << toasts.join('|').toStdString();
    EXPECT_EQ(stockCart->goodsList[0].name, QStringLiteral("Bananas"));
    EXPECT_EQ(stockCart->goodsList[0].number, 2.0);
    EXPECT_TRUE(stock->findChild<QLabel*>(QStringLiteral("stockNumber"))->text().endsWith(QStringLiteral("2.000")));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return hostGot(Json{{"method", "startTextToSpeech"}, {"argument", {{"message", "Bananas"}}}});
    }));

    // Switched off, the page closes; the host's later pushes reach nothing.
    CustomSwitch* stockToggle = stockBox->switchWidget();
    QTest::mouseClick(stockToggle, Qt::LeftButton, {}, stockToggle->pillRect().center().toPoint());
    QPointer<StockAiPageAndroid> stockGone(stockPage);
    ASSERT_TRUE(testutil::waitUntil([&] { return stockGone.isNull(); }));
    EXPECT_FALSE(stockStrip->isVisible());
    QObject pushesRead;
    int weightsRead = 0;
    QObject::connect(&NativeMethodChannel::getInstance(), &NativeMethodChannel::weightChanged, &pushesRead,
                     [&] { ++weightsRead; });
    push("onWeightInfoChanged", "0");
    push("onAiRecognitionResult", "1234");
    // The host's lines are read in order: once a weight sent after them is read, so are they.
    push("onWeightInfoChanged", "0");
    ASSERT_TRUE(testutil::waitUntil([&] { return weightsRead == 2; }));
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(stockCart->goodsList.size(), 1u);
    EXPECT_EQ(cart->goodsList.size(), 2u);
    EXPECT_EQ(stock->findChild<StockAiPageAndroid*>(), nullptr);

    // No recognition widget ever showed as a window of its own on the way.
    EXPECT_TRUE(windowsShown.isEmpty()) << windowsShown.join('|').toStdString();
}

namespace {

class RecognitionTileWalk : public RecognitionWalk, public ::testing::WithParamInterface<WalkSetting> {
protected:
    // The cut texts under root, names included that elide with the whole on hover, and texts of
    // another language than the screen's, once the layout has settled.
    // The parts of a tile that lie beyond the tile's own size: its picture shows them cut (the
    // price bar at the foot of a low cell).
    static QList<cuttext::Cut> partsBeyondTiles(const QWidget* root)
    {
        QList<cuttext::Cut> cuts;
        for (const GoodsItemBuilder* tile : root->findChildren<GoodsItemBuilder*>()) {
            if (!tile->isVisible())
                continue;
            for (const QWidget* part : tile->findChildren<QWidget*>()) {
                const QWidget* picture = part->window();
                if (picture == tile->window() || part == picture || !part->isVisibleTo(picture))
                    continue;
                const QRect box(part->mapTo(picture, QPoint(0, 0)), part->size());
                if (!QRect(QPoint(0, 0), tile->size()).adjusted(-1, -1, 1, 1).contains(box))
                    cuts << cuttext::Cut{cuttext::nameOf(part), QString(),
                                         QStringLiteral("lies at %1,%2 %3x%4 in a tile of %5x%6")
                                             .arg(box.x())
                                             .arg(box.y())
                                             .arg(box.width())
                                             .arg(box.height())
                                             .arg(tile->width())
                                             .arg(tile->height())};
            }
        }
        return cuts;
    }

    void probe(const QString& what, const QWidget* root)
    {
        const auto problems
            = [&] { return cuttext::findWhole(root) + cuttext::foreignTexts(root) + partsBeyondTiles(root); };
        testutil::waitUntil([&] { return problems().isEmpty(); });
        for (const cuttext::Cut& cut : problems())
            found << QStringLiteral("%1 %2: %3 \"%4\": %5")
                         .arg(walkSettingText(GetParam()), what, cut.widget, cut.text, cut.why);
        // The caption over a tile's total is read as much as the total.
        for (const auto* caption : root->findChildren<CommonTextLabel*>(QStringLiteral("recognitionTotalCaption")))
            if (const double ratio = contrast::ofText(caption); ratio < contrast::kReadable)
                found << QStringLiteral("%1 %2: \"%3\" stands out %4:1 from its bar")
                             .arg(walkSettingText(GetParam()), what, caption->text())
                             .arg(ratio, 0, 'f', 2);
    }

    // How many pixels of the switch's caption stand out from the ground it is drawn on.
    int captionContrast(const RecognitionSwitchBox* box) const
    {
        const QWidget* caption = box->findChild<QWidget*>(QStringLiteral("recognitionSwitchCaption"));
        if (!caption)
            return 0;
        const QImage shot = window->grab(QRect(caption->mapTo(window.get(), QPoint(0, 0)), caption->size())).toImage();
        const QColor ground = shot.pixelColor(0, 0);
        int standingOut = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                standingOut += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                        + std::abs(c.blue() - ground.blue())
                    > 240;
            }
        return standingOut;
    }

    // The switch on the page, and the recognition page its strip opens once the host has weighed
    // the goods and recognised them.
    QWidget* recognise(QWidget* page, const char* barcodes)
    {
        QWidget* shownPage = nullptr;
        const auto opened = [&] {
            shownPage = page->findChild<AiMainPageAndroid*>();
            if (!shownPage)
                shownPage = page->findChild<StockAiPageAndroid*>();
            return shownPage != nullptr;
        };
        // The switch opens the page by itself once its strip opened it before; else a drag does.
        QWidget* strip = page->findChild<QWidget*>(QStringLiteral("recognitionBar"));
        if (!strip || !testutil::waitUntil([&] { return strip->isVisible() || opened(); }))
            return nullptr;
        if (!opened())
            dragUp(strip);
        if (!testutil::waitUntil([&] { return opened() && shownPage->isVisible() && slideEnded(); }))
            return nullptr;
        push("onWeightInfoChanged", "1.250");
        push("onAiRecognitionResult", barcodes);
        testutil::waitUntil([&] {
            const auto tiles = shownPage->findChildren<GoodsItemBuilder*>();
            return !tiles.isEmpty() && std::all_of(tiles.begin(), tiles.end(), [](auto* t) { return t->isVisible(); });
        });
        return shownPage;
    }

    QStringList found;
};

} // namespace

// The switch box and the recognition tiles of the retail and the stock-in pages, in each
// language at each size: the switch's caption breaks no word and stands out from the dark frame
// it sits on, and a tile's name, price per kilo, barcode, total and its caption read whole, none
// of them beyond the tile's foot.
TEST_P(RecognitionTileWalk, SwitchesAndTilesReadWhole)
{
    useWalkLanguage(GetParam().locale);
    listenAsHost();
    startLink();
    HomePage* home = reachHomeShell(GetParam().size);
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    auto* box = retail->findChild<RecognitionSwitchBox*>(QStringLiteral("recognitionSwitch"));
    ASSERT_TRUE(box && testutil::waitUntil([&] { return box->isVisible(); }));
    probe(QStringLiteral("retail switch"), box);
    EXPECT_GT(captionContrast(box), 20) << "the retail switch's caption is hard to see";
    CustomSwitch* toggle = box->switchWidget();
    if (!toggle->value()) // the switch keeps its state from an earlier walk
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->pillRect().center().toPoint());
    QWidget* page = recognise(retail, "1234,1235");
    ASSERT_NE(page, nullptr) << toasts.join('|').toStdString();
    probe(QStringLiteral("retail recognition"), page);
    EXPECT_FALSE(page->findChildren<CommonTextLabel*>(QStringLiteral("recognitionTotalCaption")).isEmpty())
        << "no total caption was read";

    StockManagementPage* stock = openStockIn(home);
    ASSERT_NE(stock, nullptr) << toasts.join('|').toStdString();
    auto* stockBox = stock->findChild<RecognitionSwitchBox*>(QStringLiteral("recognitionSwitch"));
    ASSERT_TRUE(stockBox && testutil::waitUntil([&] { return stockBox->isVisible(); }));
    probe(QStringLiteral("stock-in switch"), stockBox);
    EXPECT_GT(captionContrast(stockBox), 20) << "the stock-in switch's caption is hard to see";
    QWidget* stockPage = recognise(stock, "1234,1235");
    ASSERT_NE(stockPage, nullptr) << toasts.join('|').toStdString();
    probe(QStringLiteral("stock-in recognition"), stockPage);
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, RecognitionTileWalk, ::testing::ValuesIn(everyWalkSetting()),
                         walkSettingName);
