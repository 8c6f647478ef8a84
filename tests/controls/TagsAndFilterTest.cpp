/*
 * Drives the tag wrap and the drop-down filter as a user would, inside a real shown window, and
 * checks what reaches the caller. The tag widget works on a list the test owns: taps change the
 * selection in that list, report the tapped tag through a callback and recolour the borders. The
 * filter is opened and closed through a controller that it attaches itself to, and it reports each
 * change of state at once while the animation runs on. The tests therefore check reports directly
 * after a call, but wait before checking the final height or visibility.
 */
#include "widgets/CustomClickWidget.h"
#include "widgets/DropDownFilterWidget.h"
#include "widgets/WrapTagsWidget.h"

#include "ControlsTestUtil.h"
#include "support/TestUtil.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// Options are written with designated initializers; GCC 12 still warns about the fields left out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Flattens the selection for comparing: a tag whose state was never set counts as unselected, so
// {true, null, false} reads as {true, false, false}.
QList<bool> selection(const QList<TagInfo>& tags)
{
    QList<bool> out;
    for (const TagInfo& t : tags)
        out << t.selected.value_or(false);
    return out;
}

} // namespace

TEST(WrapTags, TapsFollowTheSelectMode)
{
    struct Case {
        const char* name;
        int mode;
        QList<std::optional<bool>> start;
        QList<int> taps;
        QList<bool> expected;
    };
    // In "single: two taps" the tap on 0 gives {true, false, false}, then the tap on 2 clears it
    // and gives {false, false, true}. In "multiple: tap twice" both taps hit tag 0, which goes off
    // and on again and ends where it began.
    const Case cases[] = {
        {"single: tap an unselected tag",
         WrapTagsWidget::kSingleChoice,
         {true, std::nullopt, false},
         {1},
         {false, true, false}},
        {"single: tap the selected tag",
         WrapTagsWidget::kSingleChoice,
         {false, true, false},
         {1},
         {false, false, false}},
        {"single: two taps", WrapTagsWidget::kSingleChoice, {false, false, false}, {0, 2}, {false, false, true}},
        {"multiple: only the tapped tag changes",
         WrapTagsWidget::kMultipleChoice,
         {true, false, false},
         {2},
         {true, false, true}},
        {"multiple: tap twice", WrapTagsWidget::kMultipleChoice, {true, false, false}, {0, 0}, {true, false, false}},
        {"any other mode is multiple", 7, {true, false, false}, {1}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controlstest::Window window;
        // The widget gets a pointer to this list and changes it in place, so the list has to stay
        // alive as long as taps are sent. The tag at index 1 has no name, which shows that a
        // nameless tag can still be tapped.
        QList<TagInfo> tags;
        for (int i = 0; i < c.start.size(); ++i)
            tags << TagInfo{i + 1, i == 1 ? std::nullopt : std::optional<QString>(QStringLiteral("Tag %1").arg(i)),
                            c.start[i]};
        QList<qint64> reported;
        auto* wrap = window.add(new WrapTagsWidget(
            &tags, [&](const TagInfo& t) { reported << t.id.value_or(0); }, c.mode));
        ASSERT_TRUE(window.showActive());
        // The widgets are looked up again for each tap, so no pointer is held across a change of
        // selection.
        for (int i : c.taps)
            QTest::mouseClick(wrap->tagWidgets().at(i), Qt::LeftButton, {}, wrap->tagWidgets().at(i)->rect().center());
        EXPECT_EQ(selection(tags), c.expected);
        // One report per tap, including taps that unselect; the tags that single mode clears on
        // the way are not reported.
        EXPECT_EQ(reported.size(), c.taps.size());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(wrap->tagWidgets().at(i)->effectiveBorderColor(),
                      c.expected[i] ? QColor(0xFF6C7DFF) : QColor(0xFFDDDDDD));
    }
}

TEST(WrapTags, WrapsIntoRowsAndShowsNothingWhenEmpty)
{
    controlstest::Window window({600, 800});
    QList<TagInfo> tags;
    for (int i = 0; i < 12; ++i)
        tags << TagInfo{i, QStringLiteral("Category %1").arg(i), false};
    auto* wrap = window.add(new WrapTagsWidget(&tags, {}));
    QList<TagInfo> none;
    auto* empty = window.add(new WrapTagsWidget(&none, {}));
    auto* absent = window.add(new WrapTagsWidget(nullptr, {}));
    ASSERT_TRUE(window.showActive());
    const auto items = wrap->tagWidgets();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.first()->geometry().top(), 0);
    EXPECT_GT(items.last()->geometry().top(), 0) << "twelve tags do not fit one row of 600";
    for (int i = 1; i < items.size(); ++i) {
        const QRect a = items[i - 1]->geometry(), b = items[i]->geometry();
        // QRect::right() is the last pixel inside the tag, so a tag ending at pixel 99 needs the
        // next one at 109 or later: nine free pixels between them.
        EXPECT_TRUE(b.top() > a.top() || (b.top() == a.top() && b.left() >= a.right() + 10)) << "reading order";
        EXPECT_LE(b.right(), wrap->width());
    }
    EXPECT_TRUE(empty->tagWidgets().isEmpty());
    EXPECT_EQ(empty->heightForWidth(600), 0);
    EXPECT_TRUE(absent->tagWidgets().isEmpty());
}

TEST(DropDownFilter, OpensClosesAndReportsEachChange)
{
    controlstest::Window window({800, 600});
    QWidget stack;
    window.add(&stack);
    DropDownFilterController controller;
    EXPECT_FALSE(controller.isAttached());
    controller.show(); // not attached: nothing

    QList<bool> reports;
    int built = 0;
    // The second callback builds the panel's children on demand; the counter shows when that
    // happens.
    auto* filter = new DropDownFilterWidget([&](bool e) { reports << e; },
                                            [&] {
                                                ++built;
                                                return QList<QWidget*>{new QLabel("All"), new QLabel("Dine in")};
                                            },
                                            &controller, &stack);
    filter->setGeometry(0, 40, 800, 400);
    ASSERT_TRUE(window.showActive());
    EXPECT_TRUE(controller.isAttached());
    EXPECT_TRUE(filter->isClosed());
    EXPECT_FALSE(filter->isVisible()) << "closed: no part in layout or hit testing";
    EXPECT_EQ(built, 0) << "children are not built while closed";

    controller.dismiss(); // closed already
    EXPECT_TRUE(reports.isEmpty());

    controller.show();
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_TRUE(filter->isVisible());
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(testutil::waitUntil([&] { return !filter->isAnimating(); }));
    EXPECT_DOUBLE_EQ(filter->heightFactor(), 1.0);
    EXPECT_EQ(filter->backdropColor().alpha(), 66);

    controller.show(); // open already
    EXPECT_EQ(reports, QList<bool>{true});

    // A tap on the panel itself keeps it open; a tap on the darkened backdrop closes it.
    controlstest::clickAt(filter, QPoint(10, 5));
    EXPECT_EQ(reports, QList<bool>{true});
    // The filter is 400 high, so y = 390 lies far below the one row of labels, while (10, 5) above
    // hits the panel.
    controlstest::clickAt(filter, QPoint(400, 390));
    // The false is reported when closing starts, before the overlay has gone.
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_TRUE(filter->isVisible()) << "the overlay stays while closing";
    ASSERT_TRUE(testutil::waitUntil([&] { return !filter->isVisible(); }));
    EXPECT_TRUE(filter->isClosed());
}

TEST(DropDownFilter, ToggleWhileOpeningReversesFromThePointReached)
{
    controlstest::Window window({800, 600});
    QWidget stack;
    window.add(&stack);
    DropDownFilterController controller;
    QList<bool> reports;
    auto* filter = new DropDownFilterWidget([&](bool e) { reports << e; },
                                            [] { return QList<QWidget*>{new QLabel("All")}; }, &controller, &stack);
    filter->setGeometry(0, 0, 800, 400);
    ASSERT_TRUE(window.showActive());
    // No events are processed between these two calls, so the dismissal meets an opening that has
    // barely begun. Both changes must still be reported, and the expanded state flips at once.
    controller.show();
    controller.dismiss();
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_FALSE(filter->isExpanded());
    ASSERT_TRUE(testutil::waitUntil([&] { return filter->isClosed() && !filter->isVisible(); }));

    // Deleting the widget has to detach the controller, which outlives it here; otherwise the next
    // show() would reach a dead widget.
    delete filter;
    EXPECT_FALSE(controller.isAttached());
    controller.show(); // the widget is gone: nothing
    EXPECT_EQ(reports.size(), 2);
}
