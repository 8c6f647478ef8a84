// The kitchen road of the README on the demo back office, answered in-process: settings,
// management, "后厨显示" shows the cards; a dish is prepared and the row pages on; "取餐屏"
// shows the board, which a double click at the header's right end closes.
#include "CallNumberFixture.h"

#include "app/CallNumberHooks.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/callnumber/kds/KDSPage.h"
#include "routes/callnumber/kds/KdsOrderCard.h"
#include "routes/callnumber/kds/TakeMealScreenPage.h"
#include "routes/callnumber/widget/FoodPreparedToastDialog.h"
#include "routes/setting/ManagementPage.h"
#include "support/DemoOnStub.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

class KitchenDemoTest : public CallNumberTest {
protected:
    void SetUp() override
    {
        CallNumberTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, &data));
        SpUtil::putInt("hqId", 100);
        SpUtil::putString("shopName", QStringLiteral("Korvane Coffee Riverside"));
        QCoro::waitFor(config()->queryCommonConfig());
        installCallNumberHooks();
        pane = new PaneNavigator(ManagementPage::kHomeNavigatorId);
        nav.push(pane);
        management = new ManagementPage;
        pane->push(management);
        ASSERT_TRUE(testutil::waitUntil([this] { return management->isBuildFinish(); }));
    }

    std::unique_ptr<DemoBackOffice> demo;
    Json data;
    PaneNavigator* pane = nullptr;
    ManagementPage* management = nullptr;
};

TEST_F(KitchenDemoTest, PrepareADishPageOnThenTheBoard)
{
    click(find(management, QStringLiteral("tile_kitchenDisplay")));
    auto* kds = qobject_cast<KDSPage*>(pane->currentPage());
    ASSERT_NE(kds, nullptr);
    // 22 orders wait in the kitchen: 20 on the first page, a few past the half hour.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/getCallNumberList") == 1; }));
    auto cards = [&] { return shown<KdsOrderCard>(kds, "kdsOrderCard"); };
    ASSERT_TRUE(testutil::waitUntil([&] { return !cards().empty(); }));
    ASSERT_TRUE(idle(kds));
    const auto first = cards();
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [](KdsOrderCard* card) { return card->property("timedOut").toBool(); }));
    screenshot(&nav, QStringLiteral("kitchen_display.png"));

    // A tap on a dish still to prepare marks one portion.
    click(shown<TapArea>(cards()[0], "prepareRow")[0]);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/have") == 1; }));
    EXPECT_NE(waitForDialog<FoodPreparedToastDialog>(), nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<FoodPreparedToastDialog*>() == nullptr; }));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();

    // The wheel at the end of the row loads the last two.
    QScrollArea* row = kds->findChild<QScrollArea*>("kdsOrders");
    row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
    const QPointF at(10, 10);
    QWheelEvent wheel(at, row->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(row->viewport(), &wheel);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/getCallNumberList") == 2; }));
    EXPECT_EQ(stub.requests("OrderOffline/getCallNumberList").constLast().query.queryItemValue("page"), "2");
    ASSERT_TRUE(idle(kds));

    click(kds->findChild<QWidget*>("kdsExit"));
    ASSERT_TRUE(testutil::waitUntil([&] { return pane->currentPage() == management; }));

    click(find(management, QStringLiteral("tile_takeMeal")));
    auto* board = qobject_cast<TakeMealScreenPage*>(pane->currentPage());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return shown<QLabel>(board, "takeMealCell").size() == 22 + 5; }));
    EXPECT_EQ(labelText(board, "takeMealShop"), QStringLiteral("Korvane Coffee Riverside"));
    screenshot(&nav, QStringLiteral("take_meal_screen.png"));
    QWidget* exit = board->findChild<QWidget*>("takeMealExit");
    QTest::mouseDClick(exit, Qt::LeftButton, {}, exit->rect().center());
    EXPECT_TRUE(testutil::waitUntil([&] { return pane->currentPage() == management; }));
}
