#pragma once
// The cashier window on the in-process demo back office, listening on loopback as
// scripts/run starts it: the README's account logs in and binds the first shop (101).
#include "ShellFixture.h"

#include "DemoBackOffice.h"
#include "languagepack/Messages.h"
#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableOperationPage.h"
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/common/member/MemberController.h"
#include "routes/main/HomePage.h"
#include "routes/main/MainPage.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/order/page/OrderPage.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SettleTabBarItem.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "widgets/input/RawKeyboardTextField.h"

#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace shelltest {

// The figure at the end of the paper's line captioned by the text of `key`; empty without one.
inline QString figureOn(const QString& paper, const char* key)
{
    const QString caption = Messages::text(QString::fromLatin1(key));
    for (const QString& line : paper.split(QLatin1Char('\n')))
        if (line.contains(caption))
            return line.trimmed().section(QLatin1Char(' '), -1);
    return QString();
}

class DemoShellFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startDemo(0));
        const QString base = QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(demoPort);
        qputenv("KORVANE_API_BASE", base.toUtf8());
        ASSERT_TRUE(HttpManager::instance().init(base));
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        demo.reset();
    }

    // The demo back office from its data file, on the port given (0: a free one).
    void startDemo(quint16 port)
    {
        QFile file(QStringLiteral(KORVANE_DEMO_DATA));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Json data = Json::parse(file.readAll().toStdString());
        if (!demoDataPatch.is_null())
            data.merge_patch(demoDataPatch);
        demo = std::make_unique<DemoBackOffice>(data);
        demoPort = demo->listen(QHostAddress::LocalHost, port);
        ASSERT_NE(demoPort, 0);
    }

    // The back office stops and starts again on its port: it knows no login of this till.
    void restartDemo()
    {
        const quint16 port = demoPort;
        demo.reset();
        ASSERT_NO_FATAL_FAILURE(startDemo(port));
        ASSERT_EQ(demoPort, port);
    }

    // Logs in with the README's account and binds the first shop; the shell ends on the retail tab.
    // The shell is built at the window's size (the design's 1440 x 810 unless given).
    // look is shown the shop list before the first shop is tapped, then the question whether
    // to bind the till to it.
    HomePage* reachHomeShell(const QSize& size = QSize(1440, 810), const std::function<void(QWidget*)>& look = {})
    {
        openWindow(size);
        recordToasts();
        return logInToHomeShell(0, look);
    }

    // On the login page once it shows: the README's account typed in and sent.
    bool submitDemoLogin()
    {
        LoginPage* login = nullptr;
        if (!testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
            return false;
        // A remembered account may fill the fields already.
        login->phoneField()->editor()->clear();
        login->passwordField()->editor()->clear();
        login->phoneField()->editor()->setFocus();
        QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13800138000"));
        QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("korvane-demo"));
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        return true;
    }

    // From the login page on the window: the README's account, the shop at shopIndex of the
    // list (the first, 101, unless given), the retail tab. look is shown the shop list and the
    // bind question.
    HomePage* logInToHomeShell(int shopIndex = 0, const std::function<void(QWidget*)>& look = {})
    {
        if (!submitDemoLogin())
            return nullptr;
        ShopListPage* shops = nullptr;
        if (!testutil::waitUntil([&] { return (shops = topAs<ShopListPage>()) != nullptr; }, 10000))
            return nullptr;
        testutil::waitUntil([&] { return !shops->shops().isEmpty() && !slot()->isBlocking(); });
        if (look)
            look(shops);
        shops->onShopTapped(shopIndex);
        ShowAlertDialog* question = nullptr;
        testutil::waitUntil([&] { return (question = window->findChild<ShowAlertDialog*>()) != nullptr; });
        if (look && question) {
            testutil::waitUntil([&] { return question->isVisible(); });
            look(question);
        }
        QTest::mouseClick(question->buttons()[1], Qt::LeftButton);
        MainPage* main = nullptr;
        if (!testutil::waitUntil([&] { return (main = topAs<MainPage>()) != nullptr; }, 10000))
            return nullptr;
        HomePage* home = main->homePage();
        testutil::waitUntil([&] { return home->isBuildFinish() && !slot()->isBlocking(); }, 10000);
        // The demo shop starts on its tables once its configuration is read; the walk then goes
        // to the retail tab as a user would.
        testutil::waitUntil([&] { return home->currentIndex() == 0 && !slot()->isBlocking(); }, 10000);
        home->onTabBarItemTapped(RetailPage::kHomeIndex);
        testutil::waitUntil([&] { return home->currentIndex() == RetailPage::kHomeIndex && !slot()->isBlocking(); });
        return home;
    }

    // As reachHomeShell(), then the window takes the focus: the settlement's fields take the
    // keypad only while it has it. Null when the shell was not reached.
    HomePage* reachActiveHomeShell()
    {
        HomePage* home = reachHomeShell();
        if (!home)
            return nullptr;
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()) ? home : nullptr;
    }

    // The newest order the demo back office saved, as its details answer it.
    Json newestOrder() const
    {
        const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
        DemoBackOffice::Query all;
        all.insert(QStringLiteral("size"), QStringLiteral("500"));
        const Json rows
            = demo->answer("GET", QStringLiteral("OrderOffline/appList"), all, Json(), token).body["data"]["content"];
        qint64 newest = 0;
        for (const Json& row : rows)
            if (row["id"].is_number_integer())
                newest = std::max(newest, row["id"].get<qint64>());
        DemoBackOffice::Query byId;
        byId.insert(QStringLiteral("id"), QString::number(newest));
        return demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, Json(), token).body["data"];
    }

    // A code typed into a scanner field, then Enter, once the window takes keys: a loading
    // overlay swallows them, as one a tab loading late behind the page puts up on a slow machine.
    void scanInto(QWidget* field, const QString& code)
    {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // A code typed into the retail scan field, then Enter.
    void type(RetailPage* page, const QString& code) { scanInto(page->scanField(), code); }

    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        // The wait runs the event loop: a list redrawn meanwhile may drop the widget.
        QPointer<QWidget> alive(w);
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        ASSERT_TRUE(alive) << "the widget went while the loading overlay was up";
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // The visible widget of that name in the window (rebuilt ones linger hidden until deleted).
    QWidget* shown(const QString& name) const
    {
        for (QWidget* w : window->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // The visible row of the orders list that names the order number.
    QWidget* orderRow(const QString& orderNo) const
    {
        for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("orderRow")))
            for (QLabel* l : row->findChildren<QLabel*>())
                if (row->isVisible() && l->text().contains(orderNo))
                    return row;
        return nullptr;
    }

    // The order of that number searched on the orders tab and opened: its details read.
    void openOnOrdersTab(HomePage* home, const QString& orderNo)
    {
        home->onTabBarItemTapped(OrderPage::kHomeIndex);
        CommonEditTextWidget* field = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            field = qobject_cast<CommonEditTextWidget*>(shown(QStringLiteral("ordersSearchField")));
            return field && allAnswered() && !slot()->isBlocking();
        }));
        field->editor()->clear();
        QTest::keyClicks(field->editor(), orderNo);
        ASSERT_NO_FATAL_FAILURE(tap("ordersSearchButton"));
        ASSERT_TRUE(tapUntil([&] { return orderRow(orderNo); },
                             [&] {
                                 auto* number = qobject_cast<QLabel*>(shown(QStringLiteral("str_dingdanhao")));
                                 return number && number->text().contains(orderNo) && allAnswered()
                                     && !slot()->isBlocking();
                             }));
        ASSERT_TRUE(testutil::deliverPosted(2));
    }

    // A page or dialog may draw its buttons again when its query answers: the one shown once
    // the loading overlay is down is tapped.
    void tap(const char* name)
    {
        QWidget* w = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            return !slot()->isBlocking() && (w = shown(QString::fromLatin1(name))) != nullptr;
        })) << name;
        click(w);
    }

    // The pearl milk tea by its barcode, the editor's tiles of those names chosen, then confirmed.
    void addMilkTea(RetailPage* retail, std::initializer_list<const char*> chosen)
    {
        // A scan while the last one still holds the page is not taken.
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        type(retail, QStringLiteral("6901234560565"));
        auto* editor = dialog<GoodsInfoDialog>();
        ASSERT_NE(editor, nullptr) << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return !editor->mainService()->associatedGoodsMap.empty() && !slot()->isBlocking(); }));
        for (const char* tile : chosen) {
            ASSERT_NO_FATAL_FAILURE(tap(tile));
            // What the tap posts (a rebuilt editor) runs before the next tap looks its target up.
            ASSERT_TRUE(testutil::deliverPosted(2));
        }
        ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoDialog*>() == nullptr; }));
    }

    // The question on the screen once the one before (if any) has gone.
    ShowAlertDialog* questionAfter(const QPointer<ShowAlertDialog>& before)
    {
        ShowAlertDialog* question = nullptr;
        testutil::waitUntil([&] {
            if (before)
                return false;
            question = window->findChild<ShowAlertDialog*>();
            return question && question->isVisible() && !slot()->isBlocking();
        });
        return question;
    }

    static QString questionText(const ShowAlertDialog* question)
    {
        QStringList lines;
        for (const CommonTextLabel* line : question->findChildren<CommonTextLabel*>())
            lines << line->text();
        return lines.join(QLatin1Char('\n'));
    }

    // Taps the button (or the user centre's unbind), says yes to its first question and
    // answers the one that says what goes with goOn. Gives what that one said.
    QString askToLeave(const char* button, bool goOn)
    {
        tap(button);
        ShowAlertDialog* first = questionAfter({});
        if (!first)
            return QStringLiteral("no question");
        QPointer<ShowAlertDialog> asked(first);
        click(first->buttons()[1]);
        ShowAlertDialog* drops = questionAfter(asked);
        if (!drops)
            return QStringLiteral("no second question");
        const QString text = questionText(drops);
        asked = drops;
        click(drops->buttons()[goOn ? 1 : 0]);
        testutil::waitUntil([&] { return asked.isNull(); });
        return text;
    }

    // The orders tab's button to the payments not confirmed, once it shows; null when it does not.
    QPushButton* unknownAttemptsButton()
    {
        QPushButton* button = nullptr;
        testutil::waitUntil([&] {
            return (button = window->findChild<QPushButton*>(QStringLiteral("unknownAttemptsButton")))
                && button->isVisible();
        });
        return button && button->isVisible() ? button : nullptr;
    }

    // From the login page of a till still bound to its shop (after a hand-over): the README's
    // account leads straight to the shell, which ends on the retail tab. Null when not reached.
    HomePage* logInToBoundTill()
    {
        if (!submitDemoLogin())
            return nullptr;
        MainPage* main = nullptr;
        if (!testutil::waitUntil([&] { return (main = topAs<MainPage>()) != nullptr; }, 10000))
            return nullptr;
        HomePage* home = main->homePage();
        // The demo shop opens on its tables once its configuration is read; then the retail tab.
        if (!testutil::waitUntil(
                [&] { return home->isBuildFinish() && home->currentIndex() == 0 && !slot()->isBlocking(); }, 10000))
            return nullptr;
        home->onTabBarItemTapped(RetailPage::kHomeIndex);
        QWidget* retail = home->page(RetailPage::kHomeIndex);
        return testutil::waitUntil([&] { return retail && retail->isVisible() && !slot()->isBlocking(); }) ? home
                                                                                                           : nullptr;
    }

    void closeDialog(BaseCenterDialog* shownDialog)
    {
        ASSERT_NE(shownDialog, nullptr);
        QPointer<BaseCenterDialog> closing(shownDialog);
        shownDialog->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
    }

    // Taps what find() shows until done() holds. A list that draws its rows again after the
    // tap (a reload the list starts by itself) drops a tap on the old row: the new row is
    // tapped once more, as a person would.
    bool tapUntil(const std::function<QWidget*()>& find, const std::function<bool()>& done)
    {
        QPointer<QWidget> tapped;
        return testutil::waitUntil([&] {
            if (done())
                return true;
            QWidget* w = find();
            if (w && w != tapped && w->isVisible() && !slot()->isBlocking()) {
                tapped = w;
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            }
            return done();
        });
    }

    // Joins the tables on the map's join page: the map's join button, each table's tile, OK.
    // Returns once the map has read the first of them joined.
    void joinOnTheMap(const std::vector<qint64>& ids)
    {
        ASSERT_FALSE(ids.empty());
        ASSERT_NO_FATAL_FAILURE(tap("tableJoin"));
        const QString last = QStringLiteral("tableTile_%1").arg(ids.back());
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* page = window->findChild<TableOperationPage*>();
            return page && page->isVisible() && shown(last) && allAnswered() && !slot()->isBlocking();
        }));
        for (const qint64 id : ids)
            ASSERT_NO_FATAL_FAILURE(tap(qPrintable(QStringLiteral("tableTile_%1").arg(id))));
        ASSERT_NO_FATAL_FAILURE(tap("operationConfirm"));
        const qint64 first = ids.front();
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* map = window->findChild<RestaurantTablePage*>();
            if (!map || !map->isVisible() || map->isShowLoading() || !allAnswered())
                return false;
            const auto& desks = map->deskList();
            return std::any_of(desks.begin(), desks.end(),
                               [first](const DeskModel& d) { return d.id == first && d.isRelation == 1; });
        })) << toasts.join('|').toStdString();
    }

    // The map's tile of a table, once the map has read the table as ordered: a tile drawn
    // before that read opens the table as it was before its order.
    QWidget* orderedTableTile(qint64 id) const
    {
        auto* map = window->findChild<RestaurantTablePage*>();
        if (!map || !map->isVisible() || map->isShowLoading())
            return nullptr;
        const auto& desks = map->deskList();
        const bool ordered
            = std::any_of(desks.begin(), desks.end(), [id](const DeskModel& d) { return d.id == id && d.status == 3; });
        if (!ordered)
            return nullptr;
        for (QWidget* w : map->findChildren<QWidget*>(QStringLiteral("tableTile_%1").arg(id)))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    template <class T>
    T* dialog()
    {
        T* found = nullptr;
        testutil::waitUntil([&] { return (found = window->findChild<T*>()) != nullptr && found->isBuildFinish(); });
        return found;
    }

    // Logs a demo member in from the retail tab's member tile (or another page's member button),
    // on the login dialog's keypad.
    void memberLogin(const QString& phone, const char* memberButton = "tileMember")
    {
        ASSERT_NO_FATAL_FAILURE(tap(memberButton));
        auto* login = dialog<MemberLoginDialog>();
        ASSERT_NE(login, nullptr);
        auto* keypad = login->findChild<NumberKeyBoardWidget*>();
        for (const QChar c : phone)
            click(keypad->keyWidget(QString(c)));
        click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] { return MemberController::current()->isMemberLogin(); }))
            << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<MemberLoginDialog*>() == nullptr; }));
    }

    // Cash on the open settlement: received as typed by the quick key (none: the amount due).
    void payInCash(SettlementMainPage* page, const char* quickKey = nullptr)
    {
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(allAnswered());
        click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
        if (quickKey) {
            auto* amounts = page->findChild<SettleCommonPage*>();
            ASSERT_NE(amounts, nullptr);
            click(page->findChild<QWidget*>(QStringLiteral("settleCollectionField")));
            ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
            click(page->findChild<QWidget*>(QString::fromLatin1(quickKey)));
        }
        auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        ASSERT_NE(keyboard, nullptr);
        click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    }

    // A goods code scanned on the retail page once no overlay swallows it: its line is in the cart.
    void scanGoods(RetailPage* retail, const char* code)
    {
        const std::size_t before = retail->shopCartController()->goodsList.size();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        type(retail, QString::fromLatin1(code));
        ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == before + 1; }))
            << code << " " << toasts.join('|').toStdString();
    }

    // Card on the open settlement with the first bank: the order is saved and the card terminal's
    // page waits for the cashier to confirm the money.
    void payByCardUnconfirmed(SettlementMainPage* page)
    {
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(allAnswered());
        click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_card")));
        click(page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"))
                  ->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("cardBank_0")) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(tap("cardBank_0"));
        ASSERT_NO_FATAL_FAILURE(tap("cardBankSubmit"));
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* terminal = window->findChild<CardPayPersonalChannelPage*>();
            return terminal && terminal->isVisible() && allAnswered();
        }));
    }

    // Closes the payment success dialog by its button.
    void closeSuccess()
    {
        auto* success = dialog<PaySuccessDialog>();
        ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
        click(success->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<PaySuccessDialog*>() == nullptr; }));
    }

    std::unique_ptr<DemoBackOffice> demo;
    quint16 demoPort = 0;
    // Merged into the data file before the demo starts (a walk's shop set up otherwise).
    Json demoDataPatch;
};

} // namespace shelltest
