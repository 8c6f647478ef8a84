/*
 * Runs a step after a delay, through the installed scheduler if there is one and through Qt's
 * single-shot timer otherwise.
 */
#include "routes/cashier/settlement/payment/PayStepTimer.h"

#include <QTimer>

namespace {
PayStepTimer::Scheduler& scheduler()
{
    static PayStepTimer::Scheduler installed;
    return installed;
}
} // namespace

void PayStepTimer::schedule(int delayMs, Step step)
{
    if (scheduler()) {
        scheduler()(delayMs, std::move(step));
        return;
    }
    QTimer::singleShot(delayMs, std::move(step));
}

void PayStepTimer::setScheduler(Scheduler s)
{
    scheduler() = std::move(s);
}
