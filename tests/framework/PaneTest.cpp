// Pane navigators by number and the pane frames.
#include "FrameworkFixture.h"

#include "routes/base/CashierDividerContainer.h"
#include "routes/base/HalfSizeDividerScreen.h"
#include "routes/base/MainPageLeftAndRightContainer.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "widgets/CustomCardWidget.h"
#include "widgets/CustomSimpleCardWidget.h"

#include <QLabel>

class Panes : public WindowFixture {
protected:
    // Puts a pane numbered 6001 inside the home page and waits until its first page is resumed, so
    // the tests start from a settled stack of one route.
    void SetUp() override
    {
        WindowFixture::SetUp();
        first = new RecordingPage(QStringLiteral("first"));
        pane = NestedRouteNavigator::build(first, 6001);
        // The cast is needed because the stretch argument belongs to box layouts, not to QLayout.
        // With stretch 1 the pane takes the height the other widgets leave.
        qobject_cast<QVBoxLayout*>(home->edit->parentWidget()->layout())->addWidget(pane, 1);
        ASSERT_TRUE(testutil::waitUntil([&] { return first->isResumed(); }));
    }

    RecordingPage* first = nullptr;
    PaneNavigator* pane = nullptr;
};

TEST_F(Panes, PaneShowsItsFirstPageAtOnceAndIsFoundByNumber)
{
    EXPECT_EQ(pane->currentPage(), first);
    EXPECT_TRUE(first->isVisible());
    // The lookup works from a widget that contains the pane and from a page inside it, so callers
    // on both sides can use the number.
    EXPECT_EQ(PaneNavigator::find(home, 6001), pane);
    EXPECT_EQ(PaneNavigator::find(first, 6001), pane);
    EXPECT_EQ(PaneNavigator::find(home, 7001), nullptr);
    // Asking a pane that is not built does nothing.
    EXPECT_EQ(PaneNavigator::pushIn(home, 7001, new QWidget), nullptr);
    EXPECT_FALSE(PaneNavigator::popIn(home, 7001));
}

TEST_F(Panes, ClosingTheTopPageShowsTheFirstPageAsItWasLeft)
{
    // The typed text is the probe: it survives below if the first page was kept while covered and
    // not built anew.
    QTest::keyClicks(first->edit, QStringLiteral("6.5kg"));
    auto* details = new RecordingPage(QStringLiteral("details"));
    PaneNavigator::pushIn(first, 6001, details);
    ASSERT_TRUE(testutil::waitUntil([&] { return details->isResumed(); }));
    EXPECT_EQ(pane->currentPage(), details);
    EXPECT_EQ(nav()->routeCount(), 1); // the root navigator is untouched

    // The page being closed may itself be the starting point of the lookup.
    ASSERT_TRUE(PaneNavigator::popIn(details, 6001));
    EXPECT_EQ(pane->currentPage(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->edit->text(), QStringLiteral("6.5kg"));
    EXPECT_FALSE(PaneNavigator::popIn(first, 6001)); // never below the first page
}

TEST_F(Panes, SlidingPageEndsInPlaceOverThePane)
{
    auto* recognition = new RecordingPage(QStringLiteral("recognition"));
    PaneNavigator::pushIn(first, 6001, recognition, PageTransition::SlideUp, 500);
    // The new page counts as current at once, while the slide may still be running.
    EXPECT_EQ(pane->currentPage(), recognition);
    ASSERT_TRUE(testutil::waitUntil([&] { return recognition->pos() == QPoint(0, 0); }));
    // Labels placed directly in the pane must be gone at the end. The search stops at direct
    // children, so labels inside the pages do not hold up the wait.
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return pane->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).isEmpty(); }));
    EXPECT_EQ(recognition->size(), pane->size());
}

TEST_F(Panes, ReplaceAndReplaceWholeStack)
{
    auto* a = new RecordingPage(QStringLiteral("a"));
    PaneNavigator::pushIn(home, 6001, a);
    auto* b = new RecordingPage(QStringLiteral("b"));
    PaneNavigator::replaceIn(home, 6001, b);
    // The first page and `b`: replaceIn swaps the top route and leaves the one below.
    EXPECT_EQ(pane->routeCount(), 2);
    EXPECT_EQ(pane->currentPage(), b);
    EXPECT_TRUE(lifecycleLog().contains("a:dispose"));

    auto* c = new RecordingPage(QStringLiteral("c"));
    PaneNavigator::replaceAllIn(home, 6001, c);
    // replaceAllIn removes the first page as well, which popIn refuses to do.
    EXPECT_EQ(pane->routeCount(), 1);
    EXPECT_EQ(pane->currentPage(), c);
    EXPECT_TRUE(lifecycleLog().contains("first:dispose"));
}

TEST_F(Panes, ClosingWithAResultReachesTheOpener)
{
    QVariant result;
    Route* route = PaneNavigator::pushIn(first, 6001, new RecordingPage(QStringLiteral("banks")));
    // The handler is attached to the route that pushIn returns, so it must be set before the page
    // is closed. It runs inside popIn, since the result is read right after it.
    route->onResult(first, [&](const QVariant& v) { result = v; });
    PaneNavigator::popIn(first, 6001, 1);
    EXPECT_EQ(result, QVariant(1));
}

TEST_F(Panes, EachWindowHasItsOwnNumbers)
{
    CashierWindow other(placeholderPages());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 5000 * testutil::patience()));
    auto* otherFirst = new RecordingPage(QStringLiteral("otherFirst"));
    auto* otherPane = NestedRouteNavigator::build(otherFirst, 6001);
    // Pushing the pane makes it part of the other window's widgets. Both panes are numbered 6001,
    // and the starting widget decides which one is found.
    other.app()->navigator()->push(otherPane);
    EXPECT_EQ(PaneNavigator::find(otherFirst, 6001), otherPane);
    EXPECT_EQ(PaneNavigator::find(first, 6001), pane);
}

TEST(PaneFrames, SharesHoldInANarrowWindow)
{
    // The scale is static state shared by the whole process, so the test sets it before building
    // the frames. Here 960 by 540 halves the design units.
    SizeAdapter::setWindowSize(QSizeF(960, 540));
    MainPageLeftAndRightContainer two(new QWidget, new QWidget);
    two.resize(960, 540);
    two.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&two, 5000 * testutil::patience()));
    // What is left for the cards after the gaps: 960 - 4 - 8 = 948. The left card gets 948 * 560 /
    // 1808, about 293.6, and the right one about 654.4; the tolerance of 1 absorbs whole pixels.
    const double rest = 960 - 8 * 0.5 - 16 * 0.5;
    EXPECT_NEAR(two.leftCard()->width(), rest * 560 / 1808, 1.0);
    EXPECT_NEAR(two.rightCard()->width(), rest * 1248 / 1808, 1.0);
    EXPECT_EQ(two.leftCard()->geometry().left(), 0);
    EXPECT_EQ(two.leftCard()->geometry().top(), 4); // 8 design units at half the height

    CashierDividerContainer three(new QWidget, new QWidget, new QWidget);
    three.resize(960, 540);
    three.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&three, 5000 * testutil::patience()));
    // Three cards have wider gaps: 960 - 4 - 16 = 940, which gives about 289.9, 87.0 and 563.2.
    const double rest3 = 960 - 8 * 0.5 - 32 * 0.5;
    EXPECT_NEAR(three.leftCard()->width(), rest3 * 560 / 1816, 1.0);
    EXPECT_NEAR(three.middle()->width(), rest3 * 168 / 1816, 1.0);
    EXPECT_NEAR(three.rightCard()->width(), rest3 * 1088 / 1816, 1.0);
}

TEST(PaneFrames, HalfScreenMaskTapsCloseExceptTheRightStrip)
{
    // At this size a design unit is one pixel, so the strip widths can be compared directly.
    SizeAdapter::setWindowSize(QSizeF(1920, 1080));
    int taps = 0;
    HalfSizeDividerScreen half(new QWidget, std::nullopt, [&] { ++taps; });
    half.resize(1920, 1080);
    half.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&half, 5000 * testutil::patience()));
    EXPECT_EQ(half.leftStrip()->width(), 112);
    EXPECT_EQ(half.rightStrip()->width(), 8);

    auto tap = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    tap(half.rightStrip());
    tap(half.contentCard());
    // Qt passes an ignored mouse press on to the parent widget. Zero shows that neither the strip
    // nor the card lets its tap through to the closing handler.
    EXPECT_EQ(taps, 0);
    tap(half.leftStrip());
    tap(half.maskArea());
    EXPECT_EQ(taps, 2);
}
