// The orders tab in a window: the list's queries, filters, search and reloads; the details of
// a sale and of a return; the refund button's rules; reprints on a fake printer.
#include "OrderFixture.h"

#include "support/CutTextProbe.h"
#include "support/OverlayAnswers.h"

#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "models/order/OrderPaid.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/SelectRow.h"
#include "routes/common/order/OfflineOrderController.h"
#include "routes/order/page/OfflineOrdersPage.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "routes/order/widget/OrderGoodsItemWidget.h"
#include "printing/ticket/EscPosCmd.h"
#include "utils/Clock.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QScopeGuard>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>

namespace {

// Shapes rows as one answer of the list. totalSizes is the number of rows passed in, so it matches
// the content only as long as a single page is meant.
Json page(const Json& rows, int totalPages = 1)
{
    return Json{{"totalSizes", rows.size()}, {"totalPages", totalPages}, {"content", rows}};
}

// Tests address these by position: row 0 is a sale with both a plate and a table, row 1 a return
// without a customer, row 2 a self-service order of type 8 known only by its phone. Adding a row
// also means changing the three that openTab() waits for.
const Json kRows = Json::array({Json{{"id", 11},
                                     {"orderNo", "XS0011"},
                                     {"createTime", "2026-12-15 09:12:05"},
                                     {"isOrder", true},
                                     {"orderType", 1},
                                     {"paidAmount", 45.5},
                                     {"number", "A015"},
                                     {"deskName", "A2"},
                                     {"customerPhone", "13900139000"}},
                                Json{{"id", 12},
                                     {"orderNo", "TH0012"},
                                     {"createTime", "2026-12-14 10:00:00"},
                                     {"isOrder", false},
                                     {"orderType", 1},
                                     {"paidAmount", 22}},
                                Json{{"id", 13},
                                     {"orderNo", "XS0013"},
                                     {"createTime", "2026-12-14 11:00:00"},
                                     {"isOrder", true},
                                     {"orderType", 8},
                                     {"customerPhone", "13900139000"}}});

// sunId is JSON kept as text. Its addMaterialId "p" ties the tea to the Pearls line with the same
// id, and its price of 2 is added to the tea's 18.
const char* const kTeaLinks = R"([{"addMaterialId":"p","commodityNum":1,"sellPrice":2,"name":"Pearls"}])";

// The figures agree with each other: 2 teas × (18 + 2) make the 40 paid, and 50 collected less 10
// change is 40 too. The odd values have a use: the slash and space in the phone test the encoding
// of the path, addPoint is decimal text, and the Deposit line of type 7 must stay hidden.
Json saleOrder()
{
    return Json{{"id", 11},
                {"orderNo", "XS0011"},
                {"createName", "Ann"},
                {"createTime", "2026-12-15 09:12:05"},
                {"isOrder", true},
                {"orderType", 1},
                {"isPay", 1},
                {"payWay", 1},
                {"totalPrice", 40},
                {"paidAmount", 40},
                {"collection", 50},
                {"changes", 10},
                {"customerPhone", "139/0013 9000"},
                {"memberId", 5001},
                {"point", 12},
                {"addPoint", "15.5"},
                {"detailList",
                 Json::array({Json{{"name", "Tea"},
                                   {"count", 2},
                                   {"originalNumber", 2},
                                   {"price", 18},
                                   {"discountPrice", 18},
                                   {"commodityType", 1},
                                   {"sunId", kTeaLinks}},
                              Json{{"name", "Pearls"},
                                   {"count", 2},
                                   {"price", 2},
                                   {"discountPrice", 2},
                                   {"commodityType", 2},
                                   {"addMaterialId", "p"}},
                              Json{{"name", "Deposit"}, {"count", 1}, {"type", 7}, {"commodityType", 1}}})}};
}

// A sale of many lines, every fourth with two add-ons named in its sunId.
Json bigOrder(int mains)
{
    Json order = saleOrder();
    Json lines = Json::array();
    for (int i = 0; i < mains; ++i) {
        // Amounts differ from line to line so that rows mixed up would show. For i = 4 the count
        // is 1 + 4 % 3 = 2, the discounted price 6 and the line total 12.
        Json main{{"name", "Line " + std::to_string(i)},
                  {"count", 1 + i % 3},
                  {"originalNumber", 1 + i % 3},
                  {"price", 2.25 + i},
                  {"discountPrice", 2 + i},
                  {"newTotalPrice", (2 + i) * (1 + i % 3)},
                  {"commodityType", 1},
                  {"note", i % 2 ? "less ice" : ""},
                  {"taxList", Json::array({Json{{"taxId", 1}, {"name", "VAT"}, {"rateAmount", 0.5}}})}};
        // The ids carry the line's index, a4 and b4 for i = 4, so that an add-on belongs to one
        // main line only. With 160 mains, 40 of them have two add-ons, which makes 240 lines in
        // the answer.
        if (i % 4 == 0) {
            const std::string a = "a" + std::to_string(i);
            const std::string b = "b" + std::to_string(i);
            // Dumped to text because sunId is a string holding JSON, not an array.
            main["sunId"] = Json::array({Json{{"addMaterialId", a}, {"commodityNum", 1}, {"sellPrice", 2}},
                                         Json{{"addMaterialId", b}, {"commodityNum", 2}, {"sellPrice", 1.5}}})
                                .dump();
            lines.push_back(main);
            lines.push_back(
                Json{{"name", "Pearls"}, {"count", 1}, {"price", 2}, {"commodityType", 2}, {"addMaterialId", a}});
            lines.push_back(
                Json{{"name", "Jelly"}, {"count", 2}, {"price", 1.5}, {"commodityType", 2}, {"addMaterialId", b}});
        } else {
            lines.push_back(main);
        }
    }
    order["detailList"] = lines;
    return order;
}

// A return of 1 out of 3 cups. count and refundCount differ on purpose, so a test can see which of
// them the page shows.
Json refundOrder()
{
    return Json{{"id", 12},
                {"orderNo", "TH0012"},
                {"createName", "Ann"},
                {"createTime", "2026-12-14 10:00:00"},
                {"isOrder", false},
                {"orderType", 1},
                {"isPay", 1},
                {"refundType", 3},
                {"refundAmount", 22},
                {"originalOrderNo", "XS0010"},
                {"detailList",
                 Json::array({Json{{"name", "Caffe latte"},
                                   {"count", 3},
                                   {"refundCount", 1},
                                   {"price", 22},
                                   {"discountPrice", 22},
                                   {"refundPrice", 22},
                                   {"returnTotalPrice", 22},
                                   {"commodityType", 1}}})}};
}

// Opens the orders tab on the three rows of kRows with the clock held still, and gives the tests
// ways to open an order and read its texts. Tests call openTab() first and openOrder() after it,
// since an order is opened by clicking a row.
class OrderPages : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        // The list's default days are counted from this clock, so the dates expected in the
        // queries are fixed: 2026-12-15 is "today".
        Clock::set([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)).toMSecsSinceEpoch(); });
        ok("GET", "OrderOffline/appList", page(kRows));
        // The star stands for the rest of the path, so the same member answers for whatever shop
        // and phone are asked.
        ok("GET", "EsMember/findByPhone/*", Json{{"name", "Chen Jia"}, {"phone", "13900139000"}, {"sex", "2"}});
    }
    void TearDown() override
    {
        // The two hooks and the clock are static and would outlive this test, so they are emptied
        // before the window is taken down.
        OrderDetailsPage::setRefundOpener({});
        OrderDetailsPage::setWholeOrderRefund({});
        Clock::set({});
        OrderTest::TearDown();
    }

    void openTab()
    {
        nav.push(new OrderPage);
        ASSERT_TRUE(testutil::waitUntil([this] { return nav.findChildren<QWidget*>("orderRow").size() == 3; }));
    }

    QList<QWidget*> rows() { return nav.findChildren<QWidget*>(QStringLiteral("orderRow")); }

    // Needs at least one list request to have been made; last() on an empty list is invalid.
    QUrlQuery lastListQuery() { return stub.requests(QStringLiteral("OrderOffline/appList")).last().query; }

    // Takes the bare order and wraps it as a normal answer; the other overload takes a finished
    // reply, for raw or odd bodies.
    void openOrder(int row, const Json& answer) { openOrder(row, BackOfficeStub::Reply::envelope(answer, 0)); }
    void openOrder(int row, const BackOfficeStub::Reply& answer)
    {
        // The handler stays in place after the click, so later reads of the order get the same
        // answer until a test sets another one.
        stub.on("GET", "OrderOffline/info", [answer](const BackOfficeStub::Request&) { return answer; });
        // Taken before the click, so the wait below asks for exactly one further read, however
        // many came before.
        const int before = count("OrderOffline/info");
        click(rows().at(row));
        // The page before is gone and the new one shows its order.
        ASSERT_TRUE(testutil::waitUntil([this, before] {
            const auto pages = nav.findChildren<OrderDetailsPage*>();
            return count("OrderOffline/info") == before + 1 && pages.size() == 1
                && pages[0]->findChild<QWidget*>(QStringLiteral("orderBaseCard")) && !pages[0]->isShowLoading();
        }));
        testutil::spin();
    }

    // Every text the open order's page shows: its labels in order, then each goods row.
    QStringList shownOrder()
    {
        // Stays empty when no details page is open, so two captures are worth comparing only after
        // the page is known to be filled. Object names go in beside the texts, so a value that
        // moved to another label counts as a difference.
        QStringList out;
        auto* page = nav.findChild<OrderDetailsPage*>();
        if (!page)
            return out;
        for (auto* label : page->findChildren<QLabel*>())
            out << label->objectName() + QLatin1Char('=') + label->text();
        for (auto* row : page->findChildren<OrderGoodsItemWidget*>())
            out << row->texts().join(QLatin1Char('|'));
        return out;
    }

    QString labelText(const char* name)
    {
        auto* l = nav.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
};

TEST_F(OrderPages, ListQueriesFilterSearchAndReloadAfterPayments)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    const QUrlQuery first = lastListQuery();
    EXPECT_EQ(first.queryItemValue("page"), "1");
    EXPECT_EQ(first.queryItemValue("size"), "20");
    EXPECT_EQ(first.queryItemValue("shopId"), "7");
    // Seven days including today: with the clock on 12-15 the range starts six days earlier, on
    // 12-09.
    EXPECT_EQ(first.queryItemValue("searchStartTime", QUrl::FullyDecoded), "2026-12-09 00:00:00");
    EXPECT_EQ(first.queryItemValue("searchEndTime", QUrl::FullyDecoded), "2026-12-15 23:59:59");
    // Filters that are not set are left out of the query, not sent empty.
    EXPECT_FALSE(first.hasQueryItem("orderType"));
    EXPECT_FALSE(first.hasQueryItem("keyword"));

    // Rows: the plate wins over the table, a return shows the return text.
    const QList<QWidget*> shown = rows();
    auto rowText = [](QWidget* row, const char* name) { return row->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(rowText(shown[0], "orderRowCustomer"),
              text("str_order_list_order_info_plate_number") + QStringLiteral(": A015"));
    // The row cuts the century from the year, 2026 to 26.
    EXPECT_EQ(rowText(shown[0], "orderRowTime"), QStringLiteral("26-12-15 09:12:05"));
    EXPECT_TRUE(rowText(shown[0], "orderRowAmount").endsWith(QStringLiteral("45.50")));
    EXPECT_EQ(rowText(shown[1], "orderRowType"), text("str_xiaoxiatuihuo"));
    EXPECT_EQ(rowText(shown[2], "orderRowCustomer"),
              Messages::join(text("str_member_common"), QStringLiteral("139****9000")));

    // The type panel: self-service sends 8.
    click(find("ordersTypeFilter"));
    // The number in the widget's name is the option's place in the panel, not the value sent:
    // ordersType_5 asks for orderType 8.
    click(find("ordersType_5"));
    ASSERT_TRUE(testutil::waitUntil([this] { return count("OrderOffline/appList") == 2; }));
    EXPECT_EQ(lastListQuery().queryItemValue("orderType"), "8");

    // An empty search sends nothing.
    toasts.clear();
    // The search is tried only when the type's reload has ended, so that the count of 2 below is a
    // settled one.
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OfflineOrdersPage*>()->isShowLoading(); }));
    click(find("ordersSearchButton"));
    EXPECT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_ddhbnwk")); }));
    // The toast comes instead of a request: the count stays at the two loads made so far.
    EXPECT_EQ(count("OrderOffline/appList"), 2);

    // A keyword travels alone, also on the reload after a payment.
    auto* field = find<CommonEditTextWidget>(QStringLiteral("ordersSearchField"));
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field->editor(), QStringLiteral("XS00"));
    click(find("ordersSearchButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return count("OrderOffline/appList") == 3; }));
    for (const QUrlQuery& q : {lastListQuery()}) {
        EXPECT_EQ(q.queryItemValue("keyword"), "XS00");
        // The type chosen above is still set in the panel, yet the search drops it together with
        // the days.
        EXPECT_FALSE(q.hasQueryItem("orderType"));
        EXPECT_FALSE(q.hasQueryItem("searchStartTime"));
    }
    // Stands for a payment made elsewhere in the till: the list watches this counter and loads
    // again from page 1.
    OfflineOrderController::instance().increment();
    ASSERT_TRUE(testutil::waitUntil([this] { return count("OrderOffline/appList") == 4; }));
    EXPECT_EQ(lastListQuery().queryItemValue("page"), "1");
    EXPECT_EQ(lastListQuery().queryItemValue("keyword"), "XS00");
}

// A till left open past midnight: the days not chosen end on the new day at the next load (a
// payment's reload, a kind chosen), on the chips too; days the cashier picked stay as picked.
TEST_F(OrderPages, TheDaysNotChosenFollowTheClockPastMidnight)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    // Shared between the test and the clock's function, so that moving the time here changes what
    // the page sees, and the value lives as long as the clock still uses it.
    auto now = std::make_shared<QDateTime>(QDate(2026, 12, 15), QTime(23, 59, 50));
    Clock::set([now] { return now->toMSecsSinceEpoch(); });
    const auto asked = [this] {
        const QUrlQuery q = lastListQuery();
        return q.queryItemValue("searchStartTime", QUrl::FullyDecoded) + QStringLiteral(" to ")
            + q.queryItemValue("searchEndTime", QUrl::FullyDecoded);
    };
    const auto chips = [this] {
        return find<QPushButton>(QStringLiteral("ordersStartDate"))->text() + QStringLiteral(" to ")
            + find<QPushButton>(QStringLiteral("ordersEndDate"))->text();
    };
    // Waits for the n-th list request and for the loading to end, so the chips are read after the
    // page has taken the answer in. Its ASSERT only leaves the lambda, hence the wrapper at each
    // call.
    const auto loaded = [this](int n) {
        ASSERT_TRUE(testutil::waitUntil([this, n] {
            return count("OrderOffline/appList") == n && !nav.findChild<OfflineOrdersPage*>()->isShowLoading();
        }));
    };
    EXPECT_EQ(asked(), QStringLiteral("2026-12-09 00:00:00 to 2026-12-15 23:59:59"));

    *now = QDateTime(QDate(2026, 12, 16), QTime(0, 0, 17));
    // Midnight alone moves nothing; the range is worked out at the load. At 00:00:17 on 12-16 the
    // seven days become 12-10 to 12-16.
    OfflineOrderController::instance().increment();
    ASSERT_NO_FATAL_FAILURE(loaded(2));
    EXPECT_EQ(asked(), QStringLiteral("2026-12-10 00:00:00 to 2026-12-16 23:59:59"));
    EXPECT_EQ(chips(), QStringLiteral("2026-12-10 to 2026-12-16"));

    *now = QDateTime(QDate(2026, 12, 17), QTime(0, 0, 5));
    click(find("ordersTypeFilter"));
    click(find("ordersType_1"));
    ASSERT_NO_FATAL_FAILURE(loaded(3));
    EXPECT_EQ(asked(), QStringLiteral("2026-12-11 00:00:00 to 2026-12-17 23:59:59"));
    EXPECT_EQ(chips(), QStringLiteral("2026-12-11 to 2026-12-17"));

    // Setting a range loads the list at once, as the fourth request. From then on the days count
    // as picked, and the next midnight must leave them alone.
    nav.findChild<OfflineOrdersPage*>()->setDateRange(QDate(2026, 12, 1), QDate(2026, 12, 3));
    ASSERT_NO_FATAL_FAILURE(loaded(4));
    *now = QDateTime(QDate(2026, 12, 18), QTime(0, 0, 5));
    OfflineOrderController::instance().increment();
    ASSERT_NO_FATAL_FAILURE(loaded(5));
    EXPECT_EQ(asked(), QStringLiteral("2026-12-01 00:00:00 to 2026-12-03 23:59:59"));
    EXPECT_EQ(chips(), QStringLiteral("2026-12-01 to 2026-12-03"));
}

TEST_F(OrderPages, TheListFollowsTheWindowsScale)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    click(rows().at(1)); // a selected row restyles its kind
    ASSERT_TRUE(testutil::waitUntil([this] { return rows().at(1)->property("selected").toBool(); }));
    const struct {
        const char* name;
        int designPx;
    } texts[] = {{"orderRowNumber", 22},   {"orderRowTime", 20},   {"orderRowType", 20},
                 {"orderRowCustomer", 20}, {"orderRowAmount", 24}, {"ordersTitle", 26}};
    // The window shrinks from the design's size to a small screen's and grows back.
    struct WindowBack {
        // The scale is shared by the whole process, so it is put back in a destructor, which also
        // runs when an ASSERT leaves the test early.
        ~WindowBack() { SizeAdapter::setWindowSize(QSizeF(1920, 1080)); }
    } back;
    for (const QSizeF window : {QSizeF(1024, 768), QSizeF(1920, 1080)}) {
        // No reload follows: the widgets already on screen have to restyle themselves when the
        // scale changes.
        SizeAdapter::setWindowSize(window);
        for (QWidget* row : {rows().at(0), rows().at(1)}) {
            for (const auto& t : texts) {
                // The title exists once in the window, while the orderRow labels repeat in each
                // row and so are looked up inside the row being checked.
                auto* label = nav.findChild<QLabel*>(QString::fromLatin1(t.name));
                if (QByteArray(t.name).startsWith("orderRow"))
                    label = row->findChild<QLabel*>(QString::fromLatin1(t.name));
                ASSERT_NE(label, nullptr) << t.name;
                // QFontInfo tells the size of the font really used, so a style sheet that still
                // holds the old pixels is noticed.
                EXPECT_EQ(QFontInfo(label->font()).pixelSize(), SizeAdapter::w(t.designPx))
                    << t.name << " at " << window.width();
            }
            EXPECT_EQ(row->layout()->contentsMargins().left(), SizeAdapter::w(24)) << window.width();
        }
        auto* chip = find<QPushButton>(QStringLiteral("ordersStartDate"));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(QFontInfo(chip->font()).pixelSize(), SizeAdapter::w(20)) << window.width();
        // The date must also fit: a chip that keeps the width of the other scale would cut its
        // text.
        EXPECT_GE(chip->width(), chip->fontMetrics().horizontalAdvance(chip->text())) << window.width();
    }
}

TEST_F(OrderPages, SaleDetailsWithMemberAndGoods)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_NO_FATAL_FAILURE(openOrder(0, saleOrder()));
    EXPECT_EQ(stub.requests("OrderOffline/info").last().query.queryItemValue("id"), "11");
    // The request's path is compared decoded here, with the phone's slash and space in it; its raw
    // form is checked next.
    ASSERT_TRUE(testutil::waitUntil([this] { return count("EsMember/findByPhone/7/139/0013 9000") == 1; }));
    // The phone is one encoded segment of the path.
    EXPECT_TRUE(stub.requests().last().rawPath.endsWith("/7/139%2F0013%209000"));
    ASSERT_TRUE(testutil::waitUntil([this] { return labelText("str_huyuanxinmin").endsWith("Chen Jia"); }));
    // The member's phone masked, as on the member bar.
    EXPECT_TRUE(labelText("str_shoujihao2").endsWith(QStringLiteral("139****9000")))
        << labelText("str_shoujihao2").toStdString();
    // A figure is held to its caption by a space that does not break: it never wraps apart.
    const QString unbroken(QChar::Nbsp);
    EXPECT_EQ(labelText("str_huodejifen"), text("str_huodejifen") + unbroken + QStringLiteral("15"));
    // The stub's member has sex "2", for which the caption stands alone without a value.
    EXPECT_EQ(labelText("str_xinbie2"), text("str_xinbie2"));
    EXPECT_EQ(labelText("str_shishoujine2"), text("str_shishoujine2") + unbroken + QStringLiteral("40.00"));
    EXPECT_NE(nav.findChild<QWidget*>(QStringLiteral("orderAmountColumn")), nullptr);
    EXPECT_NE(nav.findChild<QWidget*>(QStringLiteral("orderRefundButton")), nullptr);
    // One row: the tea with its pearls; the line of type 7 is not shown.
    const auto goods = nav.findChildren<OrderGoodsItemWidget*>();
    ASSERT_EQ(goods.size(), 1);
    // The add-on is folded into the unit price, 18 + 2 = 20.00, and two teas make 40.00. The
    // Pearls line therefore gets no row of its own.
    EXPECT_EQ(goods[0]->texts().mid(0, 6), (QStringList{"Tea", "", "2", "20.00", "20.00", "40.00"}));
    EXPECT_EQ(goods[0]->texts().last(), QStringLiteral("40.00"));
    screenshot(nav.window(), QStringLiteral("order_details_sale.png"));

    // Each value stands under its title, and the table fits the page: nothing to scroll sideways.
    QWidget* header = nav.findChild<QWidget*>(QStringLiteral("orderGoodsHeader"));
    ASSERT_NE(header, nullptr);
    // Direct children only, so a widget nested in a title is not counted as a further column.
    const auto titles = header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(titles.size(), goods[0]->texts().size());
    // Layout settles over several event rounds, so this waits until each column lines up within a
    // pixel. The loop after it repeats the checks one by one, so that a failure names its column.
    EXPECT_TRUE(testutil::waitUntil([&] {
        for (int i = 0; i < titles.size(); ++i) {
            auto* value = goods[0]->findChild<QLabel*>(QStringLiteral("goodsColumn%1").arg(i));
            if (!value
                || std::abs(titles[i]->mapTo(nav.window(), QPoint()).x() - value->mapTo(nav.window(), QPoint()).x()) > 1
                || std::abs(titles[i]->width() - value->width()) > 1)
                return false;
        }
        return true;
    }));
    for (int i = 0; i < titles.size(); ++i) {
        auto* value = goods[0]->findChild<QLabel*>(QStringLiteral("goodsColumn%1").arg(i));
        ASSERT_NE(value, nullptr) << i;
        const QPoint title = titles[i]->mapTo(nav.window(), QPoint(0, 0));
        const QPoint under = value->mapTo(nav.window(), QPoint(0, 0));
        EXPECT_NEAR(title.x(), under.x(), 1) << titles[i]->objectName().toStdString();
        EXPECT_NEAR(titles[i]->width(), value->width(), 1) << titles[i]->objectName().toStdString();
    }
    auto* scroll = nav.findChild<QScrollArea*>(QStringLiteral("orderDetailsScroll"));
    ASSERT_NE(scroll, nullptr);
    // A maximum of 0 means that the content is no wider than the view.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);

    // The open order tapped again: read again (it may have been collected or returned since),
    // in the same details page.
    click(rows().at(0));
    EXPECT_TRUE(testutil::waitUntil([this] { return count("OrderOffline/info") == 2; }));
    EXPECT_EQ(nav.findChildren<OrderDetailsPage*>().size(), 1);
}

TEST_F(OrderPages, AReturnedSaleShowsItsStateAndWhatWentBack)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    struct Case {
        const char* what;
        std::optional<double> teaBack; // returned cups; none: the lines carry no returned quantity
        qint64 isRefund;
        double refundAmount;
        const char* status;
        const char* quantity;
    };
    // With returned quantities the state follows them: 2 of 2 cups is returned, 1 of 2 is part
    // returned. Without quantities the refunded amount decides against the 40 paid: 40 is returned
    // in full, 10 only in part, and the quantity column then stays a plain "2".
    const Case cases[] = {
        {"not returned", std::nullopt, 0, 0, "str_yifukuan", "2"},
        {"all returned", 2, 1, 40, "str_yituikuan", "2\nReturned 2"},
        {"one cup returned", 1, 1, 20, "str_order_status_part_returned", "2\nReturned 1"},
        {"refunded in full, no quantities", std::nullopt, 1, 40, "str_yituikuan", "2"},
        {"refunded in part, no quantities", std::nullopt, 1, 10, "str_order_status_part_returned", "2"},
    };
    int row = 0;
    for (const Case& c : cases) {
        Json order = saleOrder();
        // Without a phone there is no member to look up, which keeps these openings to the one
        // request.
        order.erase("customerPhone");
        order["isRefund"] = c.isRefund;
        order["refundAmount"] = c.refundAmount;
        if (c.teaBack) {
            // The tea and its pearls go back together, so both lines carry the same returned
            // quantity.
            order["detailList"][0]["refundCount"] = *c.teaBack;
            order["detailList"][1]["refundCount"] = *c.teaBack;
        }
        // Alternate rows: the open order again would not reload.
        row = row == 0 ? 2 : 0;
        ASSERT_NO_FATAL_FAILURE(openOrder(row, order));
        EXPECT_TRUE(labelText("str_order_info_order_status").endsWith(text(c.status))) << c.what;
        const auto goods = nav.findChildren<OrderGoodsItemWidget*>();
        ASSERT_EQ(goods.size(), 1) << c.what;
        // Column 2 is the quantity; value() gives an empty text instead of failing when a row has
        // fewer columns.
        EXPECT_EQ(goods[0]->texts().value(2), QString::fromUtf8(c.quantity)) << c.what;
    }
    screenshot(nav.window(), QStringLiteral("order_details_part_returned.png"));
}

TEST_F(OrderPages, RefundRecordShowsTheRefundCardAndNoAmounts)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_NO_FATAL_FAILURE(openOrder(1, refundOrder()));
    EXPECT_NE(nav.findChild<QWidget*>(QStringLiteral("orderRefundCard")), nullptr);
    // What the sale page has and a return must not show: the amounts, the refund button and the
    // discount column.
    EXPECT_EQ(nav.findChild<QWidget*>(QStringLiteral("orderAmountColumn")), nullptr);
    EXPECT_EQ(nav.findChild<QWidget*>(QStringLiteral("orderRefundButton")), nullptr);
    EXPECT_EQ(nav.findChild<QWidget*>(QStringLiteral("str_order_info_goods_list_discount_type")), nullptr);
    EXPECT_NE(nav.findChild<QWidget*>(QStringLiteral("str_jinhuojia")), nullptr);
    // The record has no payWay; the way of paying back is read from its refundType of 3.
    EXPECT_EQ(labelText("orderPayType"), text("str_tkfssjzf"));
    const auto goods = nav.findChildren<OrderGoodsItemWidget*>();
    ASSERT_EQ(goods.size(), 1);
    // The quantity is the 1 cup returned, not the 3 on the line.
    EXPECT_EQ(goods[0]->texts(), (QStringList{"Caffe latte", "", "1", "22.00", "22.00", "22.00"}));
    screenshot(nav.window(), QStringLiteral("order_details_refund.png"));
}

TEST_F(OrderPages, RefundButtonRules)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    int opened = 0;
    // Takes the place of the refund page and answers whether the refund was made. It holds a
    // reference to the local counter, so TearDown has to clear it.
    OrderDetailsPage::setRefundOpener([&opened](QWidget*, OrderDetailBean copy) -> QCoro::Task<bool> {
        ++opened;
        co_return copy.orderNo == QStringLiteral("XS0011");
    });
    ASSERT_NO_FATAL_FAILURE(openOrder(0, saleOrder()));
    ASSERT_TRUE(testutil::waitUntil([this] { return labelText("str_huyuanxinmin").endsWith("Chen Jia"); }));
    // Refunded once, the order refuses a second refund.
    click(find("orderRefundButton"));
    ASSERT_TRUE(testutil::waitUntil([&] { return opened == 1; }));
    // The page reads the sale again to show it returned.
    ASSERT_TRUE(testutil::waitUntil(
        [this] { return count("OrderOffline/info") == 2 && !nav.findChild<OrderDetailsPage*>()->isShowLoading(); }));
    testutil::spin();
    toasts.clear();
    // The stub still answers with the sale as it was, without a mark of a return. The refusal
    // therefore comes from the page remembering its own refund, and must outlast the reload.
    click(find("orderRefundButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_gddyth")); }));
    EXPECT_EQ(opened, 1);

    // Combined payment: the whole-order refund, after a confirm.
    Json together = saleOrder();
    // The id matches row 2, which is opened next; the phone is dropped so that no member lookup
    // runs beside the dialog.
    together["id"] = 13;
    together["isTogether"] = true;
    together.erase("customerPhone");
    ASSERT_NO_FATAL_FAILURE(openOrder(2, together));
    auto* refund = find<QPushButton>(QStringLiteral("orderRefundButton"));
    ASSERT_NE(refund, nullptr);
    EXPECT_EQ(refund->text(), text("str_order_detail_whole_order_refund"));
    click(refund);
    ShowAlertDialog* confirm = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (confirm = nav.window()->findChild<ShowAlertDialog*>()) != nullptr; }));
    click(confirm->buttons().at(0));
    // A combined payment must not pass through the refund opener, so its count has to stay at 1.
    // Since this is about something not happening, it is watched for 50 ms instead of waited for.
    EXPECT_TRUE(testutil::holdsFor([&] { return opened == 1; }, 50));
}

// A combined payment's recharge line: the title's Whole order refund and the line's long
// specification read whole in the window of a laptop's screen and of a small one, in every
// language.
TEST_F(OrderPages, WholeOrderRefundAndALongSpecificationReadWhole)
{
    struct WindowBack {
        // Read when the object is made, before the loop changes the language, so the destructor
        // puts back the locale the test began with.
        QLocale locale = Messages::locale();
        ~WindowBack()
        {
            SizeAdapter::setWindowSize(QSizeF(1920, 1080));
            Messages::setLocale(locale);
        }
    } back;
    Json together = saleOrder();
    together["id"] = 13;
    together["isTogether"] = true;
    together.erase("customerPhone");
    // Counts the openings over all six rounds, three languages by two sizes, and gives the rows 2,
    // 0, 2, 0, 2, 0, so that each tap opens an order that is not the open one.
    int row = 0;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Malay),
                                  QLocale(QLocale::Chinese, QLocale::China)}) {
        Messages::setLocale(locale);
        // The name and specification are taken again after the locale changes, as the order's own
        // text has to be in the language being measured.
        together["detailList"][0]["name"] = text("str_huiyuanchongzhi").toStdString();
        together["detailList"][0]["specification"] = text("str_hyczsp").toStdString();
        for (const QSize size : {QSize(1440, 900), QSize(1024, 768)}) {
            nav.resize(size);
            SizeAdapter::setWindowSize(QSizeF(size));
            // The tab is opened in the first round only; later rounds resize the same window and
            // open another order in it.
            if (row == 0) {
                ASSERT_NO_FATAL_FAILURE(openTab());
            }
            ASSERT_NO_FATAL_FAILURE(openOrder(row++ % 2 == 0 ? 2 : 0, together));
            auto* details = nav.findChild<OrderDetailsPage*>();
            ASSERT_NE(details, nullptr);
            // Looks only at the refund button and the goods columns; cut text elsewhere on the
            // page is not this test's concern.
            const auto cut = [&] {
                QList<cuttext::Cut> out;
                for (const cuttext::Cut& c : cuttext::find(details))
                    if (c.widget.contains(QLatin1String("orderRefundButton"))
                        || c.widget.contains(QLatin1String("goodsColumn")))
                        out << c;
                return out;
            };
            // The result is left unused on purpose: this only gives the layout time, and the check
            // after it fails with the list of texts that are cut.
            testutil::waitUntil([&] { return cut().isEmpty(); });
            EXPECT_TRUE(cut().isEmpty()) << locale.name().toStdString() << " " << size.width() << "\n"
                                         << cuttext::describe(cut()).toStdString();
        }
    }
}

TEST_F(OrderPages, ReprintOnTheOnePrinterOnceWithoutTheDrawer)
{
    // Saved as disabled, yet the reprint still goes to it: a single configured printer is used
    // without asking.
    cashierPrinter(QStringLiteral("till"), false);
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_NO_FATAL_FAILURE(openOrder(0, saleOrder()));
    click(find("orderPrintButton"));
    ASSERT_TRUE(printer.waitForClosed(1));
    const QByteArray bytes = printer.allBytes();
    EXPECT_TRUE(bytes.contains("XS0011"));
    // One cut is one ticket, although the printer is set to three copies. The drawer stays shut
    // although the configuration ties it to the printer.
    EXPECT_EQ(bytes.count(EscPosCmd::CMD_CUT_PAPER()), 1);
    EXPECT_FALSE(bytes.contains(EscPosCmd::CMD_OPEN_BOX()));

    // Two printers: the chosen one prints.
    cashierPrinter(QStringLiteral("bar"), true);
    click(find("orderPrintButton"));
    CommonSingleSelectDialog* choice = waitForDialog<CommonSingleSelectDialog>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->rows().size(), 2);
    // Row 1 is the "bar" printer, which the fixture sends to the second FakePrinter.
    click(choice->rows().at(1));
    ASSERT_TRUE(second.waitForClosed(1));
    EXPECT_TRUE(second.allBytes().contains("XS0011"));
    // The first printer keeps only the connection of the earlier reprint, so the choice did not
    // print on both.
    EXPECT_EQ(printer.connectionCount(), 1);
}

TEST_F(OrderPages, ATaxHeldInThePriceIsShownAsIncludedOnTheDetailsAndTheReprint)
{
    // A latte taxed 1.32 on top whose price also held 0.48 of sales tax.
    global.cashierConfigurationService()->isRate = true;
    cashierPrinter(QStringLiteral("till"), false);
    Json sale = saleOrder();
    sale["rateAmount"] = 1.32;
    // commodityRate tells the two taxes apart: 1 is held in the price and gets "(included)", 2
    // comes on top. The VAT is 22 × 6 % = 1.32, and the line's rateAmount holds only that.
    sale["detailList"] = Json::array({Json{
        {"name", "Caffe latte"},
        {"count", 1},
        {"originalNumber", 1},
        {"price", 22},
        {"discountPrice", 22},
        {"newTotalPrice", 22},
        {"rateAmount", 1.32},
        {"commodityType", 1},
        {"taxList",
         Json::array(
             {Json{{"taxId", 4}, {"name", "Sales tax"}, {"rate", 2.2}, {"rateAmount", 0.48}, {"commodityRate", 1}},
              Json{{"taxId", 1}, {"name", "VAT"}, {"rate", 6}, {"rateAmount", 1.32}, {"commodityRate", 2}}})}}});
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_NO_FATAL_FAILURE(openOrder(0, sale));
    // The amount in front is 1.32, not 1.80: the included 0.48 is named in the brackets but not
    // added.
    EXPECT_TRUE(
        labelText("str_common_tax_amount").endsWith(QStringLiteral("1.32 (Sales tax (included): 0.48, VAT: 1.32)")))
        << labelText("str_common_tax_amount").toStdString();
    click(find("orderPrintButton"));
    ASSERT_TRUE(printer.waitForClosed(1));
    const QByteArray bytes = printer.allBytes();
    EXPECT_TRUE(bytes.contains("Sales tax (included)")) << bytes.toStdString();
    global.cashierConfigurationService()->isRate = false;
}

TEST_F(OrderPages, NoPrinterGivesTheHint)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_NO_FATAL_FAILURE(openOrder(0, saleOrder()));
    // No printer was configured in this test, so the button has nothing to choose from and answers
    // with a toast.
    click(find("orderPrintButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_qxpzdyj")); }));
}

} // namespace

TEST_F(OrderPages, OpeningAnOrderLeavesNoOverlayWhateverTheAnswers)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    // A named object, so that it lasts until the test ends; an unnamed one would be gone at the
    // end of its own statement.
    const overlayanswers::ShortTimeOut shortLimit;
    int row = 0;
    for (const auto& [name, reply] : overlayanswers::all(saleOrder())) {
        SCOPED_TRACE(name);
        // Copied into a plain variable because a lambda cannot capture a structured binding before
        // C++20.
        const BackOfficeStub::Reply answer = reply;
        stub.on("GET", "OrderOffline/info", [answer](const BackOfficeStub::Request&) { return answer; });
        // Forgets the requests of the round before; otherwise the wait for a count above 0 would
        // be met at once, before the tap was handled.
        stub.clear();
        // Another row each time, so that each tap opens an order.
        row = row == 0 ? 2 : 0;
        click(rows().at(row));
        ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/info") > 0; }));
        // Both successful and failing answers come through here, and the rule is the same for
        // each: once the read is over, no overlay may cover the window.
        EXPECT_TRUE(overlayanswers::overlayStaysDown(&nav, &stub));
    }
}

TEST_F(OrderPages, ABigOrderShowsAsItsAnswerTreeReads)
{
    constexpr int kMains = 160;
    ASSERT_NO_FATAL_FAILURE(openTab());
    const Json order = bigOrder(kMains);
    // The goods and the member's name come from two requests, so a capture is complete only when
    // both are there.
    auto shownWhole = [this] {
        return nav.findChildren<OrderGoodsItemWidget*>().size() == kMains
            && labelText("str_huyuanxinmin").endsWith("Chen Jia");
    };
    // The order's key twice: only the answer's tree reads it (the last one counts).
    const QByteArray twice
        = R"({"code":0,"msg":"success","data":{},"data":)" + QByteArray::fromStdString(order.dump()) + "}";
    ASSERT_NO_FATAL_FAILURE(openOrder(0, BackOfficeStub::Reply::raw(twice, 200, "application/json")));
    ASSERT_TRUE(testutil::waitUntil(shownWhole));
    const QStringList fromTree = shownOrder();

    // Another order goes in between so that the big one is opened on a new page, not left standing
    // from the first capture.
    ASSERT_NO_FATAL_FAILURE(openOrder(1, refundOrder()));
    ASSERT_NO_FATAL_FAILURE(openOrder(0, order));
    ASSERT_TRUE(testutil::waitUntil(shownWhole));
    // The same order, once with the doubled key and once plain, must show the same labels and rows
    // in the same order, whichever way the answer was read.
    EXPECT_EQ(shownOrder(), fromTree);
    const auto goods = nav.findChildren<OrderGoodsItemWidget*>();
    EXPECT_EQ(goods.first()->texts().first(), QStringLiteral("Line 0"));
    EXPECT_EQ(goods.last()->texts().first(), QStringLiteral("Line %1").arg(kMains - 1));
}

TEST_F(OrderPages, AnOrderAnswerThatFailsOrHoldsNoOrderEndsAsBefore)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    // A complete, readable order, so that the refusals below are due to what surrounds it and not
    // to its content.
    const QByteArray order = QByteArray::fromStdString(saleOrder().dump());
    const QString unknown = text("str_wlycqshcs");
    struct Case {
        const char* name;
        QByteArray body;
        QString toast; // none: the page stays empty without a word
    };
    // A refusal shows the server's own message, even with a full order beside it. A field of the
    // wrong kind gives the request-failed text, and an answer without a proper integer code, or
    // one that is not whole JSON, gives the unknown-error text. A well-formed answer that simply
    // holds no order is passed over in silence.
    const Case cases[] = {
        {"refusal with an order", R"({"code":500,"msg":"refused","data":)" + order + "}", QStringLiteral("refused")},
        {"a field of the wrong kind", R"({"code":0,"data":{"id":"eleven"}})", text("str_qingqiushibai")},
        {"code as text", R"({"code":"0","data":)" + order + "}", unknown},
        {"not JSON", "<html></html>", unknown},
        {"cut short", R"({"code":0,"data":)" + order.left(40), unknown},
        {"data null", R"({"code":0,"msg":"success","data":null})", {}},
        {"no data", R"({"code":0,"msg":"success"})", {}},
        {"data empty", R"({"code":0,"data":{}})", {}},
        {"data a list", R"({"code":0,"data":[]})", {}},
    };
    // Asked along with the count below, so a round ends only when its answer has been dealt with
    // and the window is free for the next click.
    OverlaySlot* slot = OverlaySlot::of(&nav);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackOfficeStub::Reply answer = BackOfficeStub::Reply::raw(c.body, 200, "application/json");
        stub.on("GET", "OrderOffline/info", [answer](const BackOfficeStub::Request&) { return answer; });
        const int before = count("OrderOffline/info");
        toasts.clear();
        row = row == 0 ? 2 : 0;
        click(rows().at(row));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return count("OrderOffline/info") == before + 1 && !slot->isBlocking()
                && (c.toast.isEmpty() || !toasts.isEmpty());
        }));
        // The lists are compared whole, so a second toast for the same failure would be caught as
        // well.
        EXPECT_EQ(toasts, c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
        EXPECT_TRUE(nav.findChildren<OrderGoodsItemWidget*>().isEmpty());
    }
}

// A return of the open order went unanswered; once the list's Look up settles it, the details
// read the order again at once and show what went back.
TEST_F(OrderPages, AReturnSettledFromTheListShowsOnTheOpenOrderAtOnce)
{
    // Attempts are shared by the process. They are emptied at the start against leftovers, and the
    // guard empties them again even when an ASSERT leaves early.
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    postattempts::Attempt refund;
    refund.kind = postattempts::Kind::refund;
    refund.path = QStringLiteral("OrderOffline/refund");
    refund.saleKey = postattempts::visitSale(QStringLiteral("r1"));
    refund.body = Json{{"createTime", "2026-12-15 09:00:00"}, {"originalOrderNo", "XS0011"}, {"refundAmount", 20.0}};
    // The id is made from the kind, the creation time and the sale's key, so the time has to be
    // the same as createTime in the body.
    refund.id = postattempts::idOf(refund.kind, QStringLiteral("2026-12-15 09:00:00"), refund.saleKey);
    // Held first and then marked as unanswered, since the mark finds the attempt by its id.
    postattempts::hold(refund);
    postattempts::markUnknown(refund.id);
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_NO_FATAL_FAILURE(openOrder(0, saleOrder()));
    EXPECT_TRUE(labelText("str_order_info_order_status").endsWith(text("str_yifukuan")));

    // The same sale as the back office holds it afterwards: 1 of 2 cups back for 20 of the 40
    // paid, so it reads as part returned.
    Json returned = saleOrder();
    returned.erase("customerPhone");
    returned["isRefund"] = 1;
    returned["refundAmount"] = 20;
    returned["detailList"][0]["refundCount"] = 1;
    returned["detailList"][1]["refundCount"] = 1;
    // Set before the attempt ends, because ending it makes the open page read the order straight
    // away.
    stub.on("GET", "OrderOffline/info",
            [returned](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(returned, 0); });
    const int before = count("OrderOffline/info");
    postattempts::end(refund.id); // found booked from the list
    // Exactly one further read, with no click in between: the page reacts to the end of the
    // attempt itself.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/info") == before + 1; }));
    EXPECT_TRUE(testutil::waitUntil([&] {
        return labelText("str_order_info_order_status").endsWith(text("str_order_status_part_returned"));
    })) << labelText("str_order_info_order_status").toStdString();
}

// An unpaid card order open beside the list, then collected elsewhere: a tap on its row, a new
// search, a filter change and the reload after a payment each read it again, and the details
// show what the back office now holds. Only the last read shows, whatever order answers come in.
TEST_F(OrderPages, TheOpenOrderIsReadAgainByItsRowASearchAFilterAndAPayment)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    Json unpaid = saleOrder();
    unpaid.erase("customerPhone");
    // A 0 in isPay makes the order unpaid: its received amount shows 0.00 although paidAmount is
    // still 40, and there is no refund button, as nothing was paid that could go back.
    unpaid["isPay"] = 0;
    unpaid["payWay"] = 3;
    unpaid["collection"] = 0;
    unpaid["changes"] = 0;
    ASSERT_NO_FATAL_FAILURE(openOrder(0, unpaid));
    EXPECT_TRUE(labelText("str_order_info_order_status").endsWith(text("str_weifukuan")));
    EXPECT_TRUE(labelText("str_shishoujine2").endsWith("0.00"));
    EXPECT_EQ(nav.findChild<QPushButton*>("orderRefundButton"), nullptr);

    auto* field = find<CommonEditTextWidget>(QStringLiteral("ordersSearchField"));
    ASSERT_NE(field, nullptr);
    const struct {
        const char* road;
        std::function<void()> take;
    } roads[] = {
        {"its row tapped again", [&] { click(rows().at(0)); }},
        {"a new search",
         [&] {
             QTest::keyClicks(field->editor(), QStringLiteral("XS"));
             click(find("ordersSearchButton"));
         }},
        {"a filter changed",
         [&] {
             click(find("ordersTypeFilter"));
             click(find("ordersType_1"));
         }},
        {"a payment", [] { OfflineOrderController::instance().increment(); }},
    };
    // Each road gets its own amount, 41, 42, 43 and 44, so the figure awaited cannot be one left
    // from the road before.
    double paid = 40.0;
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        paid += 1.0;
        Json collected = saleOrder();
        collected.erase("customerPhone");
        collected["payWay"] = 3;
        collected["paidAmount"] = paid;
        collected["collection"] = 0;
        collected["changes"] = 0;
        // The new answer is in place before the road is taken, because the read may follow at
        // once.
        ok("GET", "OrderOffline/info", collected);
        // The list may still be loading from the road before; the next step starts only when that
        // is done.
        ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OfflineOrdersPage*>()->isShowLoading(); }));
        r.take();
        const QString shown = NumberUtil::money(paid);
        // With payWay 3 and nothing in collection, the received amount is taken from paidAmount.
        ASSERT_TRUE(testutil::waitUntil([&] { return labelText("str_shishoujine2").endsWith(shown); }))
            << labelText("str_shishoujine2").toStdString();
        EXPECT_TRUE(labelText("str_order_info_order_status").endsWith(text("str_yifukuan")));
        EXPECT_NE(find<QPushButton>(QStringLiteral("orderRefundButton")), nullptr);
        // Still the one details page, the cashier's own screen not covered by a read it did not ask.
        EXPECT_EQ(nav.findChildren<OrderDetailsPage*>().size(), 1);
    }

    // Two reads under way: the later answer shows, the earlier one coming after it is dropped.
    auto* details = nav.findChild<OrderDetailsPage*>();
    // Numbers the answers: the first read gets 1.00 after 400 ms and the second 2.00 at once, so
    // they arrive in the reverse order of asking.
    int asked = 0;
    stub.on("GET", "OrderOffline/info", [&](const BackOfficeStub::Request&) {
        Json answer = saleOrder();
        answer.erase("customerPhone");
        answer["paidAmount"] = ++asked == 1 ? 1.0 : 2.0;
        BackOfficeStub::Reply reply = BackOfficeStub::Reply::envelope(answer, 0);
        reply.delayMs = asked == 1 ? 400 : 0;
        return reply;
    });
    details->readAgain(true);
    details->readAgain(true);
    ASSERT_TRUE(testutil::waitUntil([&] { return labelText("str_shishoujine2").endsWith("2.00"); }));
    // 2.00 is on screen before the slow answer has come. Only when both reads are asked and
    // nothing is pending has the late 1.00 had its chance to overwrite it, so the label is checked
    // again after this.
    ASSERT_TRUE(testutil::waitUntil([&] { return asked == 2 && stub.pending() == 0; }));
    testutil::spin();
    EXPECT_TRUE(labelText("str_shishoujine2").endsWith("2.00")) << labelText("str_shishoujine2").toStdString();
}

// An order answer without "isPay" is read one way everywhere: paid, as the back office books a
// sale unless it says otherwise. Its details show it paid with what was received and offer its
// return; only a 0 reads unpaid.
TEST_F(OrderPages, AnOrderWithoutIsPayReadsPaidAndOffersItsReturn)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    Json order = saleOrder();
    order.erase("customerPhone");
    order.erase("isPay");
    // With collection at 0, the 12.50 shown as received can only come from paidAmount.
    order["payWay"] = 3;
    order["paidAmount"] = 12.5;
    order["collection"] = 0;
    ASSERT_NO_FATAL_FAILURE(openOrder(0, order));
    EXPECT_TRUE(labelText("str_order_info_order_status").endsWith(text("str_yifukuan")));
    EXPECT_TRUE(labelText("str_shoukuan2").endsWith("12.50"));
    EXPECT_TRUE(labelText("str_shishoujine2").endsWith("12.50"));
    EXPECT_NE(find<QPushButton>(QStringLiteral("orderRefundButton")), nullptr);

    const struct {
        Json isPay; // null: left out
        bool paid;
    } readings[] = {{nullptr, true}, {1, true}, {0, false}, {true, true}, {false, false}, {"0", false}, {"1", true}};
    for (const auto& r : readings) {
        SCOPED_TRACE(r.isPay.dump());
        Json record = order;
        // A null in the table means that the key stays out of the record, not that null is
        // written.
        if (!r.isPay.is_null())
            record["isPay"] = r.isPay;
        EXPECT_EQ(orderpaid::isPaid(record), r.paid);
        // Only an integer or a missing isPay goes on to the typed record; the text and true/false
        // forms are checked on the raw JSON alone.
        if (r.isPay.is_number_integer() || r.isPay.is_null()) {
            const std::optional<OrderDetailBean> bean = fromJson<OrderDetailBean>(record);
            ASSERT_TRUE(bean);
            // The raw record and the typed field have to agree, and the refund button and the
            // received amount follow the same reading: 12.50 when paid, 0.00 when not.
            EXPECT_EQ(orderpaid::isPaid(bean->isPay), r.paid);
            EXPECT_EQ(OrderDetailsHandler::showRefundButton(*bean), r.paid);
            EXPECT_EQ(NumberUtil::money(OrderDetailsHandler::actualReceived(*bean)), r.paid ? "12.50" : "0.00");
        }
    }
}
