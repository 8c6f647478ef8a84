/*
 * Runs jobs in call order by number: each caller takes the next one and sleeps until _serving
 * reaches it.
 */
#include "printing/ticket/PrintQueue.h"

#include "utils/MLog.h"

#include <QCoroSignal>

#include <exception>

PrintQueue& PrintQueue::instance()
{
    static PrintQueue queue;
    return queue;
}

QCoro::Task<> PrintQueue::run(Job job)
{
    const quint64 ticket = _next++;
    // A loop, because turnChanged wakes all waiters and only the one whose number is up may go on.
    while (_serving != ticket)
        co_await qCoro(this, &PrintQueue::turnChanged);
    try {
        co_await job();
    } catch (const std::exception& e) {
        MLog::d(QStringLiteral("PrintQueue"), QStringLiteral("job failed"), QString::fromUtf8(e.what()));
    } catch (...) {
        MLog::d(QStringLiteral("PrintQueue"), QStringLiteral("job failed"));
    }
    // Reached after a failed job too, so the next one still gets its turn.
    ++_serving;
    // Wake the waiters from the event loop, not from inside this job's stack.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT turnChanged(); }, Qt::QueuedConnection);
}

#include "moc_PrintQueue.cpp"
