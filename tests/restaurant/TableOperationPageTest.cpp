// The table operations page of the table map (join, change, merge orders) in a window over
// the stub back office: which tiles are veiled, the choice and its labels, the summary, the
// requests of each confirm, the refusals, the tickets of a change and the one pop.
#include "TableOperationsFixture.h"

#include "routes/base/OverlaySlot.h"
#include "support/OverlayAnswers.h"

#include "routes/base/NestedRouteNavigator.h"
#include "routes/cashier/restaurant/MergeOrderTipsDialog.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableOperationPage.h"

#include <QLabel>

#include <algorithm>

namespace {

// Drives the table operations page by mouse clicks and direct submit calls, and judges it by tile
// properties, summary text, toasts, recorded requests and the popped value. open() pushes a page
// on the pane and routes its result into popped and pops. The fixture looks tiles up through
// shown, so shown and page have to name the same widget. A test then taps tiles, clears the
// recorded requests, confirms, and waits for a pop or a toast. Where a test loops over cases, each
// round ends with the page gone, on its own or through close(), because the rounds share one
// window.
class TableOperationPageTest : public TableOperationsTest {
protected:
    // Empties popped first, so a result left by an earlier round cannot satisfy waitForPop(). pops
    // is not reset and counts over the whole test. The wait for a visible tile comes last because
    // a tap needs a drawn widget to hit.
    void open(int mode)
    {
        popped = QVariant();
        page = new TableOperationPage(mode);
        shown = page;
        restaurantPane()->push(page)->onResult(pane, [this](const QVariant& r) {
            popped = r;
            ++pops;
        });
        ASSERT_NO_FATAL_FAILURE(waitForTiles());
    }
    // Walks all desks in fixture order, so the expected lists must be in that order too. A table
    // of an area that is not on show has no tile and counts as not veiled: with area 1 open, 201
    // and 202 cannot appear.
    std::vector<qint64> veiledIds() const
    {
        std::vector<qint64> ids;
        for (const auto& d : desks)
            if (veiled(d["id"].get<qint64>()))
                ids.push_back(d["id"].get<qint64>());
        return ids;
    }
    // An empty result means either a tile without a choice or no tile at all, so a check for an
    // empty label proves something only while the table's area is on show.
    QString label(qint64 id) const { return tile(id) ? tile(id)->property("choiceLabel").toString() : QString(); }
    QPushButton* confirm() const { return nav.findChild<QPushButton*>(QStringLiteral("operationConfirm")); }
    // Joins the texts of the summary box whether it is one label or a container of labels.
    // findChildren() leaves out the box itself, hence the separate cast.
    QString summary() const
    {
        QStringList texts;
        if (QWidget* box = nav.findChild<QWidget*>(QStringLiteral("operationSummary"))) {
            if (auto* self = qobject_cast<QLabel*>(box))
                texts << self->text();
            for (QLabel* l : box->findChildren<QLabel*>())
                texts << l->text();
        }
        return texts.join(QString());
    }
    // For a page that is still open. The pop delivers 0 to the callback set in open(), so popped
    // is emptied again once the page is destroyed; otherwise a later check that nothing was popped
    // would see that 0.
    void close()
    {
        pane->pop(0);
        ASSERT_TRUE(testutil::waitUntil([this] { return !page; }));
        popped = QVariant();
    }
    // A popped 0 is still a valid QVariant, so this wait ends for a cancel as well as for a
    // confirm. Delivering the posted events afterwards lets a second, unwanted pop show up in
    // pops.
    void waitForPop()
    {
        ASSERT_TRUE(testutil::waitUntil([this] { return popped.isValid(); }));
        ASSERT_TRUE(testutil::deliverPosted());
    }

    // Becomes null by itself when the page is deleted, which is how the tests learn that a pop has
    // really removed it.
    QPointer<TableOperationPage> page;
};

// Each case opens a new page, replays its taps and compares the veil and the label of the tiles in
// the first area. Table 106 has state 3 like 103 but is joined, which shows that the joined mark
// outweighs the state.
TEST_F(TableOperationPageTest, TilesAreVeiledAndChosenByTheRulesOfEachMode)
{
    struct Case {
        int mode;
        std::vector<qint64> taps;
        std::vector<qint64> veiled;
        std::vector<std::pair<qint64, const char*>> labels;
        const char* what;
    };
    // Veils in change mode depend on the step. With no source, 101 is veiled and 102, 103 and 105
    // can be tapped; once 103 is the source, 101 opens as a target while 102 and 105 close.
    // Tapping 103 again drops source and target, so the first veil set returns.
    const Case cases[] = {
        {1, {}, {104, 105, 106}, {}, "join: checked-out and joined tables"},
        {1, {101, 103}, {104, 105, 106}, {{101, "待联台"}, {103, "待联台"}}, "join: free and ordered chosen"},
        {1, {101, 103, 101}, {104, 105, 106}, {{103, "待联台"}}, "join: a second tap removes"},
        {2, {}, {101, 104, 106}, {}, "change: free, state 4 and joined refused as source"},
        {2, {103}, {102, 104, 105, 106}, {{103, "待转出"}}, "change: an ordered table is the source"},
        {2, {103, 101}, {102, 104, 105, 106}, {{103, "待转出"}, {101, "待转入"}}, "change: a free target"},
        {2, {103, 101, 103}, {101, 104, 106}, {}, "change: tapping the source clears both"},
        {2, {103, 101, 101}, {102, 104, 105, 106}, {{103, "待转出"}}, "change: tapping the target removes it"},
        {3, {}, {101, 104, 105, 106}, {}, "merge: free, 4, 5 and joined refused"},
        {3, {102, 103}, {101, 104, 105, 106}, {{102, "待合出"}, {103, "待合入"}}, "merge: two occupied tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.mode);
        for (qint64 id : c.taps)
            tap(id);
        EXPECT_EQ(veiledIds(), c.veiled);
        for (const auto& d : desks) {
            const qint64 id = d["id"].get<qint64>();
            // Desks missing from the case's labels must have an empty label, so a leftover choice
            // fails the case as surely as a missing one.
            const auto found
                = std::find_if(c.labels.begin(), c.labels.end(), [id](const auto& l) { return l.first == id; });
            EXPECT_EQ(label(id), found == c.labels.end() ? QString() : QString::fromUtf8(found->second)) << id;
        }
        ASSERT_NO_FATAL_FAILURE(close());
    }
}

// The choice has to survive a change of area, since the tiles are looked up anew after each
// switch. 103 stays the source while the target moves from 101 in area 1 to 201 in area 2.
TEST_F(TableOperationPageTest, ChangeTargetIsReplacedAndAVeiledTileIgnoresTaps)
{
    open(2);
    tap(101); // veiled: nothing chosen, no toast
    EXPECT_EQ(label(101), QString());
    EXPECT_TRUE(toasts.isEmpty());
    tap(103);
    tap(101);
    tapArea(QStringLiteral("tableArea_2"), 201);
    tap(201); // a second free table replaces the first target
    EXPECT_EQ(label(201), QStringLiteral("待转入"));
    // Going back to area 1 is needed to read 101 at all: with area 2 on show it has no tile, and
    // its label would be empty for that reason alone.
    tapArea(QStringLiteral("tableArea_1"), 101);
    EXPECT_EQ(label(101), QString());
    EXPECT_EQ(label(103), QStringLiteral("待转出"));
    EXPECT_TRUE(summary().contains(QStringLiteral("A03")));
    // The ampersand of the table name may reach the label escaped for rich text or plain, and both
    // forms are accepted.
    EXPECT_TRUE(summary().contains(QStringLiteral("A&amp;1")) || summary().contains(QStringLiteral("A&1")));
}

// Taps run 103, 101, then 202 in the other area. That order must appear in the summary and in
// relationId, and the first table tapped, 103, supplies the id of the request.
TEST_F(TableOperationPageTest, JoinSendsTheTablesInTheOrderChosenAcrossAreasAndPopsOnce)
{
    open(1);
    EXPECT_TRUE(summary().contains(text("str_dinner_table_relation_desk_op_info_03")));
    tap(103);
    tap(101);
    tapArea(QStringLiteral("tableArea_2"), 201);
    tap(202);
    EXPECT_TRUE(summary().contains(QStringLiteral("（A03、A01、B02）"))) << summary().toStdString();
    EXPECT_TRUE(confirm()->property("active").toBool());
    stub.clear();
    // Two calls in a row, with no event loop between them, make the second one arrive before the
    // first can be answered. One PUT, one pop and a route count of 1 together show that it had no
    // effect.
    page->submitOperationService();
    page->submitOperationService(); // ignored while the first runs
    ASSERT_NO_FATAL_FAILURE(waitForPop());
    EXPECT_EQ(popped.toInt(), 1);
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(pane->routeCount(), 1); // back on the map, nothing more popped
    const auto puts = stub.requests(QStringLiteral("EsShopDesk/editStatus"));
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].json(), (Json{{"id", 103}, {"status", 8}, {"dinersNum", 0}, {"relationId", {103, 101, 202}}}));
    EXPECT_TRUE(toasts.contains(text("str_dinner_table_relation_desk_success")));
}

// No choice gives the same toast in each mode, while a single table gives a toast of its own per
// mode. The page stays open after a refusal, so each round closes it.
TEST_F(TableOperationPageTest, ConfirmWithFewerThanTwoTablesIsRefusedWithoutARequest)
{
    struct Case {
        int mode;
        std::vector<qint64> taps;
        const char* toast;
    };
    const Case cases[] = {
        {1, {}, "str_qxzzt"}, {1, {101}, "str_dinner_table_relation_desk_number_exception"},
        {2, {}, "str_qxzzt"}, {2, {103}, "str_dinner_table_changed_desk_need_choice_in_desk"},
        {3, {}, "str_qxzzt"}, {3, {103}, "str_dinner_table_merge_order_need_choice_in_desk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        open(c.mode);
        for (qint64 id : c.taps)
            tap(id);
        stub.clear();
        toasts.clear();
        EXPECT_FALSE(confirm()->property("active").toBool()); // grey, but it still answers
        click(confirm());
        ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts.last(), text(c.toast));
        // A request sent a moment after the toast would slip past an immediate check, so the
        // silence has to last for a while.
        EXPECT_TRUE(testutil::holdsFor([this] { return stub.requests().isEmpty() && !popped.isValid(); }, 100));
        ASSERT_NO_FATAL_FAILURE(close());
    }
}

// The order must be read before the PATCH, because its dishes go on the ticket; the stub therefore
// returns one order with "Dish 1" for the out table. Clearing the stub later drops the recorded
// requests but keeps this answer.
TEST_F(TableOperationPageTest, ChangeSendsItsParametersEncodedInTheQueryAndPrintsTheChangeTickets)
{
    ASSERT_NO_FATAL_FAILURE(setUpPrinters());
    ok("GET", QStringLiteral("OrderPre/find"), Json::array({orderedPreOrder(103)}));
    open(2);
    tap(103);
    tapArea(QStringLiteral("tableArea_2"), 201);
    tap(201);
    stub.clear();
    click(confirm());
    ASSERT_NO_FATAL_FAILURE(waitForPop());
    EXPECT_EQ(popped.toInt(), 1);
    const auto paths = stub.requests();
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(paths[0].path, QStringLiteral("OrderPre/find")); // the out table's order, read first
    EXPECT_EQ(paths[0].query.queryItemValue("tableId", QUrl::FullyDecoded), QStringLiteral("103"));
    const BackOfficeStub::Request& change = paths[1];
    EXPECT_EQ(change.method, QByteArray("PATCH"));
    EXPECT_EQ(change.path, QStringLiteral("OrderPre/updateDeskId"));
    EXPECT_TRUE(change.body.isEmpty());
    // Compared raw, because decoding would hide a missing escape: an unescaped "A&1" would end the
    // value at "A" and start a new parameter "1", and a bare # would begin the fragment. The
    // stub's tables carry a null areaName, so "Garden #2" has to come from the area list.
    EXPECT_EQ(change.rawQuery, QByteArray("oldDeskId=103&deskId=201&deskName=A%261&areaId=2&areaName=Garden%20%232"));
    EXPECT_EQ(change.query.queryItemValue("deskName", QUrl::FullyDecoded), QStringLiteral("A&1"));
    EXPECT_EQ(change.query.queryItemValue("areaName", QUrl::FullyDecoded), QStringLiteral("Garden #2"));
    EXPECT_TRUE(toasts.contains(text("str_dinner_table_changed_desk_success")));
    // The printer's bytes are complete only once its connection has closed. Chinese text is
    // searched for in GBK, whereas ASCII such as A03 has the same bytes in both encodings.
    ASSERT_TRUE(kitchenPrinter.waitForClosed(1));
    const QByteArray kitchen = kitchenPrinter.allBytes();
    EXPECT_TRUE(kitchen.contains(GbkCodec::encode(QStringLiteral("转至"))));
    EXPECT_TRUE(kitchen.contains("A03"));
    EXPECT_TRUE(kitchen.contains("A&1"));
    EXPECT_TRUE(kitchen.contains(GbkCodec::encode(QStringLiteral("Dish 1"))));
    // The queue has to be idle before the test ends, since TearDown() takes away the templates and
    // the port used for printing.
    EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
}

// Table 102 is the out table and 103 the in table throughout. An order with isDelete 1 on either
// side stops the merge before the dialog; with -1 and 0, or with no orders, the dialog appears.
TEST_F(TableOperationPageTest, MergeChecksBothTablesForPaidOrdersAndAsksBeforeSending)
{
    struct Case {
        Json outOrders;
        Json inOrders;
        bool findFails;
        const char* dialogButton; // none: the dialog must not show
        bool sent;
        const char* toast;
    };
    const Case cases[] = {
        {Json::array({orderedPreOrder(102, 1)}), Json::array(), false, nullptr, false,
         "str_dinner_table_merge_order_exist_pay_order"},
        {Json::array(), Json::array({orderedPreOrder(103, 1)}), false, nullptr, false,
         "str_dinner_table_merge_order_exist_pay_order"},
        {Json::array(), Json::array(), true, nullptr, false, nullptr},
        {Json::array({orderedPreOrder(102, -1)}), Json::array({orderedPreOrder(103, 0)}), false, "mergeOrderCancel",
         false, nullptr},
        {Json::array(), Json::array(), false, "mergeOrderContinue", true, "str_dinner_table_merge_order_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast ? c.toast : (c.dialogButton ? c.dialogButton : "find fails"));
        // Either branch replaces the answer of the round before, so the failing case does not leak
        // into the next one. The handler serves both lookups and tells them apart by tableId; it
        // holds its own copy of the case.
        if (c.findFails)
            fail("GET", QStringLiteral("OrderPre/find"), 500, QStringLiteral("find refused"));
        else
            stub.on("GET", "OrderPre/find", [c](const BackOfficeStub::Request& r) {
                const bool out = r.query.queryItemValue("tableId", QUrl::FullyDecoded) == QStringLiteral("102");
                return Reply::envelope(out ? c.outOrders : c.inOrders, 0);
            });
        open(3);
        tap(102);
        tap(103);
        stub.clear();
        toasts.clear();
        click(confirm());
        // The dialog opens only after both orders have been answered, so it is waited for instead
        // of looked up at once.
        if (c.dialogButton) {
            auto* dialog = waitForDialog<MergeOrderTipsDialog>();
            ASSERT_NE(dialog, nullptr);
            click(dialog->findChild<QPushButton*>(QString::fromLatin1(c.dialogButton)));
        }
        if (c.sent) {
            ASSERT_NO_FATAL_FAILURE(waitForPop());
            EXPECT_EQ(popped.toInt(), 1);
        } else {
            // Refused with a toast, or asked and cancelled once both orders were read.
            const bool toasted = c.toast || c.findFails;
            ASSERT_TRUE(testutil::waitUntil([&] {
                // A cancelled merge leaves no toast to wait for. The count of requests since the
                // clear stands in for it: two finds, one per table, and the dialog gone.
                return (toasted ? !toasts.isEmpty() : stub.requests().size() >= 2)
                    && !nav.findChild<MergeOrderTipsDialog*>();
            }));
            ASSERT_TRUE(testutil::deliverPosted());
            EXPECT_TRUE(testutil::holdsFor(
                [this] {
                    return !nav.findChild<MergeOrderTipsDialog*>()
                        && count(QStringLiteral("OrderPre/consolidateOrders")) == 0;
                },
                100));
        }
        EXPECT_EQ(count(QStringLiteral("OrderPre/consolidateOrders")), c.sent ? 1 : 0);
        if (c.toast) {
            EXPECT_TRUE(toasts.contains(text(c.toast)));
        }
        if (c.findFails) {
            // An exact comparison, so a second toast fails the case even though two tables are to
            // be looked up.
            EXPECT_EQ(toasts, QStringList{QStringLiteral("find refused")});
        }
        if (c.sent) {
            const auto sent = stub.requests(QStringLiteral("OrderPre/consolidateOrders"));
            EXPECT_EQ(sent[0].rawQuery,
                      QByteArray("oldDeskId=102&deskId=103&deskName=A03&areaId=1&areaName=Main%20hall"));
        } else {
            EXPECT_FALSE(popped.isValid());
            ASSERT_NO_FATAL_FAILURE(close());
        }
        // After a successful merge the result arrives through popped, which does not yet prove
        // that the page is deleted; the next round must not start before that.
        ASSERT_TRUE(testutil::waitUntil([this] { return !page; }));
    }
}

// After the failed PUT the label of 101 shows that the choice was kept for another try. The route
// is then set to succeed, so a cancel that wrongly sent something would be seen as a request and
// as a pop other than 0.
TEST_F(TableOperationPageTest, AFailedConfirmKeepsThePageAndItsChoiceAndCancelPopsZero)
{
    fail("PUT", QStringLiteral("EsShopDesk/editStatus"), 500, QStringLiteral("join refused"));
    open(1);
    tap(101);
    tap(102);
    click(confirm());
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(QStringLiteral("join refused")); }));
    EXPECT_FALSE(popped.isValid());
    EXPECT_EQ(label(101), QStringLiteral("待联台"));
    ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
    stub.clear();
    click(nav.findChild<QPushButton*>(QStringLiteral("operationCancel")));
    ASSERT_NO_FATAL_FAILURE(waitForPop());
    EXPECT_EQ(popped.toInt(), 0);
    EXPECT_TRUE(stub.requests().isEmpty());
}

// Here the map itself opens the page, so open() and its result callback are not involved. The
// outcome is read from the requests: none after a cancel, and a new table list after a confirm.
TEST_F(TableOperationPageTest, TheMapsButtonsOpenThePageAndOnlyAConfirmedOperationReloadsTheMap)
{
    RestaurantTablePage::setTableOperationOpener(&TableOperationPage::open);
    auto* map = new RestaurantTablePage;
    nav.push(NestedRouteNavigator::build(map, RestaurantTablePage::kNavigatorId));
    // The map's own first load has to be over, or its list request could be mistaken for a reload
    // later.
    ASSERT_TRUE(
        testutil::waitUntil([&] { return count(QStringLiteral("EsShopDesk/list")) == 1 && !map->isShowLoading(); }));
    const auto openFromMap = [&](const char* button) {
        click(map->findChild<QPushButton*>(QString::fromLatin1(button)));
        // Assigns page inside the wait, because the page comes into being through the map's button
        // and the test has no pointer to it before then. shown follows, so that tap() works on the
        // new page.
        ASSERT_TRUE(testutil::waitUntil([&] { return (page = nav.findChild<TableOperationPage*>()) != nullptr; }));
        shown = page;
        ASSERT_NO_FATAL_FAILURE(waitForTiles());
    };
    struct Case {
        const char* button;
        int mode;
    };
    for (const Case& c : {Case{"tableJoin", 1}, Case{"tableChange", 2}, Case{"tableMerge", 3}}) {
        ASSERT_NO_FATAL_FAILURE(openFromMap(c.button));
        EXPECT_EQ(page->modeCode(), c.mode);
        // Cleared after the tiles have arrived, so the page's own loading is not counted and what
        // remains could only come from the cancel.
        stub.clear();
        click(page->findChild<QPushButton*>(QStringLiteral("operationCancel")));
        ASSERT_TRUE(testutil::waitUntil([this] { return !page; }));
        ASSERT_TRUE(testutil::deliverPosted());
        EXPECT_TRUE(testutil::holdsFor([this] { return stub.requests().isEmpty(); }, 100))
            << c.button; // the map keeps its list
    }
    ASSERT_NO_FATAL_FAILURE(openFromMap("tableJoin"));
    tap(101);
    tap(102);
    stub.clear();
    page->submitOperationService();
    ASSERT_TRUE(testutil::waitUntil([this] { return count(QStringLiteral("EsShopDesk/list")) == 1; }));
    EXPECT_EQ(stub.requests().first().path, QStringLiteral("EsShopDesk/editStatus"));
    EXPECT_EQ(page, nullptr);
    // The opener is set on the class and not on this map, so it would outlive the test if it were
    // left in place.
    RestaurantTablePage::setTableOperationOpener({});
}

// Area 1 and state tab 0 are already selected on opening, so clicking them must not load again.
// Tab 3 sends a single status in place of statusList; the two parameters do not go together.
TEST_F(TableOperationPageTest, AreasAndStateTabsAskTheTablesOnceAndTheSelectedOnesNothing)
{
    open(1);
    const auto first = stub.requests(QStringLiteral("EsShopDesk/list"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].query.queryItemValue("statusList", QUrl::FullyDecoded), QStringLiteral("1,2,3,4,5,7,8"));
    EXPECT_EQ(first[0].query.queryItemValue("areaId", QUrl::FullyDecoded), QStringLiteral("1"));
    stub.clear();
    click(nav.findChild<QWidget*>(QStringLiteral("tableArea_1")));
    click(nav.findChild<QWidget*>(QStringLiteral("tableStatusTab_0")));
    EXPECT_TRUE(testutil::holdsFor([this] { return stub.requests().isEmpty(); }, 100));
    click(nav.findChild<QWidget*>(QStringLiteral("tableStatusTab_3")));
    ASSERT_TRUE(testutil::waitUntil([this] { return count(QStringLiteral("EsShopDesk/list")) == 1; }));
    const auto ordered = stub.requests(QStringLiteral("EsShopDesk/list"))[0];
    EXPECT_EQ(ordered.query.queryItemValue("status", QUrl::FullyDecoded), QStringLiteral("3"));
    EXPECT_FALSE(ordered.query.hasQueryItem("statusList"));
}

// Each step names the one request that gets the unusual answer, and runs once per answer in
// overlayanswers::all(). For change and merge the lookup and the PATCH are separate steps, so a
// failure at either point is covered.
TEST_F(TableOperationPageTest, JoinChangeAndMergeLeaveNoOverlayWhateverTheAnswers)
{
    const overlayanswers::ShortTimeOut shortLimit;
    const struct {
        int mode;
        qint64 first;
        qint64 second;
        const char* method;
        const char* path;
    } steps[] = {
        {1, 101, 102, "PUT", "EsShopDesk/editStatus"}, // join
        {2, 103, 101, "GET", "OrderPre/find"}, // change: the out table's order first
        {2, 103, 101, "PATCH", "OrderPre/updateDeskId"},
        {3, 102, 103, "GET", "OrderPre/find"}, // merge: both tables' orders first
        {3, 102, 103, "PATCH", "OrderPre/consolidateOrders"},
    };
    for (const auto& step : steps) {
        for (const auto& [name, reply] : overlayanswers::all(Json::array())) {
            SCOPED_TRACE(std::string(step.path) + " " + name);
            // All routes return to success first and the tested one is overridden after that, so
            // an answer from the previous round cannot stop the flow before it reaches the step.
            ok("GET", QStringLiteral("OrderPre/find"), Json::array());
            ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
            ok("PATCH", QStringLiteral("OrderPre/updateDeskId"), nullptr);
            ok("PATCH", QStringLiteral("OrderPre/consolidateOrders"), nullptr);
            // A structured binding cannot be captured by a lambda before C++20, so the reply is
            // copied into a plain variable first.
            const Reply answer = reply;
            stub.on(step.method, QString::fromLatin1(step.path),
                    [answer](const BackOfficeStub::Request&) { return answer; });
            open(step.mode);
            tap(step.first);
            tap(step.second);
            stub.clear();
            click(confirm());
            // A merge asks before it sends, once both orders were read.
            if (step.mode == 3 && QString::fromLatin1(step.path) != QStringLiteral("OrderPre/find")) {
                auto* dialog = waitForDialog<MergeOrderTipsDialog>();
                ASSERT_NE(dialog, nullptr);
                click(dialog->findChild<QPushButton*>(QStringLiteral("mergeOrderContinue")));
            }
            ASSERT_TRUE(
                testutil::waitUntil([&] { return overlayanswers::asked(stub, QString::fromLatin1(step.path)); }));
            EXPECT_TRUE(overlayanswers::overlayStaysDown(&nav, &stub));
            // Both orders read: the merge asks before it goes on.
            if (auto* asking = nav.findChild<MergeOrderTipsDialog*>()) {
                click(asking->findChild<QPushButton*>(QStringLiteral("mergeOrderCancel")));
                ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<MergeOrderTipsDialog*>(); }));
            }
            // The page went back on its own after a success; else it is closed here.
            if (page) {
                ASSERT_NO_FATAL_FAILURE(close());
            }
            ASSERT_TRUE(testutil::waitUntil([this] { return !page; }));
        }
    }
}

} // namespace
