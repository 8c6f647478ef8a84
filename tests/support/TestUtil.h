#pragma once
// Small helpers for tests that wait on the event loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <QString>

#include <functional>
#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace testutil {

// Runs the event loop until pred() holds or the time runs out; returns pred().
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000)
{
    return QTest::qWaitFor(pred, timeoutMs);
}

// Lets queued events and zero timers run.
inline void spin(int ms = 0)
{
    QTest::qWait(ms);
}

} // namespace testutil
