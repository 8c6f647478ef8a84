/*
 * Runs a paged list from the user's gesture to the server and back, with a stub in place of the
 * back office. In OrderListPage a drag, wheel turn, touch or footer click reaches
 * PageSourceController through SmartRefreshListWidget, and the controller calls query(). The
 * coroutine there sends the request, drops an answer from an older generation, updates ids and
 * reports to the controller, which calls redraw(). The tests wait for ids and the refresh states,
 * then check the pages the stub was asked for. A last test covers the message pages, without this
 * list.
 */
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/MessageCenterPage.h"
#include "routes/base/MessageListPage.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "utils/Json.h"
#include "widgets/CommonTextLabel.h"

#include "ControlsTestUtil.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The back office's order list: `total` orders, 20 a page.
void serveOrders(BackOfficeStub& stub, int total, int slowPage = 0)
{
    // The values are captured by copy because the handler runs after serveOrders() has returned.
    // With 45 orders at 20 a page, page 3 covers i from 40 to 44 and so returns ids 41 to 45.
    stub.on("GET", "OrderOffline/appList", [total, slowPage](const BackOfficeStub::Request& r) {
        const int page = r.query.queryItemValue("page").toInt();
        const int size = r.query.queryItemValue("size").toInt();
        Json content = Json::array();
        for (int i = (page - 1) * size; i < std::min(total, page * size); ++i)
            content.push_back({{"id", i + 1}});
        // Rounds up, so a part-filled page counts: (45 + 19) / 20 is 3. size must not be 0;
        // query() sends 20.
        const int pages = (total + size - 1) / size;
        auto reply
            = BackOfficeStub::Reply::envelope({{"totalSizes", total}, {"totalPages", pages}, {"content", content}});
        // Pages start at 1, so the default slowPage of 0 delays nothing.
        if (page == slowPage)
            reply.delayMs = 400;
        return reply;
    });
}

// A paged list page as the order and member lists build it.
struct OrderListPage {
    controlstest::Window window{{800, 600}};
    HttpManager http;
    RefreshControllerPtr refresh = std::make_shared<RefreshController>();
    QList<qint64> ids;
    QWidget* rows = new QWidget;
    QVBoxLayout* rowsLayout = new QVBoxLayout(rows);
    SmartRefreshListWidget* list = nullptr;
    // refresh is declared earlier because it is passed in here. On a refresh, resetData() must run
    // before query(), which reads the page number and generation for its request.
    PageSourceController paging{refresh, [this] { redraw(); },
                                [this] {
                                    paging.resetData();
                                    query();
                                },
                                [this] { query(); }};

    explicit OrderListPage(const QString& baseUrl)
    {
        http.init(baseUrl);
        list = window.add(new SmartRefreshListWidget(
            refresh, [this] { paging.onLoadMore(); }, [this] { paging.onRefresh(); }, rows));
        EXPECT_TRUE(window.showActive());
        // The first load takes the same two steps as a refresh, with no gesture to start it.
        paging.resetData();
        query();
    }

    void query()
    {
        // The coroutine gets what it needs as parameters, which are copied into its own frame.
        // Captures would live in the lambda object, which is gone once query() returns while the
        // request is still open. The page is a plain pointer, so the page has to outlive its
        // requests.
        auto load = [](OrderListPage* page, quint64 generation, Json params) -> QCoro::Task<> {
            HttpCall call;
            call.path = "OrderOffline/appList";
            call.params = std::move(params);
            Json data;
            try {
                data = co_await page->http.request(std::move(call));
            } catch (const HttpError&) {
                // The failure is reported with the generation of its own request, so the
                // controller can ignore it if a refresh came in between.
                page->paging.onLoadFailure(generation);
                co_return;
            }
            // Must come before ids is changed. The controller drops old answers itself, but by
            // then a late page 2 would already have been added to a fresh page 1.
            if (!page->paging.isCurrent(generation))
                co_return;
            const auto model = PageModel::fromJson(data);
            // An answer that can't be read as a page counts as a failed load, so the controller
            // still leaves its loading state.
            if (!model) {
                page->paging.onLoadFailure(generation);
                co_return;
            }
            // The old ids stay until the new first page has arrived, so a failed refresh doesn't
            // empty the list.
            if (page->paging.isFirstPage())
                page->ids.clear();
            for (const Json& item : model->content.value_or(std::vector<Json>{}))
                page->ids << item.value("id", 0);
            // Comes after ids is filled, because the controller's change callback draws the rows
            // from ids.
            page->paging.onLoadSuccess(*model, generation);
        };
        // The generation is read here, before the request is sent. The task handle ends with
        // query(), but QCoro lets the coroutine run on without it.
        QCoro::Task<> running = load(this, paging.generation(), Json{{"page", paging.mCurPage}, {"size", 20}});
        Q_UNUSED(running);
    }

    void redraw()
    {
        // takeAt(0) shortens the layout until it is empty. A layout item doesn't own its widget,
        // so both are deleted.
        while (rowsLayout->count() > 0) {
            QLayoutItem* item = rowsLayout->takeAt(0);
            delete item->widget();
            delete item;
        }
        for (qint64 id : ids) {
            auto* row = new QLabel(QString::number(id));
            // Twenty rows of 40 need at least 800 pixels, more than the 600 of the window, so a
            // full page can scroll.
            row->setFixedHeight(40);
            rowsLayout->addWidget(row);
        }
    }

    // A real mouse drag on the list: press, move in steps, release.
    void drag(int dy)
    {
        QWidget* viewport = list->scrollArea()->viewport();
        // An upward drag starts 10 pixels above the lower edge and a downward one 10 pixels below
        // the upper edge. The 20 steps split -2000 into moves of 100 pixels.
        const QPoint start(viewport->width() / 2, dy < 0 ? viewport->height() - 10 : 10);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(viewport, start + QPoint(0, dy * i / steps));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, dy));
    }

    // True once neither a load nor a refresh is running, so a failed or finished state counts as
    // settled too.
    bool settled() const
    {
        return refresh->footerState() != RefreshFooterState::Loading
            && refresh->headerState() != RefreshHeaderState::Refreshing;
    }
};

} // namespace

TEST(ServerPagedList, PullsUpToTheLastPageThenStops)
{
    BackOfficeStub stub;
    ASSERT_TRUE(stub.start());
    serveOrders(stub, 45);
    OrderListPage page(stub.baseUrl());
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 20; }));
    EXPECT_EQ(page.list->footerText(), Messages::text("str_sljzgd"));

    // The 45 orders come as 20, 20 and 5, so two pulls bring the list to 40 and then 45. Waiting
    // for settled() keeps the next drag from starting during a load.
    for (int expected : {40, 45}) {
        page.drag(-2000);
        ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == expected && page.settled(); }));
    }
    EXPECT_EQ(page.refresh->footerState(), RefreshFooterState::NoMoreData);
    EXPECT_EQ(page.list->footerText(), Messages::text("str_mygdsjl"));

    page.drag(-2000);
    // Watched for 50 ms, so a request sent a little after the drag would still be noticed.
    EXPECT_TRUE(testutil::holdsFor([&] { return stub.requests("OrderOffline/appList").size() == 3; }, 50));
    QStringList asked;
    for (const auto& r : stub.requests("OrderOffline/appList"))
        asked << r.query.queryItemValue("page");
    EXPECT_EQ(asked, (QStringList{"1", "2", "3"})) << "no page 4";
    EXPECT_EQ(page.ids.size(), 45);
    EXPECT_EQ(page.ids.last(), 45);
}

TEST(ServerPagedList, PullDownRefreshesFromPageOne)
{
    BackOfficeStub stub;
    ASSERT_TRUE(stub.start());
    serveOrders(stub, 45);
    OrderListPage page(stub.baseUrl());
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 20; }));
    page.drag(-2000);
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 40 && page.settled(); }));

    // The list is scrolled down after the second page, and the pull to refresh has to begin at the
    // top.
    page.list->scrollArea()->verticalScrollBar()->setValue(0);
    page.drag(600);
    // Read before the wait below, while the refresh is still running; the finished text is checked
    // after it.
    EXPECT_EQ(page.list->headerText(), Messages::text("str_zhengzaishuaxin"));
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 20 && page.settled(); }));
    EXPECT_EQ(page.list->headerText(), Messages::text("str_shuaxinwancheng"));
    EXPECT_EQ(page.paging.mCurPage, 1);
    EXPECT_EQ(stub.requests("OrderOffline/appList").last().query.queryItemValue("page"), "1");
}

TEST(ServerPagedList, ALatePageTwoNeverReplacesAFreshPageOne)
{
    BackOfficeStub stub;
    ASSERT_TRUE(stub.start());
    serveOrders(stub, 45, /*slowPage=*/2);
    OrderListPage page(stub.baseUrl());
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 20; }));

    page.drag(-2000); // page 2 is slow to answer
    // Makes sure page 2 has reached the stub before the refresh, so there really is an old answer
    // on its way.
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests("OrderOffline/appList").size() == 2; }));
    page.refresh->callRefresh(); // the page refreshes meanwhile
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests("OrderOffline/appList").size() == 3; }));
    // Let the slow page 2 come back too.
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }));
    // There were 20 ids before the refresh too, so the size alone proves little. It counts here
    // because the slow answer is already out; adding it would have made 40.
    EXPECT_TRUE(testutil::holdsFor([&] { return page.ids.size() == 20; }, 50));
    EXPECT_EQ(page.ids.size(), 20);
    EXPECT_EQ(page.ids.first(), 1);
    EXPECT_EQ(page.paging.mCurPage, 1);
}

TEST(ServerPagedList, WheelAtTheBottomLoadsAndAFailedPageIsRetried)
{
    BackOfficeStub stub;
    ASSERT_TRUE(stub.start());
    serveOrders(stub, 45);
    OrderListPage page(stub.baseUrl());
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 20; }));

    // Takes the place of the handler set by serveOrders(), so the next request fails until
    // serveOrders() is called again.
    stub.on("GET", "OrderOffline/appList",
            [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(nullptr, 500, "busy"); });
    QScrollBar* bar = page.list->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QWidget* viewport = page.list->scrollArea()->viewport();
    const QPointF at = viewport->rect().center();
    // The angle of -120 is one wheel notch downwards. The bar already stands at its maximum, so
    // the turn has nothing left to scroll and acts as a pull for more.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    ASSERT_TRUE(testutil::waitUntil([&] { return page.refresh->footerState() == RefreshFooterState::Failed; }));
    // The failed load stepped back from 2 to 1, which is why the click on the footer asks for page
    // 2 again.
    EXPECT_EQ(page.paging.mCurPage, 1);
    EXPECT_EQ(page.list->footerText(), Messages::text("str_jzsbdjcs"));

    serveOrders(stub, 45);
    QWidget* footer = page.list->findChild<QWidget*>("footer");
    ASSERT_NE(footer, nullptr);
    QTest::mouseClick(footer, Qt::LeftButton, {}, footer->rect().center());
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 40 && page.settled(); }));
    EXPECT_EQ(stub.requests("OrderOffline/appList").last().query.queryItemValue("page"), "2");
}

TEST(ServerPagedList, TouchPullUpLoadsTheNextPage)
{
    BackOfficeStub stub;
    ASSERT_TRUE(stub.start());
    serveOrders(stub, 45);
    OrderListPage page(stub.baseUrl());
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 20; }));

    // Static, so the touch device is made once and used again if the test is repeated in the same
    // process.
    static QPointingDevice* touchScreen = QTest::createTouchDevice();
    QWidget* viewport = page.list->scrollArea()->viewport();
    QPoint at(viewport->width() / 2, viewport->height() - 10);
    // Each touchEvent() statement sends its event when the temporary object ends, so press, moves
    // and release arrive one by one.
    QTest::touchEvent(viewport, touchScreen).press(0, at, viewport);
    for (int i = 0; i < 20; ++i) {
        // Twenty moves of 100 pixels add up to 2000, the same way as drag(-2000) goes with the
        // mouse.
        at.ry() -= 100;
        QTest::touchEvent(viewport, touchScreen).move(0, at, viewport);
    }
    QTest::touchEvent(viewport, touchScreen).release(0, at, viewport);
    ASSERT_TRUE(testutil::waitUntil([&] { return page.ids.size() == 40 && page.settled(); }));
    EXPECT_EQ(stub.requests("OrderOffline/appList").last().query.queryItemValue("page"), "2");
}

TEST(MessagePages, TitledEmptyListInTheTwoPaneFrame)
{
    controlstest::Window window;
    auto* center = window.add(new MessageCenterPage);
    ASSERT_TRUE(window.showActive());
    // An assertion rather than an expectation, because the lines below use the list page through
    // this pointer.
    ASSERT_NE(center->listPage(), nullptr);
    // The title label may appear some time after the window is shown, so the test waits for it
    // before reading its text and height.
    ASSERT_TRUE(testutil::waitUntil([&] { return center->listPage()->titleLabel() != nullptr; }));
    EXPECT_EQ(center->listPage()->titleLabel()->text(), Messages::text("str_xiaoxi"));
    EXPECT_EQ(center->listPage()->titleLabel()->height(), 80);
}
