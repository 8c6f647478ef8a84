#pragma once
// A task that nobody awaits (started from a slot or a callback) goes through startDetached:
// it runs to its end on its own, and a failure is logged under the context's class name and
// the step instead of vanishing with the discarded task. Never write `(void)task`.
#include "utils/MLog.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>

namespace detachedtask {

QString placeOf(const QObject* context);

template <class T>
QCoro::Task<> guard(QCoro::Task<T> task, QString place, QString step)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        MLog::d(place, step, QStringLiteral("failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        MLog::d(place, step, QStringLiteral("failed: unknown failure"));
    }
}

} // namespace detachedtask

// Runs `task` without an awaiter. `context` only names the log place; it may be null.
template <class T>
void startDetached(QCoro::Task<T> task, const QObject* context, const QString& step)
{
    // The guard never throws; its own task finishes by itself once `task` has.
    auto guarded = detachedtask::guard(std::move(task), detachedtask::placeOf(context), step);
    Q_UNUSED(guarded);
}
