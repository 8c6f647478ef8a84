// The category tree against the back office: preselection, the three states, the tags and
// what confirm returns.
#include "SelectFixture.h"

#include "routes/common/dialog/SingleChoiceGoodsCategoryDialog.h"
#include "widgets/CustomClickWidget.h"

namespace {

using Ids = QList<std::optional<qint64>>;

// The three states, told apart by icon path: 1 is a first level chosen itself, 2 (the dot) one
// with ticked children, 0 neither.
const char* const kSelected = "images/icon_common_selected.png";
const char* const kUnselect = "images/icon_common_unselect.png";
const char* const kDot = "images/icon_select_status_dot.png";

// Two levels in server order, a first level without children (parentId 0), and a
// third-level category under Tea.
Json categories()
{
    Json content = Json::array();
    // parentId is a Json so that a row can carry either null or a number; both null and 0 mark a
    // first level here.
    auto add = [&](qint64 id, qint64 level, Json parentId, const char* name) {
        content.push_back({{"level", level}, {"id", id}, {"shopId", 7}, {"name", name}, {"parentId", parentId}});
    };
    add(1, 1, nullptr, "Drinks");
    add(11, 2, 1, "Tea");
    add(111, 3, 11, "Green tea");
    add(12, 2, 1, "Juice");
    add(2, 1, 0, "Snacks");
    // Water comes after Snacks, so the children of Drinks are not adjacent and have to be gathered
    // by parentId, giving 11, 12, 13.
    add(13, 2, 1, "Water");
    add(3, 1, nullptr, "Fruit");
    add(31, 2, 3, "Apples");
    return {{"totalSizes", content.size()}, {"totalPages", 1}, {"content", content}};
}

class CategoryDialog : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        ok("GET", SingleChoiceGoodsCategoryDialog::kPath, categories());
    }

    // Returns while the coroutine is still suspended in show(), so the caller can work on the open
    // dialog; result and closed change only once that dialog ends.
    SingleChoiceGoodsCategoryDialog* open(std::optional<Ids> ids)
    {
        closed = false;
        result.reset();
        // The lambda captures nothing: a coroutine's captures live in the closure object, which is
        // gone when open() returns. Parameters are copied into the coroutine frame and survive the
        // suspension.
        auto run = [](CategoryDialog* t, std::optional<Ids> wanted) -> QCoro::Task<> {
            const Opener counted(t);
            t->result = co_await SingleChoiceGoodsCategoryDialog::show(&t->nav, wanted, false);
            t->closed = true;
        };
        (void)run(this, std::move(ids));
        auto* dialog = waitForDialog<SingleChoiceGoodsCategoryDialog>();
        // Uses the count kept from the previous open(), not a fresh one: the request may already
        // be out by now, and waiting for one more would then time out. On a third open() before is
        // 2 and the wait ends at 3.
        const int before = requestsSeen;
        // The list is drawn when its answer has taken the loading overlay down.
        testutil::waitUntil(
            [&] { return count(SingleChoiceGoodsCategoryDialog::kPath) > before && !dialog->isShowLoading(); });
        requestsSeen = count(SingleChoiceGoodsCategoryDialog::kPath);
        return dialog;
    }

    // An empty list comes back both for a confirmed empty choice and for no result at all; a test
    // that needs the difference checks result itself. An entry without an id shows up as -1.
    QList<qint64> confirm(SingleChoiceGoodsCategoryDialog* dialog)
    {
        click(dialog->confirmButton());
        // Waiting for the dialog object to go as well keeps the next open() from finding the old
        // one under nav.
        EXPECT_TRUE(testutil::waitUntil(
            [&] { return closed && nav.findChild<SingleChoiceGoodsCategoryDialog*>() == nullptr; }));
        QList<qint64> ids;
        if (result) {
            for (const GoodsCategoryBean& c : *result)
                ids.append(c.id.value_or(-1));
        }
        return ids;
    }

    // Unfolds a row when needed and taps its tag with the given id.
    void tapTag(SingleChoiceGoodsCategoryDialog* dialog, int row, qint64 id)
    {
        WrapTagsWidget* tags = dialog->tags(row);
        // A fatal assertion leaves only this helper, so the calling test carries on with its own
        // checks.
        ASSERT_NE(tags, nullptr);
        // The header toggles, so clicking it on an unfolded row would hide the tags.
        if (!tags->isVisible())
            click(dialog->rowHeader(row));
        ASSERT_TRUE(tags->isVisible());
        const auto& children = *dialog->oneLevelList().at(row).subCategories;
        for (int i = 0; i < int(children.size()); ++i) {
            if (children[i].id == id) {
                // Tag widgets are matched by position: the i-th widget belongs to the i-th entry
                // of subCategories.
                click(tags->tagWidgets().at(i));
                return;
            }
        }
        FAIL() << "no tag " << id;
    }

    // Reads the ticks from the dialog's data, not from the widgets. A row without children gives
    // an empty list.
    QList<qint64> tickedTags(SingleChoiceGoodsCategoryDialog* dialog, int row)
    {
        QList<qint64> out;
        for (const GoodsCategoryBean& child :
             dialog->oneLevelList().at(row).subCategories.value_or(std::vector<GoodsCategoryBean>{})) {
            if (child.isChecked.value_or(false))
                out.append(*child.id);
        }
        return out;
    }

    int requestsSeen = 0;
    // Set after result, so once it is true the result is final.
    bool closed = false;
    // nullopt means still open or dismissed; an empty list means confirmed with nothing chosen.
    std::optional<QList<GoodsCategoryBean>> result;
};

TEST_F(CategoryDialog, AsksForOnePageOfTheShopsCategoriesAndShowsTwoLevels)
{
    SingleChoiceGoodsCategoryDialog* dialog = open(std::nullopt);
    const auto requests = stub.requests(SingleChoiceGoodsCategoryDialog::kPath);
    ASSERT_EQ(requests.size(), 1);
    const QUrlQuery& q = requests[0].query;
    EXPECT_EQ(requests[0].method, QByteArray("GET"));
    EXPECT_EQ(q.queryItemValue("page"), "1");
    EXPECT_EQ(q.queryItemValue("size"), "9999");
    EXPECT_EQ(q.queryItemValue("shopId"), "7");
    EXPECT_EQ(q.queryItemValue("systemType"), "1");

    // Eight categories are served, but only the three first levels become rows.
    ASSERT_EQ(dialog->rowCount(), 3);
    QStringList names;
    for (const GoodsCategoryBean& c : dialog->oneLevelList())
        names.append(c.name.value_or(""));
    EXPECT_EQ(names, (QStringList{"Drinks", "Snacks", "Fruit"}));
    // Children in server order; the third level shows nowhere.
    QList<qint64> children;
    for (const GoodsCategoryBean& c : *dialog->oneLevelList().at(0).subCategories)
        children.append(*c.id);
    EXPECT_EQ(children, (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(dialog->tags(1), nullptr);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(dialog->statusIcon(row), kUnselect);

    // Folded at first; a row with children unfolds and folds, one without does nothing.
    EXPECT_FALSE(dialog->tags(0)->isVisible());
    click(dialog->rowHeader(0));
    EXPECT_TRUE(dialog->tags(0)->isVisible());
    click(dialog->rowHeader(0));
    EXPECT_FALSE(dialog->tags(0)->isVisible());
    click(dialog->rowHeader(1));
    // Still unset, not false: the click on a row without children never touched the field.
    EXPECT_EQ(dialog->oneLevelList().at(1).expandStatus, std::nullopt);

    EXPECT_TRUE(confirm(dialog).isEmpty());
    // Confirming without a choice still yields a list, unlike cancelling.
    EXPECT_TRUE(result.has_value());
}

TEST_F(CategoryDialog, StatesFollowPreselectionTagsAndTheStatusButton)
{
    enum Action { None, UntickTag11, TickTag12, TapStatusDrinks, TapStatusFruit };
    struct Case {
        const char* name;
        Ids preselected;
        Action action;
        // This and drinksIcon always describe row 0, even when the action hits Fruit in row 2; the
        // effect on Fruit shows only in returned.
        QList<qint64> drinksTicked; // after the action
        QString drinksIcon;
        QList<qint64> returned;
    };
    // A first level and its children exclude each other: with 1 preselected, ticking 12 returns
    // {12}, not {1, 12}. Preselection order does not matter, as {13, 11} returns {11, 13}, and an
    // empty id among the preselected is tolerated.
    const Case cases[] = {
        {"first level alone", {1}, None, {}, kSelected, {1}},
        {"two children, server order", {13, 11}, None, {11, 13}, kDot, {11, 13}},
        {"unticking the only child", {11}, UntickTag11, {}, kUnselect, {}},
        {"child of a chosen category", {1}, TickTag12, {12}, kDot, {12}},
        {"status of state 1 turns 0", {1, std::nullopt}, TapStatusDrinks, {}, kUnselect, {}},
        {"status of state 2 stays", {11}, TapStatusDrinks, {11}, kDot, {11}},
        {"status of state 0 turns 1", {}, TapStatusFruit, {}, kUnselect, {3}},
        {"third level never returned", {111}, None, {}, kUnselect, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleChoiceGoodsCategoryDialog* dialog = open(c.preselected);
        ASSERT_EQ(dialog->rowCount(), 3);
        switch (c.action) {
        case UntickTag11: tapTag(dialog, 0, 11); break;
        case TickTag12: tapTag(dialog, 0, 12); break;
        case TapStatusDrinks: click(dialog->statusButton(0)); break;
        case TapStatusFruit: click(dialog->statusButton(2)); break;
        case None: break;
        }
        // Ticks and icon have to be read before confirm(), which waits until the dialog is
        // destroyed.
        EXPECT_EQ(tickedTags(dialog, 0), c.drinksTicked);
        EXPECT_EQ(dialog->statusIcon(0), c.drinksIcon);
        EXPECT_EQ(confirm(dialog), c.returned);
    }
}

TEST_F(CategoryDialog, FailedLoadShowsTheMessageAndConfirmReturnsAnEmptyList)
{
    fail("GET", SingleChoiceGoodsCategoryDialog::kPath, 500, "Category service down");
    // The overlay also comes down after a failed answer, so open() returns here too, with no rows
    // to show.
    SingleChoiceGoodsCategoryDialog* dialog = open(Ids{1});
    EXPECT_EQ(toast(), "Category service down");
    EXPECT_EQ(dialog->rowCount(), 0);
    const QList<qint64> returned = confirm(dialog);
    // Checked after confirm(), since result is filled only when the dialog closes.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(returned.isEmpty());

    // Cancel and the close icon hand back nothing.
    ok("GET", SingleChoiceGoodsCategoryDialog::kPath, categories());
    // Confirming with this preselection would return {1}, so an empty result below shows that
    // cancelling drops the choice.
    dialog = open(Ids{1});
    click(dialog->cancelButton());
    ASSERT_TRUE(
        testutil::waitUntil([&] { return closed && nav.findChild<SingleChoiceGoodsCategoryDialog*>() == nullptr; }));
    // open() already reset result, so this says something only after the wait for closed.
    EXPECT_EQ(result, std::nullopt);
    dialog = open(Ids{1});
    click(dialog->closeIcon());
    // No further open() follows, so closed alone is enough to wait for.
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, std::nullopt);
}

} // namespace
