// The restaurant dialogs: results of their buttons, the close icon and a tap outside.
#include "CashierFixture.h"

#include "common/DetachedTask.h"
#include "routes/cashier/restaurant/MergeOrderTipsDialog.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"

#include <QPushButton>

namespace {

class RestaurantDialogsTest : public CashierTest {
protected:
    // The click goes to the dialog widget itself, near its top-left corner. It counts as outside
    // only while the widget extends beyond its centred panel there.
    void tapOutside(QWidget* dialog) { QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2)); }
};

TEST_F(RestaurantDialogsTest, ConfirmIsLeftInThePromptAndRightInTheMergeReminder)
{
    using Result = std::optional<int>;
    // Starts the dialog's coroutine, finds the dialog on screen, acts on it and returns what the
    // coroutine received. A null button name means a tap outside.
    const auto run = [&](auto show, auto find, const char* button) {
        Result result;
        bool done = false;
        // Everything comes in as a parameter because parameters are copied into the coroutine
        // frame, whereas captures would stay in the lambda object and have to outlive each
        // suspension.
        auto waiter = [](auto task, Result* r, bool* d) -> QCoro::Task<> {
            *r = co_await std::move(task);
            *d = true;
        };
        startDetached(waiter(show(), &result, &done), &nav, QStringLiteral("dialog"));
        QWidget* dialog = find();
        EXPECT_NE(dialog, nullptr);
        // ASSERT_NE can't be used in a lambda that returns a value, so the failure is recorded
        // above and the lambda leaves by hand before the null pointer is used.
        if (!dialog)
            return Result{};
        // A name is tried as a push button first, then as a plain widget that gets a real mouse
        // click. If neither exists nothing is pressed, and the wait below reports it.
        if (!button)
            tapOutside(dialog);
        else if (auto* pressed = dialog->findChild<QPushButton*>(QString::fromLatin1(button)))
            pressed->click();
        else if (auto* icon = dialog->findChild<QWidget*>(QString::fromLatin1(button)))
            QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
        // The result is written just before done is set, so it may be read only once this wait
        // succeeds.
        EXPECT_TRUE(testutil::waitUntil([&] { return done; }));
        return result;
    };
    const auto prompt = [&] { return RestaurantDialog::show(&nav, QStringLiteral("Opening"), QStringLiteral("A01?")); };
    const auto findPrompt = [&] { return waitForDialog<RestaurantDialog>(); };
    const auto merge = [&] { return MergeOrderTipsDialog::show(&nav); };
    const auto findMerge = [&] { return waitForDialog<MergeOrderTipsDialog>(); };

    // Confirming gives 1 and cancelling 0; dismissing by the icon or an outside tap gives no
    // value, which callers can tell apart from a cancel.
    EXPECT_EQ(run(prompt, findPrompt, "restaurantDialogConfirm"), 1);
    EXPECT_EQ(run(prompt, findPrompt, "restaurantDialogCancel"), 0);
    EXPECT_EQ(run(prompt, findPrompt, nullptr), std::nullopt);
    EXPECT_EQ(run(prompt, findPrompt, "restaurantDialogClose"), std::nullopt);
    EXPECT_EQ(run(merge, findMerge, "mergeOrderContinue"), 1);
    EXPECT_EQ(run(merge, findMerge, "mergeOrderCancel"), 0);
    EXPECT_EQ(run(merge, findMerge, nullptr), std::nullopt); // its flag is unset: outside closes it
    EXPECT_EQ(run(merge, findMerge, "restaurantDialogClose"), std::nullopt);

    // The confirming button: left of cancel in the prompt, right of it in the merge reminder.
    struct Order {
        BaseCenterDialog* dialog;
        const char* left;
        const char* right;
    };
    // These dialogs are built directly instead of through show(), since only their layout is
    // measured and no result is awaited.
    const Order orders[] = {
        {new RestaurantDialog(QStringLiteral("Opening"), QStringLiteral("A01?"), true), "restaurantDialogConfirm",
         "restaurantDialogCancel"},
        {new MergeOrderTipsDialog, "mergeOrderCancel", "mergeOrderContinue"},
    };
    for (const Order& o : orders) {
        nav.push(o.dialog);
        // The buttons are looked up and measured only after the dialog reports its content built.
        ASSERT_TRUE(testutil::waitUntil([&] { return o.dialog->isBuildFinish(); }));
        // Maps the button's top-left corner into dialog coordinates, so that two buttons compare
        // correctly even if their parent widgets differ.
        const auto x = [&](const char* name) {
            return o.dialog->findChild<QPushButton*>(QString::fromLatin1(name))->mapTo(o.dialog, QPoint()).x();
        };
        EXPECT_LT(x(o.left), x(o.right)) << o.left;
    }
}

TEST_F(RestaurantDialogsTest, TheReasonDialogReturnsTheTextAsTypedOrNothing)
{
    // The outer optional is empty until the coroutine has written its answer; the inner one is
    // empty when the dialog was dismissed without a reason.
    std::optional<std::optional<QVariantMap>> result;
    bool done = false;
    auto waiter = [](QWidget* context, std::optional<std::optional<QVariantMap>>* r, bool* d) -> QCoro::Task<> {
        *r = co_await RefundOrderDialog::show(context, QStringLiteral("Return"), QStringLiteral("Return"),
                                              QStringLiteral("Reason"));
        *d = true;
    };
    startDetached(waiter(&nav, &result, &done), &nav, QStringLiteral("reason"));
    auto* dialog = waitForDialog<RefundOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    // Pressed with nothing typed: an empty reason is accepted and still yields a map, unlike a
    // dismissal.
    dialog->findChild<QPushButton*>(QStringLiteral("refundOrderButton"))->click();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    // Checks both levels, since the lines below dereference twice.
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((**result).value(QStringLiteral("type")).toInt(), 1);
    EXPECT_EQ((**result).value(QStringLiteral("resion")).toString(), QString()); // empty as typed

    // Without this reset the second wait would pass at once and the check would read the first
    // dialog's answer, which is still in result.
    done = false;
    startDetached(waiter(&nav, &result, &done), &nav, QStringLiteral("reason"));
    dialog = waitForDialog<RefundOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    tapOutside(dialog);
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    // Tests the inner optional: an answer arrived, and it holds no map.
    EXPECT_FALSE(*result);
}

} // namespace
