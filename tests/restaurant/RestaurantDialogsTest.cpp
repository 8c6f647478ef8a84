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
    void tapOutside(QWidget* dialog) { QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2)); }
};

TEST_F(RestaurantDialogsTest, ConfirmIsLeftInThePromptAndRightInTheMergeReminder)
{
    using Result = std::optional<int>;
    const auto run = [&](auto show, auto find, const char* button) {
        Result result;
        bool done = false;
        auto waiter = [](auto task, Result* r, bool* d) -> QCoro::Task<> {
            *r = co_await std::move(task);
            *d = true;
        };
        startDetached(waiter(show(), &result, &done), &nav, QStringLiteral("dialog"));
        QWidget* dialog = find();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return Result{};
        if (button)
            dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        else
            tapOutside(dialog);
        EXPECT_TRUE(testutil::waitUntil([&] { return done; }));
        return result;
    };
    const auto prompt = [&] { return RestaurantDialog::show(&nav, QStringLiteral("Opening"), QStringLiteral("A01?")); };
    const auto findPrompt = [&] { return waitForDialog<RestaurantDialog>(); };
    const auto merge = [&] { return MergeOrderTipsDialog::show(&nav); };
    const auto findMerge = [&] { return waitForDialog<MergeOrderTipsDialog>(); };

    EXPECT_EQ(run(prompt, findPrompt, "restaurantDialogConfirm"), 1);
    EXPECT_EQ(run(prompt, findPrompt, "restaurantDialogCancel"), 0);
    EXPECT_EQ(run(prompt, findPrompt, nullptr), std::nullopt);
    EXPECT_EQ(run(merge, findMerge, "mergeOrderContinue"), 1);
    EXPECT_EQ(run(merge, findMerge, "mergeOrderCancel"), 0);
    EXPECT_EQ(run(merge, findMerge, nullptr), std::nullopt); // its flag is unset: outside closes it

    // The continue button stands right of cancel.
    auto* dialog = new MergeOrderTipsDialog;
    nav.push(dialog);
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->isBuildFinish(); }));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("mergeOrderCancel"));
    auto* go = dialog->findChild<QPushButton*>(QStringLiteral("mergeOrderContinue"));
    EXPECT_LT(cancel->mapTo(dialog, QPoint()).x(), go->mapTo(dialog, QPoint()).x());
}

TEST_F(RestaurantDialogsTest, TheReasonDialogReturnsTheTextAsTypedOrNothing)
{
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
    dialog->findChild<QPushButton*>(QStringLiteral("refundOrderButton"))->click();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((**result).value(QStringLiteral("type")).toInt(), 1);
    EXPECT_EQ((**result).value(QStringLiteral("resion")).toString(), QString()); // empty as typed

    done = false;
    startDetached(waiter(&nav, &result, &done), &nav, QStringLiteral("reason"));
    dialog = waitForDialog<RefundOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    tapOutside(dialog);
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_FALSE(*result);
}

} // namespace
