#pragma once
// Small helpers for tests that wait on the event loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <QString>

#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace testutil {

// How many times longer than on a quiet machine a wait may take before it gives up:
// KORVANE_TEST_PATIENCE (scripts/sanitize sets it for its slower build), else 1. A wait
// that sees what it looks for returns at once whatever the factor.
inline int patience()
{
    static const int factor = [] {
        bool ok = false;
        const int set = qEnvironmentVariableIntValue("KORVANE_TEST_PATIENCE", &ok);
        return ok && set > 0 ? set : 1;
    }();
    return factor;
}

// Runs the event loop until pred() holds or the time runs out; returns pred().
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000)
{
    return QTest::qWaitFor(pred, timeoutMs * patience());
}

// Lets queued events and zero timers run.
inline void spin(int ms = 0)
{
    QTest::qWait(ms);
}

// Runs the event loop until everything posted before the call has been delivered (queued
// calls, events of the application bus, the queued show of a widget put into a shown layout);
// each further round also delivers what the round before posted. False if that takes too long.
inline bool deliverPosted(int rounds = 1)
{
    for (int i = 0; i < rounds; ++i) {
        auto delivered = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [delivered] { *delivered = true; }, Qt::QueuedConnection);
        if (!waitUntil([delivered] { return *delivered; }))
            return false;
    }
    return true;
}

// For what must NOT happen, where no event shows that the program has settled: runs the event
// loop for ms and returns false as soon as pred() fails. A loaded machine only makes it see less,
// never fail wrongly.
inline bool holdsFor(const std::function<bool()>& pred, int ms)
{
    return !QTest::qWaitFor([&pred] { return !pred(); }, ms) && pred();
}

} // namespace testutil
