#include "routes/common/ServiceFeedback.h"

#include "common/Global.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

namespace servicefeedback {

void report(const QString& place, const QString& step, std::exception_ptr error, ToastOther other)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpError& e) {
        MLog::d(place, step, e.toString());
        ToastMan::show(e.messageText());
        return;
    } catch (const std::exception& e) {
        MLog::d(place, step, QString::fromUtf8(e.what()));
    } catch (...) {
        MLog::d(place, step, QStringLiteral("unknown failure"));
    }
    if (other == ToastOther::Generic)
        ToastMan::showRequestFailed();
}

Json shopParams()
{
    Json params = Json::object();
    if (const auto shopId = Global::getShopId())
        params["shopId"] = *shopId;
    return params;
}

} // namespace servicefeedback
