// The README's printing road on the demo back office, as a new user walks it with the program's
// own hooks: a receipt printer (checkout receipt, refund form and place an order ticked) and a
// kitchen printer (place an order ticked, for the categories Espresso drinks and Classic milk
// tea) on loopback. A retail cash sale with its VAT, its reprint and the return of one line from
// the orders tab, then a table order placed and settled in cash; each step reads the text the
// paper would show.
#include "PrinterShellFixture.h"

#include "EscPosText.h"
#include "routes/common/AttemptTime.h"
#include "app/MemberHooks.h"
#include "app/ProgramHooks.h"
#include "common/Global.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoEditPriceWidget.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/common/goods/GoodsGridView.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/CardPayBanksPage.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "routes/order/page/OrderRefundPage.h"
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/NumberUtil.h"
#include "utils/PrefKeys.h"
#include "widgets/SettleTabBarItem.h"

#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace shelltest;

namespace {

class PrintedTicketsWalk : public PrinterShellFixture {
protected:
    void SetUp() override
    {
        PrinterShellFixture::SetUp();
        // The two printers as the printer pages store them.
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->offlineOrderCount = 1;
        cashier.printCountBean->returnOrderCount = 1;
        cashier.printCountBean->placeOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cashier);
        TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("kitchen"), TicketPointType::kitchen);
        cook.printCountBean->placeOrderCount = 1;
        // Two second-level categories, as the category picker hands them back.
        cook.printGoodtype = 2;
        cook.goddsType = std::vector<qint64>{11, 21};
        cook.printWay = 1;
        PrinterConfigurationHandler::saveConfiguration(cook);
    }

    // What the printer's paper shows of everything it got since it was last cleared. The shop
    // works in English: no line of it is in Chinese.
    static QString paper(const FakePrinter& p)
    {
        const QString text = escpostext::render(p.allBytes());
        for (const QString& line : text.split(QLatin1Char('\n')))
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar c) { return c.script() == QChar::Script_Han; }))
                << line.toStdString();
        return text;
    }
};

TEST_F(PrintedTicketsWalk, SaleReprintReturnAndTableOrderPrintWhatAShopPrints)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();

    // 1. An Americano and a Caffe latte (6 % VAT), paid in cash with 50.00, the receipt switch on.
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560145"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; })) << toasts.join('|').toStdString();
    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    if (!SettlementController::enablePrintTicketSwitch())
        click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
    ASSERT_TRUE(SettlementController::enablePrintTicketSwitch());
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement, "quickKey_50"));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString sale = paper(receipt);
    for (const char* line :
         {"Welcome to Korvane Coffee", "Korvane Coffee Riverside", "Americano", "Caffe latte",
          "Taxes: 1.32 (VAT: 1.32)", "Tax amount:", "41.32", "50.00", "8.68", "Thank you, see you again"})
        EXPECT_TRUE(sale.contains(QString::fromUtf8(line))) << line << "\n" << sale.toStdString();
    EXPECT_EQ(kitchen.connectionCount(), 0);

    // 2. The orders tab: the sale on top, reprinted on the receipt printer with the same lines.
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    const QString orderNo = QRegularExpression(QStringLiteral("XS\\d+")).match(sale).captured();
    ASSERT_FALSE(orderNo.isEmpty());
    // The saved order keeps its VAT (the demo numbers its orders "XS" and the id).
    DemoBackOffice::Query byId;
    byId.insert(QStringLiteral("id"), QString::number(orderNo.mid(2).toLongLong()));
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    const Json saved = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, Json(), token).body["data"];
    EXPECT_DOUBLE_EQ(saved.value("rateAmount", 0.0), 1.32) << saved.dump();
    // The list loads after the tab shows: the row of the sale, once the loading is over.
    const auto saleRow = [&] { return orderRow(orderNo); };
    // The sale's payment reloads the list as well, and that reload may draw the rows again after
    // the tap.
    ASSERT_TRUE(tapUntil(saleRow, [&] { return shown(QStringLiteral("orderPrintButton")) != nullptr; }))
        << (window->findChild<OrderDetailsPage*>() != nullptr) << " "
        << window->findChildren<QWidget*>(QStringLiteral("orderPrintButton")).size() << " "
        << toasts.join('|').toStdString();
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("orderPrintButton"));
    ASSERT_TRUE(waitForPrinted(receipt));
    EXPECT_EQ(paper(receipt), sale);

    // 3. The Americano returned in cash: the refund receipt carries it and its 18.00.
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundButton"));
    OrderRefundPage* refundPage = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (refundPage = window->findChild<OrderRefundPage*>()) && refundPage->isVisible(); }));
    QList<OrderRefundGoodsItemWidget*> rows;
    ASSERT_TRUE(testutil::waitUntil([&] {
        rows = refundPage->findChildren<OrderRefundGoodsItemWidget*>();
        return rows.size() == 2 && rows[0]->isVisible();
    }));
    for (OrderRefundGoodsItemWidget* goods : rows) {
        const QList<QLabel*> labels = goods->findChildren<QLabel*>();
        if (std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text().contains("Caffe latte"); }))
            click(goods->findChild<QWidget*>(QStringLiteral("refundGoodsSelect")));
    }
    auto* amount = refundPage->findChild<QLabel*>(QStringLiteral("orderRefundAmount"));
    ASSERT_TRUE(testutil::waitUntil([&] { return amount && amount->text() == QStringLiteral("18.00"); }));
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundConfirm"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString refund = paper(receipt);
    for (const char* line : {"Korvane Coffee Riverside", "Americano", "18.00", "Return amount:"})
        EXPECT_TRUE(refund.contains(QString::fromUtf8(line))) << line << "\n" << refund.toStdString();
    EXPECT_FALSE(refund.contains(QStringLiteral("Caffe latte"))) << refund.toStdString();

    // 3b. The rest of the sale returned too, once the details show it partly returned: the
    // latte gives back all that is left of what was paid, its VAT with it.
    const auto partlyReturned = [&] {
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisible() && l->text().contains(QStringLiteral("Partly returned")))
                return true;
        return false;
    };
    ASSERT_TRUE(testutil::waitUntil([&] { return partlyReturned() && !slot()->isBlocking(); }));
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundButton"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        refundPage = window->findChild<OrderRefundPage*>();
        rows = refundPage ? refundPage->findChildren<OrderRefundGoodsItemWidget*>() : rows;
        return refundPage && refundPage->isVisible() && rows.size() == 1 && rows[0]->isVisible();
    })) << toasts.join('|').toStdString();
    amount = refundPage->findChild<QLabel*>(QStringLiteral("orderRefundAmount"));
    ASSERT_TRUE(testutil::waitUntil([&] { return amount && amount->text() == QStringLiteral("23.32"); }));
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundConfirm"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString rest = paper(receipt);
    for (const char* line : {"Caffe latte", "23.32", "Return amount:"})
        EXPECT_TRUE(rest.contains(QString::fromUtf8(line))) << line << "\n" << rest.toStdString();

    // 4. Table A08 opened for two, an Americano from the catalogue, the order placed: the kitchen
    // ticket names the table and the dish, the table ticket lists it.
    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableTile_108")) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(tap("tableTile_108"));
    auto* prompt = dialog<RestaurantDialog>();
    ASSERT_NE(prompt, nullptr);
    click(prompt->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("dinerKeyConfirm")) != nullptr; }));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    ASSERT_NO_FATAL_FAILURE(tap("dinerKey_DEL"));
    ASSERT_NO_FATAL_FAILURE(tap("dinerKey_2"));
    ASSERT_NO_FATAL_FAILURE(tap("dinerKeyConfirm"));
    GoodsListPage* goodsPane = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* cartPage = window->findChild<DeskShopCartPage*>();
        goodsPane = cartPage ? cartPage->findChild<GoodsListPage*>() : nullptr;
        return goodsPane && goodsPane->grid() && goodsPane->grid()->tileAt(0) && goodsPane->isVisible();
    }));
    ASSERT_EQ(goodsPane->currentGoods().front().name, QStringLiteral("Americano"));
    click(goodsPane->grid()->tileAt(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tilePlaceOrder")) != nullptr; }));
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ASSERT_TRUE(waitForPrinted(kitchen)) << toasts.join('|').toStdString();
    const QString kitchenTicket = paper(kitchen);
    for (const char* line : {"Table: Main hall A08", "1.Americano x 1", "Printing time:"})
        EXPECT_TRUE(kitchenTicket.contains(QString::fromUtf8(line))) << line << "\n" << kitchenTicket.toStdString();
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString tableTicket = paper(receipt);
    for (const char* line : {"Table: Main hall A08", "Americano", "18.00"})
        EXPECT_TRUE(tableTicket.contains(QString::fromUtf8(line))) << line << "\n" << tableTicket.toStdString();

    // 5. The table settled in cash: its checkout receipt names the table and the dish.
    auto* map = window->findChild<RestaurantTablePage*>();
    ASSERT_NE(map, nullptr);
    // The map reads its tables again once it shows: the tile is tapped once it shows the order.
    const auto tile = [&] { return orderedTableTile(108); };
    ASSERT_TRUE(tapUntil(tile,
                         [&] {
                             return !map->isVisible() && map->shopCartController()->getGoodsTotalAmount() > 0
                                 && !map->isShowLoading() && shown(QStringLiteral("tileSettle"));
                         }))
        << "map shown " << map->isVisible() << ", cart total " << map->shopCartController()->getGoodsTotalAmount()
        << ", settle tile " << (shown(QStringLiteral("tileSettle")) != nullptr) << ", toasts "
        << toasts.join('|').toStdString();
    receipt.clear();
    kitchen.clear();
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString checkout = paper(receipt);
    for (const char* line : {"Korvane Coffee Riverside", "Table: Main hall A08", "Americano", "18.00"})
        EXPECT_TRUE(checkout.contains(QString::fromUtf8(line))) << line << "\n" << checkout.toStdString();
    // The shop prints its guests: the two the table was opened for, not its four seats.
    static const QRegularExpression diners(QStringLiteral("Number of diners:\\s+2\\s*$"),
                                           QRegularExpression::MultilineOption);
    EXPECT_TRUE(diners.match(checkout).hasMatch()) << checkout.toStdString();
}

// What a sale receipt prints of its money, in cents: the goods lines' subtotals, each tax
// figure it shows, and the receivable, discount and paid lines.
struct ReceiptMoney {
    qint64 lines = 0;
    qint64 receivable = 0;
    qint64 tax = 0;
    qint64 discount = 0;
    qint64 paid = 0;
    QList<qint64> taxFigures;
    QStringList rowsOff; // goods rows whose unit price times count is not their subtotal
};

qint64 cents(const QString& amount)
{
    return qRound64(amount.toDouble() * 100.0);
}

ReceiptMoney moneyOf(const QString& paper)
{
    ReceiptMoney m;
    static const QRegularExpression goodsRow(QStringLiteral("\\d+\\.\\d+\\s+\\d+\\.\\d+\\s+(-?\\d+\\.\\d{2})\\s*$"));
    static const QRegularExpression amount(QStringLiteral("(-?\\d+\\.\\d{2})"));
    const auto valueOf = [](const QString& line) {
        return cents(amount.match(line.trimmed().mid(line.trimmed().lastIndexOf(QLatin1Char(' ')))).captured(1));
    };
    bool inGoods = false;
    for (const QString& line : paper.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Subtotal"))) {
            inGoods = true;
            continue;
        }
        if (inGoods && line.trimmed().startsWith(QLatin1Char('='))) {
            inGoods = false;
            continue;
        }
        if (inGoods) {
            if (const auto row = goodsRow.match(line); row.hasMatch())
                m.lines += cents(row.captured(1));
            // A row counted in pieces (two decimals) is its unit price times its count; a weighed
            // row keeps what its scale label charged.
            static const QRegularExpression counted(
                QStringLiteral("(\\d+\\.\\d{2})\\s+(\\d+\\.\\d{2})\\s+(-?\\d+\\.\\d{2})\\s*$"));
            if (const auto row = counted.match(line); row.hasMatch()
                && cents(row.captured(3))
                    != cents(NumberUtil::money(
                        ArithmeticComputor::multiply(row.captured(1).toDouble(), row.captured(2).toDouble(), 2))))
                m.rowsOff << line.trimmed();
        }
        // The line's tax text writes its figures without trailing zeros.
        static const QRegularExpression figure(QStringLiteral("(\\d+\\.\\d{1,2})"));
        if (line.contains(QStringLiteral("Tax")) || line.contains(QStringLiteral("VAT")))
            for (auto it = figure.globalMatch(line); it.hasNext();)
                m.taxFigures << cents(it.next().captured(1));
        if (line.contains(QStringLiteral("Tax amount:")))
            m.tax = valueOf(line);
        if (line.contains(QStringLiteral("Accounts receivable:")))
            m.receivable = valueOf(line);
        if (line.contains(QStringLiteral("Total discount:")))
            m.discount = valueOf(line);
        if (line.contains(QStringLiteral("Actual amount received:")))
            m.paid = valueOf(line);
    }
    return m;
}

// Sales as a shop rings them up, each paid in cash with the receipt switch on: the receipt's
// lines, taxes and discount give what was paid, and it prints one tax figure.
TEST_F(PrintedTicketsWalk, EveryReceiptAddsUpToWhatWasPaid)
{
    installMemberHooks();
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    const auto scan = [&](const char* code) {
        const std::size_t before = cart->goodsList.size();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        type(retail, QString::fromLatin1(code));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == before + 1; }))
            << code << " " << toasts.join('|').toStdString();
    };
    const auto tap = [&](const char* name) {
        QWidget* w = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (w = shown(QString::fromLatin1(name))) != nullptr; })) << name;
        click(w);
        ASSERT_TRUE(testutil::deliverPosted(2));
    };
    // Settles the cart in cash, after a wipe-zero key when given, and reads the receipt.
    const auto sell = [&](const char* wipeKey, QString& paperOut) {
        click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
        auto* settlement = dialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr);
        if (!SettlementController::enablePrintTicketSwitch())
            click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
        if (wipeKey) {
            ASSERT_TRUE(allAnswered());
            click(settlement->findChild<QWidget*>(QString::fromLatin1(wipeKey)));
        }
        receipt.clear();
        ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
        ASSERT_NO_FATAL_FAILURE(closeSuccess());
        ASSERT_TRUE(waitForPrinted(receipt));
        paperOut = paper(receipt);
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    };

    struct Sale {
        const char* name;
        std::function<void()> ringUp;
        const char* wipeKey;
        qint64 paid;
        qint64 tax;
        QStringList printed;
        qint64 held = -1; // the tax figure a row prints for a tax the price holds
    };
    const Sale sales[] = {
        {"sea salt crisps, the sales tax in their price",
         [&] { ASSERT_NO_FATAL_FAILURE(scan("6901234561470")); },
         nullptr,
         850,
         0,
         {QStringLiteral("8.50"), QStringLiteral("Sales tax")},
         48},
        {"1.32 wiped off 41.32 with VAT",
         [&] {
             ASSERT_NO_FATAL_FAILURE(scan("6901234560077"));
             ASSERT_NO_FATAL_FAILURE(scan("6901234560145"));
         },
         "moLingKey_3",
         4000,
         132,
         {QStringLiteral("VAT: 1.32")}},
        {"pearl milk tea with pearls at 90 %",
         [&] {
             type(retail, QStringLiteral("6901234560565"));
             auto* editor = dialog<GoodsInfoDialog>();
             ASSERT_NE(editor, nullptr) << toasts.join('|').toStdString();
             ASSERT_TRUE(testutil::waitUntil(
                 [&] { return !editor->mainService()->associatedGoodsMap.empty() && !slot()->isBlocking(); }));
             ASSERT_NO_FATAL_FAILURE(tap("associatedTile_0_0")); // Pearls
             ASSERT_NO_FATAL_FAILURE(tap("goodsInfoDiscount"));
             window->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
             ASSERT_NO_FATAL_FAILURE(tap("rateField"));
             auto* overlay = qobject_cast<GoodsInfoEditPriceWidget*>(shown(QStringLiteral("goodsInfoEditPrice")));
             ASSERT_NE(overlay, nullptr);
             for (const char* key : {"9", "0"})
                 click(overlay->keyboard()->keyWidget(QString::fromLatin1(key)));
             click(overlay->keyboard()->keyWidget(NumberKeyBoardWidget::kOk));
             ASSERT_TRUE(testutil::waitUntil([&] { return !shown(QStringLiteral("goodsInfoEditPrice")); }));
             ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
             ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }))
                 << toasts.join('|').toStdString();
         },
         nullptr,
         1530,
         0,
         {QStringLiteral("15.30")}},
        {"a weight label of 4.90 for 0.753 kg",
         [&] { ASSERT_NO_FATAL_FAILURE(scan("240123400753004900")); },
         nullptr,
         490,
         0,
         {QStringLiteral("0.753"), QStringLiteral("4.90")}},
        {"a member logging in after two scans re-prices both",
         [&] {
             ASSERT_NO_FATAL_FAILURE(scan("6901234560077"));
             ASSERT_NO_FATAL_FAILURE(scan("6901234560145"));
             ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
             ASSERT_TRUE(testutil::waitUntil([&] {
                 return !slot()->isBlocking() && cart->goodsList.size() == 2
                     && std::all_of(cart->goodsList.begin(), cart->goodsList.end(), [](const GoodsBean& line) {
                            return line.sellPrice == (line.name == QStringLiteral("Americano") ? 16.0 : 20.0);
                        });
             })) << toasts.join('|').toStdString();
             // A later Americano joins the re-priced line instead of starting one at another price.
             ASSERT_NO_FATAL_FAILURE(type(retail, QStringLiteral("6901234560077")));
             ASSERT_TRUE(testutil::waitUntil([&] {
                 return std::any_of(cart->goodsList.begin(), cart->goodsList.end(),
                                    [](const GoodsBean& line) { return line.number == 2.0; });
             })) << toasts.join('|').toStdString();
             EXPECT_EQ(cart->goodsList.size(), 2u);
         },
         nullptr,
         5320,
         120,
         {QStringLiteral("18.00"), QStringLiteral("36.00"), QStringLiteral("22.00")}},
        {"member prices with VAT",
         [&] {
             ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
             ASSERT_NO_FATAL_FAILURE(scan("6901234560077"));
             ASSERT_NO_FATAL_FAILURE(scan("6901234560145"));
         },
         nullptr,
         3720,
         120,
         {QStringLiteral("18.00"), QStringLiteral("22.00"), QStringLiteral("VAT: 1.20)")}},
    };
    for (const Sale& sale : sales) {
        SCOPED_TRACE(sale.name);
        ASSERT_NO_FATAL_FAILURE(sale.ringUp());
        QString text;
        ASSERT_NO_FATAL_FAILURE(sell(sale.wipeKey, text));
        const ReceiptMoney m = moneyOf(text);
        EXPECT_EQ(m.paid, sale.paid) << text.toStdString();
        EXPECT_EQ(m.lines + m.tax - m.discount, m.paid) << text.toStdString();
        EXPECT_EQ(m.receivable - m.discount, m.paid) << text.toStdString();
        EXPECT_EQ(m.tax, sale.tax) << text.toStdString();
        EXPECT_TRUE(m.rowsOff.isEmpty()) << m.rowsOff.join(QLatin1Char('\n')).toStdString();
        for (const qint64 figure : m.taxFigures)
            EXPECT_EQ(figure, sale.held >= 0 ? sale.held : sale.tax) << text.toStdString();
        for (const QString& figure : sale.printed)
            EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
    }
}

// An Americano of 18.00 typed up to 123.45 in its line editor: the cart row gives nothing off,
// the saved sale takes 123.45 as the line's price with no discount, and the shift's receivable
// less its discounts is what was paid.
TEST_F(PrintedTicketsWalk, ARaisedPriceIsTheLinesPriceAndTheShiftAddsUp)
{
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; })) << toasts.join('|').toStdString();
    ASSERT_TRUE(allAnswered());
    click(retail->cartList()->visibleRows().value(0));
    // The editor reads the goods again first: the price is typed once it has.
    ASSERT_TRUE(testutil::waitUntil([&] {
        return window->findChild<GoodsInfoPage*>() && shown(QStringLiteral("goodsInfoDiscount")) && allAnswered()
            && !slot()->isBlocking();
    }));
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoDiscount"));
    // The price field takes the keypad only while the window has the focus.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
    ASSERT_NO_FATAL_FAILURE(tap("priceField"));
    const auto priceKey = [&](const QString& value) -> QWidget* {
        auto* overlay = qobject_cast<GoodsInfoEditPriceWidget*>(shown(QStringLiteral("goodsInfoEditPrice")));
        return overlay ? overlay->keyboard()->keyWidget(value) : nullptr;
    };
    // The keypad types once the field has the focus: its point key shows then.
    ASSERT_TRUE(testutil::waitUntil([&] { return priceKey(NumberKeyBoardWidget::kPoint) != nullptr; }));
    for (const char* digit : {"1", "2", "3", ".", "4", "5"}) {
        QWidget* keyWidget = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (keyWidget = priceKey(QString::fromLatin1(digit))) != nullptr; }))
            << digit;
        click(keyWidget);
    }
    click(priceKey(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return !shown(QStringLiteral("goodsInfoEditPrice")); }));
    ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return !window->findChild<GoodsInfoPage*>() && cart->getGoodsTotalAmount() == 123.45;
    })) << cart->getGoodsTotalAmount();
    const auto rowText = [&](const char* name) {
        ShopCartGoodsItemWidget* row = retail->cartList()->visibleRows().value(0);
        auto* label = row ? row->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(testutil::waitUntil([&] { return rowText("rowTotal").endsWith(QStringLiteral("123.45")); }));
    EXPECT_TRUE(rowText("rowDiscount").endsWith(QStringLiteral(" 0.00"))) << rowText("rowDiscount").toStdString();

    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    if (!SettlementController::enablePrintTicketSwitch())
        click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString sale = paper(receipt);
    const ReceiptMoney printed = moneyOf(sale);
    EXPECT_EQ(printed.receivable, 12345) << sale.toStdString();
    EXPECT_EQ(printed.discount, 0) << sale.toStdString();

    // The saved sale, as the back office keeps it.
    const QString orderNo = QRegularExpression(QStringLiteral("XS\\d+")).match(sale).captured();
    ASSERT_FALSE(orderNo.isEmpty()) << sale.toStdString();
    DemoBackOffice::Query byId;
    byId.insert(QStringLiteral("id"), QString::number(orderNo.mid(2).toLongLong()));
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    const Json saved = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, Json(), token).body["data"];
    EXPECT_DOUBLE_EQ(saved.value("totalPrice", 0.0), 123.45) << saved.dump();
    EXPECT_DOUBLE_EQ(saved.value("discount", -1.0), 0.0) << saved.dump();
    EXPECT_DOUBLE_EQ(saved.value("paidAmount", 0.0), 123.45) << saved.dump();
    ASSERT_EQ(saved.value("detailList", Json::array()).size(), 1u) << saved.dump();
    EXPECT_DOUBLE_EQ(saved["detailList"][0].value("price", 0.0), 123.45) << saved.dump();

    // The hand-over: the shift's receivable less what it gave off is what it took.
    DemoBackOffice::Query shift;
    shift.insert(QStringLiteral("shopId"), QStringLiteral("101"));
    shift.insert(QStringLiteral("macNo"), Global::getDeviceIdWithBase64Encode());
    const Json figures = demo->answer("GET", QStringLiteral("EsHandover/find"), shift, Json(), token).body["data"];
    const auto centsAt = [&](const char* key) { return qRound64(figures.value(key, 0.0) * 100.0); };
    EXPECT_EQ(centsAt("orderPaidAmount"), 12345) << figures.dump();
    EXPECT_EQ(centsAt("orderTotalAmount") - centsAt("onceCardDiscount"), centsAt("orderPaidAmount")) << figures.dump();
}

TEST_F(PrintedTicketsWalk, ACardLeftUnconfirmedThenCashIsKeptAsTheCashSale)
{
    // An Americano (18.00) by card with Harbour Commercial Bank (0.6 %: 18.11), the card never
    // confirmed; the cashier taps beside the settlement, opens it again and takes 20.00 in cash.
    // One order, kept as the cash sale: no fee, 20.00 received, 2.00 change, on the receipt, in
    // the order's details, on its reprint and in the shift.
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    // The till's clock, moved on by the cashier's pause.
    struct TillClock {
        std::shared_ptr<qint64> now = std::make_shared<qint64>(Clock::nowMs());
        TillClock()
        {
            Clock::set([n = now] { return *n; });
        }
        ~TillClock() { Clock::set({}); }
    } till;
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    if (!SettlementController::enablePrintTicketSwitch())
        click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
    ASSERT_NO_FATAL_FAILURE(payByCardUnconfirmed(settlement));
    const Json byCard = newestOrder();
    EXPECT_EQ(qRound64(byCard.value("paidAmount", 0.0) * 100.0), 1811) << byCard.dump();

    // Left without confirming the card, then opened again and paid in cash.
    QPointer<SettlementMainPage> leaving(settlement);
    QTest::mouseClick(settlement, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(testutil::waitUntil([&] { return !leaving; }));
    *till.now += 60000;
    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    settlement = dialog<SettlementMainPage>();
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement, "quickKey_20"));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString sale = paper(receipt);
    for (const char* line : {"Americano", "18.00", "20.00", "2.00"})
        EXPECT_TRUE(sale.contains(QString::fromUtf8(line))) << line << "\n" << sale.toStdString();
    EXPECT_FALSE(sale.contains(QStringLiteral("18.11"))) << sale.toStdString();
    // Paid a minute after the card's attempt: the paper bears the time of the cash.
    const QString cardTime = QString::fromStdString(byCard.value("createTime", std::string()));
    const QString cashTime = AttemptTime::text(Clock::now());
    ASSERT_NE(cardTime, cashTime);
    EXPECT_TRUE(sale.contains(cashTime)) << sale.toStdString();
    EXPECT_FALSE(sale.contains(cardTime)) << sale.toStdString();

    // Still the one order the card saved, now the cash sale.
    const Json kept = newestOrder();
    ASSERT_EQ(kept.value("id", Json()), byCard.value("id", Json())) << kept.dump();
    const QString orderNo = QString::fromStdString(kept.value("orderNo", std::string()));
    EXPECT_TRUE(sale.contains(orderNo)) << sale.toStdString();

    // Its details on the orders tab, and its reprint, say the same.
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    const auto saleRow = [&] { return orderRow(orderNo); };
    ASSERT_TRUE(tapUntil(saleRow, [&] { return shown(QStringLiteral("orderPrintButton")) != nullptr; }))
        << toasts.join('|').toStdString();
    const auto detail = [&](const char* name) {
        auto* l = qobject_cast<QLabel*>(shown(QString::fromLatin1(name)));
        return l ? l->text() : QString();
    };
    const struct {
        const char* label;
        const char* figure;
    } figures[] = {{"str_order_fees_amount", "0.00"},
                   {"str_order_info_should_receive_amount", "18.00"},
                   {"str_shoukuan2", "20.00"},
                   {"str_zhaolin2", "2.00"},
                   {"str_shishoujine2", "18.00"}};
    for (const auto& f : figures)
        EXPECT_TRUE(detail(f.label).endsWith(QString::fromLatin1(f.figure)))
            << f.label << ": " << detail(f.label).toStdString();
    const QString cash = OrderCommonHandler::getPayWay(1, std::nullopt);
    EXPECT_TRUE(detail("orderPayType").endsWith(cash)) << detail("orderPayType").toStdString();
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("orderPrintButton"));
    ASSERT_TRUE(waitForPrinted(receipt));
    // The reprint names the order's own time, as the back office keeps it.
    EXPECT_EQ(paper(receipt), QString(sale).replace(cashTime, cardTime));

    // The shift took 18.00 in cash and nothing by card.
    DemoBackOffice::Query shift;
    shift.insert(QStringLiteral("shopId"), QStringLiteral("101"));
    shift.insert(QStringLiteral("macNo"), Global::getDeviceIdWithBase64Encode());
    const Json taken = demo->answer("GET", QStringLiteral("EsHandover/find"), shift, Json(), token).body["data"];
    const auto centsAt = [&](const char* key) { return qRound64(taken.value(key, 0.0) * 100.0); };
    EXPECT_EQ(centsAt("orderTotalAmount"), 1800) << taken.dump();
    EXPECT_EQ(centsAt("cashPayAmount"), 1800) << taken.dump();
    EXPECT_EQ(centsAt("cardPayAmount"), 0) << taken.dump();
}

} // namespace
