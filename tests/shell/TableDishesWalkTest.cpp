// The tables as a new user walks them on the demo back office, with a receipt printer and a
// kitchen printer that takes the categories Espresso drinks and Classic milk tea: every tap on
// a table dish ends in a change, a ticket or a word, and each table opens as what it is.
#include "DemoShellFixture.h"

#include "EscPosText.h"
#include "app/ProgramHooks.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantGoodsItemWidget.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableOperationPage.h"
#include "routes/base/TapArea.h"
#include "routes/common/goods/GoodsGridView.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"

#include <QImage>
#include <QLabel>
#include <QSet>

using namespace shelltest;

namespace {

class TableDishesWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks();
        ASSERT_TRUE(receipt.listen());
        ASSERT_TRUE(kitchen.listen());
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration& c) {
            return c.id == QStringLiteral("kitchen") ? kitchen.port() : receipt.port();
        });
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->placeOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cashier);
        TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("kitchen"), TicketPointType::kitchen);
        cook.printCountBean->placeOrderCount = 1;
        cook.printGoodtype = 2;
        cook.goddsType = std::vector<qint64>{11, 21};
        cook.printWay = 1;
        PrinterConfigurationHandler::saveConfiguration(cook);
    }
    void TearDown() override
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        DemoShellFixture::TearDown();
        NetworkAdapter::setPortForTesting(nullptr);
    }

    // The home shell on the tables tab, the map drawn.
    void reachTables()
    {
        HomePage* home = reachHomeShell();
        ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
        home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableTile_103")) != nullptr; }));
        map = window->findChild<RestaurantTablePage*>();
        ASSERT_NE(map, nullptr);
    }

    DeskShopCartController* cart() const { return map->shopCartController(); }

    // An occupied table's tile tapped: its cart shows once its order is read.
    void openOccupied(qint64 id)
    {
        ASSERT_NO_FATAL_FAILURE(tap(qPrintable(QStringLiteral("tableTile_%1").arg(id))));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return !map->isVisible() && shown(QStringLiteral("tileLeave")) && cart()->goodsNumber > 0 && allAnswered()
                && !slot()->isBlocking();
        })) << toasts.join('|').toStdString();
    }

    // A free table's tile tapped and the opening confirmed.
    void openFree(qint64 id)
    {
        ASSERT_NO_FATAL_FAILURE(tap(qPrintable(QStringLiteral("tableTile_%1").arg(id))));
        auto* prompt = dialog<RestaurantDialog>();
        ASSERT_NE(prompt, nullptr);
        click(prompt->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !map->isVisible() && shown(QStringLiteral("tileLeave")); }));
    }

    // The visible row of the dish of that name.
    RestaurantGoodsItemWidget* row(const QString& name) const
    {
        for (auto* r : window->findChildren<RestaurantGoodsItemWidget*>())
            if (r->isVisible() && r->goodsBean().name == name)
                return r;
        return nullptr;
    }

    // The tappable part of an enabled operation button.
    QWidget* button(const char* name) const
    {
        QWidget* tile = shown(QString::fromLatin1(name));
        return tile && tile->isEnabled() ? tile->findChild<TapArea*>() : nullptr;
    }

    QString shownText(const char* name) const
    {
        auto* label = qobject_cast<QLabel*>(shown(QString::fromLatin1(name)));
        return label ? label->text() : QString();
    }

    static bool waitForPrinted(FakePrinter& p)
    {
        return p.waitForClosed(1) && testutil::waitUntil([] { return PrintQueue::instance().isIdle(); })
            && p.waitForClosed(p.connectionCount());
    }

    FakePrinter receipt;
    FakePrinter kitchen;
    RestaurantTablePage* map = nullptr;
};

// Editing a dish already ordered: the editor is drawn over the table, OK says why it cannot
// save, Cancel leaves the dish as it was. Then a free table opens with none of A03's count.
TEST_F(TableDishesWalk, AnOrderedDishSaysWhyItCannotBeEditedAndANewTableStartsEmpty)
{
    ASSERT_NO_FATAL_FAILURE(reachTables());
    ASSERT_NO_FATAL_FAILURE(openOccupied(103));
    ASSERT_NE(shownText("tablePieces"), QStringLiteral("0 pieces"));
    ASSERT_TRUE(testutil::waitUntil([&] { return row(QStringLiteral("Americano")) != nullptr; }));
    click(row(QStringLiteral("Americano")));
    // The buttons are drawn again for the ticked dish: the edit button is tapped once it is.
    ASSERT_TRUE(tapUntil([&] { return cart()->isCanEditGoods() ? button("tileEdit") : nullptr; },
                         [&] { return window->findChild<GoodsInfoPage*>() != nullptr; }));
    GoodsInfoPage* editor = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (editor = window->findChild<GoodsInfoPage*>()) && editor->isBuildFinish() && allAnswered()
            && !slot()->isBlocking();
    })) << (editor != nullptr) << (editor && editor->isBuildFinish()) << slot()->isBlocking() << " "
        << cart()->isCanEditGoods() << toasts.join('|').toStdString();
    // The table shows dimmed beside the editor: many colours, not one black.
    const QImage seen = window->grab().toImage();
    saveArtifact(QStringLiteral("table_dish_editor.png"));
    QSet<QRgb> colours;
    for (int y = seen.height() / 4; y < seen.height() * 3 / 4; y += 4)
        for (int x = 0; x < seen.width() / 3; x += 4)
            colours.insert(seen.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the window behind the editor is one colour";

    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("Ordered items cannot be edited")); }))
        << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoCancel"));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() == nullptr; }));

    ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && allAnswered(); }));
    ASSERT_NO_FATAL_FAILURE(openFree(109));
    EXPECT_EQ(shownText("tablePieces"), QStringLiteral("0 pieces"));
    EXPECT_EQ(shownText("tableAmount"), QStringLiteral("0.00"));
    EXPECT_EQ(cart()->goodsNumber, 0.0);
}

} // namespace
