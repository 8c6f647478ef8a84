// The single and multiple choice dialogs, opened and awaited as their callers do.
#include "SelectFixture.h"

#include "routes/common/dialog/CommonMoreSelectDialog.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/SelectRow.h"

namespace {

// Both kinds of dialog share the closed flag, while each has its own result. A test therefore has
// one dialog open at a time and calls waitClosed() before it opens the next.
class SelectDialogs : public SelectTest {
protected:
    // Runs the dialog in a coroutine whose arguments are parameters, not captures, so they stay
    // alive in its frame while the user's answer is awaited.
    CommonSingleSelectDialog* openSingle(std::optional<QStringList> options, std::optional<QString> current)
    {
        closed = false;
        single.reset();
        auto run
            = [](SelectDialogs* t, std::optional<QStringList> choices, std::optional<QString> now) -> QCoro::Task<> {
            const Opener counted(t);
            const QString title = QStringLiteral("Paper width");
            // The title is a local of the coroutine and so lives until the dialog has answered.
            t->single = co_await CommonSingleSelectDialog::show(&t->nav, title, choices, now);
            t->closed = true;
        };
        (void)run(this, std::move(options), std::move(current));
        return waitForDialog<CommonSingleSelectDialog>();
    }

    // Takes a pointer to the caller's own rows, which may be null. Taps change those rows
    // directly, so the list has to outlive the dialog.
    CommonMoreSelectDialog* openMore(QList<CommonMoreSelectBean>* rows)
    {
        closed = false;
        more.reset();
        auto run = [](SelectDialogs* t, QList<CommonMoreSelectBean>* list) -> QCoro::Task<> {
            const Opener counted(t);
            const QString title = QStringLiteral("Ticket kinds");
            t->more = co_await CommonMoreSelectDialog::show(&t->nav, title, list);
            t->closed = true;
        };
        (void)run(this, rows);
        return waitForDialog<CommonMoreSelectDialog>();
    }

    // The result is in and the dialog gone, so that the next one opened is found.
    bool waitClosed()
    {
        // The flag alone is not enough: it can be set while the old dialog is still a child of the
        // navigator, and waitForDialog() would then return that one.
        return testutil::waitUntil([&] {
            return closed && !nav.findChild<CommonSingleSelectDialog*>() && !nav.findChild<CommonMoreSelectDialog*>();
        });
    }

    // Reads the marks in row order, so a whole dialog can be compared with one list.
    static QList<bool> marks(const QList<SelectRow*>& rows)
    {
        QList<bool> out;
        for (const SelectRow* row : rows)
            out.append(row->isMarked());
        return out;
    }

    bool closed = false;
    std::optional<QString> single;
    std::optional<QList<CommonMoreSelectBean>> more;
};

TEST_F(SelectDialogs, SingleChoiceMarksByTextAndReturnsTheTappedText)
{
    // One opening: the options, the current text, the marks expected before the tap, the row to
    // tap and the text that should come back.
    struct Case {
        std::optional<QStringList> options;
        std::optional<QString> current;
        QList<bool> marked;
        int tap;
        QString returned;
    };
    // The first case taps a row other than the marked one, so "58mm" must come from the tap and
    // not from the current value. In the third, "76mm" is not among the options, so no row is
    // marked.
    const Case cases[] = {
        {QStringList{"58mm", "80mm"}, QString("80mm"), {false, true}, 0, "58mm"},
        {QStringList{"58mm", "80mm"}, std::nullopt, {false, false}, 1, "80mm"},
        {QStringList{"58mm", "80mm"}, QString("76mm"), {false, false}, 0, "58mm"},
        // equal texts are marked together and return the same text
        {QStringList{"Kitchen", "Cashier", "Kitchen"}, QString("Kitchen"), {true, false, true}, 2, "Kitchen"},
    };
    for (const Case& c : cases) {
        CommonSingleSelectDialog* dialog = openSingle(c.options, c.current);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(marks(dialog->rows()), c.marked) << c.current.value_or("none").toStdString();
        // One tap on a row answers and closes; there is no confirm step as in the multiple choice.
        click(dialog->rows().at(c.tap));
        ASSERT_TRUE(waitClosed());
        EXPECT_EQ(single, c.returned);
    }
}

TEST_F(SelectDialogs, SingleChoiceWithoutOptionsClosesOnlyByCloseIconOrBeside)
{
    for (const std::optional<QStringList>& options : {std::optional<QStringList>(), std::optional<QStringList>({})}) {
        CommonSingleSelectDialog* dialog = openSingle(options, QString("58mm"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->rows().isEmpty());
        click(dialog->card()); // a tap on the empty area stays inside
        // The current value was "58mm", yet closing by the icon must give none below, so the
        // current value is not handed back as an answer.
        EXPECT_FALSE(closed);
        click(dialog->closeIcon());
        ASSERT_TRUE(waitClosed());
        EXPECT_EQ(single, std::nullopt);
    }
    // With an option present, a tap beside the card still gives none rather than that option.
    CommonSingleSelectDialog* dialog = openSingle(QStringList{"58mm"}, std::nullopt);
    tapBeside(dialog);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(single, std::nullopt);
}

TEST_F(SelectDialogs, MultiChoiceConfirmReturnsTickedRowsInRowOrder)
{
    QList<CommonMoreSelectBean> rows{CommonMoreSelectBean::create(0, "Sale", "offlineOrderCount", false),
                                     CommonMoreSelectBean::create(1, "Refund", "refundCount", true),
                                     CommonMoreSelectBean::create(2, "Takeout", "takeoutCount", false)};
    // Changed before opening, so the dialog meets a row whose status is neither true nor false.
    rows[2].status.reset(); // none shows unticked and one tap ticks it
    CommonMoreSelectDialog* dialog = openMore(&rows);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(marks(dialog->rows()), (QList<bool>{false, true, false}));
    // Tapped from the bottom up, so that the order of the result can be told from the order of the
    // taps. Row 1 starts ticked and its tap unticks it, which leaves rows 0 and 2.
    click(dialog->rows().at(2));
    click(dialog->rows().at(1));
    click(dialog->rows().at(0));
    EXPECT_EQ(marks(dialog->rows()), (QList<bool>{true, false, true}));
    click(dialog->confirmButton());
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(more.has_value());
    // Asserted, because the lookups at 0 and 1 below need both entries.
    ASSERT_EQ(more->size(), 2);
    EXPECT_EQ(more->at(0).key, QString("offlineOrderCount"));
    EXPECT_EQ(more->at(0).index, 0);
    EXPECT_EQ(more->at(1).key, QString("takeoutCount"));
    // This is the row that had no status; its one tap has set it to true.
    EXPECT_EQ(more->at(1).status, true);

    // Rows, none ticked: an empty list, not none.
    QList<CommonMoreSelectBean> fresh{CommonMoreSelectBean::create(0, "Sale", "offlineOrderCount", false)};
    dialog = openMore(&fresh);
    click(dialog->confirmButton());
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(more.has_value());
    EXPECT_TRUE(more->isEmpty());
}

TEST_F(SelectDialogs, MultiChoiceWithoutRowsStaysOpenOnConfirm)
{
    // A null pointer and an empty list have to behave alike: confirm does nothing, and only the
    // close icon ends the dialog, with none as the result.
    for (QList<CommonMoreSelectBean>* rows :
         {static_cast<QList<CommonMoreSelectBean>*>(nullptr), new QList<CommonMoreSelectBean>}) {
        // Owns the heap list for this round, past the closing of the dialog that points to it. For
        // the null case there is nothing to delete.
        std::unique_ptr<QList<CommonMoreSelectBean>> owned(rows);
        CommonMoreSelectDialog* dialog = openMore(rows);
        ASSERT_NE(dialog, nullptr);
        click(dialog->confirmButton());
        // Nothing signals that a confirm was ignored, so the flag is watched for a short while
        // instead.
        EXPECT_TRUE(testutil::holdsFor([&] { return !closed; }, 50));
        click(dialog->closeIcon());
        ASSERT_TRUE(waitClosed());
        EXPECT_EQ(more, std::nullopt);
    }
}

TEST_F(SelectDialogs, MultiChoiceCancelReturnsNothingButKeepsTheTicksOnTheCallersRows)
{
    QList<CommonMoreSelectBean> rows{CommonMoreSelectBean::create(0, "Sale", "a", false),
                                     CommonMoreSelectBean::create(1, "Refund", "b", true)};
    CommonMoreSelectDialog* dialog = openMore(&rows);
    click(dialog->rows().at(0));
    click(dialog->rows().at(1));
    click(dialog->cancelButton());
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(more, std::nullopt);
    // The two ticks have swapped, from false, true to true, false: each tap was written to the
    // caller's rows at once, and cancel does not undo it.
    EXPECT_EQ(rows[0].status, true);
    EXPECT_EQ(rows[1].status, false);

    dialog = openMore(&rows);
    tapBeside(dialog);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(more, std::nullopt);
}

} // namespace
