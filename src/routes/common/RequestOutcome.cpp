#include "routes/common/RequestOutcome.h"

#include "routes/base/ToastMan.h"

QCoro::Task<RequestOutcome> requestOutcome(HttpCall call)
{
    try {
        Json data = co_await HttpManager::instance().request(std::move(call));
        co_return RequestOutcome{true, std::move(data), {}};
    } catch (const HttpError& e) {
        if (e.code() == QStringLiteral("-1"))
            co_return RequestOutcome{false, nullptr, HttpError(QStringLiteral("-1"), Messages::text("str_qxyzsb")),
                                     true};
        co_return RequestOutcome{false, nullptr, e};
    }
}

void RequestOutcome::toastFailure(QWidget* context) const
{
    if (!ok && !silent)
        ToastMan::showErrorMessage(error, context);
}
