// Dialog results reach the opener after the dialog has closed, through a callback or an
// awaited result; outside taps follow each dialog's rule.
#include "FrameworkFixture.h"

#include "languagepack/Messages.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/dialog/CommonConfirmDialog.h"
#include "routes/base/dialog/CommonDateRangePickerDialog.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/base/dialog/ScaleInEffect.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/base/dialog/ShowSheetDialog.h"

#include <QCalendarWidget>
#include <QScrollArea>

#include <QCoroTask>

namespace {

// Passes false to BaseCenterDialog, which makes a tap outside leave the dialog open. The tests
// therefore close it through closeWith, which also lets them choose the result.
class StickyDialog : public BaseCenterDialog {
public:
    StickyDialog() : BaseCenterDialog(false) { }

protected:
    QWidget* buildChildWidget() override
    {
        // The fixed size puts the dialog over the middle of the window, where the scale-in test
        // samples a pixel.
        auto* w = new QWidget;
        w->setFixedSize(200, 120);
        return w;
    }
};

} // namespace

// Every test starts with home as the only route, so a routeCount of 1 means that no dialog is left
// on the window's navigator and 2 means that one is open.
class Dialogs : public WindowFixture {
protected:
    // In window coordinates. In the fixture's 1440 by 810 window a centred 200 by 120 body starts
    // at x 620 and y 345, far from this corner.
    QPoint outsidePoint() const { return QPoint(10, 10); }
};

TEST_F(Dialogs, ConfirmDialogHeadingFallsBackToPrompt)
{
    // An absent title and a present but null string are separate inputs, and both must give the
    // default heading. The dialog is never shown, so it can live on the stack.
    for (const std::optional<QString>& title : {std::optional<QString>(), std::optional<QString>(QString())}) {
        CommonConfirmDialog dialog(title, QStringLiteral("x"), {}, {QStringLiteral("OK")});
        EXPECT_EQ(dialog.shownTitle(), Messages::text(QStringLiteral("str_tishi")));
    }
    CommonConfirmDialog titled(QStringLiteral("Delete"), QStringLiteral("x"), {}, {});
    EXPECT_EQ(titled.shownTitle(), QStringLiteral("Delete"));
}

TEST_F(Dialogs, ConfirmButtonClosesFirstThenReportsTheFirstPositionOfItsText)
{
    // -1 is no valid position or route count, so a callback that never ran can't pass for one that
    // reported 0.
    int clicked = -1;
    int routesWhenCalled = -1;
    auto* dialog = new CommonConfirmDialog({}, QStringLiteral("Print again?"),
                                           [&](int position) {
                                               clicked = position;
                                               routesWhenCalled = nav()->routeCount();
                                           },
                                           {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Yes")});
    nav()->showDialog(dialog);
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->isResumed(); }));
    ASSERT_EQ(dialog->buttons().size(), 3);
    // The third button has index 2, but its text "Yes" first occurs at index 0, and that is the
    // position reported. Callers can't tell buttons with equal texts apart.
    clickCentre(dialog->buttons()[2]);
    EXPECT_EQ(clicked, 0);
    // The count was taken inside the callback. A value of 1 shows that the dialog's route had
    // already gone by then, so a callback works on the page below and not on a closing dialog.
    EXPECT_EQ(routesWhenCalled, 1);
    EXPECT_TRUE(home->isResumed());
}

TEST_F(Dialogs, OutsideTapClosesOnlyDismissibleDialogs)
{
    auto* confirm = new CommonConfirmDialog({}, QStringLiteral("x"), {}, {QStringLiteral("OK")});
    nav()->showDialog(confirm);
    ASSERT_TRUE(testutil::waitUntil([&] { return confirm->isResumed(); }));
    clickCentre(confirm->card()); // taps on the card stay inside
    EXPECT_EQ(nav()->routeCount(), 2);
    clickAt(outsidePoint());
    EXPECT_EQ(nav()->routeCount(), 1);

    // The same tap at the same point now leaves both routes in place, and only the explicit
    // closeWith brings the count back to 1.
    auto* sticky = new StickyDialog;
    nav()->showDialog(sticky);
    ASSERT_TRUE(testutil::waitUntil([&] { return sticky->isResumed(); }));
    clickAt(outsidePoint());
    EXPECT_EQ(nav()->routeCount(), 2);
    sticky->closeWith(QStringLiteral("done"));
    EXPECT_EQ(nav()->routeCount(), 1);
}

TEST_F(Dialogs, AlertResultsForButtonsAndOutsideTaps)
{
    // An empty dismissOnTapOutside leaves the choice to the dialog's default. An invalid expected
    // value marks the row whose tap must be ignored, and -1 stands for no button.
    struct Case {
        std::optional<bool> dismissOnTapOutside;
        bool tapOutside;
        int button;
        QVariant expected;
        int expectedClick;
    };
    // A dismissing outside tap yields 0, the same result as the first button. Only the click
    // callback tells them apart: it stays at -1 for the tap and gets 0 for the button.
    const Case cases[] = {
        {std::nullopt, true, -1, QVariant(), -1}, // ignored, then closed by hand below
        {true, true, -1, QVariant(0), -1},
        {std::nullopt, false, 1, QVariant(1), 1},
        {false, false, 0, QVariant(0), 0},
    };
    for (const Case& c : cases) {
        int clicked = -1;
        auto* alert = new ShowAlertDialog(
            QStringLiteral("Delete the order?"), [&](int i) { clicked = i; },
            {QStringLiteral("Cancel"), QStringLiteral("Delete")}, c.dismissOnTapOutside);
        Route* route = CommonDialogHandler::showCommonConfirmDialog(home, alert);
        QVariant result;
        bool finished = false;
        // The listener is attached after the dialog is shown but before any input is sent, so the
        // result can't arrive unheard. It writes to locals of this iteration, which is why each
        // row ends with its route closed.
        route->onResult(nullptr, [&](const QVariant& v) {
            result = v;
            finished = true;
        });
        ASSERT_TRUE(testutil::waitUntil([&] { return alert->isVisible(); }));
        if (c.tapOutside)
            clickAt(outsidePoint());
        else
            clickCentre(alert->buttons()[c.button]);
        // The ignored tap must not have finished the route. The bare pop then does finish it, with
        // an invalid QVariant, so listeners are told of a close without a choice too; the separate
        // flag is what makes that visible.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(finished);
            nav()->pop();
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(clicked, c.expectedClick);
        EXPECT_EQ(nav()->routeCount(), 1);
    }
}

TEST_F(Dialogs, AwaitedDialogResult)
{
    auto* alert = new ShowAlertDialog(QStringLiteral("Delete?"), {}, {QStringLiteral("Cancel"), QStringLiteral("OK")});
    // The task starts at once instead of waiting to be awaited: the dialog becomes visible, and is
    // clicked, before waitFor is called. The result must therefore be kept until someone asks for
    // it.
    QCoro::Task<QVariant> task = GetDialog::showForResult(home, alert);
    ASSERT_TRUE(testutil::waitUntil([&] { return alert->isVisible(); }));
    clickCentre(alert->buttons()[1]);
    EXPECT_EQ(QCoro::waitFor(std::move(task)), QVariant(1));

    // Pushed pages hand back their result the same way.
    auto* page = new RecordingPage(QStringLiteral("picker"));
    QCoro::Task<QVariant> pageTask = nav()->pushForResult(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    // The value given to pop becomes the result of the task that pushForResult returned.
    nav()->pop(QStringLiteral("bank"));
    EXPECT_EQ(QCoro::waitFor(std::move(pageTask)), QVariant(QStringLiteral("bank")));
}

TEST_F(Dialogs, SheetListStaysWithinHalfTheWindowAndReportsTheChoice)
{
    // At a height of 1080 half the window is 540, the limit checked below. The resize takes effect
    // through events, so the test waits for it before it opens the sheet.
    window->resize(1920, 1080);
    ASSERT_TRUE(testutil::waitUntil([&] { return window->height() == 1080; }));
    QStringList items;
    for (int i = 0; i < 30; ++i)
        items << QStringLiteral("Item %1").arg(i);
    // Repeats the text of index 3 at index 30, making 31 rows, which is far more than half the
    // window can hold.
    items << QStringLiteral("Item 3");
    int chosen = -1;
    CommonDialogHandler::showBottomSheetDialog(
        home, [&](int i) { chosen = i; }, items, QStringLiteral("Pick"));
    auto* sheet = qobject_cast<ShowSheetDialog*>(nav()->topRoute()->content());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return sheet->isVisible() && sheet->list()->height() > 0; }));
    EXPECT_LE(sheet->list()->height(), 540);
    // The cancel row is mapped into window coordinates to show that the long list hasn't pushed it
    // off the lower edge.
    const QRect cancel(sheet->cancelRow()->mapTo(window.get(), QPoint()), sheet->cancelRow()->size());
    EXPECT_TRUE(window->rect().contains(cancel));

    clickCentre(sheet->rows()[30]); // "Item 3" again: the first position counts
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(nav()->routeCount(), 1);
}

TEST_F(Dialogs, SheetInsideAPaneNeitherPausesNorResumesThePage)
{
    auto* inner = new RecordingPage(QStringLiteral("inner"));
    auto* pane = NestedRouteNavigator::build(inner, 3001);
    // The recording page puts its line edit in a body with a vertical box layout, so the edit's
    // parent gives access to that layout and the pane can be placed inside the home page.
    auto* hostBody = qobject_cast<QVBoxLayout*>(home->edit->parentWidget()->layout());
    hostBody->addWidget(pane);
    ASSERT_TRUE(testutil::waitUntil([&] { return inner->isResumed(); }));
    // Drops the hooks logged while the inner page started, so whatever is in the log at the end
    // was caused by the sheet.
    lifecycleLog().clear();

    // Starts as true and is cleared by the choice callback, so it stays true only if cancelling
    // reports no choice.
    bool cancelled = true;
    CommonDialogHandler::showBottomSheetDialog(inner, [&](int) { cancelled = false; }, {QStringLiteral("A")});
    // Opened from a page inside the pane, the sheet goes onto the pane's own navigator and not
    // onto the window's.
    EXPECT_EQ(pane->routeCount(), 2);
    auto* sheet = qobject_cast<ShowSheetDialog*>(pane->topRoute()->content());
    ASSERT_TRUE(testutil::waitUntil([&] { return sheet->isVisible(); }));
    clickCentre(sheet->cancelRow());
    EXPECT_EQ(pane->routeCount(), 1);
    EXPECT_TRUE(cancelled);
    // The log is shared by both pages, so an empty one shows that neither inner nor home was
    // paused or resumed when the sheet opened or closed.
    EXPECT_TRUE(lifecycleLog().isEmpty()) << lifecycleLog().join(", ").toStdString();
}

TEST_F(Dialogs, RangePickerNeedsADateAndTakesOneDayAsItsOwnRange)
{
    std::optional<std::pair<QDate, QDate>> range;
    // The wait uses EXPECT_TRUE because the ASSERT macros return without a value, which a lambda
    // that returns the picker can't do.
    auto open = [&] {
        auto* picker = new CommonDateRangePickerDialog({}, [&](QDate a, QDate b) { range = std::make_pair(a, b); });
        nav()->showDialog(picker);
        EXPECT_TRUE(testutil::waitUntil([&] { return picker->isResumed(); }));
        return picker;
    };
    CommonDateRangePickerDialog* picker = open();
    OverlaySlot* slot = OverlaySlot::of(window.get());

    clickCentre(picker->confirmButton()); // the drawn year is not a selection
    // Confirming without a date shows a message in the window's overlay slot and keeps the picker
    // open, so the user can still choose.
    EXPECT_EQ(slot->text(), Messages::text(QStringLiteral("str_qxzksrq")));
    EXPECT_EQ(nav()->routeCount(), 2);

    const QDate later(2026, 12, 10);
    const QDate earlier(2026, 12, 1);
    picker->pick(later);
    picker->pick(earlier); // picked backwards: the range still runs forwards
    clickCentre(picker->confirmButton());
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, std::make_pair(earlier, later));
    EXPECT_EQ(nav()->routeCount(), 1);

    // One day then OK: that day alone.
    range.reset();
    // The confirmed picker has closed, so a new one is opened. The range was emptied first, so a
    // value can only come from this second confirmation.
    picker = open();
    picker->pick(later);
    clickCentre(picker->confirmButton());
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, std::make_pair(later, later));
    EXPECT_EQ(nav()->routeCount(), 1);
}

TEST_F(Dialogs, SingleDatePickerAndCancel)
{
    std::optional<QDate> picked;
    auto* picker
        = new CommonDateRangePickerDialog(DateRangePickerSelectionMode::Single, {}, [&](QDate d) { picked = d; });
    nav()->showDialog(picker);
    ASSERT_TRUE(testutil::waitUntil([&] { return picker->isResumed(); }));
    // Single mode has the same rule: confirming before a choice gives its own message and leaves
    // the picker open.
    clickCentre(picker->confirmButton());
    EXPECT_EQ(OverlaySlot::of(window.get())->text(), Messages::text(QStringLiteral("str_qxzrq")));

    // A click on a day of the calendar selects it.
    const QDate day = picker->calendar()->selectedDate();
    // The calendar already had this date as its selectedDate while the confirmation above was
    // refused. It is the clicked signal, emitted here by hand, that turns the date into a choice.
    emit picker->calendar()->clicked(day);
    clickCentre(picker->confirmButton());
    EXPECT_EQ(picked, day);
    EXPECT_EQ(nav()->routeCount(), 1);

    // Cancelling closes the picker without calling the range callback, so an opener hears nothing
    // through it.
    bool called = false;
    auto* other = new CommonDateRangePickerDialog({}, [&](QDate, QDate) { called = true; });
    nav()->showDialog(other);
    ASSERT_TRUE(testutil::waitUntil([&] { return other->isResumed(); }));
    clickCentre(other->cancelButton());
    EXPECT_FALSE(called);
    EXPECT_EQ(nav()->routeCount(), 1);
}

TEST_F(Dialogs, GetDialogScalesInWithoutChangingTheResult)
{
    // The optional stays empty until the callback runs, which keeps "not called" apart from a call
    // with an invalid QVariant.
    std::optional<QVariant> result;
    auto* dialog = new StickyDialog;
    GetDialog::show(home, dialog, [&](const QVariant& v) { result = v; });
    // The effect is already on the dialog when show returns, at scale 0, so the card can't flash
    // at full size before the animation begins.
    auto* effect = qobject_cast<ScaleInEffect*>(dialog->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->scale(), 0.0);
    const QPoint centre = window->rect().center();
    // Before the first frame of the animation the white card is not drawn yet.
    EXPECT_LT(QColor(window->grab().toImage().pixel(centre)).lightness(), 200);
    // The effect is taken off when the animation ends, and the grab below then finds the card
    // drawn white at full size.
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->graphicsEffect() == nullptr; }));
    EXPECT_EQ(QColor(window->grab().toImage().pixel(centre)), QColor(Qt::white));
    dialog->closeWith(5);
    EXPECT_EQ(result, QVariant(5));

    // Closed while still growing: the result arrives and the animation goes with the dialog.
    result.reset();
    // A QPointer turns null when its object is deleted, so the test can watch the dialog go
    // without touching a dead pointer.
    QPointer<StickyDialog> early = new StickyDialog;
    QCoro::Task<QVariant> task = GetDialog::showForResult(home, early);
    ASSERT_TRUE(early->graphicsEffect());
    // The effect is still attached here, so the close comes in the middle of the animation.
    early->closeWith(7);
    EXPECT_EQ(QCoro::waitFor(std::move(task)), QVariant(7));
    ASSERT_TRUE(testutil::waitUntil([&] { return early.isNull() && nav()->routeCount() == 1; }));
    // Nothing of the animation is left to run when its time is over.
    EXPECT_TRUE(testutil::holdsFor([&] { return nav()->routeCount() == 1; }, ScaleInEffect::kDefaultDurationMs + 100));
}

TEST_F(Dialogs, DatePickerHeaderShowsTheMonthOfTheChosenDate)
{
    // The month title depends on the message locale, so the test sets it instead of relying on
    // what ran before.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    auto* picker = new CommonDateRangePickerDialog(DateRangePickerSelectionMode::Single);
    nav()->showDialog(picker);
    ASSERT_TRUE(testutil::waitUntil([&] { return picker->isResumed(); }));
    // The header height is 100 design units, which is 75 pixels in the fixture's 1440 wide window:
    // 100 * 1440 / 1920.
    EXPECT_EQ(picker->monthHeader()->height(), SizeAdapter::w(100));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(picker->monthTitle(),
              QLocale(QLocale::English).standaloneMonthName(today.month()) + QLatin1Char(' ')
                  + QString::number(today.year()));

    // Picking a date moves the shown month to that date. Paging then runs from there: one step on
    // to April, two steps back to February.
    picker->pick(QDate(2025, 3, 14));
    EXPECT_EQ(picker->monthTitle(), QStringLiteral("March 2025"));
    clickCentre(picker->nextMonthButton());
    EXPECT_EQ(picker->monthTitle(), QStringLiteral("April 2025"));
    clickCentre(picker->previousMonthButton());
    clickCentre(picker->previousMonthButton());
    EXPECT_EQ(picker->monthTitle(), QStringLiteral("February 2025"));
    EXPECT_EQ(picker->selectedDate(), QDate(2025, 3, 14)); // paging is not a selection

    // The first picker stays open. The second is pushed above it and built after the locale
    // change, so its title uses the Chinese order of year and month.
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    auto* zh = new CommonDateRangePickerDialog;
    nav()->showDialog(zh);
    ASSERT_TRUE(testutil::waitUntil([&] { return zh->isResumed(); }));
    zh->pick(QDate(2025, 11, 2));
    EXPECT_EQ(zh->monthTitle(), QStringLiteral("2025年11月"));
    // The locale is shared by the whole process, so it is set back to English for the tests that
    // follow.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}
