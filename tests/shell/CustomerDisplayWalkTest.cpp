// The customer display as a cashier meets it on the demo back office: the display's pages,
// connected to the cashier through the real local socket, follow the retail cart, the
// settlement and the paid sale.
#include "DemoShellFixture.h"
#include "WalkSettings.h"

#include "app/ProgramHooks.h"
#include "app/SubScreenHost.h"
#include "languagepack/LanguageManager.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/page/AdScreenMainPage.h"
#include "routes/subscreen/page/AdvertisementPage.h"
#include "routes/subscreen/page/SettleInfoPage.h"
#include "routes/subscreen/service/SubScreenSocketClient.h"
#include "routes/user/UserCenterPage.h"
#include "support/CutTextProbe.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SettleTabBarItem.h"
#include "widgets/SizeAdapter.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace shelltest;

namespace {

class CustomerDisplayWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks();
        ASSERT_TRUE(runtime.isValid());
    }
    void TearDown() override
    {
        display.reset();
        client.reset();
        host.reset();
        NativeMethodChannelFroSubScreen::getInstance().reset();
        NativeMethodChannel::getInstance().setSubScreenHandler({});
        DemoShellFixture::TearDown();
    }

    // The cashier's end of the socket, and the display's pages on its other end.
    void connectDisplay()
    {
        SubScreenHost::Options options;
        options.serverPath = runtime.filePath(QStringLiteral("korvane-customer-display"));
        options.shopPollMs = 100;
        host = std::make_unique<SubScreenHost>(options);
        host->installOnChannel();
        ASSERT_TRUE(host->start());
        client = std::make_unique<SubScreenSocketClient>();
        NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
        channel.setTransport(client->transport());
        channel.init();
        client->connectToHost(options.serverPath);
        display = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(display.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AdScreenMainPage);
        display->resize(window->size());
        display->show();
        ASSERT_TRUE(testutil::waitUntil([&] { return display->findChild<SettleInfoPage*>() != nullptr; }));
        EXPECT_TRUE(host->isConnected());
    }

    // The retail tab of a shell built at the size, with the display connected and the window active.
    void openRetailWithDisplay(const QSize& size, RetailPage*& retail)
    {
        HomePage* home = reachHomeShell(size);
        ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(connectDisplay());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
        retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
        ASSERT_NE(retail, nullptr);
    }

    QString shownText(const char* name) const
    {
        for (QLabel* label : display->findChildren<QLabel*>(QString::fromLatin1(name)))
            if (label->isVisible())
                return label->text();
        return QStringLiteral("<none>");
    }
    int rowCount() const { return int(display->findChildren<QWidget*>(QStringLiteral("goodsRow")).size()); }
    bool shown(const char* name) const
    {
        auto* w = display->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisible();
    }

    QTemporaryDir runtime;
    std::unique_ptr<SubScreenHost> host;
    std::unique_ptr<SubScreenSocketClient> client;
    std::unique_ptr<QWidget> display;
};

class CustomerDisplayCutTextWalk : public CustomerDisplayWalk, public ::testing::WithParamInterface<WalkSetting> { };

} // namespace

TEST_F(CustomerDisplayWalk, ScannedGoodsTheSettlementAndThePaidSaleShowOnTheDisplay)
{
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRetailWithDisplay(QSize(1440, 810), retail));
    ShopCartForRetailController* cart = retail->shopCartController();

    // The shop's advertisements play beside the welcome.
    auto* adverts = display->findChild<AdvertisementPage*>();
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return adverts->showImageResource(); }, 10000));
    EXPECT_TRUE(display->findChild<NetworkImageWidget*>(QStringLiteral("advertImage"))
                    ->imageUrl()
                    .endsWith(QStringLiteral("/static/ad-1.png")));
    EXPECT_TRUE(shown("welcomeLayer"));

    // A scanned barcode: its line and the total, while the scanner still types into the till.
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 1; })) << toasts.join('|').toStdString();
    EXPECT_EQ(shownText("goodsName"), QStringLiteral("Americano"));
    EXPECT_EQ(shownText("goodsCount"), QStringLiteral("1.00"));
    EXPECT_TRUE(shownText("cartTotal").endsWith(QStringLiteral("¥18.00")));
    EXPECT_FALSE(shown("welcomeLayer"));
    EXPECT_TRUE(window->isActiveWindow());
    EXPECT_TRUE(retail->scanField()->hasFocus() || window->isAncestorOf(QApplication::focusWidget()));

    // A scale label: the weighed line with three decimals.
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("2201234012345"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 2; }));
    ASSERT_EQ(cart->goodsList.size(), 2u);
    const auto rows = display->findChildren<QWidget*>(QStringLiteral("goodsRow"));
    QStringList counts;
    for (QWidget* row : rows)
        counts << row->findChild<QLabel*>(QStringLiteral("goodsCount"))->text();
    EXPECT_TRUE(counts.contains(QStringLiteral("1.234"))) << counts.join(',').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("cartTotal").endsWith(QStringLiteral("¥26.02")); }));

    // The display goes and comes back (a crash, a new orientation): it shows both lines at once
    // and follows the next scan.
    display.reset();
    client.reset();
    host.reset();
    NativeMethodChannelFroSubScreen::getInstance().reset();
    ASSERT_NO_FATAL_FAILURE(connectDisplay());
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 2; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("cartTotal").endsWith(QStringLiteral("¥26.02")); }));
    window->activateWindow();
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("cartTotal").endsWith(QStringLiteral("¥44.02")); }));
    EXPECT_EQ(rowCount(), 2);

    // Settle: the display shows what is due; cash paid, the welcome returns.
    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("settleLayer"); }));
    EXPECT_EQ(shownText("paidAmount"), QStringLiteral("¥44.02"));
    ASSERT_TRUE(allAnswered());
    click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    auto* keyboard = settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    ASSERT_NE(keyboard, nullptr);
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    auto* success = dialog<PaySuccessDialog>();
    ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
    click(success->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer") && !shown("settleLayer"); }));
    EXPECT_EQ(rowCount(), 0);
}

// The sale on the display goes with the login that made it: an unbind and a hand-over each
// bring the welcome back on the login page, and the next login starts from the welcome.
TEST_F(CustomerDisplayWalk, TheDisplayForgetsTheSaleAtAnUnbindAndAHandOver)
{
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRetailWithDisplay(QSize(1440, 810), retail));
    const auto onLoginPage = [&] {
        LoginPage* login = topAs<LoginPage>();
        return login && login->isResumed();
    };
    // Says yes to the questions the user centre or the workbench asks before its chain (the
    // unbind also says the cart's goods go), up to the login page.
    const auto confirmQuestion = [&] {
        QPointer<ShowAlertDialog> asked;
        ASSERT_TRUE(testutil::waitUntil(
            [&] {
                if (onLoginPage())
                    return asked.isNull();
                ShowAlertDialog* question = window->findChild<ShowAlertDialog*>();
                if (!asked.isNull() || !question || !question->isVisible() || slot()->isBlocking())
                    return false;
                asked = question;
                QTest::mouseClick(question->buttons()[1], Qt::LeftButton, {}, question->buttons()[1]->rect().center());
                return false;
            },
            10000))
            << toasts.join('|').toStdString();
    };

    // A scanned line, then the shop unbound from the user centre.
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking() && allAnswered(); }));
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 1; })) << toasts.join('|').toStdString();
    EXPECT_FALSE(shown("welcomeLayer"));
    topAs<MainPage>()->homePage()->onTabBarItemTapped(UserCenterPage::kHomeIndex);
    ASSERT_NO_FATAL_FAILURE(tap("unbindButton"));
    ASSERT_NO_FATAL_FAILURE(confirmQuestion());
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer") && rowCount() == 0; }));
    EXPECT_FALSE(shown("cartLayer"));

    // Bound again and logged in: still the welcome until the first scan.
    HomePage* home = logInToHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    EXPECT_TRUE(shown("welcomeLayer"));
    EXPECT_EQ(rowCount(), 0);

    // A member's visit stays on the display once the goods are cleared; the shift handed over,
    // the welcome comes back.
    retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking() && allAnswered(); }));
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 1; })) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    ASSERT_NO_FATAL_FAILURE(tap("tileClean"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 0; }));
    EXPECT_FALSE(shown("welcomeLayer")) << "the member's bar";
    home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
    ASSERT_NO_FATAL_FAILURE(tap("handOverButton"));
    ASSERT_NO_FATAL_FAILURE(confirmQuestion());
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer"); }));
    EXPECT_FALSE(shown("cartLayer"));
}

// The display shows what the cashier's screen holds: table A12 (a muffin) with Chen Jia while it
// is open on the tables tab, the empty retail cart's welcome once the cashier turns to that tab,
// the table again back on its tab, and the welcome once the table is left for the map, though
// the member's leaving prices the table's dishes again behind it.
TEST_F(CustomerDisplayWalk, TheDisplayFollowsTheTabAndTheTableTheCashierIsOn)
{
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRetailWithDisplay(QSize(1440, 810), retail));
    HomePage* home = topAs<MainPage>()->homePage();
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer") && allAnswered(); }));
    const auto tableAmount = [&] {
        auto* label = qobject_cast<QLabel*>(DemoShellFixture::shown(QStringLiteral("tableAmount")));
        return label ? label->text() : QString();
    };
    const auto showsTheTable = [&] {
        return rowCount() == 1 && !tableAmount().isEmpty()
            && shownText("cartTotal").endsWith(QStringLiteral("¥") + tableAmount());
    };

    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    auto* map = window->findChild<RestaurantTablePage*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tapUntil([&] { return orderedTableTile(112); },
                         [&] {
                             return !map->isVisible() && !map->isShowLoading()
                                 && DemoShellFixture::shown(QStringLiteral("tileSettle")) && allAnswered();
                         }))
        << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil(showsTheTable)) << shownText("cartTotal").toStdString();
    EXPECT_EQ(tableAmount(), QStringLiteral("12.00"));
    ASSERT_NO_FATAL_FAILURE(memberLogin(QStringLiteral("13900139000")));
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking() && showsTheTable(); }))
        << shownText("cartTotal").toStdString() << " / " << tableAmount().toStdString();

    // The retail tab, its cart empty and no member of its own: the welcome, and it stays.
    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer") && rowCount() == 0; }))
        << shownText("cartTotal").toStdString();
    EXPECT_TRUE(testutil::holdsFor([&] { return shown("welcomeLayer") && rowCount() == 0; }, 300));

    // Back on the open table: the table with its member's figure again.
    home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && showsTheTable(); }))
        << shownText("cartTotal").toStdString();

    // Left for the map: the member goes with the table and its dishes are priced again, unseen.
    ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
    ASSERT_TRUE(testutil::waitUntil([&] { return map->isVisible() && allAnswered() && !slot()->isBlocking(); }))
        << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer") && rowCount() == 0; }))
        << shownText("cartTotal").toStdString();
    EXPECT_TRUE(testutil::holdsFor([&] { return shown("welcomeLayer") && rowCount() == 0; }, 300));

    // The retail tab's next scan shows as ever.
    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 1; })) << toasts.join('|').toStdString();
    EXPECT_EQ(shownText("goodsName"), QStringLiteral("Americano"));
    EXPECT_TRUE(shownText("cartTotal").endsWith(QStringLiteral("¥18.00")));
}

TEST_F(CustomerDisplayWalk, TheDisplaySpeaksTheLanguageTheTillIsSwitchedTo)
{
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRetailWithDisplay(QSize(1024, 768), retail));
    // The display has its shop (its advertisements play) before the first scan.
    auto* adverts = display->findChild<AdvertisementPage*>();
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return adverts->showImageResource(); }, 10000));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 1; })) << toasts.join('|').toStdString();
    EXPECT_EQ(shownText("cartTotal"), QStringLiteral("Total: ¥18.00"));

    // The till switched to Malay as its language list does: the customer reads Malay at once,
    // each caption apart from its figure.
    ASSERT_TRUE(LanguageManager::chooseLanguage(2));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("cartTotal") == QStringLiteral("Jumlah: ¥18.00"); }))
        << shownText("cartTotal").toStdString();
    EXPECT_EQ(shownText("str_shangpinmingchen"), QStringLiteral("Nama produk"));
    // The next scan: both ends in Malay.
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("cartTotal") == QStringLiteral("Jumlah: ¥36.00"); }))
        << shownText("cartTotal").toStdString();
    EXPECT_EQ(retail->findChild<QLabel*>(QStringLiteral("retailAmount"))->text(), QStringLiteral("Jumlah: 36.00"));
}

TEST_F(CustomerDisplayWalk, ATaxedSaleShowsTheTillsFiguresToTheCustomer)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(connectDisplay());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
    auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
    ASSERT_NE(retail, nullptr);
    // The display has its shop (its advertisements play) before the first scan.
    auto* adverts = display->findChild<AdvertisementPage*>();
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return adverts->showImageResource(); }, 10000));

    // An Americano (18.00) and a caffe latte (22.00 with its 6 % VAT): the till asks 41.32,
    // and so does the display, on the cart and on the settlement.
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 1; })) << toasts.join('|').toStdString();
    EXPECT_TRUE(shownText("cartTotal").endsWith(QStringLiteral("¥18.00")));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560145"));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 2; }));
    auto* tillTotal = retail->findChild<QLabel*>(QStringLiteral("retailAmount"));
    ASSERT_NE(tillTotal, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return tillTotal->text().endsWith(QStringLiteral("41.32")); }));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("cartTotal").endsWith(QStringLiteral("¥41.32")); }))
        << shownText("cartTotal").toStdString();

    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("settleLayer"); }));
    EXPECT_EQ(shownText("paidAmount"), QStringLiteral("¥41.32"));
    EXPECT_EQ(shownText("totalAmount"), QStringLiteral("¥41.32"));
    EXPECT_EQ(shownText("collection"), QStringLiteral("¥41.32"));
    EXPECT_EQ(shownText("change"), QStringLiteral("¥0.00"));

    // The customer hands over 50.00: the cashier taps 5 and 0 without touching a field first.
    auto* amounts = settlement->findChild<SettleCommonPage*>();
    ASSERT_NE(amounts, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
    auto* keyboard = settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    ASSERT_NE(keyboard, nullptr);
    click(keyboard->keyWidget(QStringLiteral("5")));
    click(keyboard->keyWidget(QStringLiteral("0")));
    EXPECT_EQ(amounts->collectionField()->text(), QStringLiteral("50"));
    ASSERT_TRUE(testutil::waitUntil([&] { return shownText("change") == QStringLiteral("¥8.68"); }))
        << shownText("change").toStdString();
    EXPECT_EQ(shownText("collection"), QStringLiteral("¥50.00"));
    EXPECT_EQ(shownText("paidAmount"), QStringLiteral("¥41.32"));

    // Paid: behind the success dialog the page still reads the taxed amount.
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    auto* success = dialog<PaySuccessDialog>();
    ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
    auto* paid = settlement->findChild<CommonTextLabel*>(QStringLiteral("settlePaidAmount"));
    ASSERT_NE(paid, nullptr);
    EXPECT_TRUE(paid->text().endsWith(QStringLiteral("41.32"))) << paid->text().toStdString();
    EXPECT_EQ(shownText("change"), QStringLiteral("¥8.68"));
    click(success->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer") && !shown("settleLayer"); }));
}

// The display's cart and settlement screens, built in each language at each size the cashier's
// window takes and in the display's own small window: no column head, line, amount or member text shows cut, and an
// English or Malay display shows no Chinese.
TEST_P(CustomerDisplayCutTextWalk, NoDisplayTextIsCut)
{
    useWalkLanguage(GetParam().locale);
    RetailPage* retail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRetailWithDisplay(GetParam().size, retail));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("welcomeLayer"); }));
    QStringList found;
    // Cut texts, and Chinese or the yuan written out on an English or Malay display.
    const auto problems = [&] { return cuttext::find(display.get()) + cuttext::foreignTexts(display.get()); };
    // At the till's size, then in the display's own plain window (a till with one screen), whose
    // size the display's scale follows as the display's program does.
    const auto probe = [&](const QString& what) {
        for (const QSize size : {window->size(), QSize(720, 405)}) {
            display->resize(size);
            SizeAdapter::setWindowSize(QSizeF(size));
            testutil::waitUntil([&] { return display->size() == size && problems().isEmpty(); });
            for (const cuttext::Cut& cut : problems())
                found << QStringLiteral("%1 %2x%3: %4 \"%5\": %6")
                             .arg(what)
                             .arg(size.width())
                             .arg(size.height())
                             .arg(cut.widget, cut.text, cut.why);
        }
        display->resize(window->size());
        SizeAdapter::setWindowSize(QSizeF(window->size()));
    };
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    type(retail, QStringLiteral("6901234560077"));
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->goodsList.size() == 1; }))
        << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return rowCount() == 1; })) << rowCount();
    probe(QStringLiteral("cart"));
    click(retail->findChild<QWidget*>(QStringLiteral("tileSettle")));
    ASSERT_NE(dialog<SettlementMainPage>(), nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("settleLayer"); }));
    probe(QStringLiteral("settlement"));
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, CustomerDisplayCutTextWalk, ::testing::ValuesIn(everyWalkSetting()),
                         walkSettingName);
