/*
 * Sends mouse events to the tap, stepper, switch and tab widgets in a shown window and checks
 * callbacks, sizes and colours. The tap tests settle what counts as a tap, a long press or
 * neither. The stepper and switch tests separate what a tap reports from what is displayed, which
 * changes when setValues or setValue is called. Sizes depend on the window size held globally by
 * SizeAdapter, so a test that changes it has to put it back.
 */
#include "widgets/CommonClickWidget.h"
#include "widgets/CustomClickWidget.h"
#include "widgets/CustomSwitch.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SettleTabBarItem.h"
#include "widgets/SizeAdapter.h"
#include "widgets/TabBarItem.h"

#include "ControlsTestUtil.h"
#include "support/TestUtil.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// Options are written with designated initializers; GCC 12 still warns about the fields left out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

void click(QWidget* w, QPoint at = {})
{
    // A null point stands for the centre. QPoint(0, 0) is null as well, so the top left corner
    // cannot be asked for this way.
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// Two clicks close together: the second press arrives as a double click.
void doubleClick(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
    // mouseDClick only delivers the second press, so its release has to be sent separately to
    // complete the second tap.
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

TEST(TapControls, EveryTapIsPassedOnQuickPairsIncluded)
{
    controlstest::Window window;
    int custom = 0, common = 0, button = 0, tab = 0, settle = 0;
    auto* customClick
        = window.add(new CustomClickWidget(new QLabel("a"), {.height = 60, .onTapCallback = [&] { ++custom; }}));
    auto* commonClick = window.add(new CommonClickWidget(new QLabel("b"), {.height = 60, .onTap = [&] { ++common; }}));
    CustomTextButtonWidget values;
    values.text = "OK";
    values.height = 72;
    values.onPressed = [&] { ++button; };
    // CustomTextButtonWidget only holds the values; build() makes the widget that is shown, so the
    // callback has to be set before it.
    QWidget* textButton = window.add(values.build());
    auto* tabItem = window.add(new TabBarItem({.title = "Retail", .onTap = [&] { ++tab; }}));
    auto* settleItem = window.add(new SettleTabBarItem({.title = "Cash", .onTap = [&] { ++settle; }}));
    ASSERT_TRUE(window.showActive());

    // The loop needs one common pointer type, hence the casts. Each control must count both taps
    // of the pair, with none swallowed as a double click.
    for (QWidget* w : {static_cast<QWidget*>(customClick), static_cast<QWidget*>(commonClick), textButton,
                       static_cast<QWidget*>(tabItem), static_cast<QWidget*>(settleItem)})
        doubleClick(w);
    EXPECT_EQ(custom, 2);
    EXPECT_EQ(common, 2);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(tab, 2);
    EXPECT_EQ(settle, 2);

    // A press that leaves the control before release is no tap.
    QTest::mousePress(customClick, Qt::LeftButton, {}, customClick->rect().center());
    QTest::mouseMove(customClick, QPoint(-20, -20));
    QTest::mouseRelease(customClick, Qt::LeftButton, {}, QPoint(-20, -20));
    // Still 2 from the pair above: the release at (-20, -20) lies outside the control, so the
    // press is dropped.
    EXPECT_EQ(custom, 2);
}

TEST(TapControls, CustomClickWidgetLongPressWorksWithoutTap)
{
    controlstest::Window window;
    int longPresses = 0;
    auto* w = window.add(
        new CustomClickWidget(new QLabel("x"), {.width = 200, .height = 80, .onLongPress = [&] { ++longPresses; }}));
    ASSERT_TRUE(window.showActive());
    click(w);
    EXPECT_EQ(longPresses, 0);

    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    EXPECT_FALSE(w->showsHighlight()) << "no tap response without a tap action";
    // The button stays down while waiting, which lets the long press time run out. The release
    // afterwards must not report a second one.
    ASSERT_TRUE(testutil::waitUntil([&] { return longPresses == 1; }));
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
    EXPECT_EQ(longPresses, 1);
}

TEST(TapControls, LongPressIsNotAlsoATap)
{
    controlstest::Window window;
    int taps = 0, longPresses = 0;
    auto* w = window.add(new CustomClickWidget(
        new QLabel("x"), {.height = 80, .onTapCallback = [&] { ++taps; }, .onLongPress = [&] { ++longPresses; }}));
    ASSERT_TRUE(window.showActive());
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    EXPECT_TRUE(w->showsHighlight());
    ASSERT_TRUE(testutil::waitUntil([&] { return longPresses == 1; }));
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
    // Once the long press has fired, the release of the same press no longer counts as a tap,
    // although a tap action is set and the highlight was shown.
    EXPECT_EQ(taps, 0);
}

TEST(TapControls, CustomClickWidgetSizesBorderAndMargin)
{
    // Set before the widgets are built, since their sizes are scaled by it: 1440 / 1920 = 0.75,
    // which turns 80 into 60.
    SizeAdapter::setWindowSize(QSizeF(1440, 810));
    controlstest::Window window({1440, 810});
    int taps = 0;
    auto* sized = window.add(
        new CustomClickWidget(nullptr, {.width = 80, .height = 80, .backgroundColor = QColor(0xFF112233)}));
    auto* margined = window.add(new CustomClickWidget(
        nullptr, {.width = 80, .height = 80, .margin = QMargins(20, 20, 20, 20), .onTapCallback = [&] { ++taps; }}));
    ASSERT_TRUE(window.showActive());
    // Height is width-scaled too, so an 80 x 80 box stays square (factor 0.75).
    EXPECT_EQ(sized->size(), QSize(60, 60));
    // No border colour was given, so the border takes the background colour.
    EXPECT_EQ(sized->effectiveBorderColor(), QColor(0xFF112233));
    // The margin is added outside the scaled box and is not scaled itself: 60 + 20 + 20 = 100.
    EXPECT_EQ(margined->size(), QSize(100, 100));
    click(margined, QPoint(5, 5)); // in the margin: outside the tap area
    EXPECT_EQ(taps, 0);
    click(margined);
    EXPECT_EQ(taps, 1);
    // The window size is shared by the whole test program, so later tests would get scaled widgets
    // without this.
    SizeAdapter::setWindowSize(QSizeF(1920, 1080));
}

TEST(Stepper, CellsCallTheirActionsWhateverTheReduceIcon)
{
    controlstest::Window window;
    int adds = 0, reduces = 0;
    auto* stepper = window.add(new NumberSettingWidget([&] { ++adds; }, false, "1", [&] { ++reduces; }, {}, 200));
    ASSERT_TRUE(window.showActive());
    // The flag passed as false only picks the grey icon; it does not disable the reduce cell.
    EXPECT_EQ(stepper->reduceIconPath(), "images/icon_reduce_gray.png");
    click(stepper->reduceCell());
    EXPECT_EQ(reduces, 1) << "the grey icon still reduces";
    click(stepper->numberCell()); // no numberClicked: nothing
    click(stepper->addCell());
    click(stepper->addCell());
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(stepper->width(), 200);
    EXPECT_EQ(stepper->height(), 48);

    // Icon and text change together here, without a tap and without running the add or reduce
    // action.
    stepper->setValues(true, "3");
    EXPECT_EQ(stepper->reduceIconPath(), "images/icon_reduce_black.png");
    EXPECT_EQ(stepper->text(), "3");
}

TEST(Stepper, MiddleCellCallsNumberClickedWhenGiven)
{
    controlstest::Window window;
    int numberTaps = 0;
    auto* stepper = window.add(new NumberSettingWidget([] {}, true, "2", [] {}, [&] { ++numberTaps; }));
    ASSERT_TRUE(window.showActive());
    click(stepper->numberCell());
    EXPECT_EQ(numberTaps, 1);
}

TEST(Switch, TapReportsTheOppositeAndMovesOnlyWhenTheOwnerSetsIt)
{
    controlstest::Window window;
    QList<bool> reported;
    auto* sw = window.add(new CustomSwitch(false, [&](bool v) { reported << v; }));
    ASSERT_TRUE(window.showActive());
    EXPECT_EQ(sw->size(), QSize(42, 80));
    // Kept from the off position, to tell later whether the knob has moved.
    const QRectF offKnob = sw->knobRect();

    click(sw, sw->pillRect().center().toPoint());
    EXPECT_EQ(reported, QList<bool>{true});
    EXPECT_FALSE(sw->value()) << "an owner that ignores the change keeps the old position";
    EXPECT_EQ(sw->knobRect(), offKnob);

    // Moving the knob from code reports nothing: the list below holds just the two taps. The
    // second tap reports false because the value is now true.
    sw->setValue(true);
    EXPECT_GT(sw->knobRect().center().x(), offKnob.center().x());
    click(sw, sw->pillRect().center().toPoint());
    EXPECT_EQ(reported, (QList<bool>{true, false}));

    // The box is taller than the pill: a tap above it is not a tap on the switch.
    click(sw, QPoint(21, 3));
    // x = 21 is the middle of the 42 wide box, so it is the height alone that puts this tap off
    // the pill.
    EXPECT_EQ(reported.size(), 2);
}

TEST(Tabs, VisibilityBadgeAndSelection)
{
    controlstest::Window window;
    auto* plain = window.add(new TabBarItem({.title = "Orders"}));
    auto* hidden = window.add(new TabBarItem({.title = "Call", .visible = false}));
    auto* badged = window.add(new TabBarItem({.selectedIcon = "images/a_on.png",
                                              .icon = "images/a.png",
                                              .title = "Settings",
                                              .selected = true,
                                              .showBadge = true}));
    ASSERT_TRUE(window.showActive());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(plain->badgeShown());
    EXPECT_EQ(plain->titleColor(), QColor(0xFF8C8C8C));
    // Showing the window does not bring up a tab that was created with visible set to false.
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(badged->badgeShown());
    EXPECT_EQ(badged->shownIcon(), "images/a_on.png");
    EXPECT_EQ(badged->titleColor(), QColor(0xFF6C7DFF));
    EXPECT_EQ(badged->height(), 110);
    // The dot sits 22 from the top and 22 from the right edge.
    EXPECT_EQ(badged->badgeRect(), QRectF(badged->width() - 32, 22, 10, 10));

    // This item is never shown; its colours and icon follow from its values alone.
    SettleTabBarItem settle({.selectedIcon = "s_on", .icon = "s", .title = "Cash", .selected = false});
    EXPECT_EQ(settle.fillColor(), QColor(Qt::transparent));
    // setValues takes a full set of options, so the icons and the title are given again along with
    // the new selection.
    settle.setValues({.selectedIcon = "s_on", .icon = "s", .title = "Cash", .selected = true});
    EXPECT_EQ(settle.fillColor(), QColor(0xFF6C7DFF));
    EXPECT_EQ(settle.shownIcon(), "s_on");
}
