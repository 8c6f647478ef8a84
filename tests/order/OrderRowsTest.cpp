// The refund row and the quantity dialog in a window: the stepper, the quantity tap through
// the dialog, the delete action behind a leftward drag, and the dialog's entry rules.
#include "OrderFixture.h"

#include "common/DetachedTask.h"

#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/RefundWeightDialog.h"
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Both tests drive real widgets shown on nav with mouse clicks and read the outcome from the plain
// values and beans they own.
class OrderRows : public OrderTest {
protected:
    // Starts the dialog and returns its widget while the answer is still open. The answer arrives
    // later through result and done, so both must outlive the dialog. As done is set after result,
    // a test that waits for done reads a final result.
    RefundWeightDialog* openDialog(std::optional<qint64> type, std::optional<double>* result, bool* done)
    {
        // Everything the coroutine needs comes in as a parameter and not as a capture: parameters
        // are copied into the coroutine's frame, while captures would die with the lambda when
        // openDialog returns.
        auto run = [](QWidget* context, std::optional<qint64> t, std::optional<double>* out,
                      bool* finished) -> QCoro::Task<> {
            QCoro::Task<std::optional<double>> dialog = RefundWeightDialog::show(context, t, QStringLiteral("Apples"));
            *out = co_await std::move(dialog);
            *finished = true;
        };
        startDetached(run(&nav, type, result, done), &nav, QStringLiteral("refundWeight"));
        return waitForDialog<RefundWeightDialog>();
    }

    static void key(RefundWeightDialog* dialog, const QString& keys)
    {
        // Each character is the name of a key on the dialog's own keyboard, so the entry rules see
        // taps, one at a time. An empty string taps nothing.
        for (const QChar c : keys)
            click(dialog->keyboard()->keyWidget(QString(c)));
    }
    static void confirm(RefundWeightDialog* dialog) { click(dialog->keyboard()->keyWidget(NumberKeyBoardWidget::kOk)); }
    static void clearEntry(RefundWeightDialog* dialog)
    {
        // Relies on the delete key shortening the text at each tap; if it stopped doing so, this
        // loop would not end.
        while (!dialog->textFieldController()->text().isEmpty())
            click(dialog->keyboard()->keyWidget(NumberKeyBoardWidget::kDelete));
    }

    // A tea line with an optional pearls add-on. line(3, 6) sells three teas at 10 for 30 and six
    // pearls at 2 for 12, which makes two pearls to a tea.
    static OrderInfoGoodsBean line(double count, std::optional<double> addOn)
    {
        OrderInfoGoodsBean l;
        l.name = QStringLiteral("Tea");
        l.count = count;
        // The count starts equal to the quantity sold, so a row opens at its upper limit.
        l.originalNumber = count;
        l.price = l.discountPrice = 10.0;
        l.newTotalPrice = count * 10.0;
        l.commodityType = 1;
        if (addOn) {
            OrderInfoGoodsBean a;
            a.name = QStringLiteral("Pearls");
            a.count = a.originalNumber = *addOn;
            a.price = a.discountPrice = 2.0;
            a.newTotalPrice = *addOn * 2.0;
            a.commodityType = 2;
            l.charging = std::vector<OrderInfoGoodsBean>{a};
        }
        return l;
    }
};

TEST_F(OrderRows, DialogRefusesEmptyAndZeroAndKeepsItsLimits)
{
    // Both dialogs of this test write into these two, so they are declared ahead of either.
    std::optional<double> result;
    bool done = false;
    RefundWeightDialog* dialog = openDialog(2, &result, &done);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<CommonTextLabel*>(QStringLiteral("refundWeightTitle"))->text(), text("str_srspzl"));
    // Three ways to enter nothing: no key at all, a plain zero, and a zero with decimals.
    for (const QString& entry : {QString(), QStringLiteral("0"), QStringLiteral("0.000")}) {
        clearEntry(dialog);
        key(dialog, entry);
        // Each refusal shows the same message, so an earlier one would satisfy the wait below if
        // it were left in the list.
        toasts.clear();
        confirm(dialog);
        ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_srspzl")); })) << entry.toStdString();
        EXPECT_FALSE(done);
    }
    clearEntry(dialog);
    // At most five digits go in before the point, so the sixth tap is dropped and not answered
    // with a refusal.
    key(dialog, QStringLiteral("123456"));
    EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("12345"));
    clearEntry(dialog);
    // The fourth decimal is dropped in the same way.
    key(dialog, QStringLiteral("1.2345"));
    EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("1.234"));
    // A tap beside the card leaves it open.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(testutil::holdsFor([&] { return !done; }, 50));
    confirm(dialog);
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_EQ(result, 1.234);

    // result still holds 1.234 here, so finding it empty at the end shows that closing writes an
    // empty answer.
    done = false;
    dialog = openDialog(1, &result, &done);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<CommonTextLabel*>(QStringLiteral("refundWeightTitle"))->text(), text("str_srspsltwo"));
    click(dialog->findChild<QWidget*>(QStringLiteral("refundWeightClose")));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_FALSE(result.has_value());
}

TEST_F(OrderRows, StepperDialogAndDeleteChangeTheLine)
{
    // The rows get the addresses of tea and cake, so taps change these locals directly and the
    // expectations read them back. The beans must therefore stay alive as long as the rows are
    // used.
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    OrderInfoGoodsBean tea = line(3, 6);
    OrderInfoGoodsBean cake = line(2, std::nullopt);
    cake.name = QStringLiteral("Cake");
    int changes = 0;
    QStringList deleted;
    auto onDelete = [&deleted](const OrderInfoGoodsBean& l) { deleted << l.name.value_or(QString()); };
    auto* first = new OrderRefundGoodsItemWidget(
        &tea, [&changes] { ++changes; }, onDelete, false, std::nullopt, list);
    auto* other = new OrderRefundGoodsItemWidget(
        &cake, [&changes] { ++changes; }, onDelete, false, std::nullopt, list);
    column->addWidget(first);
    column->addWidget(other);
    column->addStretch(1);
    nav.push(list);
    // Clicks and drags need rows that are laid out, so the test waits for the window and then lets
    // pending events run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 5000 * testutil::patience()));
    testutil::spin();

    // One tea less takes its two pearls along: 3 and 6 become 2 and 4.
    click(first->stepper()->reduceCell());
    EXPECT_EQ(tea.count, 2.0);
    EXPECT_EQ((*tea.charging)[0].count, 4.0);
    // The first tap goes from 2 back to 3. The second is at the quantity sold and does nothing,
    // not even call the change callback, so changes counts one minus and one plus.
    click(first->stepper()->addCell());
    click(first->stepper()->addCell());
    EXPECT_EQ(tea.count, 3.0);
    EXPECT_EQ((*tea.charging)[0].count, 6.0);
    EXPECT_EQ(first->stepper()->text(), QStringLiteral("3"));
    EXPECT_EQ(changes, 2);

    click(first->stepper()->numberCell());
    RefundWeightDialog* dialog = waitForDialog<RefundWeightDialog>();
    ASSERT_NE(dialog, nullptr);
    for (const QChar c : QStringLiteral("1.5"))
        click(dialog->keyboard()->keyWidget(QString(c)));
    click(dialog->keyboard()->keyWidget(NumberKeyBoardWidget::kOk));
    // The dialog's answer reaches the row through the event loop, after the click has returned.
    // With 1.5 teas at two pearls each, the add-on follows to 3.
    ASSERT_TRUE(testutil::waitUntil([&] { return tea.count == 1.5; }));
    EXPECT_EQ((*tea.charging)[0].count, 3.0);

    // A leftward drag opens the delete action; opening another row closes it.
    auto drag = [](QWidget* row) {
        // The drag starts 20 pixels inside the right edge, at half height, and goes left by a
        // fifth of the row's width.
        const QPoint from(row->width() - 20, row->height() / 2);
        QTest::mousePress(row, Qt::LeftButton, {}, from);
        // The move is built by hand so that it says the left button is held, which is what makes
        // it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(row->width() / 5, 0)),
                         row->mapToGlobal(QPointF(from - QPoint(row->width() / 5, 0))), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(row, &move);
        QTest::mouseRelease(row, Qt::LeftButton, {}, from - QPoint(row->width() / 5, 0));
    };
    drag(first);
    ASSERT_TRUE(first->isPaneOpen());
    drag(other);
    EXPECT_TRUE(other->isPaneOpen());
    EXPECT_FALSE(first->isPaneOpen());
    // onDelete is shared by both rows and records the name of the bean it is given, so a single
    // Cake shows that the tap reached the second row and was reported once.
    click(other->deleteAction());
    EXPECT_EQ(deleted, QStringList{QStringLiteral("Cake")});
}

} // namespace
