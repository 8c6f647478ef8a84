// An opener awaiting a route must get its result even when the route is deleted
// right after it finishes, before the event loop runs again.
#include "routes/base/Route.h"
#include "support/TestUtil.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

// The guarded pointer is a by-value parameter, so it lives in the coroutine frame and turns null
// if the route is deleted meanwhile. `out` is a plain pointer and must outlive the await.
QCoro::Task<void> awaitInto(QPointer<Route> route, std::optional<QVariant>* out)
{
    *out = co_await Route::result(route);
}

} // namespace

TEST(RouteResult, SurvivesDeletionRightAfterFinish)
{
    struct Case {
        const char* name;
        bool alreadyFinished;
        bool deleteAfter;
    };
    const Case cases[] = {
        {"finished then deleted at once", false, true},
        {"finished and kept", false, false},
        {"finished before awaiting", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* route = new Route(Route::Kind::Dialog, nullptr, nullptr, QStringLiteral("d"), nullptr);
        if (c.alreadyFinished)
            route->finish(QStringLiteral("ok"));
        // The optional tells "not resumed yet" from "resumed with an empty result", which a bare
        // QVariant could not.
        std::optional<QVariant> got;
        // A QCoro task starts running at once, so the await is already in place when finish() is
        // called below.
        QCoro::Task<void> task = awaitInto(route, &got);
        if (!c.alreadyFinished)
            route->finish(QStringLiteral("ok"));
        // No event has run since finish(), so the result must not depend on the route still
        // existing when the opener resumes.
        if (c.deleteAfter)
            delete route;
        ASSERT_TRUE(testutil::waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, QVariant(QStringLiteral("ok")));
        if (!c.deleteAfter)
            delete route;
    }
}

TEST(RouteResult, DeletedUnfinishedRouteGivesEmptyResult)
{
    auto* route = new Route(Route::Kind::Page, nullptr, nullptr, QStringLiteral("p"), nullptr);
    std::optional<QVariant> got;
    QCoro::Task<void> task = awaitInto(route, &got);
    delete route;
    ASSERT_TRUE(testutil::waitUntil([&] { return got.has_value(); }));
    // Deletion still wakes the opener, with an invalid QVariant, so it never waits forever.
    EXPECT_FALSE(got->isValid());
}
