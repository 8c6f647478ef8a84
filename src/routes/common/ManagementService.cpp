/*
 * Finds the shop's currency symbol in two steps and keeps it in the preferences, where
 * getCurrencyUnit reads it. The common configuration gives a currency id, and the currency list
 * gives the name that belongs to it. Standard exceptions end in the log here, so a failed query
 * leaves the stored symbol in place and does not stop the code that waits for it.
 */
#include "routes/common/ManagementService.h"

#include "common/RequestParams.h"
#include "http/HttpManager.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/ServiceFeedback.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <stdexcept>

namespace {
const QString kManagementServicePlace = QStringLiteral("ManagementService");
} // namespace

QString ManagementService::getCurrencyUnit()
{
    const QString unit = SpUtil::getString(PrefKeys::appSettingCurrencyUnit).value_or(QString());
    return unit.isEmpty() ? QStringLiteral("¥") : unit;
}

void ManagementService::saveCurrencyUnitSetting(const QString& name)
{
    SpUtil::putString(PrefKeys::appSettingCurrencyUnit, name);
}

QCoro::Task<std::optional<CommConfigBean>> ManagementService::queryCommonConfig()
{
    try {
        const Json data = co_await HttpManager::instance().postAsync(
            requestparams::shop(), QStringLiteral("CommConfigManage/getConfigManage"));
        // An answer without a record gives none without a log line; only a record that is there
        // but cannot be read is logged.
        if (!answerRecordJson(data, false))
            co_return std::nullopt;
        ReadError err;
        auto config = answerRecord<CommConfigBean>(data, false, &err);
        if (!config)
            MLog::d(kManagementServicePlace, QStringLiteral("queryCommonConfig"),
                    QString::fromStdString("bad record at " + err.key + ": " + err.reason));
        co_return config;
    } catch (const std::exception& e) {
        MLog::d(kManagementServicePlace, QStringLiteral("queryCommonConfig"), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<> ManagementService::queryCurrencyUnitList(qint64 currencyId)
{
    MLog::d(kManagementServicePlace, QStringLiteral("queryCurrencyUnitList currencyId"), QString::number(currencyId));
    try {
        const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("EsShopSettings/getCurrencyList"),
                                                                    requestparams::shop());
        MLog::d(kManagementServicePlace, QStringLiteral("queryCurrencyUnitList"), QString::fromStdString(data.dump()));
        // Anything but an array ends the query quietly, with the symbol unchanged.
        if (!data.is_array())
            co_return;
        for (const Json& element : data) {
            MLog::d(kManagementServicePlace, QStringLiteral("queryCurrencyUnitList item"),
                    QString::fromStdString(element.dump()));
            // An element of another shape ends the walk; the symbol stays as it was.
            if (!element.is_object())
                throw std::runtime_error("currency element is not an object");
            // A missing key reads as null, so the checks below treat absent and null alike.
            const Json id = element.value("id", Json());
            const Json name = element.value("name", Json());
            // The shape is checked before the id is compared, so a malformed element ahead of the
            // wanted one stops the search. One behind it is never reached, because the match
            // breaks the loop.
            if (!(id.is_null() || id.is_number_integer()) || !(name.is_null() || name.is_string()))
                throw std::runtime_error("currency element of another shape");
            if (!id.is_number_integer() || id.get<qint64>() != currencyId)
                continue;
            // A match without a name does not end the search. For id 2 and the elements 1 "A", 2
            // "" and 2 "B", the first is passed over by its id, the second by its empty name, and
            // "B" is stored.
            if (!name.is_string() || name.get<std::string>().empty())
                continue;
            saveCurrencyUnitSetting(QString::fromStdString(name.get<std::string>()));
            break;
        }
    } catch (const std::exception& e) {
        MLog::d(kManagementServicePlace, QStringLiteral("queryCurrencyUnitList"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> ManagementService::doQueryCommConfiguration()
{
    // The two queries cannot run side by side, since the list is searched for the id the
    // configuration brings. Without a configuration or a currency id the list is not asked for,
    // and amounts keep the stored symbol or the default.
    const std::optional<CommConfigBean> config = co_await queryCommonConfig();
    if (config && config->currencyId)
        co_await queryCurrencyUnitList(*config->currencyId);
    MLog::d(kManagementServicePlace, QStringLiteral("doQueryCommConfiguration currency"), getCurrencyUnit());
}
