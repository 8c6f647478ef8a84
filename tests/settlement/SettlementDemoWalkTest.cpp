// The road a new user takes on the demo back office (in-process): the retail Settle tile, a
// reduction beyond the demo cashier's limit, the authorisation by the demo boss and the
// hand-over to payment; the member column comes from the member pane.
#include "settlement/SettlementFixture.h"

#include "support/DemoOnStub.h"
#include "app/MemberHooks.h"
#include "app/SettlementHooks.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleAmountTextField.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettleMemberLoginTextField.h"
#include "routes/cashier/settlement/SettlePaymentHandler.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/SettleQuickKey.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/main/HomePageController.h"
#include "utils/PrefKeys.h"
#include "widgets/CommonTextLabel.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "routes/member/SettleMemberPane.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/input/RawKeyboardTextField.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

class SettlementDemoWalkTest : public SettlementTest {
protected:
    void SetUp() override
    {
        SettlementTest::SetUp();
        nav.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&nav, 5000 * testutil::patience()));
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, &data));
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        HomePageController::setCurrent(&home);
        installMemberHooks();
        installSettlementHooks();
        SettlePaymentHandler::install([this](SettlePaymentAttempt attempt) -> QCoro::Task<> {
            attempts.push_back(std::move(attempt));
            co_return;
        });
    }
    void TearDown() override
    {
        SettlePaymentHandler::install({});
        RetailPage::setSettlementOpener({});
        SettlementMainPage::setMemberPaneFactory({});
        while (nav.canPop())
            nav.pop();
        EXPECT_TRUE(testutil::deliverPosted(2));
        HomePageController::setCurrent(nullptr);
        DataBaseManager::getInstance().closeStore();
        SettlementTest::TearDown();
    }

    // Points taken off on the member's card in the settlement's member column, once it shows.
    void takePointsOnTheCard(const QPointer<SettlementMainPage>& page, const char* points)
    {
        QWidget* button = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            button = page ? page->findChild<QWidget*>(QStringLiteral("memberCardPointDeduction")) : nullptr;
            return !page || (button && !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0);
        }));
        ASSERT_TRUE(page) << "the settlement closed: " << toasts.join('|').toStdString();
        click(button);
        auto* dialog = waitForDialog<MemberPointDeductionDialog>();
        ASSERT_NE(dialog, nullptr);
        auto* pointKeys = dialog->findChild<NumberKeyBoardWidget*>(QStringLiteral("pointDeductionKeyboard"));
        ASSERT_NE(pointKeys, nullptr);
        for (const char* key = points; *key; ++key)
            click(pointKeys->keyWidget(QString(QChar::fromLatin1(*key))));
        click(dialog->findChild<QWidget*>(QStringLiteral("pointDeductionQuery")));
        ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_chaxunchengong")); }));
        click(pointKeys->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberPointDeductionDialog*>() == nullptr; }));
    }

    Json data;
    std::unique_ptr<DemoBackOffice> demo;
    HomePageController home;
    std::vector<SettlePaymentAttempt> attempts;
};

TEST_F(SettlementDemoWalkTest, SettleReduceAndAuthoriseAsTheBoss)
{
    // The shop's configuration as the main page loads it.
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    QCoro::waitFor(pay().queryUserMaxDiscount());
    EXPECT_TRUE(config().isDiscount);
    EXPECT_TRUE(config().moLingSwitch);
    ASSERT_TRUE(pay().userEmployeeInfo);
    EXPECT_DOUBLE_EQ(pay().userEmployeeInfo->maxDiscountPrice.value_or(0), 10.0);

    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    retail->shopCartController()->addBatch({line(1, 36, 1), line(2, 24, 2)});
    click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
    SettlementMainPage* page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    // The member column is the member pane, logging in through the page's own field.
    EXPECT_NE(page->findChild<SettleMemberPane*>(), nullptr);
    EXPECT_NE(page->findChild<SettleMemberLoginTextField*>(QStringLiteral("memberPaneField")), nullptr);
    // The mobile-pay configuration came with the start queries.
    ASSERT_TRUE(testutil::waitUntil([this] { return pay().mobilePayConfiguration.has_value(); }));

    SettleCommonPage* amounts = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (amounts = page->findChild<SettleCommonPage*>()) != nullptr; }));
    click(page->findChild<SettleAmountTextField*>(QStringLiteral("settleReduceField")));
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->reduceField()->hasFocus(); }));
    auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    click(keyboard->keyWidget("1"));
    click(keyboard->keyWidget("2"));
    EXPECT_DOUBLE_EQ(*page->controller()->paidAmount, 72.0);
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));

    CommonToastDialog* asked = notice();
    ASSERT_NE(asked, nullptr);
    click(asked->buttons().value(1));
    authorise(QStringLiteral("13800138001"), QString::fromStdString(data["account"]["password"].get<std::string>()));
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    EXPECT_EQ(attempts[0].mode, PaymentMode::cash);
    EXPECT_DOUBLE_EQ(*attempts[0].body->priceReduce, 12.0);
    EXPECT_DOUBLE_EQ(*attempts[0].body->paidAmount, 72.0);

    // The second demo employee's own limit is too small.
    ASSERT_TRUE(dialogsGone());
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    click(notice()->buttons().value(1));
    authorise(QStringLiteral("13800138002"), QString::fromStdString(data["account"]["password"].get<std::string>()));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_shouquanshibai")); }));
    EXPECT_EQ(attempts.size(), 1u);
}

TEST_F(SettlementDemoWalkTest, TenderedCashByTapsAlone)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    retail->shopCartController()->addBatch({line(1, 36.55, 1)});
    click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
    SettlementMainPage* page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    SettleCommonPage* amounts = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (amounts = page->findChild<SettleCommonPage*>()) != nullptr; }));
    auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(amounts->collectionField()->text(), "36.55");

    // A cashier's taps come seconds apart: the field keeps the focus between them, and the
    // first tap replaces the pre-filled amount.
    click(page->findChild<SettleAmountTextField*>(QStringLiteral("settleCollectionField")));
    for (const char* key : {"1", "0", "0"}) {
        testutil::spin(1100);
        click(keyboard->keyWidget(QString::fromLatin1(key)));
    }
    EXPECT_EQ(amounts->collectionField()->text(), "100");
    EXPECT_DOUBLE_EQ(page->controller()->changeAmount.value_or(0), 63.45);

    testutil::spin(1100);
    click(page->findChild<SettleQuickKey*>(QStringLiteral("quickKey_50")));
    EXPECT_EQ(amounts->collectionField()->text(), "50");
    EXPECT_DOUBLE_EQ(page->controller()->changeAmount.value_or(0), 13.45);
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    EXPECT_DOUBLE_EQ(attempts[0].body->collection.value_or(0), 50.0);
}

// The discount breakdown closes on a tap anywhere: on a keypad key beside it (which that tap
// does not press), on the amount to pay, or on the bubble itself.
TEST_F(SettlementDemoWalkTest, TheDiscountBreakdownClosesOnATapAnywhere)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    retail->shopCartController()->addBatch({line(1, 36, 1, 40)});
    click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
    SettlementMainPage* page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    SettleCommonPage* amounts = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (amounts = page->findChild<SettleCommonPage*>()) != nullptr; }));
    auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    auto* bubble = page->findChild<QWidget*>(QStringLiteral("settleDiscountDetail"));
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(bubble, nullptr);
    // The received field has the focus: a key that got through would type into it.
    click(page->findChild<SettleAmountTextField*>(QStringLiteral("settleCollectionField")));
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
    const QString received = amounts->collectionField()->text();
    const struct {
        const char* name;
        QWidget* tapped;
    } cases[] = {
        {"a keypad key", keyboard->keyWidget(QStringLiteral("7"))},
        {"the amount to pay", page->findChild<QWidget*>(QStringLiteral("settlePaidAmount"))},
        {"the bubble", bubble},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        click(page->findChild<QWidget*>(QStringLiteral("settleDiscountTap")));
        ASSERT_TRUE(testutil::waitUntil([&] { return bubble->isVisible(); }));
        QStringList lines;
        for (const CommonTextLabel* text : bubble->findChildren<CommonTextLabel*>())
            lines << text->text();
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].startsWith(text("str_zhekoujinem"))) << lines.join('|').toStdString();
        // It lies under the discount it explains, not over that figure.
        const QWidget* figure = page->findChild<QWidget*>(QStringLiteral("settleDiscountAmount"));
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(QRect(figure->mapTo(page, QPoint()), figure->size())
                         .intersects(QRect(bubble->mapTo(page, QPoint()), bubble->size())));
        click(c.tapped);
        EXPECT_TRUE(testutil::waitUntil([&] { return !bubble->isVisible(); }));
    }
    EXPECT_EQ(amounts->collectionField()->text(), received) << "the closing tap typed nothing";
    // Closed, the same key types.
    click(keyboard->keyWidget(QStringLiteral("7")));
    EXPECT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->text() != received; }));
}

TEST_F(SettlementDemoWalkTest, RememberedStoredValueWithoutAMemberWaitsForTheMemberLogin)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    // The last settlement was paid by stored value; this sale has no member yet.
    SpUtil::putString(PrefKeys::lastTimeSettlePayMode, QStringLiteral("storedValue"));
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    retail->shopCartController()->addBatch({line(1, 12, 1)});
    click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
    SettlementMainPage* page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->controller()->paymentModeValue(), PaymentMode::storedValue);
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* amounts = page->findChild<SettleCommonPage*>();
        return amounts && amounts->isBuildFinish();
    }));
    // The member login waits for a card or phone; OK asks for the member first.
    auto* login = page->findChild<SettleMemberLoginTextField*>(QStringLiteral("memberPaneField"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    // The page lays itself out again as its start queries answer: each tap finds the shown keypad.
    const auto okKey = [page]() -> QWidget* {
        for (auto* keyboard : page->findChildren<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard")))
            if (keyboard->isVisible())
                return keyboard->keyWidget(NumberKeyBoardWidget::kOk);
        return nullptr;
    };
    // Tapped once the page's queries have all answered.
    const auto okKeyReady = [&] { return okKey() && !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0; };
    ASSERT_TRUE(testutil::waitUntil(okKeyReady));
    click(okKey());
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_qxdlhy")); }))
        << toasts.join('|').toStdString();
    EXPECT_TRUE(attempts.empty());
    // The member's phone typed into the login: the sale is then paid from her stored value.
    click(login);
    // The tap hands the keys to the login field.
    QWidget* typing = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        typing = QApplication::focusWidget();
        return typing && (typing == login || login->isAncestorOf(typing));
    })) << (typing ? typing->metaObject()->className() : "no focus");
    QTest::keyClicks(typing, QStringLiteral("13900139000"));
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->findChild<SettleMemberLoginTextField*>() == nullptr; }));
    ASSERT_TRUE(testutil::waitUntil(okKeyReady));
    click(okKey());
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    EXPECT_EQ(attempts[0].mode, PaymentMode::storedValue);
    EXPECT_EQ(attempts[0].body->memberId, 5001);
}

TEST_F(SettlementDemoWalkTest, WithTheShopsTaxesEachWipeZeroKeyTakesItsFaceOff)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    ASSERT_TRUE(config().isRate);
    ASSERT_TRUE(config().moLingSwitch);

    // Three caffe lattes of the demo catalogue, each with its 6 % VAT: 66.00 + 3.96.
    std::optional<GoodsBean> latte;
    for (const Json& goods : data["catalogue"]["goods"])
        if (goods["id"] == 1002)
            latte = fromJson<GoodsBean>(goods);
    ASSERT_TRUE(latte);
    latte->number = 3;
    latte->originalSellPrice = latte->sellPrice;
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    retail->shopCartController()->addBatch({*latte});
    click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
    SettlementMainPage* page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    const auto shown = [page] {
        auto* label = page->findChild<CommonTextLabel*>(QStringLiteral("settlePaidAmount"));
        return label ? label->text() : QString();
    };
    // The amounts are laid out once the page's first frame is up.
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* amounts = page->findChild<SettleCommonPage*>();
        return amounts && amounts->isBuildFinish() && page->findChild<QWidget*>(QStringLiteral("moLingKey_4"));
    }));
    EXPECT_TRUE(testutil::waitUntil([&] { return shown() == QStringLiteral("¥69.96"); })) << shown().toStdString();

    // The keys offer 0.06, 0.96, 9.96 and 69.96; each leaves exactly that much less.
    const char* left[] = {"¥69.90", "¥69.00", "¥60.00", "¥0.00"};
    for (int key = 1; key <= 4; ++key) {
        // The keys are laid out again as the page's start queries answer (the loading overlay comes
        // down) and after each tap: the one shown once the overlay is down is tapped.
        QWidget* shownKey = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            if (OverlaySlot::of(&nav)->isBlocking() || stub.pending() > 0)
                return false;
            for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("moLingKey_%1").arg(key)))
                if (w->isVisible())
                    shownKey = w;
            return shownKey != nullptr;
        })) << key;
        click(shownKey);
        EXPECT_TRUE(testutil::waitUntil([&] { return shown() == QString::fromUtf8(left[key - 1]); }))
            << key << " " << shown().toStdString();
        EXPECT_GE(*page->controller()->paidAmount, 0.0);
        // The taxes stay those of the amount before the key, but for a sale wiped to 0.00,
        // which collects none.
        EXPECT_DOUBLE_EQ(page->controller()->goodsTaxesAmount, key < 4 ? 3.96 : 0.0) << key;
    }
}

TEST_F(SettlementDemoWalkTest, MemberPricesTaxesAndPointsAddUpOnTheAmountPage)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    ASSERT_TRUE(config().isRate);
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));

    // She buys an Americano and a caffe latte, scanned: the cart prices them for her at 16.00 and
    // 20.00 (18.00 and 22.00 listed); the latte carries its 6 % VAT.
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    for (const char* code : {"6901234560077", "6901234560145"}) {
        const size_t before = retail->shopCartController()->goodsList.size();
        QTest::keyClicks(retail->scanField(), QString::fromLatin1(code));
        QTest::keyClick(retail->scanField(), Qt::Key_Return);
        ASSERT_TRUE(testutil::waitUntil([&] {
            return retail->shopCartController()->goodsList.size() > before && !OverlaySlot::of(&nav)->isBlocking()
                && stub.pending() == 0;
        })) << code
            << " " << toasts.join('|').toStdString();
    }
    // What the cart gave off for her.
    double listed = 0;
    double memberOff = 0;
    for (const GoodsBean& g : retail->shopCartController()->goodsList) {
        listed = ArithmeticComputor::add(listed, g.originalSellPrice.value_or(0));
        memberOff = ArithmeticComputor::add(
            memberOff, ArithmeticComputor::subtract(g.originalSellPrice.value_or(0), g.sellPrice.value_or(0)));
    }
    click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
    QPointer<SettlementMainPage> page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    const auto shown = [page](const char* name) {
        auto* label = page->findChild<CommonTextLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };

    // 500 of her points are worth 5.00, chosen on her card in the member column.
    ASSERT_NO_FATAL_FAILURE(takePointsOnTheCard(page, "500"));

    // With her prices, 31.00 of goods after the points and 1.03 of VAT on the latte's share: the
    // receivable carries the VAT charged (41.03), so less the discounts (9.00) it is what is paid
    // (32.03), on the page, the display and in the order posted.
    auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; })) << toasts.join('|').toStdString();
    const SettleMakeOrderParam& body = *attempts[0].body;
    const double vat = body.rateAmount.value_or(0);
    EXPECT_GT(vat, 0.0);
    const double receivable = ArithmeticComputor::add(listed, vat);
    const double discounts = ArithmeticComputor::add(memberOff, 5.0);
    const double toPay = ArithmeticComputor::subtract(receivable, discounts);
    EXPECT_EQ(shown("settleTotalAmount"), QStringLiteral("¥") + NumberUtil::money(receivable));
    EXPECT_EQ(shown("settleDiscountAmount"), QStringLiteral("¥") + NumberUtil::money(discounts));
    EXPECT_EQ(shown("settlePaidAmount"), QStringLiteral("¥") + NumberUtil::money(toPay));
    if (SettlementController::centsOf(memberOff) == 400) {
        EXPECT_EQ(shown("settlePaidAmount"), QStringLiteral("¥32.03"));
        EXPECT_EQ(shown("settleTotalAmount"), QStringLiteral("¥41.03"));
    }
    const Json display = messages.back().message;
    EXPECT_EQ(NumberUtil::money(display["totalAmount"].get<double>()), NumberUtil::money(receivable));
    EXPECT_EQ(NumberUtil::money(display["preferential"].get<double>()), NumberUtil::money(discounts));
    EXPECT_EQ(NumberUtil::money(display["paidAmount"].get<double>()), NumberUtil::money(toPay));
    EXPECT_EQ(NumberUtil::money(body.totalPrice), NumberUtil::money(receivable));
    EXPECT_EQ(NumberUtil::money(body.discount), NumberUtil::money(memberOff));
    EXPECT_EQ(NumberUtil::money(body.pointDeductionAmount), QStringLiteral("5.00"));
    EXPECT_DOUBLE_EQ(body.pointDeduction.value_or(0), 500.0);
    EXPECT_EQ(NumberUtil::money(body.paidAmount), NumberUtil::money(toPay));
    member->logout();
}

TEST_F(SettlementDemoWalkTest, ReductionAndWipeKeyWithNothingTypedHandBackNoChange)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    ASSERT_TRUE(config().moLingSwitch);
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    retail->shopCartController()->addBatch({line(1, 391.94, 1)});
    click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
    SettlementMainPage* page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    SettleCommonPage* amounts = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        amounts = page->findChild<SettleCommonPage*>();
        return amounts && amounts->isBuildFinish() && !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0;
    }));
    const auto shown = [page](const char* name) {
        auto* label = page->findChild<CommonTextLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    click(page->findChild<SettleAmountTextField*>(QStringLiteral("settleReduceField")));
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->reduceField()->hasFocus(); }));
    auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    for (const QChar c : QStringLiteral("162.48"))
        click(keyboard->keyWidget(QString(c)));
    const QString reduced = shown("settlePaidAmount");

    // The largest wipe-zero key: what is received follows the amount to pay, no change.
    QWidget* key = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("moLingKey_4")))
            if (w->isVisible())
                key = w;
        return key != nullptr;
    }));
    click(key);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("settlePaidAmount") != reduced; }));
    const double toPay = page->controller()->paidAmount.value_or(0);
    EXPECT_EQ(shown("settlePaidAmount"), QStringLiteral("¥") + NumberUtil::money(toPay));
    EXPECT_EQ(amounts->collectionField()->text(), NumberUtil::money(toPay));
    EXPECT_EQ(shown("settleSideAmount"), QStringLiteral("¥0.00"));
    EXPECT_EQ(messages.back().message["change"].get<double>(), 0.0);

    // Beyond the demo cashier's limit: the demo boss authorises, and the order goes with no change.
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    CommonToastDialog* asked = notice();
    ASSERT_NE(asked, nullptr);
    click(asked->buttons().value(1));
    authorise(QStringLiteral("13800138001"), QString::fromStdString(data["account"]["password"].get<std::string>()));
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    EXPECT_DOUBLE_EQ(attempts[0].body->collection.value_or(0), toPay);
    EXPECT_DOUBLE_EQ(attempts[0].body->changes.value_or(-1), 0.0);
}

TEST_F(SettlementDemoWalkTest, TheAmountsPageReadsAsItsLanguageWrites)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    ASSERT_TRUE(config().moLingSwitch);
    // A sale of 37.20 in each language: the received amount with its two decimals, the wipe-zero
    // key of the cents (the first, of 0.00, is not offered) with its caption apart from its
    // figure where the language writes spaces.
    struct Case {
        QLocale locale;
        const char* wipe;
    } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "Wipe 0.20"},
                 {QLocale(QLocale::Malay, QLocale::Malaysia), "Bundar 0.20"},
                 {QLocale(QLocale::Chinese, QLocale::China), "抹0.20"}};
    for (const Case& c : cases) {
        Messages::setLocale(c.locale);
        auto* retail = new RetailPage;
        nav.push(retail);
        ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
        retail->shopCartController()->addBatch({line(1, 37.2, 1)});
        click(retail->findChild<QPushButton*>(QStringLiteral("tileSettle")));
        SettlementMainPage* page = waitForDialog<SettlementMainPage>();
        ASSERT_NE(page, nullptr);
        SettleCommonPage* amounts = nullptr;
        SettleQuickKey* wipe = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            amounts = page->findChild<SettleCommonPage*>();
            wipe = nullptr;
            for (SettleQuickKey* key : page->findChildren<SettleQuickKey*>(QStringLiteral("moLingKey_2")))
                if (key->isVisible())
                    wipe = key;
            return amounts && amounts->isBuildFinish() && wipe && stub.pending() == 0;
        }));
        EXPECT_EQ(amounts->collectionField()->text(), "37.20") << c.locale.name().toStdString();
        EXPECT_EQ(wipe->face(), QString::fromUtf8(c.wipe));
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
        nav.pop();
        ASSERT_TRUE(testutil::deliverPosted(2));
    }
}

} // namespace

// A sparkling water (5.50 listed, 5.00 for members, 9 % tax) is scanned, then the member logs
// in: the row's tax follows her price as the amount to pay does (0.45, not the list price's 0.50).
TEST_F(SettlementDemoWalkTest, TheRowTaxFollowsTheMemberPrice)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    ASSERT_TRUE(config().isRate);
    auto* retail = new RetailPage;
    nav.push(retail);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
    ShopCartForRetailController* cart = retail->shopCartController();
    QTest::keyClicks(retail->scanField(), QStringLiteral("6901234561333"));
    QTest::keyClick(retail->scanField(), Qt::Key_Return);
    const auto rowTax = [&] {
        auto* label = retail->findChild<QLabel*>(QStringLiteral("rowTax"));
        return label ? label->text().section(QLatin1Char(' '), -1).section(QLatin1Char(':'), -1).trimmed() : QString();
    };
    struct Step {
        const char* who;
        const char* price;
        const char* tax;
        const char* toPay;
    };
    const Step steps[] = {{"no member", "5.50", "0.50", "6.00"}, {"the member", "5.00", "0.45", "5.45"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.who);
        if (QLatin1String(s.who) == QLatin1String("the member")) {
            member->login(QStringLiteral("13900139000"));
            ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
        }
        ASSERT_TRUE(testutil::waitUntil([&] {
            return cart->goodsList.size() == 1 && NumberUtil::money(cart->goodsList.front().sellPrice) == s.price
                && stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking();
        })) << toasts.join('|').toStdString();
        EXPECT_TRUE(testutil::waitUntil([&] { return rowTax() == QLatin1String(s.tax); })) << rowTax().toStdString();
        EXPECT_EQ(NumberUtil::money(cart->getOrderPaidAmount()), QString::fromLatin1(s.toPay));
    }
    member->logout();
}

// Points chosen on the member's card, at the retail cart and at a table alike: the dialog gone,
// the received field has the focus again, so the ¥50 key tenders 50 with no tap on the field.
TEST_F(SettlementDemoWalkTest, AfterAPointsDeductionTheQuickKeyTendersAtOnce)
{
    QCoro::waitFor(config().queryConfiguration());
    QCoro::waitFor(config().queryCommonConfig());
    for (const bool atTable : {false, true}) {
        SCOPED_TRACE(atTable);
        member->login(QStringLiteral("13900139000"));
        ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
        DeskShopCartController table;
        SettleInfoParam order = sale({line(1001, 36, 1)});
        if (atTable) {
            DeskModel desk;
            desk.id = 119;
            desk.deskName = QStringLiteral("A19");
            desk.status = 3;
            GoodsBean dish = line(1001, 36, 1);
            dish.orderStatus = 0;
            dish.tableId = desk.id;
            dish.addMaterialId = QStringLiteral("dish-1");
            DeskOrderType placed;
            placed.id = 9001;
            placed.isDelete = 0;
            placed.goods = std::vector<GoodsBean>{dish};
            desk.orderGroups = std::vector<DeskOrderType>{placed};
            table.deskList = {desk};
            DeskShopCartController::setCurrent(&table);
            order.industryMode = IndustryMode::restaurant;
            order.deskModel = desk;
            order.goodsBeans = table.findSettleGoodsList();
            order.saleKey = table.saleKey();
        }
        SettlementMainPage::open(&nav, order);
        QPointer<SettlementMainPage> page = waitForDialog<SettlementMainPage>();
        ASSERT_NE(page, nullptr);
        ASSERT_NO_FATAL_FAILURE(takePointsOnTheCard(page, "500"));
        ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }));
        ASSERT_TRUE(testutil::deliverPosted(2));

        ASSERT_TRUE(page);
        auto* amounts = page->findChild<SettleCommonPage*>();
        ASSERT_NE(amounts, nullptr);
        EXPECT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
        click(page->findChild<SettleQuickKey*>(QStringLiteral("quickKey_50")));
        EXPECT_EQ(amounts->collectionField()->text(), "50");
        EXPECT_EQ(NumberUtil::money(page->controller()->changeAmount), QStringLiteral("19.00"));
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !page; }));
        member->logout();
        DeskShopCartController::setCurrent(nullptr);
    }
}
