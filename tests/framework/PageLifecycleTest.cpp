// Lifecycle order of pages on the root navigator, pause/resume from the route observer,
// the close-page event and the system back (Escape).
#include "FrameworkFixture.h"

#include "eventbus/EventManager.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/dialog/CommonConfirmDialog.h"

namespace {

// A page whose body is a pane navigator holding a recording page.
class PaneHostPage : public Recording<BaseNoTitlePage> {
public:
    PaneHostPage() : Recording(QStringLiteral("host")) { }
    // Null until the content is built, so a test may read it once the host has got that far.
    RecordingPage* inner = nullptr;

protected:
    QWidget* buildContentWidget() override
    {
        inner = new RecordingPage(QStringLiteral("inner"));
        // The pane is registered under 3001, the number the test later gives to pushIn to reach
        // it.
        return NestedRouteNavigator::build(inner, 3001);
    }
};

// Answers the back request with `allow`. It starts by refusing, so a test must set the flag before
// Escape can close the page.
class Guarded : public RecordingPage {
public:
    using RecordingPage::RecordingPage;
    bool allow = false;
    bool onWillPop() override { return allow; }
};

} // namespace

using PageLifecycle = WindowFixture;

TEST_F(PageLifecycle, PushShowDialogAndPopRunTheHooksInOrder)
{
    auto* page = new RecordingPage(QStringLiteral("a"));
    nav()->push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    EXPECT_TRUE(page->isBuildFinish());
    // The whole log is compared, so an extra, repeated or reordered hook fails too. The page below
    // is paused before the new one is initialised.
    EXPECT_EQ(lifecycleLog(),
              (QStringList{"home:onPause", "a:initState", "a:didChangeDependencies", "a:onBuildFinish", "a:onResume"}));

    lifecycleLog().clear();
    nav()->showDialog(new CommonConfirmDialog({}, QStringLiteral("Sure?"), {}, {QStringLiteral("OK")}));
    // Read without waiting: showDialog must have paused the page by the time it returns, and pop()
    // must likewise have resumed it.
    EXPECT_FALSE(page->isResumed());
    ASSERT_TRUE(nav()->pop());
    EXPECT_TRUE(page->isResumed());
    // filter() matches a substring. Entries of the home page contain no "a:", so this page's own
    // pause and resume are what is left to compare.
    EXPECT_EQ(lifecycleLog().filter(QStringLiteral("a:")), (QStringList{"a:onPause", "a:onResume"}));

    lifecycleLog().clear();
    // The hooks have run when pop() returns, but the page object may live a little longer. The
    // guarded pointer turns null on deletion, which is what the last wait looks for.
    QPointer<RecordingPage> gone(page);
    ASSERT_TRUE(nav()->pop());
    EXPECT_EQ(lifecycleLog(), (QStringList{"home:onResume", "a:deactivate", "a:dispose"}));
    EXPECT_TRUE(testutil::waitUntil([&] { return gone.isNull(); }));
}

TEST_F(PageLifecycle, ReplacingAndRemovingSendNeitherPauseNorResume)
{
    auto* a = new RecordingPage(QStringLiteral("a"));
    nav()->push(a);
    ASSERT_TRUE(testutil::waitUntil([&] { return a->isResumed(); }));
    lifecycleLog().clear();

    auto* b = new RecordingPage(QStringLiteral("b"));
    nav()->pushReplacement(b);
    ASSERT_TRUE(testutil::waitUntil([&] { return b->isResumed(); }));
    // The home page is covered before and after the replacement, so nothing changes for it and it
    // hears neither hook.
    EXPECT_FALSE(lifecycleLog().contains("home:onPause"));
    EXPECT_FALSE(lifecycleLog().contains("home:onResume"));
    EXPECT_TRUE(lifecycleLog().contains("a:dispose"));
    // Home and `b`: the replacement took the place of `a` instead of adding a third route.
    EXPECT_EQ(nav()->routeCount(), 2);

    lifecycleLog().clear();
    auto* c = new RecordingPage(QStringLiteral("c"));
    // With no further argument all earlier routes go, home included, which leaves one route.
    nav()->pushAndRemoveUntil(c);
    ASSERT_TRUE(testutil::waitUntil([&] { return c->isResumed(); }));
    EXPECT_EQ(nav()->routeCount(), 1);
    EXPECT_TRUE(lifecycleLog().contains("home:dispose"));
    EXPECT_TRUE(lifecycleLog().contains("b:dispose"));
    // A removed page goes straight to dispose, so cleanup that must run on removal cannot rely on
    // onPause.
    EXPECT_FALSE(lifecycleLog().contains("b:onPause"));
}

TEST_F(PageLifecycle, PagesInsidePanesHearNothingFromTheRouteObserver)
{
    auto* host = new PaneHostPage;
    nav()->push(host);
    // The order of the two conditions matters: `inner` is null until the host has built its
    // content, and && keeps it from being read before the host is resumed.
    ASSERT_TRUE(testutil::waitUntil([&] { return host->isResumed() && host->inner->isResumed(); }));
    lifecycleLog().clear();

    nav()->showDialog(new CommonConfirmDialog({}, QStringLiteral("Sure?"), {}, {QStringLiteral("OK")}));
    nav()->pop();
    // Comparing the full log also proves the silence of the inner page, since any "inner:" entry
    // would make the lists differ.
    EXPECT_EQ(lifecycleLog(), (QStringList{"host:onPause", "host:onResume"}));

    // Pages pushed inside the pane do not pause the pane's first page either.
    lifecycleLog().clear();
    auto* second = new RecordingPage(QStringLiteral("second"));
    PaneNavigator::pushIn(host, 3001, second);
    ASSERT_TRUE(testutil::waitUntil([&] { return second->isResumed(); }));
    EXPECT_FALSE(lifecycleLog().contains("inner:onPause"));
}

TEST_F(PageLifecycle, ClosePageEventClosesThePageRoute)
{
    // The event leads to the deletion of this page, so it is held by a guarded pointer that the
    // wait checks before use.
    QPointer<RecordingPage> page = new RecordingPage(QStringLiteral("a"));
    nav()->push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page && page->isResumed(); }));

    EventManager::instance().post(ClosePageEvent{});
    // The test waits for the route count instead of expecting the event to have been handled when
    // post() returns.
    ASSERT_TRUE(testutil::waitUntil([&] { return nav()->routeCount() == 1; }));
    EXPECT_EQ(nav()->currentPage(), home);
    EXPECT_TRUE(lifecycleLog().contains("a:dispose"));
    // The last route is never closed, so the window never goes blank.
    int heard = 0;
    // This listener is the witness that the second event was delivered. Without it the count of 1
    // could be read before anything had a chance to close the route.
    auto after = EventManager::instance().on<ClosePageEvent>([&](const ClosePageEvent&) { ++heard; });
    EventManager::instance().post(ClosePageEvent{});
    ASSERT_TRUE(testutil::waitUntil([&] { return heard == 1; }));
    EXPECT_EQ(nav()->routeCount(), 1);
}

TEST_F(PageLifecycle, EscapeIsTheSystemBack)
{
    auto* page = new Guarded(QStringLiteral("guarded"));
    nav()->push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    page->edit->setFocus();

    // The page may keep its route open.
    QTest::keyClick(page->edit, Qt::Key_Escape);
    EXPECT_EQ(nav()->routeCount(), 2);

    page->allow = true;
    QTest::keyClick(page->edit, Qt::Key_Escape);
    EXPECT_EQ(nav()->routeCount(), 1);

    // Back on the only route does nothing, even from the window itself.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(nav()->routeCount(), 1);
    EXPECT_EQ(nav()->currentPage(), home);
}

TEST_F(PageLifecycle, OnlyTheNamedMainRouteOpensByName)
{
    // An unknown name gives null and leaves the stack alone, so callers have to check the returned
    // route.
    EXPECT_EQ(nav()->pushNamed(QStringLiteral("/login")), nullptr);
    EXPECT_EQ(nav()->routeCount(), 1);
    Route* main = nav()->pushNamed(QStringLiteral("/main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), QStringLiteral("/main"));
    EXPECT_EQ(nav()->routeCount(), 2);
}

TEST_F(PageLifecycle, PageOpenedFromADialogCoversItUntilItCloses)
{
    auto* dialog = new CommonConfirmDialog({}, QStringLiteral("Member?"), {}, {QStringLiteral("OK")});
    Route* dialogRoute = nav()->showDialog(dialog);
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->isResumed(); }));

    auto* page = new RecordingPage(QStringLiteral("detail"));
    nav()->push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    // The dialog's host is hidden and not merely covered, so it cannot stay above the page pushed
    // after it.
    EXPECT_FALSE(dialogRoute->host()->isVisible());
    EXPECT_FALSE(dialog->isResumed());
    EXPECT_EQ(window->childAt(QPoint(720, 400))->window(), window.get());
    // childAt() returns the deepest visible widget at the point. That may be a descendant of the
    // page or the page itself, and isAncestorOf() is false for the widget itself, hence the two
    // conditions.
    EXPECT_TRUE(page->isAncestorOf(window->childAt(QPoint(720, 400))) || window->childAt(QPoint(720, 400)) == page);

    nav()->pop();
    // pop() has to show the host and resume the dialog before it returns; no event loop runs in
    // between.
    EXPECT_TRUE(dialogRoute->host()->isVisible());
    EXPECT_TRUE(dialog->isResumed());
}
