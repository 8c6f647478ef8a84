#include "routes/common/takeout/TakeOutOpenStatusManager.h"

#include "common/DetachedTask.h"
#include "http/HttpManager.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

#include <QPointer>
#include <QWidget>

void TakeOutOpenStatusManager::query(std::function<void(bool)> callback, QWidget* context)
{
    auto ask = [](std::function<void(bool)> done, QPointer<QWidget> guard, bool hasContext) -> QCoro::Task<> {
        HttpCall call;
        call.path = QStringLiteral("wechat/getMiniproparm");
        bool open = false;
        try {
            const Json data = co_await HttpManager::instance().request(std::move(call));
            // Only a JSON true opens it; null or anything else leaves it closed.
            open = data.is_boolean() && data.get<bool>();
        } catch (const HttpError& error) {
            MLog::d(QStringLiteral("TakeOutOpenStatusManager"), QStringLiteral("query failed"), error.toString());
            // The toast must not reach for a window that closed while the request ran.
            if (!hasContext || guard)
                ToastMan::showErrorMessage(error, guard.data());
        }
        if (done)
            done(open);
    };
    startDetached(ask(std::move(callback), context, context != nullptr), context,
                  QStringLiteral("queryTakeOutOpenStatus"));
}
