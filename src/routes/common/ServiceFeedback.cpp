/*
 * Sorts a caught exception, logs it under the caller's place and step, and shows at most one
 * toast, in which a request error's own message goes before the generic text.
 */
#include "routes/common/ServiceFeedback.h"

#include "http/SortedFailure.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

namespace servicefeedback {

void report(const QString& place, const QString& step, std::exception_ptr error, ToastOther other)
{
    const SortedFailure failure = sortFailure(error);
    if (error)
        MLog::d(place, step, failure.text);
    if (failure.request) {
        ToastMan::show(failure.request->messageText());
        return;
    }
    if (other == ToastOther::Generic)
        ToastMan::showRequestFailed();
}

} // namespace servicefeedback
