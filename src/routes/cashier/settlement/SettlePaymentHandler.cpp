/*
 * Keeps one handler for the whole process and awaits it for each attempt, with a log line and a
 * toast in its place when none is set.
 */
#include "routes/cashier/settlement/SettlePaymentHandler.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

namespace {
SettlePaymentHandler::Handler& handler()
{
    // Built on first use, so install works however early in start-up it is called.
    static SettlePaymentHandler::Handler installed;
    return installed;
}
} // namespace

void SettlePaymentHandler::install(Handler h)
{
    handler() = std::move(h);
}

bool SettlePaymentHandler::installed()
{
    return bool(handler());
}

QCoro::Task<> SettlePaymentHandler::run(SettlePaymentAttempt attempt)
{
    if (!handler()) {
        MLog::d(QStringLiteral("SettlePaymentHandler"), QStringLiteral("run"),
                QStringLiteral("no payment handler installed"));
        ToastMan::show(Messages::text(QStringLiteral("str_settle_payment_unavailable")), attempt.page);
        co_return;
    }
    // A copy: the handler may be replaced while this attempt runs.
    const Handler current = handler();
    // current lives in this coroutine's frame, so a lambda's captures last until its own coroutine
    // ends.
    co_await current(std::move(attempt));
}
