// The README's stock-in road on the demo back office: the settings' inventory tile, a scanned
// barcode and a tapped tile, the review button, and the raised stock on a long press.
#include "DemoShellFixture.h"
#include "support/TileProbe.h"
#include "support/TimedKeys.h"

#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/cashier/retail/StockCartGoodsItemWidget.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockGoodsListPage.h"
#include "routes/setting/management/StockManagementPage.h"
#include "routes/setting/management/WareHouseDialog.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QApplication>
#include <QLabel>

using namespace shelltest;

namespace {

class StockDemoWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        RetailPage::install();
        SettingPage::install();
        StockManagementPage::install();
    }
    void TearDown() override
    {
        if (StockCartForRetailController* cart = StockCartForRetailController::existing()) {
            cart->clean();
            cart->loadingProxy.reset();
        }
        DemoShellFixture::TearDown();
        for (int index : {RetailPage::kHomeIndex, SettingPage::kHomeIndex, StockManagementPage::kHomeIndex})
            HomePage::setPageFactory(index, {});
    }

    // Answers the quantity dialog the next add opens. It asks only for counted goods here: their
    // cost is by the piece, not per kilogram.
    void answerQuantity(const QString& quantity)
    {
        StockGoodsWeightDialog* asked = dialog<StockGoodsWeightDialog>();
        ASSERT_NE(asked, nullptr);
        ASSERT_TRUE(allAnswered());
        for (const CommonTextLabel* text : asked->findChildren<CommonTextLabel*>())
            EXPECT_FALSE(text->text().contains(QStringLiteral("/kg"))) << text->text().toStdString();
        asked->textFieldController()->setText(quantity);
        asked->confirm();
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<StockGoodsWeightDialog*>() == nullptr; }));
    }

    // From the settings' inventory tile, as the README goes: the stock-in page once it is built.
    void openStockPage(HomePage* home, StockManagementPage*& page)
    {
        home->onTabBarItemTapped(SettingPage::kHomeIndex);
        QWidget* tile = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            tile = home->findChild<QWidget*>(QStringLiteral("tile_stock"));
            return tile && tile->isVisible() && !slot()->isBlocking();
        }));
        click(tile);
        // Two seconds behind the overlay, then the stock-in page.
        ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == StockManagementPage::kHomeIndex; }, 5000));
        page = qobject_cast<StockManagementPage*>(home->page(StockManagementPage::kHomeIndex));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return page->isBuildFinish() && !slot()->isBlocking(); }));
    }

    GoodsItemBuilder* tileOf(StockManagementPage* page, const QString& name)
    {
        GoodsItemBuilder* found = nullptr;
        testutil::waitUntil([&] {
            for (GoodsItemBuilder* tile : page->findChildren<GoodsItemBuilder*>())
                if (tile->goodsBean().name == name && tile->isVisible())
                    found = tile;
            return found != nullptr;
        });
        return found;
    }

    // Long-presses the tile and reads the stock of every shop in the dialog's table.
    double stockShownFor(GoodsItemBuilder* tile)
    {
        QTest::mousePress(tile, Qt::LeftButton, {}, tile->rect().center());
        auto* stock = dialog<GoodsInventoryQueryDialog>();
        QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->rect().center());
        if (!stock)
            return -1;
        testutil::waitUntil([&] { return !stock->rows().empty(); });
        double total = 0;
        for (const ShopGoodsInventoryBean& row : stock->rows())
            total += row.inventoryNum;
        // The total above the table reads this shop's row.
        QString ownRow;
        for (const QStringList& row : stock->shownRows())
            if (row.value(0) == QStringLiteral("Korvane Coffee Riverside"))
                ownRow = row.value(4);
        EXPECT_FALSE(ownRow.isEmpty());
        EXPECT_EQ(stock->findChild<CommonTextLabel*>(QStringLiteral("inventoryTotal"))->text(), ownRow);
        stock->closeWith();
        testutil::waitUntil([&] { return window->findChild<GoodsInventoryQueryDialog*>() == nullptr; });
        return total;
    }
};

} // namespace

TEST_F(StockDemoWalk, ScanTapReviewAndTheRaisedStock)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    StockManagementPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStockPage(home, page));
    // The stock grid's tiles show their goods the first time, read from the screen.
    EXPECT_TRUE(testutil::waitUntil([&] { return !tileprobe::tilesInView(window.get(), page).isEmpty(); }));
    EXPECT_TRUE(testutil::waitUntil([&] { return tileprobe::blankTiles(window.get(), page).isEmpty(); }))
        << tileprobe::blankTiles(window.get(), page).join('|').toStdString();
    StockCartForRetailController* cart = page->shopCartController();
    GoodsItemBuilder* americano = tileOf(page, QStringLiteral("Americano"));
    ASSERT_NE(americano, nullptr);
    const double before = stockShownFor(americano);
    ASSERT_GE(before, 0);

    // A typed barcode asks its quantity; a scale label brings its weight.
    auto* field = page->findChild<RawKeyboardTextField*>(QStringLiteral("stockScanField"));
    scanInto(field, QStringLiteral("6901234560077"));
    answerQuantity(QStringLiteral("6"));
    // Counted goods alone are counted in pieces; a weight brings the grams.
    const auto totalShown = [&] { return page->findChild<QLabel*>(QStringLiteral("stockNumber"))->text(); };
    ASSERT_TRUE(testutil::waitUntil([&] { return totalShown().endsWith(QStringLiteral(" 6")); }))
        << totalShown().toStdString();
    scanInto(field, QStringLiteral("2201234012505"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; })) << toasts.join('|').toStdString();
    EXPECT_EQ(cart->goodsList[0].number, 1.25);
    // A tap on the tile asks too.
    click(americano);
    answerQuantity(QStringLiteral("4"));
    ASSERT_EQ(cart->goodsList.size(), 3u);
    EXPECT_EQ(page->findChildren<StockCartGoodsItemWidget*>().size(), 3);
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("stockNumber"))->text().endsWith(QStringLiteral("11.250")));

    click(page->findChild<QWidget*>(QStringLiteral("stockIn")));
    auto* confirm = dialog<WareHouseDialog>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(allAnswered());
    click(confirm->findChild<QPushButton*>(QStringLiteral("wareHouseReview")));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); })) << toasts.join('|').toStdString();
    EXPECT_TRUE(toasts.contains(Messages::text(QStringLiteral("str_sptjrkcg"))));
    EXPECT_EQ(page->findChildren<StockCartGoodsItemWidget*>().size(), 0);

    // The ten Americanos are on the shelf now.
    EXPECT_EQ(stockShownFor(tileOf(page, QStringLiteral("Americano"))), before + 10);
}

// A scanner keeps going while the quantity dialog is open: the quantity the cashier typed slowly
// two seconds before stays, and three scans at 5 ms a key make three lines, each in turn, the
// dialog's entry untouched by the codes.
TEST_F(StockDemoWalk, ThreeScansBehindTheQuantityDialogMakeThreeLines)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    StockManagementPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStockPage(home, page));
    StockCartForRetailController* cart = page->shopCartController();
    // The scanner types wherever the keys go, as fast as scanners do; the cashier at a person's pace.
    qint64 time = 1000;
    const auto keys = [this, &time](const QString& text, qint64 gap, qint64 wait = 1000) {
        // A loading overlay swallows keys: type once it is gone.
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        time = timedkeys::type(focused, text, time + wait, gap, gap == timedkeys::kScannerGap);
    };
    const auto scan = [&keys](const QString& code, qint64 wait = 1000) { keys(code, timedkeys::kScannerGap, wait); };
    auto* field = page->findChild<RawKeyboardTextField*>(QStringLiteral("stockScanField"));
    ASSERT_TRUE(testutil::waitUntil([&] { return field->hasFocus(); }));
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("6901234560077"))); // Americano: asks
    StockGoodsWeightDialog* asked = dialog<StockGoodsWeightDialog>();
    ASSERT_NE(asked, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return asked->textField()->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    ASSERT_NO_FATAL_FAILURE(keys(QStringLiteral("3"), timedkeys::kPersonGap));
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("6901234560145"), 2000)); // Caffe latte: asks
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("2201234012505"))); // a scale label: weighed
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("6901234560213"))); // Cappuccino: asks
    EXPECT_EQ(asked->textFieldController()->text(), QStringLiteral("3"));
    const QPointer<StockGoodsWeightDialog> first(asked);
    asked->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    ASSERT_TRUE(testutil::waitUntil([&] { return first.isNull(); }));
    // Each question in turn: the latte's, then the Cappuccino's once the latte's has closed. The
    // cashier types each quantity and Enter.
    for (const QString& quantity : {QStringLiteral("2"), QStringLiteral("1")}) {
        QPointer<StockGoodsWeightDialog> shown;
        ASSERT_TRUE(testutil::waitUntil([&] {
            for (StockGoodsWeightDialog* d : window->findChildren<StockGoodsWeightDialog*>())
                if (d->isVisible() && d->isBuildFinish())
                    shown = d;
            return !shown.isNull() && allAnswered();
        })) << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return shown->textField()->hasFocus(); }));
        time = timedkeys::type(QApplication::focusWidget(), quantity, time + 1000, timedkeys::kPersonGap, true);
        ASSERT_TRUE(testutil::waitUntil([&] { return shown.isNull(); })) << "the Enter confirms";
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 4; })) << toasts.join('|').toStdString();
    QStringList names;
    for (const GoodsBean& line : cart->goodsList)
        names << line.name.value_or(QString()) + QLatin1Char(' ') + NumberUtil::fixed(line.number.value_or(0), 3);
    // Newest first, as the cart lists them.
    EXPECT_EQ(names.value(0), QStringLiteral("Cappuccino 1.000"));
    EXPECT_TRUE(names.value(1).endsWith(QStringLiteral(" 1.250"))) << names.join('|').toStdString();
    EXPECT_EQ(names.mid(2), (QStringList{QStringLiteral("Caffe latte 2.000"), QStringLiteral("Americano 3.000")}));
    EXPECT_EQ(page->findChildren<StockCartGoodsItemWidget*>().size(), 4);
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("stockNumber"))->text().endsWith(QStringLiteral("7.250")));
}
