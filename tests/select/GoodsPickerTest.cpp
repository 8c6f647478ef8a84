// The goods picker: when it loads, how the choice lives across searches and resets, and
// what "back" returns.
#include "SelectFixture.h"

#include "routes/common/dialog/MultiChoiceGoodsDialog.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QLineEdit>
#include <QTableView>

namespace {

// Used for the stub route, the request counts and the lookups of recorded requests, so all of them
// must name the same path.
const QString kPath = QStringLiteral("CommSpCommodity/appList");

// Only id, name and barcode differ between goods. The fixed fields still matter: the 3.5 here is
// what the first test expects to see as "3.50" in the table.
Json goodsJson(qint64 id, const char* name, const char* barcode)
{
    return {{"id", id},         {"name", name},       {"barcode", barcode},
            {"sellPrice", 3.5}, {"inventoryNum", 12}, {"categoryName", "Drinks"},
            {"unit", "bottle"}, {"spec", "500ml"}};
}

// Goods handed in by a test go through the same JSON as goods from the stub, so both carry the
// same fields. The result is dereferenced directly, so goodsJson must stay readable as a
// GoodsBean.
GoodsBean goods(qint64 id, const char* name, const char* barcode)
{
    return *fromJson<GoodsBean>(goodsJson(id, name, barcode));
}

// Keeps the order of the list, because the tests compare the order of the choice too. Goods
// without an id become -1, so they show up in a failed comparison instead of dropping out.
QList<qint64> ids(const QList<GoodsBean>& list)
{
    QList<qint64> out;
    for (const GoodsBean& g : list)
        out.append(g.id.value_or(-1));
    return out;
}

// Each test opens the picker through open(), drives it by real clicks and keys, and reads the
// outcome from closed and result once the awaiting coroutine has run on.
class GoodsPicker : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        // The catalogue, filtered by the keyword on name or barcode.
        stub.on("GET", kPath, [](const BackOfficeStub::Request& r) {
            const Json all = Json::array({goodsJson(1, "Cola", "6901"), goodsJson(2, "Cola Zero", "6902"),
                                          goodsJson(3, "Green tea", "6903"), goodsJson(4, "Apple", "6904")});
            // A request without a keyword gives an empty string here and so gets all four goods.
            // The match is case-sensitive: "Cola" finds goods 1 and 2, which is why the search
            // test waits for two rows.
            const std::string keyword = r.query.queryItemValue("keyword").toStdString();
            Json content = Json::array();
            for (const Json& g : all) {
                if (keyword.empty() || g["name"].get<std::string>().find(keyword) != std::string::npos
                    || g["barcode"].get<std::string>().find(keyword) != std::string::npos)
                    content.push_back(g);
            }
            return Reply::envelope({{"totalSizes", content.size()}, {"content", content}}, 0);
        });
    }

    // Starts a coroutine that awaits the picker like a real caller, then returns the dialog once
    // it is drawn. The outcome of an earlier opening is cleared first, since one test may open the
    // picker twice.
    MultiChoiceGoodsDialog* open(std::optional<QList<GoodsBean>> all, std::optional<QList<GoodsBean>> chosen,
                                 std::optional<QList<qint64>> chosenIds)
    {
        closed = false;
        result.reset();
        // The lambda captures nothing on purpose. Parameters are copied into the coroutine frame
        // and live as long as it does, while captures would die with the lambda object when open()
        // returns, with the dialog still awaited.
        auto run = [](GoodsPicker* t, std::optional<QList<GoodsBean>> every, std::optional<QList<GoodsBean>> picked,
                      std::optional<QList<qint64>> pickedIds) -> QCoro::Task<> {
            const Opener counted(t);
            // The result is stored before closed is set, so a test that has seen closed can read
            // result at once.
            t->result = co_await MultiChoiceGoodsDialog::show(&t->nav, every, picked, pickedIds);
            t->closed = true;
        };
        (void)run(this, std::move(all), std::move(chosen), std::move(chosenIds));
        return waitForDialog<MultiChoiceGoodsDialog>();
    }

    // Waits for the n-th list request and its answer in the table.
    bool waitForList(MultiChoiceGoodsDialog* dialog, int n, int rows)
    {
        // Both conditions are needed. The count rises before the answer is in the table, and the
        // row count alone may still be that of the previous list. Where old and new lists have
        // equally many rows, this proves only that the request was made.
        return testutil::waitUntil(
            [&] { return count(kPath) >= n && dialog->goodsView()->model()->rowCount() == rows; });
    }

    // The keys go to the inner line edit, which gets the focus first. The text is appended to
    // whatever the field already holds.
    void type(MultiChoiceGoodsDialog* dialog, const QString& text)
    {
        dialog->searchField()->editor()->setFocus();
        QTest::keyClicks(dialog->searchField()->editor(), text);
    }

    // Taps a row of the goods table through its view.
    void tapRow(QTableView* view, int row)
    {
        // Column 1 holds the name; the tick is in column 0. The row is scrolled into view first,
        // because visualRect is relative to the viewport and the click has to land inside it.
        const QModelIndex index = view->model()->index(row, 1);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        testutil::spin();
    }

    bool ticked(MultiChoiceGoodsDialog* dialog, int row)
    {
        return dialog->goodsView()->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    bool closed = false;
    // None means the picker was dismissed without an answer; an empty list means the user went
    // back with nothing chosen. The tests tell the two apart.
    std::optional<QList<GoodsBean>> result;
};

TEST_F(GoodsPicker, OpenedWithoutGoodsLoadsAllAndMapsTheHandedInIds)
{
    // The ids are given as 4, 2 to show that their order does not carry over.
    MultiChoiceGoodsDialog* dialog = open(std::nullopt, std::nullopt, QList<qint64>{4, 2});
    // Asserted, because the lookup of request 0 below needs at least one recorded request.
    ASSERT_TRUE(waitForList(dialog, 1, 4));
    const QUrlQuery q = stub.requests(kPath).at(0).query;
    EXPECT_EQ(q.queryItemValue("page"), "1");
    EXPECT_EQ(q.queryItemValue("size"), "9999");
    EXPECT_EQ(q.queryItemValue("shopId"), "7");
    EXPECT_EQ(q.queryItemValue("systemType"), "1");
    // The key is repeated in the query, so all its values are read; queryItemValue would give just
    // the first.
    EXPECT_EQ(q.allQueryItemValues("goodsStatusList"), (QStringList{"1", "3"}));
    // Checks that the key is absent, which an empty value would not show.
    EXPECT_FALSE(q.hasQueryItem("keyword"));
    EXPECT_FALSE(q.hasQueryItem("parentId"));

    EXPECT_EQ(dialog->goodsView()->model()->rowCount(), 4);
    EXPECT_EQ(dialog->goodsView()->model()->index(0, 1).data().toString(), "Cola/6901");
    EXPECT_EQ(dialog->goodsView()->model()->index(0, 5).data().toString(), "3.50");
    // Ids become goods in list order.
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{2, 4}));
    EXPECT_EQ(dialog->chosenView()->model()->rowCount(), 2);
    // Goods 2 and 4 sit in rows 1 and 3 of the full list.
    EXPECT_TRUE(ticked(dialog, 1));
    EXPECT_TRUE(ticked(dialog, 3));
    EXPECT_FALSE(ticked(dialog, 0));
}

TEST_F(GoodsPicker, ChoiceSurvivesSearchAndResetAndIsNeverDoubled)
{
    const QList<GoodsBean> all{goods(1, "Cola", "6901"), goods(2, "Cola Zero", "6902"), goods(3, "Green tea", "6903"),
                               goods(4, "Apple", "6904")};
    MultiChoiceGoodsDialog* dialog = open(all, QList<GoodsBean>{goods(4, "Apple", "6904")}, std::nullopt);
    // the handed-in goods are shown without asking
    EXPECT_TRUE(testutil::holdsFor([&] { return count(kPath) == 0; }, 100));
    EXPECT_EQ(dialog->goodsView()->model()->rowCount(), 4);

    click(dialog->searchButton()); // empty field: nothing is sent
    EXPECT_TRUE(testutil::holdsFor([&] { return count(kPath) == 0; }, 50));

    tapRow(dialog->goodsView(), 0); // Cola chosen before the search
    // Apple was handed in and Cola tapped later, so the choice is 4, 1: new goods go to the end,
    // whatever their row.
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{4, 1}));
    type(dialog, "Cola");
    EXPECT_EQ(dialog->searchText(), "Cola");
    click(dialog->searchButton());
    ASSERT_TRUE(waitForList(dialog, 1, 2));
    EXPECT_EQ(stub.requests(kPath).at(0).query.queryItemValue("keyword"), "Cola");
    // Row 0 now holds a Cola parsed from the answer, not the object that was tapped, and it still
    // shows as chosen.
    EXPECT_TRUE(ticked(dialog, 0));
    EXPECT_FALSE(ticked(dialog, 1));
    // Apple is not in the new list and stays chosen.
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{4, 1}));

    tapRow(dialog->goodsView(), 0); // a second tick removes Cola instead of adding it again
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{4}));
    // Row 1 of the filtered list is Cola Zero, so the choice becomes 4, 2.
    tapRow(dialog->goodsView(), 1);
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{4, 2}));

    click(dialog->resetButton());
    // The count runs over the whole test, so the reset is request 2 and is found at index 1.
    ASSERT_TRUE(waitForList(dialog, 2, 4));
    EXPECT_FALSE(stub.requests(kPath).at(1).query.hasQueryItem("keyword"));
    EXPECT_TRUE(dialog->searchText().isEmpty());
    EXPECT_TRUE(dialog->searchField()->editor()->text().isEmpty());
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{4, 2}));
    EXPECT_TRUE(ticked(dialog, 1));
    EXPECT_TRUE(ticked(dialog, 3));

    click(dialog->searchButton()); // empty after the reset: nothing is sent
    EXPECT_TRUE(testutil::holdsFor([&] { return count(kPath) == 2; }, 50));

    click(dialog->backButton());
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(ids(*result), (QList<qint64>{4, 2}));
}

TEST_F(GoodsPicker, BackAfterRemovingEveryChoiceReturnsAnEmptyList)
{
    const QList<GoodsBean> all{goods(1, "Cola", "6901"), goods(2, "Cola Zero", "6902")};
    MultiChoiceGoodsDialog* dialog = open(all, std::nullopt, QList<qint64>{1, 2});
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{1, 2}));
    // Removed from the bottom up, so that taking out row 1 leaves the index of row 0 valid.
    tapRow(dialog->chosenView(), 1);
    tapRow(dialog->chosenView(), 0);
    EXPECT_TRUE(dialog->selectedList().isEmpty());
    EXPECT_FALSE(ticked(dialog, 0));
    click(dialog->backButton());
    // Also waits for the dialog to be gone, because the next open() looks a picker up by type and
    // could find the old one.
    ASSERT_TRUE(testutil::waitUntil([&] { return closed && !nav.findChild<MultiChoiceGoodsDialog*>(); }));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isEmpty());

    // A tap beside the card hands back nothing.
    dialog = open(all, std::nullopt, std::nullopt);
    tapBeside(dialog);
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, std::nullopt);
}

TEST_F(GoodsPicker, FailedLoadShowsTheMessageAndKeepsWhatItHad)
{
    const QList<GoodsBean> all{goods(1, "Cola", "6901"), goods(2, "Cola Zero", "6902")};
    // The goods are handed in, so opening sends no request and the failing answer set up next is
    // first met by the reset.
    MultiChoiceGoodsDialog* dialog = open(all, QList<GoodsBean>{goods(2, "Cola Zero", "6902")}, std::nullopt);
    // The awaited calls read the refusal's text from "message".
    stub.onJson("GET", kPath, {{"code", 500}, {"message", "Goods service down"}, {"data", nullptr}});
    click(dialog->resetButton());
    // The table had two rows before the reset as well, so this shows only that the request went
    // out. The toast below marks the arrival of the refusal.
    ASSERT_TRUE(waitForList(dialog, 1, 2));
    EXPECT_TRUE(testutil::waitUntil([&] { return toast() == "Goods service down"; })) << toast().toStdString();
    EXPECT_EQ(ids(dialog->goodsList()), (QList<qint64>{1, 2}));
    EXPECT_EQ(ids(dialog->selectedList()), (QList<qint64>{2}));
    EXPECT_TRUE(ticked(dialog, 1));
}

} // namespace
