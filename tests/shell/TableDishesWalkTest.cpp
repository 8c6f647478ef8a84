// The tables as a new user walks them on the demo back office, with a receipt printer and a
// kitchen printer that takes the categories Espresso drinks, Classic milk tea and Snacks & drinks: every tap on
// a table dish ends in a change, a ticket or a word, and each table opens as what it is.
#include "PrinterShellFixture.h"

#include "EscPosText.h"
#include "app/ProgramHooks.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantGoodsItemWidget.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/base/HalfSizeDividerScreen.h"
#include "routes/base/TapArea.h"
#include "routes/common/goods/GoodsGridView.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SettleTabBarItem.h"
#include "widgets/CustomSimpleCardWidget.h"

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
        cook.goddsType = std::vector<qint64>{11, 21, 40};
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
    // The refusal reads over the editor, not across its edge.
    ASSERT_TRUE(
        testutil::waitUntil([&] { return slot()->overlayWidget() && !slot()->overlayWidget()->mask().isEmpty(); }));
    const QRect box = slot()->overlayWidget()->mask().boundingRect();
    const CustomSimpleCardWidget* card = editor->findChild<HalfSizeDividerScreen*>()->contentCard();
    const QRect panel(card->mapTo(window.get(), QPoint(0, 0)), card->size());
    EXPECT_TRUE(panel.contains(box)) << box.x() << "+" << box.width() << " over " << panel.x() << "+" << panel.width();
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoCancel"));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() == nullptr; }));

    ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && allAnswered(); }));
    ASSERT_NO_FATAL_FAILURE(openFree(109));
    EXPECT_EQ(shownText("tablePieces"), QStringLiteral("0 pieces"));
    EXPECT_EQ(shownText("tableAmount"), QStringLiteral("0.00"));
    EXPECT_EQ(cart()->goodsNumber, 0.0);
}

// A02 keeps a jasmine milk tea with pearls, not ordered yet. Its editor reads the goods again:
// the toppings show with the pearls chosen, and cheese foam can be added.
TEST_F(TableDishesWalk, ADishReadBackOffersItsToppingsInTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(reachTables());
    ASSERT_NO_FATAL_FAILURE(openOccupied(102));
    const QString tea = QStringLiteral("Jasmine milk tea");
    ASSERT_TRUE(testutil::waitUntil([&] { return row(tea) != nullptr; }));
    click(row(tea));
    ASSERT_TRUE(tapUntil([&] { return cart()->isCanEditGoods() ? button("tileEdit") : nullptr; },
                         [&] { return window->findChild<GoodsInfoPage*>() != nullptr; }));
    GoodsInfoPage* editor = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (editor = window->findChild<GoodsInfoPage*>()) && editor->isBuildFinish() && allAnswered()
            && !slot()->isBlocking() && shown(QStringLiteral("associatedTile_0_1"));
    })) << toasts.join('|').toStdString();
    // The pearls it was ordered with.
    auto* pearls = editor->findChild<CommonTextLabel*>(QStringLiteral("associatedNumber_0_0"));
    ASSERT_NE(pearls, nullptr);
    EXPECT_EQ(pearls->text(), QStringLiteral("1"));
    saveArtifact(QStringLiteral("table_dish_editor_toppings.png"));
    ASSERT_NO_FATAL_FAILURE(tap("associatedTile_0_1")); // cheese foam
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() == nullptr; }))
        << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] {
        RestaurantGoodsItemWidget* line = row(tea);
        auto* addOns = line ? line->findChild<QLabel*>(QStringLiteral("tableRowAddOns")) : nullptr;
        return addOns && addOns->text().contains(QStringLiteral("Pearls"))
            && addOns->text().contains(QStringLiteral("Cheese foam"));
    }));
    const std::vector<GoodsBean> lines = cart()->findSettleGoodsList();
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(lines[0].chargingRelationItems.has_value());
    EXPECT_EQ(lines[0].chargingRelationItems->size(), 2u);
}

// A07's member is logged in with the table: the lattes cost the member price, and the
// pre-checkout bill shows the list prices with their taxes, the discount and what is to pay.
TEST_F(TableDishesWalk, ThePreCheckoutBillShowsTheMemberDiscount)
{
    TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
    cashier.printCountBean->prePaymentCount = 1;
    PrinterConfigurationHandler::saveConfiguration(cashier);
    ASSERT_NO_FATAL_FAILURE(reachTables());
    ASSERT_NO_FATAL_FAILURE(openOccupied(107));
    ASSERT_TRUE(testutil::waitUntil([&] {
        const std::vector<GoodsBean> lines = cart()->findSettleGoodsList();
        return !lines.empty() && lines[0].sellPrice == 20.0 && allAnswered() && !slot()->isBlocking();
    })) << toasts.join('|').toStdString();
    receipt.clear();
    ASSERT_TRUE(tapUntil([&] { return button("tilePreCheckout"); }, [&] { return receipt.connectionCount() > 0; }));
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString bill = escpostext::render(receipt.allBytes());
    struct Figure {
        const char* key;
        const char* amount;
    };
    // 2 x 22.00 and 6 % taxes; 2 x 20.00 and their taxes to pay.
    for (const Figure& f : {Figure{"str_yingshoujine8", "46.64"}, Figure{"str_print_tax_amount_with_colon", "2.64"},
                            Figure{"str_youhuijine0", "4.24"}, Figure{"str_shishoujine8", "42.40"}})
        EXPECT_EQ(figureOn(bill, f.key), QString::fromLatin1(f.amount)) << f.key << "\n" << bill.toStdString();
    // Back to the map: the member leaves with the table.
    ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && allAnswered(); }));
}

// A dish the back office holds carries no category; returned, it still reaches the kitchen
// printer of its category, also when it was taken off sale after it was ordered (A04's iced
// lemon tea, a kitchen scope of Snacks & drinks).
TEST_F(TableDishesWalk, AReturnedBackOfficeDishReachesItsKitchen)
{
    struct Case {
        qint64 table;
        const char* dish;
        const char* staying; // another dish of the table, on no ticket
    };
    ASSERT_NO_FATAL_FAILURE(reachTables());
    for (const Case& c : {Case{103, "Americano", "Pearl milk tea"}, Case{104, "Iced lemon tea", "Butter croissant"}}) {
        SCOPED_TRACE(c.dish);
        const QString dish = QString::fromUtf8(c.dish);
        kitchen.clear();
        ASSERT_NO_FATAL_FAILURE(openOccupied(c.table));
        ASSERT_TRUE(tapUntil([&] { return button("tileBatch"); }, [&] { return cart()->isBatch; }));
        ASSERT_TRUE(testutil::waitUntil([&] {
            RestaurantGoodsItemWidget* line = row(dish);
            return line && line->findChild<QWidget*>(QStringLiteral("tableRowCheck"));
        }));
        click(row(dish)->findChild<QWidget*>(QStringLiteral("tableRowCheck")));
        ASSERT_TRUE(tapUntil([&] { return button("tileReturn"); },
                             [&] { return window->findChild<RefundOrderDialog*>() != nullptr; }));
        auto* reason = dialog<RefundOrderDialog>();
        ASSERT_NE(reason, nullptr);
        reason->findChild<QLineEdit*>(QStringLiteral("refundOrderReason"))->setText(QStringLiteral("Too cold"));
        click(reason->findChild<QWidget*>(QStringLiteral("refundOrderButton")));
        ASSERT_TRUE(waitForPrinted(kitchen)) << toasts.join('|').toStdString();
        const QString ticket = escpostext::render(kitchen.allBytes());
        for (const QString& line :
             {dish, QStringLiteral("Too cold"), QStringLiteral("A%1").arg(c.table % 100, 2, 10, QLatin1Char('0'))})
            EXPECT_TRUE(ticket.contains(line)) << line.toStdString() << "\n" << ticket.toStdString();
        EXPECT_FALSE(ticket.contains(QString::fromUtf8(c.staying))) << ticket.toStdString();
        ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
        ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && allAnswered(); }));
    }
}

// Three free tables joined on the map open as their group at once: a tapped dish is one line
// of one portion for each table, its row says so, and each table's kitchen ticket has its own.
// Paid, the sale keeps the diners of its tables: none was asked for, and their fourteen seats
// are not diners.
TEST_F(TableDishesWalk, TablesJoinedOnTheMapOpenAsTheirGroup)
{
    ASSERT_NO_FATAL_FAILURE(reachTables());
    ASSERT_NO_FATAL_FAILURE(joinOnTheMap({113, 114, 115}));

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
    EXPECT_EQ(cart()->findSettleGoodsList()[0].number, 3.0);
    ASSERT_TRUE(testutil::waitUntil([&] {
        RestaurantGoodsItemWidget* americano = row(QStringLiteral("Americano"));
        auto* quantity = americano ? americano->findChild<QLabel*>(QStringLiteral("tableRowQuantity")) : nullptr;
        return quantity && quantity->isVisible() && quantity->text() == QStringLiteral("3");
    }));
    EXPECT_EQ(shownText("tablePieces"), QStringLiteral("3 pieces"));
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ASSERT_TRUE(kitchen.waitForClosed(3)) << toasts.join('|').toStdString();
    ASSERT_TRUE(waitForPrinted(kitchen));
    const QString tickets = escpostext::render(kitchen.allBytes());
    EXPECT_EQ(tickets.count(QStringLiteral("Americano x 1")), 3) << tickets.toStdString();
    for (const char* table : {"A13", "A14", "A15"})
        EXPECT_TRUE(tickets.contains(QString::fromLatin1(table))) << table << "\n" << tickets.toStdString();

    ASSERT_TRUE(tapUntil([&] { return orderedTableTile(113); },
                         [&] {
                             return !map->isVisible() && shown(QStringLiteral("tileSettle")) && cart()->goodsNumber > 0
                                 && allAnswered() && !slot()->isBlocking();
                         }))
        << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const Json sale = newestOrder();
    EXPECT_EQ(sale.value("tableNumber", Json()), "A13+A14+A15") << sale.dump();
    EXPECT_EQ(sale.value("dinnerNumber", Json()), 0) << sale.dump();
}

// Weighed fruit on a free table: the pane asks what settlement charges, each line in cents
// (apples 6.50 x 0.102 kg is 0.66, bananas 5.80 x 0.111 kg 0.64), and the sale is paid that.
TEST_F(TableDishesWalk, WeighedDishesAskWhatTheSaleCharges)
{
    ASSERT_NO_FATAL_FAILURE(reachTables());
    ASSERT_NO_FATAL_FAILURE(openFree(109));
    GoodsListPage* goodsPane = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* cartPage = window->findChild<DeskShopCartPage*>();
        goodsPane = cartPage ? cartPage->findChild<GoodsListPage*>() : nullptr;
        return goodsPane && goodsPane->isVisible() && allAnswered() && !slot()->isBlocking();
    }));
    const auto freshProduce = [&]() -> QWidget* {
        for (QWidget* tab : goodsPane->findChildren<QWidget*>(QStringLiteral("categoryTab")))
            for (CommonTextLabel* l : tab->findChildren<CommonTextLabel*>())
                if (tab->isVisible() && l->text() == QStringLiteral("Fresh produce"))
                    return tab;
        return nullptr;
    };
    const auto tileOf = [&](const char* name) -> QWidget* {
        for (GoodsItemBuilder* tile : goodsPane->findChildren<GoodsItemBuilder*>())
            if (tile->isVisible() && tile->goodsBean().name == QString::fromLatin1(name))
                return tile;
        return nullptr;
    };
    ASSERT_TRUE(tapUntil(freshProduce, [&] { return tileOf("Fuji apples") != nullptr; }));
    std::size_t lines = 0;
    for (const auto& [name, weight] : {std::pair{"Fuji apples", "0.102"}, std::pair{"Bananas", "0.111"}}) {
        ASSERT_TRUE(testutil::waitUntil([&] { return tileOf(name) && !slot()->isBlocking(); })) << name;
        click(tileOf(name));
        auto* asked = dialog<StockGoodsWeightDialog>();
        ASSERT_NE(asked, nullptr) << name;
        asked->textFieldController()->setText(QString::fromLatin1(weight));
        asked->confirm();
        ++lines;
        ASSERT_TRUE(testutil::waitUntil([&] { return cart()->findSettleGoodsList().size() == lines; }))
            << name << " " << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<StockGoodsWeightDialog*>() == nullptr; }));
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("tableAmount") == QStringLiteral("1.30"); }))
        << shownText("tableAmount").toStdString();
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] {
        const SettlementController* c = SettlementController::current();
        return c && SettlementController::centsOf(c->paidAmount) == 130;
    }));
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
}

} // namespace
