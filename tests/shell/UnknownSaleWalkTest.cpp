// A cash sale whose answer the back office held back, walked on the demo as a cashier meets it:
// the demo books the sale but answers too late, the cashier leaves it for later, parks it,
// serves the next customer, picks it up again and, unsure, types more received: the demo
// keeps one order for it, and the dialog, the receipt and the customer display show that order.
#include "PrinterShellFixture.h"

#include "EscPosText.h"
#include "common/Global.h"
#include "languagepack/Punctuation.h"
#include "routes/cashier/common/GoodsWithNoCodeDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/user/UserCenterPage.h"
#include "support/BackOfficeStub.h"
#include "support/CutTextProbe.h"
#include "support/DemoOnStub.h"
#include "support/OverlayAnswers.h"
#include "widgets/CommonTextLabel.h"

#include "utils/NumberUtil.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <optional>

using namespace shelltest;

namespace {

class UnknownSaleWalk : public PrinterShellFixture {
protected:
    void SetUp() override
    {
        PrinterShellFixture::SetUp();
        // The till talks to the demo through a loopback stand-in that can hold its answers back.
        ASSERT_TRUE(front.start());
        front.on("*", "*", [this](const BackOfficeStub::Request& r) {
            BackOfficeStub::Reply reply = demoReplyTo(demo.get(), r);
            if (frozen && r.path == QStringLiteral("OrderOffline/save"))
                reply.delayMs = overlayanswers::lateMs();
            return reply;
        });
        qputenv("KORVANE_API_BASE", front.baseUrl().toUtf8());
        ASSERT_TRUE(HttpManager::instance().init(front.baseUrl()));
        SettlementController::setSubScreenSink([this](const SubScreenMessage& m) {
            if (m.code == SubScreenMessage::settleChanged)
                displayed = m.message;
        });
        TicketPrinterConfiguration till = loopbackPrinter(QStringLiteral("receipt"));
        till.printCountBean->offlineOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(till);
    }
    void TearDown() override
    {
        SettlementController::setSubScreenSink({});
        PrinterShellFixture::TearDown();
    }

    // The shell reached with the window active: its retail page (null when not reached).
    RetailPage* reachRetail(HomePage*& home)
    {
        home = reachActiveHomeShell();
        return home ? qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex)) : nullptr;
    }

    // The demo's orders paid that amount, as its details answer them.
    std::vector<Json> ordersPaid(const QString& amount) const
    {
        const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
        DemoBackOffice::Query all;
        all.insert(QStringLiteral("size"), QStringLiteral("500"));
        const Json rows
            = demo->answer("GET", QStringLiteral("OrderOffline/appList"), all, Json(), token).body["data"]["content"];
        std::vector<Json> orders;
        for (const Json& row : rows) {
            const Json paid = row.value("paidAmount", Json());
            if (!paid.is_number() || NumberUtil::money(paid.get<double>()) != amount)
                continue;
            DemoBackOffice::Query byId;
            byId.insert(QStringLiteral("id"), QString::number(row.value("id", Json(0)).get<qint64>()));
            orders.push_back(
                demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, Json(), token).body["data"]);
        }
        return orders;
    }

    // A money figure of a JSON object as the till writes it; empty when it has none.
    static QString moneyIn(const Json& object, const char* key)
    {
        const Json value = object.is_object() ? object.value(key, Json()) : Json();
        return value.is_number() ? NumberUtil::money(value.get<double>()) : QString();
    }

    BackOfficeStub front;
    // The till's short limit while the demo holds its answer back.
    std::optional<overlayanswers::ShortTimeOut> shortLimit;
    bool frozen = false;
    Json displayed;
};

TEST_F(UnknownSaleWalk, ASaleBookedWhileTheBackOfficeWasFrozenIsOneOrderAndShowsWhatItBooked)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ShopCartForRetailController* cart = retail->shopCartController();
    const auto scan = [&](const char* code) {
        const std::size_t before = cart->goodsList.size();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        type(retail, QString::fromLatin1(code));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == before + 1; }))
            << code << " " << toasts.join('|').toStdString();
    };
    const auto settle = [&] {
        click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
        auto* settlement = dialog<SettlementMainPage>();
        if (settlement && !SettlementController::enablePrintTicketSwitch())
            click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
        return settlement;
    };
    const auto typeReceived = [&](SettlementMainPage* settlement, const QString& digits) {
        ASSERT_TRUE(allAnswered());
        click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
        auto* amounts = settlement->findChild<SettleCommonPage*>();
        ASSERT_NE(amounts, nullptr);
        click(settlement->findChild<QWidget*>(QStringLiteral("settleCollectionField")));
        ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
        auto* keyboard = settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        for (const QChar digit : digits)
            click(keyboard->keyWidget(QString(digit)));
        ASSERT_EQ(amounts->collectionField()->text(), digits);
    };
    const auto park = [&] { return retail->findChild<QWidget*>(QStringLiteral("tilePark")); };

    // An Americano and a caffe latte with its VAT: 41.32, paid with 50 while the demo is frozen.
    ASSERT_NO_FATAL_FAILURE(scan("6901234560077"));
    ASSERT_NO_FATAL_FAILURE(scan("6901234560145"));
    SettlementMainPage* first = settle();
    ASSERT_NE(first, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeReceived(first, QStringLiteral("50")));
    frozen = true;
    shortLimit.emplace();
    ASSERT_NO_FATAL_FAILURE(payInCash(first));
    ShowAlertDialog* notConfirmed = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (notConfirmed = window->findChild<ShowAlertDialog*>(QStringLiteral("settleNotConfirmed"))) != nullptr;
    })) << toasts.join('|').toStdString();
    click(notConfirmed->buttons().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return front.pending() == 0; }));
    frozen = false;
    shortLimit.reset();
    EXPECT_EQ(ordersPaid(QStringLiteral("41.32")).size(), 1u);

    // Later: the sale is parked and the next customer buys a bottle of water.
    ASSERT_NO_FATAL_FAILURE(closeDialog(first));
    click(park());
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(scan("6901234561265"));
    SettlementMainPage* next = settle();
    ASSERT_NE(next, nullptr);
    ASSERT_NO_FATAL_FAILURE(payInCash(next));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty() && !window->findChild<SettlementMainPage*>(); }));
    ASSERT_TRUE(waitForPrinted(receipt));

    // The first sale again, 100 typed as received: the demo's own order of it comes back.
    click(park());
    auto* parked = dialog<HangOrderDialog>();
    ASSERT_NE(parked, nullptr);
    click(parked->findChild<QWidget*>(QStringLiteral("hangOrderCard")));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2; }));
    SettlementMainPage* again = settle();
    ASSERT_NE(again, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeReceived(again, QStringLiteral("100")));
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(payInCash(again));
    auto* success = dialog<PaySuccessDialog>();
    ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
    const auto labelText = [&](const char* name) {
        auto* l = success->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    };
    EXPECT_TRUE(labelText("collectionAmount").endsWith(QStringLiteral("¥50.00")))
        << labelText("collectionAmount").toStdString();
    EXPECT_TRUE(labelText("changeAmount").endsWith(QStringLiteral("¥8.68"))) << labelText("changeAmount").toStdString();
    EXPECT_TRUE(labelText("paySuccessNote").contains(QStringLiteral("¥41.32")));
    // The note reads whole, from its first line, below the dialog's header.
    const QList<cuttext::Cut> cuts = cuttext::find(success) + cuttext::pastAncestors(success);
    EXPECT_TRUE(cuts.isEmpty()) << cuttext::describe(cuts).toStdString();
    const cuttext::Painted note = cuttext::paintedBy(success->findChild<QLabel*>(QStringLiteral("paySuccessNote")));
    ASSERT_FALSE(note.texts.isEmpty());
    for (const cuttext::Painted::Text& line : note.texts)
        EXPECT_GE(line.box.top(), -1) << "drawn above the note, under the header: " << line.text.toStdString();
    EXPECT_EQ(moneyIn(displayed, "collection"), QStringLiteral("50.00")) << displayed.dump();
    EXPECT_EQ(moneyIn(displayed, "change"), QStringLiteral("8.68")) << displayed.dump();
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString paper = escpostext::render(receipt.allBytes());
    EXPECT_EQ(figureOn(paper, "str_shoukuanjine8"), QStringLiteral("50.00")) << paper.toStdString();
    EXPECT_EQ(figureOn(paper, "str_zhaolingjine8"), QStringLiteral("8.68")) << paper.toStdString();

    // One order for the first sale, as it was booked.
    const std::vector<Json> booked = ordersPaid(QStringLiteral("41.32"));
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(moneyIn(booked[0], "collection"), QStringLiteral("50.00")) << booked[0].dump();
    EXPECT_EQ(moneyIn(booked[0], "changes"), QStringLiteral("8.68")) << booked[0].dump();
    EXPECT_TRUE(cart->isEmpty());
}

// The same sale left unknown as the cashier meets it afterwards: Later, the customer leaves
// and the cart is emptied (asked first), or the till restarts; the sale is listed (from the
// orders tab, or by itself at start-up); once the back office is back, a Look up finds it
// booked and prints its receipt; the next customer's same goods are a sale of their own.
class UnknownSaleListWalk : public UnknownSaleWalk {
protected:
    void SetUp() override
    {
        UnknownSaleWalk::SetUp();
        postattempts::forgetAll();
    }
    void TearDown() override
    {
        postattempts::forgetAll();
        UnknownSaleWalk::TearDown();
    }

    void scan(RetailPage* retail, const char* code)
    {
        ShopCartForRetailController* cart = retail->shopCartController();
        const std::size_t before = cart->goodsList.size();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        type(retail, QString::fromLatin1(code));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == before + 1; }))
            << code << " " << toasts.join('|').toStdString();
    }
    SettlementMainPage* settle(RetailPage* retail)
    {
        click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
        auto* settlement = dialog<SettlementMainPage>();
        if (settlement && !SettlementController::enablePrintTicketSwitch())
            click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
        return settlement;
    }
    // An Americano and a caffe latte with its VAT (or the goods of codes), 41.32 in cash while
    // the back office is frozen: the answer never comes and the cashier leaves it for later.
    void payUnanswered(RetailPage* retail,
                       std::initializer_list<const char*> codes = {"6901234560077", "6901234560145"})
    {
        for (const char* code : codes)
            ASSERT_NO_FATAL_FAILURE(scan(retail, code));
        SettlementMainPage* first = settle(retail);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(allAnswered());
        frozen = true;
        shortLimit.emplace();
        ASSERT_NO_FATAL_FAILURE(payInCash(first));
        ShowAlertDialog* notConfirmed = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            return (notConfirmed = window->findChild<ShowAlertDialog*>(QStringLiteral("settleNotConfirmed")))
                != nullptr;
        })) << toasts.join('|').toStdString();
        click(notConfirmed->buttons().value(0)); // Later
        ASSERT_NO_FATAL_FAILURE(closeDialog(first));
        // The back office comes back.
        ASSERT_TRUE(testutil::waitUntil([&] { return front.pending() == 0; }));
        frozen = false;
        shortLimit.reset();
    }
    // The cart paid in cash again; the confirm finds its sale booked earlier at that amount, as
    // the success dialog says; closed.
    void payFindingBookedEarlier(RetailPage* retail, const QString& amount)
    {
        SettlementMainPage* again = settle(retail);
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
        ASSERT_NO_FATAL_FAILURE(payInCash(again));
        auto* success = dialog<PaySuccessDialog>();
        ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
        auto* note = success->findChild<QLabel*>(QStringLiteral("paySuccessNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->text().contains(amount)) << note->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(closeSuccess());
    }
    // The next customer's own sale paid: its success dialog tells of no earlier booking; closed.
    void closeOwnSaleSuccess()
    {
        auto* success = dialog<PaySuccessDialog>();
        ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
        auto* note = success->findChild<QLabel*>(QStringLiteral("paySuccessNote"));
        EXPECT_TRUE(!note || !note->isVisible() || note->text().isEmpty()) << note->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(closeSuccess());
    }
    // Look up on the list's one row: the demo booked the sale; the row says so and its receipt
    // prints with the sale's amount.
    void lookUpBooked(UnknownAttemptsDialog* list)
    {
        QWidget* row = nullptr;
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return (row = list->findChild<QWidget*>(QStringLiteral("unknownAttemptRow"))) != nullptr; }));
        const auto rowText
            = [&](const char* name) { return row->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        EXPECT_TRUE(rowText("unknownAttemptAmount").endsWith(QStringLiteral("41.32")));
        EXPECT_TRUE(
            rowText("unknownAttemptHead").startsWith(Messages::text(QStringLiteral("str_unknown_attempts_kind_sale"))));
        receipt.clear();
        click(row->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp")));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return list->findChild<QLabel*>(QStringLiteral("unknownAttemptBooked"));
        })) << toasts.join('|').toStdString();
        ASSERT_TRUE(waitForPrinted(receipt));
        const QString paper = escpostext::render(receipt.allBytes());
        EXPECT_TRUE(paper.contains(QStringLiteral("41.32"))) << paper.toStdString();
        EXPECT_TRUE(postattempts::unknownHere().empty());
        EXPECT_EQ(ordersPaid(QStringLiteral("41.32")).size(), 1u);
    }
};

TEST_F(UnknownSaleListWalk, ASaleLeftUnknownIsListedLookedUpPrintedAndNeverTakesTheNextSale)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ShopCartForRetailController* cart = retail->shopCartController();
    auto* mark = retail->findChild<QLabel*>(QStringLiteral("retailUnknownMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    ASSERT_NO_FATAL_FAILURE(payUnanswered(retail));
    ASSERT_TRUE(testutil::waitUntil([&] { return mark->isVisible(); }));

    // The customer leaves: emptying the cart is asked first; the sale stays listed.
    click(retail->findChild<QWidget*>(QStringLiteral("tileClean")));
    ShowAlertDialog* asked = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        for (ShowAlertDialog* d : window->findChildren<ShowAlertDialog*>())
            if (d->isVisible() && d->objectName() != QStringLiteral("settleNotConfirmed"))
                asked = d;
        return asked != nullptr;
    }));
    click(asked->buttons().value(1));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty() && !mark->isVisible(); }));
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);

    // The orders tab tells of one payment not confirmed; its list shows the sale; Look up.
    click(home->findChild<QWidget*>(QStringLiteral("menu_2")));
    QPushButton* listButton = unknownAttemptsButton();
    ASSERT_NE(listButton, nullptr);
    EXPECT_TRUE(listButton->text().contains(QLatin1Char('1'))) << listButton->text().toStdString();
    click(listButton);
    auto* list = dialog<UnknownAttemptsDialog>();
    ASSERT_NE(list, nullptr);
    ASSERT_NO_FATAL_FAILURE(lookUpBooked(list));
    closeDialog(list);
    EXPECT_TRUE(testutil::waitUntil([&] { return !listButton->isVisible(); }));

    // The next customer buys the same: a sale of its own, booked as a second order.
    click(home->findChild<QWidget*>(QStringLiteral("menu_1")));
    ASSERT_NO_FATAL_FAILURE(scan(retail, "6901234560077"));
    ASSERT_NO_FATAL_FAILURE(scan(retail, "6901234560145"));
    SettlementMainPage* next = settle(retail);
    ASSERT_NE(next, nullptr);
    ASSERT_NO_FATAL_FAILURE(payInCash(next));
    auto* success = dialog<PaySuccessDialog>();
    ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
    auto* note = success->findChild<QLabel*>(QStringLiteral("paySuccessNote"));
    EXPECT_TRUE(!note || !note->isVisible() || !note->text().contains(QStringLiteral("41.32")))
        << note->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    EXPECT_EQ(ordersPaid(QStringLiteral("41.32")).size(), 2u);
}

TEST_F(UnknownSaleListWalk, AfterARestartTheListOpensByItselfAndALookUpPrintsTheSale)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(payUnanswered(retail));

    // The till restarts: its preferences are read again and its services start afresh.
    window.reset();
    testutil::deliverPosted(2);
    SpUtil::resetForTests();
    ASSERT_TRUE(SpUtil::init());
    postattempts::loadAtStart();
    openWindow();
    recordToasts();
    UnknownAttemptsDialog* list = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (list = window->findChild<UnknownAttemptsDialog*>()) != nullptr && list->isVisible(); }, 15000));
    ASSERT_NO_FATAL_FAILURE(lookUpBooked(list));
}

// The same sale left unknown while its goods stay in the cart: a Look up from the list finds it
// booked, prints its receipt and empties the cart; the next customer's same goods are a second
// order with a second receipt.
TEST_F(UnknownSaleListWalk, ASaleLookedUpFromTheListLeavesItsCartAndTheNextCustomerPaysHerOwn)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_NO_FATAL_FAILURE(payUnanswered(retail));
    ASSERT_EQ(cart->goodsList.size(), 2u);

    click(home->findChild<QWidget*>(QStringLiteral("menu_2")));
    QPushButton* listButton = unknownAttemptsButton();
    ASSERT_NE(listButton, nullptr);
    click(listButton);
    auto* list = dialog<UnknownAttemptsDialog>();
    ASSERT_NE(list, nullptr);
    ASSERT_NO_FATAL_FAILURE(lookUpBooked(list));
    closeDialog(list);
    EXPECT_TRUE(cart->isEmpty());

    // The next customer buys the same: her own order and her own receipt.
    click(home->findChild<QWidget*>(QStringLiteral("menu_1")));
    ASSERT_NO_FATAL_FAILURE(scan(retail, "6901234560077"));
    ASSERT_NO_FATAL_FAILURE(scan(retail, "6901234560145"));
    SettlementMainPage* next = settle(retail);
    ASSERT_NE(next, nullptr);
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(payInCash(next));
    ASSERT_NO_FATAL_FAILURE(closeOwnSaleSuccess());
    ASSERT_TRUE(waitForPrinted(receipt));
    EXPECT_TRUE(escpostext::render(receipt.allBytes()).contains(QStringLiteral("41.32")));
    EXPECT_EQ(ordersPaid(QStringLiteral("41.32")).size(), 2u);
    EXPECT_TRUE(cart->isEmpty());
}

// An Americano at 18.00 paid in cash, its answer lost, Later; the customer then names her member
// card and the Americano reads 16.00. The confirm finds the 18.00 booked earlier: nothing is
// charged again, the cart is empty and the demo holds one order. Her card goes with the sale:
// the next customer's Americano is 18.00 again and his order has no member.
TEST_F(UnknownSaleListWalk, ASaleConfirmedAfterTheMemberCardIsNamedIsOneOrderAndEmptiesTheCart)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ShopCartForRetailController* cart = retail->shopCartController();
    // The demo's history holds orders of these amounts already.
    const std::size_t at18 = ordersPaid(QStringLiteral("18.00")).size();
    const std::size_t at16 = ordersPaid(QStringLiteral("16.00")).size();
    ASSERT_NO_FATAL_FAILURE(payUnanswered(retail, {"6901234560077"}));
    ASSERT_EQ(ordersPaid(QStringLiteral("18.00")).size(), at18 + 1);

    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return cart->goodsList.size() == 1
            && NumberUtil::money(cart->goodsList.front().sellPrice) == QStringLiteral("16.00") && allAnswered();
    })) << toasts.join('|').toStdString();

    ASSERT_NO_FATAL_FAILURE(payFindingBookedEarlier(retail, QStringLiteral("18.00")));
    EXPECT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    EXPECT_EQ(ordersPaid(QStringLiteral("18.00")).size(), at18 + 1);
    EXPECT_EQ(ordersPaid(QStringLiteral("16.00")).size(), at16);
    EXPECT_TRUE(postattempts::unknownHere().empty());

    EXPECT_TRUE(testutil::waitUntil([] { return !MemberController::current()->isMemberLogin(); }));
    ASSERT_NO_FATAL_FAILURE(scan(retail, "6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    EXPECT_EQ(NumberUtil::money(cart->goodsList.front().sellPrice), QStringLiteral("18.00"));
    SettlementMainPage* next = settle(retail);
    ASSERT_NE(next, nullptr);
    ASSERT_NO_FATAL_FAILURE(payInCash(next));
    ASSERT_NO_FATAL_FAILURE(closeOwnSaleSuccess());
    const std::vector<Json> at18Now = ordersPaid(QStringLiteral("18.00"));
    ASSERT_EQ(at18Now.size(), at18 + 2);
    const auto newest = std::max_element(at18Now.begin(), at18Now.end(), [](const Json& a, const Json& b) {
        return a.value("createTime", std::string()) < b.value("createTime", std::string());
    });
    EXPECT_TRUE(newest->value("memberId", Json()).is_null()) << newest->dump();
}

// A pearl milk tea with half sugar and a no-code 5.00 paid in cash, its answer lost, Later. The
// no-code line is deleted and keyed in again, a milk tea with less ice is rung and one more with
// half sugar merges into the booked line. The confirm finds the 20.00 booked earlier: the no-code
// goods and one half sugar leave; the cart shows one milk tea with half sugar and one with less
// ice, paid next as an order of their own.
TEST_F(UnknownSaleListWalk, TheLinesBookedLeaveTheCartAndThoseRungSinceStayAsRung)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ShopCartForRetailController* cart = retail->shopCartController();
    const std::size_t at20 = ordersPaid(QStringLiteral("20.00")).size();
    const std::size_t at30 = ordersPaid(QStringLiteral("30.00")).size();
    const auto count = [&] {
        double n = 0;
        for (const GoodsBean& line : cart->goodsList)
            n += line.number.value_or(0.0);
        return n;
    };
    const auto milkTea = [&](const char* practice) {
        const double before = count();
        ASSERT_NO_FATAL_FAILURE(addMilkTea(retail, {practice}));
        ASSERT_TRUE(testutil::waitUntil([&] { return count() == before + 1; })) << toasts.join('|').toStdString();
    };
    const auto noCode = [&] {
        const std::size_t before = cart->goodsList.size();
        ASSERT_NO_FATAL_FAILURE(tap("tileNoCode"));
        auto* keyed = dialog<GoodsWithNoCodeDialog>();
        ASSERT_NE(keyed, nullptr);
        click(keyed->keyboard()->keyWidget(QStringLiteral("5")));
        click(keyed->keyboard()->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == before + 1; }));
    };
    ASSERT_NO_FATAL_FAILURE(milkTea("practiceTile_0_1")); // Half sugar
    ASSERT_NO_FATAL_FAILURE(noCode());
    ASSERT_NO_FATAL_FAILURE(payUnanswered(retail, {}));
    ASSERT_EQ(ordersPaid(QStringLiteral("20.00")).size(), at20 + 1);

    // The no-code line, on top, deleted and keyed in again; less ice; one more half sugar.
    QList<ShopCartGoodsItemWidget*> rows;
    ASSERT_TRUE(testutil::waitUntil([&] { return (rows = retail->cartList()->visibleRows()).size() == 2; }));
    rows[0]->openPane();
    click(rows[0]->deleteAction());
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(noCode());
    ASSERT_NO_FATAL_FAILURE(milkTea("practiceTile_1_1")); // Less ice
    ASSERT_NO_FATAL_FAILURE(milkTea("practiceTile_0_1"));
    ASSERT_EQ(cart->goodsList.size(), 3u);

    // The confirm finds the 20.00 booked earlier.
    ASSERT_NO_FATAL_FAILURE(payFindingBookedEarlier(retail, QStringLiteral("20.00")));

    // What stays reads as it was rung: one with half sugar, one with less ice.
    QStringList stays;
    ASSERT_TRUE(testutil::waitUntil([&] { return (rows = retail->cartList()->visibleRows()).size() == 2; }));
    for (ShopCartGoodsItemWidget* row : rows)
        stays << row->findChild<QLabel*>(QStringLiteral("rowQuantity"))->text() + QLatin1Char(' ')
                + row->findChild<QLabel*>(QStringLiteral("rowPractice"))->text();
    stays.sort();
    EXPECT_EQ(stays,
              (QStringList{QStringLiteral("1 Practice: Full sugar, Less ice"),
                           QStringLiteral("1 Practice: Half sugar, Regular ice")}));

    SettlementMainPage* next = settle(retail);
    ASSERT_NE(next, nullptr);
    ASSERT_NO_FATAL_FAILURE(payInCash(next));
    ASSERT_NO_FATAL_FAILURE(closeOwnSaleSuccess());
    EXPECT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    EXPECT_EQ(ordersPaid(QStringLiteral("20.00")).size(), at20 + 1);
    EXPECT_EQ(ordersPaid(QStringLiteral("30.00")).size(), at30 + 1);
    const Json sale = newestOrder();
    EXPECT_EQ(moneyIn(sale, "paidAmount"), QStringLiteral("30.00")) << sale.dump();
    QStringList ways;
    for (const Json& line : sale.value("detailList", Json::array())) {
        QStringList chosen;
        for (const Json& way : Json::parse(line.value("wayValue", std::string("[]"))))
            for (const Json& value : way.value("valueList", Json::array()))
                chosen << QString::fromStdString(value.value("name", std::string()));
        ways << chosen.join(QStringLiteral(", "));
    }
    ways.sort();
    EXPECT_EQ(ways, (QStringList{QStringLiteral("Full sugar, Less ice"), QStringLiteral("Half sugar, Regular ice")}))
        << sale.dump();
    EXPECT_TRUE(postattempts::unknownHere().empty());
}

// The cart of a sale left unknown emptied line by line: the last line is asked about as Empty
// product is; once gone, the sale goes with it and the next customer's same goods are her own.
TEST_F(UnknownSaleListWalk, TheLastLineOfAnUnknownSaleIsAskedAboutAndTakesTheSaleWithIt)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    ShopCartForRetailController* cart = retail->shopCartController();
    ASSERT_NO_FATAL_FAILURE(payUnanswered(retail));
    const auto deleteFirstRow = [&] {
        QList<ShopCartGoodsItemWidget*> rows;
        EXPECT_TRUE(testutil::waitUntil([&] { return !(rows = retail->cartList()->visibleRows()).isEmpty(); }));
        if (rows.isEmpty())
            return;
        rows[0]->openPane();
        click(rows[0]->deleteAction());
    };
    deleteFirstRow();
    ASSERT_EQ(cart->goodsList.size(), 1u);
    deleteFirstRow();
    ShowAlertDialog* asked = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        for (ShowAlertDialog* d : window->findChildren<ShowAlertDialog*>())
            if (d->isVisible() && d->objectName() != QStringLiteral("settleNotConfirmed"))
                asked = d;
        return asked != nullptr;
    }));
    EXPECT_EQ(cart->goodsList.size(), 1u);
    click(asked->buttons().value(1));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    EXPECT_EQ(postattempts::unknownHere().size(), 1u);

    ASSERT_NO_FATAL_FAILURE(scan(retail, "6901234560077"));
    ASSERT_NO_FATAL_FAILURE(scan(retail, "6901234560145"));
    SettlementMainPage* next = settle(retail);
    ASSERT_NE(next, nullptr);
    ASSERT_NO_FATAL_FAILURE(payInCash(next));
    ASSERT_NO_FATAL_FAILURE(closeOwnSaleSuccess());
    EXPECT_EQ(ordersPaid(QStringLiteral("41.32")).size(), 2u);
}

// The same sale parked, then the shift handed over: the question says the parked sale stays;
// after the next log-in the list opens by itself, a Look up finds it booked and prints its
// receipt, and its parked copy is gone, so it cannot be paid twice.
TEST_F(UnknownSaleListWalk, AParkedSaleNotConfirmedOutlivesAHandOverAndLeavesOnceFoundBooked)
{
    HomePage* home = nullptr;
    RetailPage* retail = reachRetail(home);
    ASSERT_NE(retail, nullptr) << toasts.join('|').toStdString();
    HangOrderService().deleteOrderByUserId(Global::getUserId(), Global::getShopId());
    ASSERT_NO_FATAL_FAILURE(payUnanswered(retail));
    click(retail->findChild<QWidget*>(QStringLiteral("tilePark")));
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->isEmpty(); }));
    // Under Order pickup it reads as not confirmed.
    click(retail->findChild<QWidget*>(QStringLiteral("tilePark")));
    auto* pickUp = dialog<HangOrderDialog>();
    ASSERT_NE(pickUp, nullptr);
    ASSERT_EQ(pickUp->orderList().size(), 1u);
    auto* mark = pickUp->findChild<QLabel*>(QStringLiteral("hangOrderUnknownMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->text(), Messages::text(QStringLiteral("str_unknown_attempts_mark")));
    const QList<cuttext::Cut> cuts = cuttext::find(pickUp) + cuttext::pastAncestors(pickUp);
    EXPECT_TRUE(cuts.isEmpty()) << cuttext::describe(cuts).toStdString();
    closeDialog(pickUp);

    home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
    const QString question = askToLeave("handOverButton", true);
    EXPECT_TRUE(question.contains(
        punctuation::captioned(Messages::text(QStringLiteral("str_keep_parked_orders")), QStringLiteral("1"))))
        << question.toStdString();
    EXPECT_FALSE(question.contains(Messages::text(QStringLiteral("str_drop_parked_orders"))));

    home = logInToBoundTill();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    const auto parkedBadge = [&] {
        auto* badge = retail->findChild<QWidget*>(QStringLiteral("tilePark"))
                          ->findChild<QWidget*>(QStringLiteral("operationBadge"));
        return badge && badge->isVisible() ? badge->findChild<CommonTextLabel*>()->text() : QString();
    };
    EXPECT_TRUE(testutil::waitUntil([&] { return parkedBadge() == QStringLiteral("1"); }))
        << parkedBadge().toStdString();
    UnknownAttemptsDialog* list = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (list = window->findChild<UnknownAttemptsDialog*>()) != nullptr && list->isVisible(); }, 15000));
    ASSERT_NO_FATAL_FAILURE(lookUpBooked(list));
    closeDialog(list);

    EXPECT_TRUE(testutil::waitUntil([&] { return parkedBadge().isEmpty(); })) << parkedBadge().toStdString();
    toasts.clear();
    click(retail->findChild<QWidget*>(QStringLiteral("tilePark")));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(Messages::text(QStringLiteral("str_mygdsj"))); }))
        << toasts.join('|').toStdString();
    EXPECT_EQ(ordersPaid(QStringLiteral("41.32")).size(), 1u);
}

} // namespace
