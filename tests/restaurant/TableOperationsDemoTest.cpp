// A change of table and a merge of orders made on the table operations page against the
// in-process demo back office: where the pre-orders, states and diners end up.
#include "TableOperationsFixture.h"

#include "routes/cashier/restaurant/MergeOrderTipsDialog.h"
#include "routes/cashier/restaurant/TableOperationPage.h"
#include "support/DemoOnStub.h"

namespace {

// Runs a change and a merge through the page while the demo back office answers the stub's
// requests, then asks that same back office directly what became of the tables. operate() does the
// taps and the confirm; demoTable() and dishesOf() read the state before and after, going around
// the page. The readings from before must be taken first, because the operation alters the tables
// they describe.
class TableOperationsDemoTest : public TableOperationsTest {
protected:
    // The base SetUp() goes first because it registers fixed answers for the same routes; set
    // afterwards, they would take those routes back from the demo.
    void SetUp() override
    {
        TableOperationsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    }

    Json call(const QByteArray& method, const QString& path, DemoBackOffice::Query query = {})
    {
        return demo->answer(method, path, query, Json(), token).body;
    }
    // Asks for one table by id and takes the first entry of the list, so the id must exist in the
    // demo.
    Json demoTable(qint64 id)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("spellIds"), QString::number(id));
        return call("GET", QStringLiteral("EsShopDesk/list"), query)["data"]["content"][0];
    }
    // Gathers the dish names of all orders of a table into one sorted list. Sorting makes the
    // comparison independent of order, and repeated dishes stay in as repeats. A table without
    // orders gives an empty list.
    std::vector<std::string> dishesOf(qint64 id)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("tableId"), QString::number(id));
        std::vector<std::string> names;
        const Json answer = call("GET", QStringLiteral("OrderPre/find"), query);
        for (const auto& order : answer["data"])
            for (const auto& line : order["details"])
                names.push_back(line["name"].get<std::string>());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The first tap makes a table the source and the second the target, so the order matters. No
    // area is switched, which means both tables have to be in the area shown on opening. It
    // returns right after the click, without waiting for the result, because a merge still has its
    // dialog to answer.
    void operate(int mode, qint64 out, qint64 in)
    {
        auto* page = new TableOperationPage(mode);
        shown = page;
        restaurantPane()->push(page)->onResult(pane, [this](const QVariant& r) { popped = r; });
        ASSERT_NO_FATAL_FAILURE(waitForTiles(in));
        tap(out);
        tap(in);
        click(page->findChild<QPushButton*>(QStringLiteral("operationConfirm")));
    }

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
};

TEST_F(TableOperationsDemoTest, ChangeMovesTheOrderStateAndDinersToTheFreeTable)
{
    const std::vector<std::string> before = dishesOf(103);
    // Without dishes at the start, comparing the two lists afterwards would prove nothing.
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(demoTable(109)["status"], 1);
    ASSERT_NO_FATAL_FAILURE(operate(2, 103, 109));
    ASSERT_TRUE(testutil::waitUntil([this] { return popped.isValid(); }));
    EXPECT_EQ(popped.toInt(), 1);
    EXPECT_EQ(dishesOf(109), before);
    EXPECT_TRUE(dishesOf(103).empty());
    const Json moved = demoTable(109);
    EXPECT_EQ(moved["status"], 3);
    EXPECT_EQ(moved["dinersNum"], 4);
    EXPECT_FALSE(moved["stime"].is_null());
    const Json left = demoTable(103);
    EXPECT_EQ(left["status"], 1);
    EXPECT_EQ(left["dinersNum"], 0);

    // A table that is no longer free is refused: the page stays with its message.
    DemoBackOffice::Query query;
    query.insert(QStringLiteral("oldDeskId"), QStringLiteral("104"));
    query.insert(QStringLiteral("deskId"), QStringLiteral("109"));
    // Sent straight to the demo, as the page would not offer 109 as a target now that it holds an
    // order in state 3.
    EXPECT_NE(demo->answer("PATCH", QStringLiteral("OrderPre/updateDeskId"), query, Json(), token).body["code"], 0);
}

// Table 107 is merged into 104. The expected dishes are both lists put together and sorted again,
// to match what dishesOf() returns.
TEST_F(TableOperationsDemoTest, MergeJoinsTheOrdersOfTheSameStateAndFreesTheOutTable)
{
    std::vector<std::string> expected = dishesOf(107);
    const std::vector<std::string> in = dishesOf(104);
    expected.insert(expected.end(), in.begin(), in.end());
    std::sort(expected.begin(), expected.end());
    const Json outBefore = demoTable(107);
    const Json inBefore = demoTable(104);
    // A null count is taken as 0, so the sum further down also works for a table without a number
    // of guests.
    const auto diners
        = [](const Json& t) { return t.value("dinersNum", Json(0)).is_number() ? t["dinersNum"].get<qint64>() : 0; };
    ASSERT_NO_FATAL_FAILURE(operate(3, 107, 104));
    auto* dialog = waitForDialog<MergeOrderTipsDialog>();
    ASSERT_NE(dialog, nullptr);
    click(dialog->findChild<QPushButton*>(QStringLiteral("mergeOrderContinue")));
    ASSERT_TRUE(testutil::waitUntil([this] { return popped.isValid(); }));
    EXPECT_EQ(popped.toInt(), 1);
    EXPECT_EQ(dishesOf(104), expected);
    DemoBackOffice::Query query;
    query.insert(QStringLiteral("tableId"), QStringLiteral("104"));
    // dishesOf() flattens the orders and would give the same names for two orders side by side, so
    // the count is what proves they became one.
    EXPECT_EQ(call("GET", QStringLiteral("OrderPre/find"), query)["data"].size(), 1u); // one order of state 0
    EXPECT_TRUE(dishesOf(107).empty());
    EXPECT_EQ(demoTable(107)["status"], 1);
    // The guests come along: their count adds up and a member stays with the order.
    EXPECT_EQ(diners(demoTable(104)), diners(outBefore) + diners(inBefore));
    // The in table's member wins; the out table's is expected only if the in table had none, and
    // null if neither had one.
    const Json kept = inBefore.value("memberId", Json()).is_null() ? outBefore.value("memberId", Json())
                                                                   : inBefore.value("memberId", Json());
    EXPECT_EQ(demoTable(104).value("memberId", Json()), kept);

    // A table with a checked-out order is refused.
    query.clear();
    query.insert(QStringLiteral("oldDeskId"), QStringLiteral("105"));
    query.insert(QStringLiteral("deskId"), QStringLiteral("104"));
    EXPECT_NE(demo->answer("PATCH", QStringLiteral("OrderPre/consolidateOrders"), query, Json(), token).body["code"],
              0);
}

} // namespace
