#include "routes/common/takeout/TakeOutOpenStatusManager.h"

#include "http/HttpManager.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

#include <QPointer>
#include <QWidget>

void TakeOutOpenStatusManager::query(std::function<void(bool)> callback, QWidget* context)
{
    // The toast must not reach for a window that closed while the request ran.
    const bool hasContext = context != nullptr;
    QPointer<QWidget> guard(context);
    auto done = std::make_shared<std::function<void(bool)>>(std::move(callback));
    HttpManager::instance().get(
        [guard, hasContext, done](const HttpError& error) {
            MLog::d(QStringLiteral("TakeOutOpenStatusManager"), QStringLiteral("query failed"), error.toString());
            if (!hasContext || guard)
                ToastMan::showErrorMessage(error, guard.data());
            if (*done)
                (*done)(false);
        },
        [done](const Json& data) {
            // Only a JSON true opens it; null or anything else leaves it closed.
            const bool open = data.is_boolean() && data.get<bool>();
            if (*done)
                (*done)(open);
        },
        QStringLiteral("wechat/getMiniproparm"));
}
