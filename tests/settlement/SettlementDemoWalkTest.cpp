// The road a new user takes on the demo back office (in-process): the retail Settle tile, a
// reduction beyond the demo cashier's limit, the authorisation by the demo boss and the
// hand-over to payment; the member column comes from the member pane.
#include "settlement/SettlementFixture.h"

#include "support/DemoOnStub.h"
#include "app/MemberHooks.h"
#include "app/SettlementHooks.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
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
#include "routes/member/SettleMemberPane.h"

#include <QApplication>
#include <QFile>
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
        EXPECT_DOUBLE_EQ(page->controller()->goodsTaxesAmount, 3.96) << key;
    }
}

} // namespace
