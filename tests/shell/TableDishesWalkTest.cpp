// The tables as a new user walks them on the demo back office, with a receipt printer and a
// kitchen printer that takes the categories Espresso drinks and Classic milk tea: every tap on
// a table dish ends in a change, a ticket or a word, and each table opens as what it is.
#include "PrinterShellFixture.h"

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
#include <QLineEdit>
#include <QSet>

#include <algorithm>

using namespace shelltest;

namespace {

class TableDishesWalk : public PrinterShellFixture {
protected:
    void SetUp() override
    {
        PrinterShellFixture::SetUp();
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->placeOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cashier);
        TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("kitchen"), TicketPointType::kitchen);
        cook.printCountBean->placeOrderCount = 1;
        cook.printCountBean->returnFoodCount = 1;
        cook.printGoodtype = 2;
        cook.goddsType = std::vector<qint64>{11, 21};
        cook.printWay = 1;
        PrinterConfigurationHandler::saveConfiguration(cook);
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
    })) << (editor != nullptr)
        << (editor && editor->isBuildFinish()) << slot()->isBlocking() << " " << cart()->isCanEditGoods()
        << toasts.join('|').toStdString();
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

// A dish the back office holds carries no category; returned, it still reaches the kitchen
// printer of its category.
TEST_F(TableDishesWalk, AReturnedBackOfficeDishReachesItsKitchen)
{
    ASSERT_NO_FATAL_FAILURE(reachTables());
    ASSERT_NO_FATAL_FAILURE(openOccupied(103));
    ASSERT_TRUE(tapUntil([&] { return button("tileBatch"); }, [&] { return cart()->isBatch; }));
    ASSERT_TRUE(testutil::waitUntil([&] {
        RestaurantGoodsItemWidget* americano = row(QStringLiteral("Americano"));
        return americano && americano->findChild<QWidget*>(QStringLiteral("tableRowCheck"));
    }));
    click(row(QStringLiteral("Americano"))->findChild<QWidget*>(QStringLiteral("tableRowCheck")));
    ASSERT_TRUE(tapUntil([&] { return button("tileReturn"); },
                         [&] { return window->findChild<RefundOrderDialog*>() != nullptr; }));
    auto* reason = dialog<RefundOrderDialog>();
    ASSERT_NE(reason, nullptr);
    reason->findChild<QLineEdit*>(QStringLiteral("refundOrderReason"))->setText(QStringLiteral("Too cold"));
    click(reason->findChild<QWidget*>(QStringLiteral("refundOrderButton")));
    ASSERT_TRUE(waitForPrinted(kitchen)) << toasts.join('|').toStdString();
    const QString ticket = escpostext::render(kitchen.allBytes());
    for (const char* line : {"Americano", "Too cold", "A03"})
        EXPECT_TRUE(ticket.contains(QString::fromUtf8(line))) << line << "\n" << ticket.toStdString();
    // The milk tea stays on the table: it is on no ticket.
    EXPECT_FALSE(ticket.contains(QStringLiteral("Pearl milk tea"))) << ticket.toStdString();
}

// Three free tables joined on the map open as their group at once: one dish is one line and
// the kitchen ticket names the group. Paid, the sale keeps the diners of its tables: none was
// asked for, and their fourteen seats are not diners.
TEST_F(TableDishesWalk, TablesJoinedOnTheMapOpenAsTheirGroup)
{
    ASSERT_NO_FATAL_FAILURE(reachTables());
    ASSERT_NO_FATAL_FAILURE(tap("tableJoin"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* page = window->findChild<TableOperationPage*>();
        return page && page->isVisible() && shown(QStringLiteral("tableTile_115")) && allAnswered()
            && !slot()->isBlocking();
    }));
    for (const char* id : {"tableTile_113", "tableTile_114", "tableTile_115"})
        ASSERT_NO_FATAL_FAILURE(tap(id));
    ASSERT_NO_FATAL_FAILURE(tap("operationConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        const auto& desks = map->deskList();
        return map->isVisible() && !map->isShowLoading() && allAnswered()
            && std::any_of(desks.begin(), desks.end(),
                           [](const DeskModel& d) { return d.id == 113 && d.isRelation == 1; });
    })) << toasts.join('|').toStdString();

    ASSERT_NO_FATAL_FAILURE(openFree(113));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("tableName") == QStringLiteral("A13+A14+A15"); }))
        << shownText("tableName").toStdString();
    EXPECT_EQ(cart()->deskList.size(), 4u);
    GoodsListPage* goodsPane = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* cartPage = window->findChild<DeskShopCartPage*>();
        goodsPane = cartPage ? cartPage->findChild<GoodsListPage*>() : nullptr;
        return goodsPane && goodsPane->grid() && goodsPane->grid()->tileAt(0) && goodsPane->isVisible() && allAnswered()
            && !slot()->isBlocking();
    }));
    click(goodsPane->grid()->tileAt(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart()->findSettleGoodsList().size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ASSERT_TRUE(waitForPrinted(kitchen)) << toasts.join('|').toStdString();
    const QString ticket = escpostext::render(kitchen.allBytes());
    EXPECT_TRUE(ticket.contains(QStringLiteral("Americano"))) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(QStringLiteral("A13"))) << ticket.toStdString();
    EXPECT_EQ(ticket.count(QStringLiteral("Americano")), 1) << ticket.toStdString();

    ASSERT_TRUE(tapUntil([&] { return orderedTableTile(113); },
                         [&] {
                             return !map->isVisible() && shown(QStringLiteral("tileSettle")) && cart()->goodsNumber > 0
                                 && allAnswered() && !slot()->isBlocking();
                         }))
        << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const Json sale = newestSavedOrder();
    EXPECT_EQ(sale.value("tableNumber", Json()), "A13+A14+A15") << sale.dump();
    EXPECT_EQ(sale.value("dinnerNumber", Json()), 0) << sale.dump();
}

} // namespace
