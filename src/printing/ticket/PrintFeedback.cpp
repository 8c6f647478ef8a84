/*
 * Logs each user message, then hands it to the installed handler, or to ToastMan while none is
 * set.
 */
#include "printing/ticket/PrintFeedback.h"

#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

namespace {
PrintFeedback::Handler& handler()
{
    static PrintFeedback::Handler h;
    return h;
}
} // namespace

void PrintFeedback::setToastHandler(Handler h)
{
    // An empty handler brings ToastMan back.
    handler() = std::move(h);
}

void PrintFeedback::toast(const QString& text)
{
    MLog::d(QStringLiteral("PrintFeedback"), QStringLiteral("toast"), text);
    if (handler())
        handler()(text);
    else
        ToastMan::show(text);
}
