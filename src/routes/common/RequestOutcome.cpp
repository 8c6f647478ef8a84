#include "routes/common/RequestOutcome.h"

#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"

QCoro::Task<RequestOutcome> requestOutcome(HttpCall call)
{
    try {
        HttpAnswer answer = co_await HttpManager::instance().answer(std::move(call));
        co_return RequestOutcome{true, std::move(answer.data), {}, false, answer.noData};
    } catch (const HttpError& e) {
        if (e.code() == QStringLiteral("-1"))
            co_return RequestOutcome{false, nullptr, HttpError(QStringLiteral("-1"), Messages::text("str_qxyzsb")),
                                     true};
        co_return RequestOutcome{false, nullptr, e};
    }
}

const Json* answerRecordJson(const Json& data, bool noData)
{
    if (noData || !data.is_object() || data.empty())
        return nullptr;
    return &data;
}

void RequestOutcome::toastFailure(QWidget* context) const
{
    if (!ok && !silent)
        ToastMan::showErrorMessage(error, context);
}

bool RequestOutcome::settleOn(BaseWidget* page) const
{
    page->hideLoading();
    toastFailure(page);
    return ok;
}
