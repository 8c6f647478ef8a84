// Posts whose answer a gateway loses after the demo back office took them, walked as a cashier
// meets them: a table's Place order left for later is asked about when the table is left,
// listed, and once looked up prints its kitchen ticket once (or once on leaving, when the leave's
// save reads it saved); while its look-up gets no answer, its dishes stay on the table and go
// with the next Place order, once; a return left unconfirmed keeps its page from being left by
// the menu without a word.
#include "LosingGateway.h"
#include "PrinterShellFixture.h"

#include "EscPosText.h"
#include "app/MemberHooks.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoWidget.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantGoodsItemWidget.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/base/ToastMan.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/goods/GoodsGridView.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/order/page/OrderPage.h"
#include "routes/order/page/OrderRefundPage.h"
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "widgets/CommonTextLabel.h"
#include "utils/NumberUtil.h"
#include "widgets/NumberSettingWidget.h"

#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>

using namespace shelltest;

namespace {

class UnknownPostsWalk : public PrinterShellFixture {
protected:
    void SetUp() override
    {
        PrinterShellFixture::SetUp();
        postattempts::forgetAll();
        // The till talks to the demo through a gateway that can lose an answer the demo gave.
        ASSERT_TRUE(gateway.start(demo.get()));
        TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("kitchen"), TicketPointType::kitchen);
        cook.printCountBean->placeOrderCount = 1;
        cook.printGoodtype = 2;
        cook.goddsType = std::vector<qint64>{11, 12, 21, 30, 40};
        cook.printWay = 1;
        PrinterConfigurationHandler::saveConfiguration(cook);
    }
    void TearDown() override
    {
        PrinterShellFixture::TearDown();
        postattempts::forgetAll();
    }

    // The visible question of that object name (any but the check-again one when empty) and
    // its texts.
    ShowAlertDialog* question(const QString& name = {})
    {
        ShowAlertDialog* found = nullptr;
        testutil::waitUntil([&] {
            for (ShowAlertDialog* d : window->findChildren<ShowAlertDialog*>())
                if (d->isVisible()
                    && (name.isEmpty() ? d->objectName() != QStringLiteral("settleNotConfirmed")
                                       : d->objectName() == name))
                    found = d;
            return found != nullptr;
        });
        return found;
    }
    // What the question says (its first text; its buttons follow).
    static QString said(ShowAlertDialog* d)
    {
        const QList<CommonTextLabel*> lines = d->findChildren<CommonTextLabel*>();
        return lines.isEmpty() ? QString() : lines.front()->text();
    }
    // Answers the question with its button of that place and waits for it to go.
    void answer(ShowAlertDialog* d, int button)
    {
        ASSERT_NE(d, nullptr);
        QPointer<ShowAlertDialog> closing(d);
        click(d->buttons().value(button));
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing || !closing->isVisible(); }));
    }

    // The kitchen tickets' order-number lines, and the id of the table's ordered pre-order on
    // the demo as text.
    static QStringList orderNumberLines(const QString& tickets)
    {
        QStringList lines;
        for (const QString& line : tickets.split(u'\n'))
            if (line.contains(Messages::text(QStringLiteral("str_order_print_order_no"))))
                lines << line.trimmed();
        return lines;
    }
    QString orderedPreOrderOf(qint64 table) const
    {
        const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
        const DemoBackOffice::Query query{{QStringLiteral("shopId"), QStringLiteral("101")},
                                          {QStringLiteral("tableId"), QString::number(table)}};
        const Json held = demo->answer("GET", QStringLiteral("OrderPre/find"), query, Json(), token).body["data"];
        for (const Json& preOrder : held)
            if (preOrder.value("isDelete", Json(-1)) == 0)
                return QString::number(preOrder.value("id", Json(0)).get<qint64>());
        return QString();
    }

    // The kitchen printed one ticket of the Americano, for the table of that name, naming the
    // order the demo holds it on.
    void expectOneAmericanoTicket(qint64 table, const QString& deskName)
    {
        ASSERT_TRUE(waitForPrinted(kitchen));
        const QString tickets = escpostext::render(kitchen.allBytes());
        EXPECT_EQ(tickets.count(QStringLiteral("Americano x 1")), 1) << tickets.toStdString();
        EXPECT_TRUE(tickets.contains(deskName)) << tickets.toStdString();
        const QStringList numbers = orderNumberLines(tickets);
        ASSERT_EQ(numbers.size(), 1) << tickets.toStdString();
        EXPECT_TRUE(numbers.front().endsWith(QLatin1Char(' ') + orderedPreOrderOf(table)))
            << numbers.front().toStdString();
    }
    // The restaurant tab's table map, once that table's tile shows; null when not reached.
    RestaurantTablePage* reachTableMap(qint64 table, HomePage** reached = nullptr)
    {
        HomePage* home = reachHomeShell();
        if (reached)
            *reached = home;
        if (!home)
            return nullptr;
        home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
        const QString tile = QStringLiteral("tableTile_%1").arg(table);
        testutil::waitUntil([&] { return shown(tile) != nullptr; });
        return shown(tile) ? window->findChild<RestaurantTablePage*>() : nullptr;
    }
    // Opens that table of the map, with its dishes read.
    void openTable(RestaurantTablePage* map, qint64 table)
    {
        DeskShopCartController* cart = map->shopCartController();
        ASSERT_NO_FATAL_FAILURE(tap(QStringLiteral("tableTile_%1").arg(table).toLatin1().constData()));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return !map->isVisible() && shown(QStringLiteral("tileLeave")) && cart->goodsNumber > 0 && allAnswered()
                && !slot()->isBlocking();
        })) << toasts.join('|').toStdString();
    }
    // The table opened again shows the Americano ordered among that many ordered dishes, and
    // nothing more reaches the kitchen.
    void openWithTheAmericanoOrdered(RestaurantTablePage* map, qint64 table, int ordered)
    {
        const int printedJobs = kitchen.connectionCount();
        ASSERT_NO_FATAL_FAILURE(openTable(map, table));
        EXPECT_EQ(map->shopCartController()->unOrderGoodsCount, 0);
        EXPECT_EQ(map->shopCartController()->orderedGoodsCount, ordered);
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        EXPECT_EQ(kitchen.connectionCount(), printedJobs);
    }
    // Table operation, asked first about the Place order held, and gone on with: the map again.
    void leaveAsked(RestaurantTablePage* map)
    {
        ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
        ShowAlertDialog* leave = question();
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(said(leave), Messages::text(QStringLiteral("str_unknown_attempts_ask_leave_table_order")));
        ASSERT_NO_FATAL_FAILURE(answer(leave, 1));
        ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && allAnswered(); }));
    }
    // The catalogue's first dish, an Americano, tapped into the open table's cart.
    void addAnAmericano(DeskShopCartController* cart)
    {
        const int waiting = cart->unOrderGoodsCount;
        GoodsListPage* goodsPane = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* cartPage = window->findChild<DeskShopCartPage*>();
            goodsPane = cartPage ? cartPage->findChild<GoodsListPage*>() : nullptr;
            return goodsPane && goodsPane->grid() && goodsPane->grid()->tileAt(0) && goodsPane->isVisible()
                && allAnswered() && !slot()->isBlocking();
        }));
        click(goodsPane->grid()->tileAt(0));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->unOrderGoodsCount == waiting + 1; }));
    }

    // The sale of that number searched on the orders tab and opened, and its Returns page shown
    // with its rows.
    OrderRefundPage* openReturnsOf(HomePage* home, const QString& orderNo)
    {
        openOnOrdersTab(home, orderNo);
        if (!testutil::waitUntil(
                [&] { return shown(QStringLiteral("orderRefundButton")) != nullptr && allAnswered(); }))
            return nullptr;
        tap("orderRefundButton");
        OrderRefundPage* refundPage = nullptr;
        testutil::waitUntil([&] {
            refundPage = window->findChild<OrderRefundPage*>();
            const QList<OrderRefundGoodsItemWidget*> rows = refundPage
                ? refundPage->findChildren<OrderRefundGoodsItemWidget*>()
                : QList<OrderRefundGoodsItemWidget*>{};
            return refundPage && refundPage->isVisible() && !rows.isEmpty() && rows[0]->isVisible();
        });
        return refundPage && refundPage->isVisible() ? refundPage : nullptr;
    }
    // Confirms the open Returns page in cash while the gateway loses the refund's answer after
    // the demo booked it, and leaves it for later: the page marked, the settlement gone. look is
    // shown the settlement once it has its answers.
    void returnLeftForLater(OrderRefundPage* refundPage, const std::function<void(SettlementMainPage*)>& look = {})
    {
        lose = QStringLiteral("OrderOffline/refund");
        ASSERT_NO_FATAL_FAILURE(tap("orderRefundConfirm"));
        auto* settlement = dialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered(); }));
        if (look)
            look(settlement);
        ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
        ShowAlertDialog* checkAgain = question(QStringLiteral("settleNotConfirmed"));
        ASSERT_NE(checkAgain, nullptr) << toasts.join('|').toStdString();
        EXPECT_EQ(said(checkAgain), Messages::text(QStringLiteral("str_refund_not_confirmed_check")));
        ASSERT_NO_FATAL_FAILURE(answer(checkAgain, 0));
        lose.clear();
        QPointer<SettlementMainPage> closing(settlement);
        settlement->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing || !closing->isVisible(); }));
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* mark = refundPage->findChild<QLabel*>(QStringLiteral("orderRefundUnknownMark"));
            return mark && mark->isVisible();
        }));
    }

    LosingGateway gateway;
    QString& lose = gateway.lose;
};

// (The back office saves it only after the table was left: the leave's own save would have
// read it saved, and printed it then.)
TEST_F(UnknownPostsWalk, APlaceOrderLeftForLaterIsAskedAboutListedAndPrintsItsKitchenTicketOnce)
{
    HomePage* home = nullptr;
    RestaurantTablePage* map = reachTableMap(103, &home);
    ASSERT_NE(map, nullptr) << toasts.join('|').toStdString();
    DeskShopCartController* cart = map->shopCartController();
    ASSERT_NO_FATAL_FAILURE(openTable(map, 103));
    const int orderedBefore = cart->orderedGoodsCount;

    // An Americano from the catalogue; the gateway loses the answer to its Place order.
    ASSERT_NO_FATAL_FAILURE(addAnAmericano(cart));
    gateway.freeze = QStringLiteral("OrderPre/save");
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ShowAlertDialog* checkAgain = question(QStringLiteral("settleNotConfirmed"));
    ASSERT_NE(checkAgain, nullptr) << toasts.join('|').toStdString();
    // It speaks of the kitchen, not of money.
    EXPECT_EQ(said(checkAgain), Messages::text(QStringLiteral("str_place_order_not_confirmed_check")));
    ASSERT_NO_FATAL_FAILURE(answer(checkAgain, 0)); // Later
    gateway.freeze.clear();
    EXPECT_EQ(cart->unOrderGoodsCount, 1); // not shown as ordered
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);

    // Table operation asks first; the cashier leaves, and the table is marked.
    ASSERT_NO_FATAL_FAILURE(leaveAsked(map));
    ASSERT_TRUE(testutil::waitUntil([&] {
        QWidget* tile = shown(QStringLiteral("tableTile_103"));
        auto* mark = tile ? tile->findChild<QLabel*>(QStringLiteral("tableUnknownMark")) : nullptr;
        return mark && mark->isVisible();
    }));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(kitchen.connectionCount(), 0);
    gateway.thaw(); // the back office saves it only now

    // The orders tab lists it with its dish; its Look up finds it saved and the kitchen gets it.
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    QPushButton* listButton = unknownAttemptsButton();
    ASSERT_NE(listButton, nullptr);
    click(listButton);
    auto* list = dialog<UnknownAttemptsDialog>();
    ASSERT_NE(list, nullptr);
    auto* goods = list->findChild<QLabel*>(QStringLiteral("unknownAttemptGoods"));
    ASSERT_NE(goods, nullptr);
    EXPECT_TRUE(goods->text().startsWith(QStringLiteral("Americano"))) << goods->text().toStdString();
    EXPECT_TRUE(
        list->findChild<QLabel*>(QStringLiteral("unknownAttemptDetail"))->text().contains(QStringLiteral("A03")));
    click(list->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp")));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return toasts.contains(Messages::text(QStringLiteral("str_unknown_attempts_found_placed")));
    })) << toasts.join('|').toStdString();
    // It names the order the demo holds the Americano on, as a ticket of its own answer does.
    ASSERT_NO_FATAL_FAILURE(expectOneAmericanoTicket(103, QStringLiteral("A03")));
    EXPECT_TRUE(postattempts::unknownHere().empty());
    closeDialog(list);

    // The table again: the Americano reads ordered, and nothing more reaches the kitchen.
    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && allAnswered(); }));
    ASSERT_NO_FATAL_FAILURE(openWithTheAmericanoOrdered(map, 103, orderedBefore + 1));
}

// A04: an Americano placed, the answer lost after the demo saved it, and left for later. Leaving
// the table saves its cart first, and that save's read of the table finds the Americano saved:
// its kitchen ticket prints then, once, naming the order, and the table carries no mark. Opened
// again, the Americano reads ordered and nothing more reaches the kitchen.
TEST_F(UnknownPostsWalk, LeavingATableWhoseHeldPlaceOrderWasSavedPrintsItsKitchenTicketThen)
{
    RestaurantTablePage* map = reachTableMap(104);
    ASSERT_NE(map, nullptr) << toasts.join('|').toStdString();
    DeskShopCartController* cart = map->shopCartController();
    ASSERT_NO_FATAL_FAILURE(openTable(map, 104));
    const int orderedBefore = cart->orderedGoodsCount;
    ASSERT_NO_FATAL_FAILURE(addAnAmericano(cart));
    lose = QStringLiteral("OrderPre/save");
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ASSERT_NO_FATAL_FAILURE(answer(question(QStringLiteral("settleNotConfirmed")), 0)); // Later
    lose.clear();
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(kitchen.connectionCount(), 0);

    // Table operation asks first; going on, the leave's save finds it saved.
    ASSERT_NO_FATAL_FAILURE(leaveAsked(map));
    ASSERT_NO_FATAL_FAILURE(expectOneAmericanoTicket(104, QStringLiteral("A04")));
    EXPECT_TRUE(postattempts::unknownHere().empty());
    QWidget* tile = shown(QStringLiteral("tableTile_104"));
    ASSERT_NE(tile, nullptr);
    auto* mark = tile->findChild<QLabel*>(QStringLiteral("tableUnknownMark"));
    EXPECT_TRUE(!mark || !mark->isVisible());

    // The table again: the Americano reads ordered, and nothing more reaches the kitchen.
    ASSERT_NO_FATAL_FAILURE(openWithTheAmericanoOrdered(map, 104, orderedBefore + 1));
}

// A17: Cafe mocha and Butter croissant placed, the answer lost and the demo saving them only
// once the order was left for later and the table left. While the table's look-up and read get
// no answer, A17 opens with both dishes waiting under "Order not confirmed"; a Cold brew added,
// Place order asks naming the held order, and the demo's order of A17 holds all three dishes,
// each printed once.
TEST_F(UnknownPostsWalk, AHeldPlaceOrdersDishesGoWithTheNextOneWhileItsLookUpFails)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableTile_117")) != nullptr; }));
    auto* map = window->findChild<RestaurantTablePage*>();
    ASSERT_NE(map, nullptr);
    DeskShopCartController* cart = map->shopCartController();
    const auto settled = [&] { return allAnswered() && !slot()->isBlocking(); };

    // A17 opened for two.
    ASSERT_NO_FATAL_FAILURE(tap("tableTile_117"));
    auto* prompt = dialog<RestaurantDialog>();
    ASSERT_NE(prompt, nullptr);
    click(prompt->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("dinerKeyConfirm")) && settled(); }));
    for (const char* key : {"dinerKey_DEL", "dinerKey_2", "dinerKeyConfirm"})
        ASSERT_NO_FATAL_FAILURE(tap(key));
    ASSERT_TRUE(testutil::waitUntil([&] { return !cart->isShowDinerKeyBoard() && settled(); }));

    // The goods pane of the table's cart page on screen (each opening of a table builds its own).
    const auto goodsPane = [&]() -> GoodsListPage* {
        for (auto* cartPage : window->findChildren<DeskShopCartPage*>())
            if (cartPage->isVisible())
                if (auto* goods = cartPage->findChild<GoodsListPage*>(); goods && goods->isVisible())
                    return goods;
        return nullptr;
    };
    const auto categoryTab = [&](const QString& name) {
        return [&, name]() -> QWidget* {
            GoodsListPage* goods = goodsPane();
            for (QWidget* tab :
                 goods ? goods->findChildren<QWidget*>(QStringLiteral("categoryTab")) : QList<QWidget*>{})
                for (CommonTextLabel* l : tab->findChildren<CommonTextLabel*>())
                    if (tab->isVisible() && l->text() == name)
                        return tab;
            return nullptr;
        };
    };
    const auto tileOf = [&](const QString& name) -> QWidget* {
        GoodsListPage* goods = goodsPane();
        for (GoodsItemBuilder* tile : goods ? goods->findChildren<GoodsItemBuilder*>() : QList<GoodsItemBuilder*>{})
            if (tile->isVisible() && tile->goodsBean().name == name)
                return tile;
        return nullptr;
    };
    const auto order = [&](const QString& category, const QString& name, int waiting) {
        ASSERT_TRUE(testutil::waitUntil([&] { return goodsPane() && settled(); }));
        ASSERT_TRUE(tapUntil(categoryTab(category), [&] { return tileOf(name) != nullptr; })) << name.toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return tileOf(name) && settled(); }));
        click(tileOf(name));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->unOrderGoodsCount == waiting; })) << name.toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(order(QStringLiteral("Coffee"), QStringLiteral("Cafe mocha"), 1));
    ASSERT_NO_FATAL_FAILURE(order(QStringLiteral("Bakery"), QStringLiteral("Butter croissant"), 2));

    // Place order: the back office, frozen, gives no answer; Later, and the table is left. It
    // saves the order only then.
    gateway.freeze = QStringLiteral("OrderPre/save");
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ASSERT_NO_FATAL_FAILURE(answer(question(QStringLiteral("settleNotConfirmed")), 0));
    gateway.freeze.clear();
    ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
    ASSERT_NO_FATAL_FAILURE(answer(question(), 1));
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && settled(); }));
    gateway.thaw();

    // A17 again while the back office answers no read of a table: the dishes wait, marked.
    gateway.unreachable = QStringLiteral("OrderPre/find");
    ASSERT_NO_FATAL_FAILURE(tap("tableTile_117"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return !map->isVisible() && shown(QStringLiteral("tileLeave")) && cart->unOrderGoodsCount == 2 && settled();
    })) << toasts.join('|').toStdString();
    auto* mark = qobject_cast<QLabel*>(shown(QStringLiteral("tablePlaceOrderUnknownMark")));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), Messages::text(QStringLiteral("str_unknown_attempts_mark_place_order")));
    const auto rowShown = [&](const QString& name) {
        for (auto* r : window->findChildren<RestaurantGoodsItemWidget*>())
            if (r->isVisible() && r->goodsBean().name == name)
                return true;
        return false;
    };
    EXPECT_TRUE(rowShown(QStringLiteral("Cafe mocha")));
    EXPECT_TRUE(rowShown(QStringLiteral("Butter croissant")));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(kitchen.connectionCount(), 0);
    // The table says its order could not be read, and offers to read it again.
    auto* unread = qobject_cast<QLabel*>(shown(QStringLiteral("tableUnreadText")));
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->text(), Messages::text(QStringLiteral("str_table_order_unread")));
    EXPECT_NE(shown(QStringLiteral("tableReadAgain")), nullptr);

    // Still unreadable, a Cold brew and Place order: refused plainly, nothing sent, all kept.
    ASSERT_NO_FATAL_FAILURE(order(QStringLiteral("Coffee"), QStringLiteral("Cold brew"), 3));
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return slot()->text() == Messages::text(QStringLiteral("str_table_order_unread_refused"));
    })) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil(settled));
    EXPECT_EQ(cart->unOrderGoodsCount, 3);
    EXPECT_TRUE(rowShown(QStringLiteral("Cold brew")));

    // The network back: Place order reads the order first (it finds the held order saved, and
    // the kitchen gets its dishes on its number), then sends the Cold brew with the order whole.
    gateway.unreachable.clear();
    ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && !map->isShowLoading() && settled(); }))
        << toasts.join('|').toStdString();
    ASSERT_TRUE(waitForPrinted(kitchen));
    const QString tickets = escpostext::render(kitchen.allBytes());
    for (const char* dish : {"Cafe mocha x 1", "Butter croissant x 1", "Cold brew x 1"})
        EXPECT_EQ(tickets.count(QString::fromLatin1(dish)), 1) << dish << "\n" << tickets.toStdString();
    EXPECT_TRUE(tickets.contains(QStringLiteral("A17"))) << tickets.toStdString();
    for (const QString& number : orderNumberLines(tickets))
        EXPECT_TRUE(number.endsWith(QLatin1Char(' ') + orderedPreOrderOf(117))) << number.toStdString();
    EXPECT_TRUE(postattempts::unknownHere().empty());

    // The demo's order of A17 holds each dish once.
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    const DemoBackOffice::Query query{{QStringLiteral("shopId"), QStringLiteral("101")},
                                      {QStringLiteral("tableId"), QStringLiteral("117")}};
    const Json held = demo->answer("GET", QStringLiteral("OrderPre/find"), query, Json(), token).body["data"];
    QStringList names;
    for (const Json& preOrder : held)
        if (preOrder.value("isDelete", Json(-1)) == 0)
            for (const Json& line : preOrder.value("details", Json::array()))
                names << QString::fromStdString(line.value("name", std::string()));
    names.sort();
    EXPECT_EQ(
        names,
        (QStringList{QStringLiteral("Butter croissant"), QStringLiteral("Cafe mocha"), QStringLiteral("Cold brew")}))
        << held.dump();
}

// A return whose answer the gateway loses leaves its page marked; leaving that page by the left
// menu asks as its back control does: staying keeps the orders tab, going on shows the other.
// Chen Jia, the next customer, is logged in on the retail tab meanwhile: the return of a sale
// that had no member never names her, and she stays.
// A01 holds an Americano and A09 a Butter croissant, placed on another till. A01 opens while its
// read is slow; a printer's notice takes the loading overlay down, the cashier leaves A01 and
// opens A09, and only then A01's answer comes. A09 settled in cash: its receipt and its saved
// order hold its croissant and nothing of A01.
TEST_F(UnknownPostsWalk, ALateReadOfATableLeftFillsNoOtherTablesBill)
{
    TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
    cashier.printCountBean->offlineOrderCount = 1;
    PrinterConfigurationHandler::saveConfiguration(cashier);
    // The other till's own login.
    const Json login{{"username", "13800138000"}, {"password", "korvane-demo"}};
    const QByteArray token
        = QByteArray::fromStdString(demo->answer("POST", QStringLiteral("login"), {}, login, {}).body["data"]["token"]);
    const struct {
        qint64 table;
        const char* name;
        qint64 goods;
        const char* dish;
        double price;
    } placed[] = {{101, "A01", 1001, "Americano", 18.0}, {109, "A09", 3001, "Butter croissant", 9.5}};
    for (const auto& p : placed) {
        const Json detail{{"commodityId", p.goods},
                          {"name", p.dish},
                          {"price", p.price},
                          {"totalPrice", p.price},
                          {"count", 1},
                          {"discountAfterPrice", p.price},
                          {"type", 1},
                          {"commodityType", 1},
                          {"updateType", 1},
                          {"addMaterialId", QStringLiteral("other-till-%1").arg(p.table).toStdString()}};
        const Json order = Json::array({Json{{"shopId", 101},
                                             {"tableId", p.table},
                                             {"deskName", p.name},
                                             {"isDelete", 0},
                                             {"peopleNum", 2},
                                             {"details", Json::array({detail})}}});
        ASSERT_EQ(demo->answer("POST", QStringLiteral("OrderPre/save"), {}, order, token).status, 200);
    }
    HomePage* home = nullptr;
    RestaurantTablePage* map = reachTableMap(109, &home);
    ASSERT_NE(map, nullptr) << toasts.join('|').toStdString();
    DeskShopCartController* cart = map->shopCartController();
    const auto requestsOpen = [] { return HttpManager::instance().findChildren<QNetworkReply*>().size(); };

    // A01 opens; its read is slow, and the cart says it is reading.
    gateway.slowTable = 101;
    ASSERT_NO_FATAL_FAILURE(tap("tableTile_101"));
    ASSERT_TRUE(testutil::waitUntil([&] { return !map->isVisible() && gateway.slowReadsHeld() == 1; }));
    auto* reading = qobject_cast<QLabel*>(shown(QStringLiteral("tableUnreadText")));
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->text(), Messages::text(QStringLiteral("str_table_order_reading")));
    ToastMan::show(QStringLiteral("Printer: paper low"), window.get());
    ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return map->isVisible() && !map->isShowLoading() && requestsOpen() == 1 && testutil::deliverPosted(2);
    }));

    // A09 opens at once with its croissant; then A01's answer comes.
    gateway.slowTable = 0;
    ASSERT_NO_FATAL_FAILURE(tap("tableTile_109"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return !map->isVisible() && shown(QStringLiteral("tileLeave")) && cart->goodsNumber > 0 && requestsOpen() == 1
            && !slot()->isBlocking();
    })) << toasts.join('|').toStdString();
    const QString due = NumberUtil::money(cart->getOrderPaidAmount());
    ASSERT_EQ(gateway.releaseSlowRead(), 1);
    ASSERT_TRUE(allAnswered());
    auto* amount = qobject_cast<QLabel*>(shown(QStringLiteral("tableAmount")));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->text().endsWith(due)) << amount->text().toStdString() << " " << due.toStdString();
    EXPECT_EQ(cart->getCurDesk().deskName, QStringLiteral("A09"));

    // Settled in cash: the receipt and the saved order are A09's alone.
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    ASSERT_TRUE(allAnswered());
    if (!SettlementController::enablePrintTicketSwitch())
        click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString paper = escpostext::render(receipt.allBytes());
    EXPECT_TRUE(paper.contains(QStringLiteral("Butter croissant"))) << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("Americano"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("A09"))) << paper.toStdString();
    const Json sale = newestOrder();
    EXPECT_NE(sale.dump().find("Butter croissant"), std::string::npos) << sale.dump();
    EXPECT_EQ(sale.dump().find("Americano"), std::string::npos) << sale.dump();
    EXPECT_EQ(NumberUtil::money(sale.value("paidAmount", 0.0)), due) << sale.dump();
    // A01 still holds its Americano, ordered.
    EXPECT_FALSE(orderedPreOrderOf(101).isEmpty());
}

TEST_F(UnknownPostsWalk, AnUnconfirmedReturnPageAsksBeforeTheMenuLeavesIt)
{
    installMemberHooks(); // the retail tab's member tile and the settlement's member pane
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* retailCart = retail->shopCartController();
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return retailCart->goodsList.size() == 1; }))
        << toasts.join('|').toStdString();
    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));

    // The sale on the orders tab, its return (every line ticked: the Americano), the gateway
    // losing the return's answer; asked as a sale is, in a refund's words: Later.
    OrderRefundPage* refundPage
        = openReturnsOf(home, QString::fromStdString(newestOrder().value("orderNo", std::string())));
    ASSERT_NE(refundPage, nullptr);
    ASSERT_NO_FATAL_FAILURE(returnLeftForLater(refundPage, [](SettlementMainPage* settlement) {
        EXPECT_EQ(settlement->findChild<MemberInfoWidget*>(), nullptr) << "her card on a return that is not hers";
    }));
    // Its row names the way and no member.
    UnknownAttemptsDialog::open(refundPage);
    auto* list = dialog<UnknownAttemptsDialog>();
    ASSERT_NE(list, nullptr);
    QLabel* detail = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (detail = list->findChild<QLabel*>(QStringLiteral("unknownAttemptDetail"))) != nullptr; }));
    EXPECT_EQ(detail->text(), Messages::text(QStringLiteral("str_xianjinzhifu")));
    closeDialog(list);

    // The menu's retail entry: the page asks first; staying keeps the orders tab and the page.
    click(home->findChild<QWidget*>(QStringLiteral("menu_1")));
    ShowAlertDialog* asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(said(asked), Messages::text(QStringLiteral("str_unknown_attempts_ask_close")));
    ASSERT_NO_FATAL_FAILURE(answer(asked, 0));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_EQ(home->currentIndex(), OrderPage::kHomeIndex);
    EXPECT_TRUE(refundPage->isVisible());
    click(home->findChild<QWidget*>(QStringLiteral("menu_1")));
    asked = question();
    ASSERT_NE(asked, nullptr);
    ASSERT_NO_FATAL_FAILURE(answer(asked, 1));
    ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == RetailPage::kHomeIndex; }));
    // The return stays listed until it is looked up; the customer at the till stays.
    EXPECT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_TRUE(MemberController::current()->isMemberLogin());
    MemberController::current()->logout();
}

// Three Americanos sold in cash; one of them returned from the orders tab, the gateway losing
// the answer after the demo booked it: Later. The list's Look up finds it booked: its paper prints
// once and the Returns page ends on the details, which read the sale returned in part; the demo
// holds one return of one Americano, and the two left are all a new Returns page offers, so
// nothing goes back twice.
TEST_F(UnknownPostsWalk, AReturnFoundBookedByTheListsLookUpEndsItsPage)
{
    TicketPrinterConfiguration till = loopbackPrinter(QStringLiteral("receipt"));
    till.printCountBean->returnOrderCount = 1;
    PrinterConfigurationHandler::saveConfiguration(till);
    HomePage* home = reachActiveHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ShopCartForRetailController* cart = retail->shopCartController();
    const auto americanos = [cart] {
        double sum = 0;
        for (const GoodsBean& g : cart->goodsList)
            sum += g.number.value_or(0);
        return sum;
    };
    for (int i = 1; i <= 3; ++i) {
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        type(retail, QStringLiteral("6901234560077"));
        ASSERT_TRUE(testutil::waitUntil([&] { return americanos() == i; })) << toasts.join('|').toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const std::string sale = newestOrder().value("orderNo", std::string());
    ASSERT_FALSE(sale.empty());

    // One of the three to go back, left for later.
    OrderRefundPage* refundPage = openReturnsOf(home, QString::fromStdString(sale));
    ASSERT_NE(refundPage, nullptr);
    auto* row = refundPage->findChild<OrderRefundGoodsItemWidget*>();
    ASSERT_NE(row, nullptr);
    click(row->stepper()->reduceCell());
    click(row->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return row->stepper()->text() == QStringLiteral("1"); }));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    receipt.clear();
    // The paper is asked for on the settlement: it comes when the return is known booked.
    ASSERT_NO_FATAL_FAILURE(returnLeftForLater(refundPage, [this](SettlementMainPage* settlement) {
        if (!SettlementController::enablePrintTicketSwitch())
            click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
    }));

    // The list's Look up finds it booked: the Returns page ends.
    QPointer<OrderRefundPage> returns(refundPage);
    UnknownAttemptsDialog::open(refundPage);
    auto* list = dialog<UnknownAttemptsDialog>();
    ASSERT_NE(list, nullptr);
    QPushButton* lookUp = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (lookUp = list->findChild<QPushButton*>(QStringLiteral("unknownAttemptLookUp"))) != nullptr; }));
    click(lookUp);
    ASSERT_TRUE(testutil::waitUntil([&] {
        return toasts.contains(Messages::text(QStringLiteral("str_unknown_attempts_found_booked")));
    })) << toasts.join('|').toStdString();
    closeDialog(list);
    ASSERT_TRUE(testutil::waitUntil([&] { return !returns || !returns->isVisible(); }));
    EXPECT_TRUE(postattempts::unknownHere().empty());

    // Its paper once; the demo holds one return, of one Americano.
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString papers = escpostext::render(receipt.allBytes());
    EXPECT_EQ(papers.count(Messages::text(QStringLiteral("str_shangpintuihuan"))), 1) << papers.toStdString();
    std::vector<Json> booked;
    for (const Json& refund : demo->savedRefunds())
        if (refund.value("originalOrderNo", std::string()) == sale)
            booked.push_back(refund);
    ASSERT_EQ(booked.size(), 1u);
    ASSERT_EQ(booked[0]["detailList"].size(), 1u);
    EXPECT_EQ(booked[0]["detailList"][0].value("refundCount", Json()), Json(1)) << booked[0].dump();

    // The details read it returned in part; a new Returns page offers the two left.
    ASSERT_TRUE(testutil::waitUntil([&] {
        return shown(QStringLiteral("orderRefundButton")) != nullptr && allAnswered() && !slot()->isBlocking();
    }));
    ASSERT_NO_FATAL_FAILURE(tap("orderRefundButton"));
    OrderRefundGoodsItemWidget* left = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* again = window->findChild<OrderRefundPage*>();
        left = again && again != returns ? again->findChild<OrderRefundGoodsItemWidget*>() : nullptr;
        return left && left->isVisible();
    }));
    EXPECT_EQ(left->stepper()->text(), QStringLiteral("2"));
}

} // namespace
