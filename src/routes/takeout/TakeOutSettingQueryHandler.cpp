/*
 * Fetches the takeout settings in three layers: query sends the request and reads the answer,
 * doQueryAsync adds the failure toast, and doQuery runs that as a detached task for callers that
 * use a callback.
 */
#include "routes/takeout/TakeOutSettingQueryHandler.h"

#include "common/DetachedTask.h"
#include "routes/takeout/TakeOutRequests.h"
#include "utils/MLog.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

QCoro::Task<TakeOutSettingQueryHandler::Answer> TakeOutSettingQueryHandler::query()
{
    Answer answer;
    answer.outcome = co_await takeoutrequests::querySetting();
    if (answer.outcome.ok) {
        answer.settings = answer.outcome.record<TakeOutSettingModel>();
        // The outcome stays ok here, so doQueryAsync shows no toast for unreadable settings and
        // its caller just gets none.
        if (!answer.settings)
            MLog::d(QStringLiteral("TakeOutSettingQueryHandler"), QStringLiteral("unreadable settings"),
                    QString::fromStdString(answer.outcome.data.dump()));
    }
    co_return answer;
}

QCoro::Task<std::optional<TakeOutSettingModel>> TakeOutSettingQueryHandler::doQueryAsync(QWidget* context)
{
    QPointer<QWidget> guard(context);
    // Tells "no widget given" from "widget destroyed during the wait", since guard is null in both
    // cases. The first still toasts, the second stays silent.
    const bool hasContext = context != nullptr;
    const Answer answer = co_await query();
    if (!answer.outcome.ok && (!hasContext || guard))
        answer.outcome.toastFailure(guard.data());
    co_return answer.settings;
}

void TakeOutSettingQueryHandler::doQuery(std::function<void(std::optional<TakeOutSettingModel>)> callback,
                                         QWidget* context)
{
    // The lambda captures nothing and takes its values as parameters, which the coroutine frame
    // keeps; captures would be gone once doQuery returns.
    auto run = [](std::function<void(std::optional<TakeOutSettingModel>)> done, QWidget* where) -> QCoro::Task<> {
        QCoro::Task<std::optional<TakeOutSettingModel>> asking = doQueryAsync(where);
        const std::optional<TakeOutSettingModel> settings = co_await std::move(asking);
        if (done)
            done(settings);
    };
    startDetached(run(std::move(callback), context), context, QStringLiteral("queryTakeOutSetting"));
}
