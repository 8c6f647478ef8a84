// The takeout tab in a real window: the list's queries, its rows, the unread dot and the
// details hook.
#include "TakeOutFixture.h"

#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"
#include "routes/takeout/TakeOutOrderListPage.h"
#include "routes/takeout/TakeOutOrderPage.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class TakeOutOrderListPageTest : public TakeOutTest {
protected:
    void SetUp() override
    {
        TakeOutTest::SetUp();
        ok("GET", "EsShopMacPush/findPosSetting", Json::array());
        Json list = Json::array();
        list.push_back(Json{{"id", 1},
                            {"orderNo", "N1"},
                            {"status", 2},
                            {"orderSource", 6},
                            {"mealCode", "A012"},
                            {"paidAmount", 18.5},
                            {"createTime", "2026-12-15 08:55:00"}});
        list.push_back(Json{{"id", 2}, {"orderNo", "N2"}, {"status", 2}, {"orderSource", 6}, {"customerPhone", "7"}});
        list.push_back(Json{{"id", 3}, {"orderNo", "N3"}, {"status", 1}, {"orderSource", 5}, {"deskName", "T3"}});
        list.push_back(
            Json{{"id", 4}, {"orderNo", "N4"}, {"status", 5}, {"orderSource", 6}, {"customerPhone", "13900139000"}});
        ok("GET", "OrderOffline/smallList", Json{{"totalSizes", 4}, {"totalPages", 1}, {"content", list}});
        TakeOutNewOrderService().saveOrder(QStringLiteral("N1"));
        TakeOutNewOrderService().saveOrder(QStringLiteral("N2"));
        TakeOutNewOrderService().modifyReadStatus(kShopId, QStringLiteral("N2"));
        TakeOutOrderListPage::setDetailsFactory([this](const TakeOutOrderModel& row) {
            opened << row.orderNo.value_or(QString());
            auto* details = new QLabel(row.orderNo.value_or(QString()));
            details->setObjectName(QStringLiteral("details"));
            return details;
        });
        window.push(new TakeOutOrderPage);
        ASSERT_TRUE(testutil::waitUntil([this] { return rows().size() == 4; }));
    }
    void TearDown() override
    {
        TakeOutOrderListPage::setDetailsFactory({});
        TakeOutTest::TearDown();
    }

    QList<QWidget*> rows() { return window.findChildren<QWidget*>(QStringLiteral("takeOutRow")); }
    QUrlQuery lastQuery() { return stub.requests(QStringLiteral("OrderOffline/smallList")).last().query; }
    static QString rowText(QWidget* row, const char* name) { return row->findChild<QLabel*>(name)->text(); }
    static bool dotShown(QWidget* row)
    {
        auto* dot = row->findChild<QWidget*>(QStringLiteral("takeOutUnreadDot"));
        return dot && !dot->isHidden();
    }
    template <class T = QWidget>
    T* find(const QString& name)
    {
        T* w = nullptr;
        testutil::waitUntil([&] { return (w = window.findChild<T*>(name)) != nullptr && w->isVisible(); });
        return w;
    }
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        testutil::waitUntil([this] { return !OverlaySlot::of(&window)->isBlocking(); });
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // A finger dragged over the list by dy (up when negative), in a few moves.
    static void dragBy(QWidget* w, int dy)
    {
        ASSERT_NE(w, nullptr);
        // The row moves with the list: each point is where the finger is on the screen.
        const QPoint from = w->mapToGlobal(w->rect().center());
        const auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button) {
            QMouseEvent e(type, QPointF(w->mapFromGlobal(at)), QPointF(at), button, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + QPoint(0, dy * step / 4), Qt::NoButton);
        send(QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::LeftButton);
    }
    void waitForQueries(int n)
    {
        // Asked, answered and the overlay down, so that the next tap lands.
        ASSERT_TRUE(testutil::waitUntil([this, n] {
            return count("OrderOffline/smallList") == n && stub.pending() == 0
                && !OverlaySlot::of(&window)->isBlocking();
        }));
        testutil::spin();
    }

    QStringList opened;
};

} // namespace

TEST_F(TakeOutOrderListPageTest, QueriesByStatusDaysAndSearch)
{
    QUrlQuery q = lastQuery();
    EXPECT_EQ(q.queryItemValue("page"), "1");
    EXPECT_EQ(q.queryItemValue("size"), "20");
    EXPECT_EQ(q.queryItemValue("shopId"), "7");
    EXPECT_EQ(q.queryItemValue("orderSourceList", QUrl::FullyDecoded), "5,6");
    EXPECT_EQ(q.queryItemValue("statusList", QUrl::FullyDecoded), "2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(q.queryItemValue("isPay"), "1");
    EXPECT_EQ(q.queryItemValue("searchStartTime", QUrl::FullyDecoded), "2025-12-15 00:00:00");
    EXPECT_EQ(q.queryItemValue("searchEndTime", QUrl::FullyDecoded), "2026-12-15 23:59:59");
    EXPECT_FALSE(q.hasQueryItem("status"));
    EXPECT_FALSE(q.hasQueryItem("isRead"));

    click(find("takeOutTypeFilter"));
    click(find("takeOutStatus_10"));
    waitForQueries(2);
    q = lastQuery();
    EXPECT_EQ(q.queryItemValue("status"), "10");
    EXPECT_FALSE(q.hasQueryItem("statusList"));
    EXPECT_FALSE(q.hasQueryItem("isPay"));
    EXPECT_EQ(find<QPushButton>("takeOutTypeFilter")->text().left(20), "Waiting for self-pic");

    // An empty search sends nothing.
    click(find("takeOutSearchButton"));
    EXPECT_TRUE(testutil::waitUntil([this] { return toasts.contains(Messages::text("str_ddhbnwk")); }));
    EXPECT_EQ(count("OrderOffline/smallList"), 2);
    // A number searches every paid order of any day, whatever the status filter.
    QTest::keyClicks(find<CommonEditTextWidget>("takeOutSearchField")->editor(), QStringLiteral("N4"));
    click(find("takeOutSearchButton"));
    waitForQueries(3);
    q = lastQuery();
    EXPECT_EQ(q.queryItemValue("orderNo"), "N4");
    EXPECT_EQ(q.queryItemValue("isPay"), "1");
    EXPECT_TRUE(q.hasQueryItem("statusList"));
    EXPECT_FALSE(q.hasQueryItem("status"));
    EXPECT_FALSE(q.hasQueryItem("searchStartTime"));

    // Every change to an order reloads page 1 with the filter as it stands.
    EventManager::instance().post(RefreshTakeOutOrderListEvent{});
    waitForQueries(4);
    EXPECT_EQ(lastQuery().queryItemValue("orderNo"), "N4");
}

TEST_F(TakeOutOrderListPageTest, RowsDotAndTap)
{
    const QList<QWidget*> shown = rows();
    EXPECT_EQ(rowText(shown[0], "takeOutRowInfo"), QString::fromUtf8("Meal code: A012"));
    EXPECT_TRUE(rowText(shown[0], "takeOutRowAmount").endsWith(QStringLiteral("18.50")));
    EXPECT_EQ(rowText(shown[0], "takeOutRowTime"), "2026-12-15 08:55:00");
    EXPECT_EQ(rowText(shown[1], "takeOutRowInfo"), "7");
    EXPECT_EQ(rowText(shown[2], "takeOutRowInfo"), QString::fromUtf8("Table number: T3"));
    EXPECT_EQ(rowText(shown[2], "takeOutRowStatus"), "Unknown state");
    EXPECT_EQ(rowText(shown[3], "takeOutRowInfo"), Messages::text("str_huiyuan") + " 139****9000");
    EXPECT_EQ(rowText(shown[3], "takeOutRowStatus"), "Completed");

    // Only a waiting order this till announced and nobody opened has the dot.
    EXPECT_TRUE(dotShown(shown[0]));
    EXPECT_FALSE(dotShown(shown[1]));
    EXPECT_FALSE(dotShown(shown[3]));

    click(shown[0]);
    ASSERT_TRUE(testutil::waitUntil([this] { return find("details") != nullptr; }));
    EXPECT_FALSE(dotShown(shown[0]));
    EXPECT_EQ(TakeOutNewOrderService().queryOrderReadStatus(kShopId, QStringLiteral("N1")), 1);
    click(shown[0]);
    EXPECT_TRUE(testutil::holdsFor([this] { return opened == QStringList{"N1"}; }, 50))
        << opened.join('|').toStdString();
    // A reload keeps it without the dot.
    EventManager::instance().post(RefreshTakeOutOrderListEvent{});
    ASSERT_TRUE(testutil::waitUntil([this] { return count("OrderOffline/smallList") == 2; }));
    ASSERT_TRUE(testutil::waitUntil([this] { return rows().size() == 4 && stub.pending() == 0; }));
    EXPECT_TRUE(testutil::holdsFor([this] { return rows().size() == 4 && !dotShown(rows()[0]); }, 50));
}

TEST_F(TakeOutOrderListPageTest, ANewOrderShowsFirstAtTheTopAndLeavesAScrolledListWhereItIs)
{
    // A full first page of orders first to first + 19 (40 in all); order 0 is new, waiting and
    // unread.
    const auto serve = [this](int first) {
        Json list = Json::array();
        for (int id = first; id < first + 20; ++id)
            list.push_back(Json{
                {"id", id}, {"orderNo", "N" + std::to_string(id)}, {"status", id == 0 ? 2 : 5}, {"orderSource", 6}});
        ok("GET", "OrderOffline/smallList", Json{{"totalSizes", 40}, {"totalPages", 2}, {"content", list}});
    };
    TakeOutNewOrderService().saveOrder(QStringLiteral("N0"));
    const auto rowOf = [this](const QString& orderNo) -> QWidget* {
        for (QWidget* row : rows())
            if (row->isVisible() && rowText(row, "takeOutRowNumber").endsWith(orderNo))
                return row;
        return nullptr;
    };
    auto* list = find<SmartRefreshListWidget>("takeOutRefresh");
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    QWidget* view = list->scrollArea()->viewport();
    // Where the row's top is in the list's view.
    const auto topInView = [&](const QString& orderNo) {
        QWidget* row = rowOf(orderNo);
        return row ? row->mapTo(view, QPoint(0, 0)).y() : -1000;
    };
    // Closed and its room given back to the list.
    const auto headerClosed = [&] { return !list->headerShown() && list->scrollArea()->y() == 0; };
    // The finger on order 6 with the row partly scrolled out at the top; then the list at its
    // top with order 3 open, as the worker's reload finds it.
    for (const bool scrolled : {true, false}) {
        SCOPED_TRACE(scrolled);
        serve(1);
        EventManager::instance().post(RefreshTakeOutOrderListEvent{});
        ASSERT_TRUE(testutil::waitUntil([&] { return rowOf("N20") && rowOf("N1") && !rowOf("N0"); }));
        ASSERT_TRUE(testutil::waitUntil(headerClosed));
        const int top = scrolled ? rowOf("N6")->y() + 12 : 0;
        ASSERT_TRUE(testutil::waitUntil([&] { return bar->maximum() > top; }));
        // The cashier drags the list there.
        dragBy(rowOf("N10"), bar->value() - top);
        ASSERT_EQ(bar->value(), top);
        const QPoint finger = rowOf("N6")->mapTo(&window, QPoint(20, 32));
        if (!scrolled) {
            click(rowOf("N3"));
            ASSERT_TRUE(testutil::waitUntil([&] { return rowOf("N3")->property("selected") == true; }));
            ASSERT_EQ(topInView("N1"), 0);
        }

        // Order 0 comes in above: the refresh header opens over the list, the new rows come,
        // the header closes.
        serve(0);
        EventManager::instance().post(RefreshTakeOutOrderListEvent{});
        ASSERT_TRUE(testutil::waitUntil([&] { return list->headerShown(); }));
        if (scrolled) {
            EXPECT_EQ(rowOf("N6")->mapTo(&window, QPoint(20, 32)), finger);
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return rowOf("N0") && !rowOf("N20"); }));
        ASSERT_TRUE(testutil::waitUntil(headerClosed, 10000));
        if (!scrolled) {
            // The list stays at its top: the new order first, with its dot, the others under it
            // and the open order still selected.
            ASSERT_TRUE(testutil::waitUntil([&] { return topInView("N0") == 0 && bar->value() == 0; }))
                << topInView("N0") << " " << bar->value();
            EXPECT_EQ(topInView("N1"), rowOf("N0")->height());
            EXPECT_TRUE(dotShown(rowOf("N0")));
            EXPECT_EQ(rowOf("N3")->property("selected"), true);
            EXPECT_TRUE(testutil::holdsFor([&] { return topInView("N0") == 0; }, 100));
            continue;
        }
        // A scrolled list keeps the row under the finger all along.
        ASSERT_TRUE(testutil::waitUntil([&] { return rowOf("N6")->mapTo(&window, QPoint(20, 32)) == finger; }))
            << rowOf("N6")->mapTo(&window, QPoint(20, 32)).y() << " != " << finger.y();
        opened.clear();
        QWidget* tapped = window.childAt(finger);
        ASSERT_NE(tapped, nullptr);
        QTest::mouseClick(tapped, Qt::LeftButton, {}, tapped->mapFrom(&window, finger));
        ASSERT_TRUE(testutil::waitUntil([this] { return !opened.isEmpty(); }));
        EXPECT_EQ(opened, QStringList{"N6"});
    }
}

// A return whose answer was lost, settled by a look-up from the list of payments not confirmed:
// an online order's reloads the list, so its row reads the order as it now stands; a return of a
// till's own sale leaves the list alone.
TEST_F(TakeOutOrderListPageTest, AnOnlineReturnSettledFromTheListOfUnknownPostsReloadsTheList)
{
    postattempts::forgetAll();
    waitForQueries(1);
    const auto heldReturn = [](const char* orderNo, const char* createTime, bool online) {
        postattempts::Attempt a;
        a.kind = postattempts::Kind::refund;
        a.path = QStringLiteral("OrderOffline/refund");
        a.body = Json{{"createTime", createTime}, {"originalOrderNo", orderNo}, {"refundAmount", 18.5}};
        a.time = QString::fromLatin1(createTime);
        a.saleKey = postattempts::visitSale(postattempts::newSaleId());
        a.id = postattempts::idOf(a.kind, a.time, a.saleKey);
        if (online)
            a.extra = Json{{"onlineOrderNo", orderNo}};
        postattempts::hold(a);
        postattempts::markUnknown(a.id);
        return a.id;
    };
    const QString tills = heldReturn("XS1", "2026-12-15 09:00:00", false);
    const QString online = heldReturn("N4", "2026-12-15 09:01:00", true);

    postattempts::end(tills);
    EXPECT_TRUE(testutil::holdsFor([this] { return count("OrderOffline/smallList") == 1; }, 100));
    postattempts::end(online);
    ASSERT_NO_FATAL_FAILURE(waitForQueries(2));
    EXPECT_EQ(rows().size(), 4);
    postattempts::forgetAll();
}
