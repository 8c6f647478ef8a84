#pragma once
// How the shop services report a failed load: a log line always, and a toast that shows
// the request error's message. Services never let a failure escape into the interface.
#include "http/HttpError.h"
#include "http/HttpManager.h"
#include "utils/Json.h"

#include <QString>

#include <exception>

namespace servicefeedback {

enum class ToastOther {
    Generic, // any other failure shows "str_qingqiushibai"
    Silent, // only request errors are shown
};

// Logs the failure under place/step and shows the toast the rules ask for.
void report(const QString& place, const QString& step, std::exception_ptr error, ToastOther other);

} // namespace servicefeedback
