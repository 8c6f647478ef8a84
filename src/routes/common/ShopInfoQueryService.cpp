/*
 * Fetches the shop record by the current shop id and copies its two names into the stored
 * preferences. Errors thrown on the way, a record that cannot be read included, end in
 * servicefeedback.
 */
#include "routes/common/ShopInfoQueryService.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/ShopModel.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/ServiceFeedback.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <stdexcept>

namespace {
const QString kShopInfoQueryServicePlace = QStringLiteral("ShopInfoQueryService");
}

QCoro::Task<> ShopInfoQueryService::doQueryAsync()
{
    try {
        const QString shopId = Global::getShopId() ? QString::number(*Global::getShopId()) : QString();
        const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("EsShop/find/") + shopId);
        // This exit writes nothing, so the names stored earlier stay, and no toast appears.
        if (!answerRecordJson(data, false))
            co_return;
        ReadError err;
        auto shop = answerRecord<ShopInfoBean>(data, false, &err);
        if (!shop)
            throw std::runtime_error("bad shop record at " + err.key + ": " + err.reason);
        MLog::d(kShopInfoQueryServicePlace, QStringLiteral("doQueryAsync"), shop->name.value_or(QString()));
        // An absent name is written as empty text, so it replaces the earlier one instead of
        // leaving a stale name behind.
        SpUtil::putString(PrefKeys::shopName, shop->name.value_or(QString()));
        SpUtil::putString(PrefKeys::shopShortName, shop->shortName.value_or(QString()));
    } catch (...) {
        servicefeedback::report(kShopInfoQueryServicePlace, QStringLiteral("doQueryAsync"), std::current_exception(),
                                servicefeedback::ToastOther::Generic);
    }
}
