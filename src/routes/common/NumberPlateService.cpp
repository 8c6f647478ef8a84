/*
 * Loads the shop's number-plate setting and asks the server for new plates. queryConfiguration()
 * keeps the last good setting in numberPlateStatus and raises a version number to tell views about
 * it, while autoGenerateNumberPlate() only returns its answer and stores nothing. Failures of
 * either are reported through servicefeedback and end as an empty result.
 */
#include "routes/common/NumberPlateService.h"

#include "common/RequestParams.h"
#include "http/HttpManager.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/ServiceFeedback.h"
#include "utils/MLog.h"

#include <QPointer>

#include <stdexcept>

namespace {
const QString kNumberPlateServicePlace = QStringLiteral("NumberPlateService");
}

NumberPlateService::NumberPlateService(QObject* parent) : QObject(parent) { }

QCoro::Task<std::optional<NumberPlateStatusBean>> NumberPlateService::queryConfiguration()
{
    // The service can be destroyed while the request is pending, so the guard is checked after the
    // wait and before any member is written.
    QPointer<NumberPlateService> self(this);
    try {
        const Json data = co_await HttpManager::instance().getAsync(
            QStringLiteral("EsShopSettings/getShopNumberPlateStatus"), requestparams::shop());
        MLog::d(kNumberPlateServicePlace, QStringLiteral("queryConfiguration"), QString::fromStdString(data.dump()));
        if (!answerRecordJson(data, false) || !self)
            co_return std::nullopt;
        ReadError err;
        auto status = answerRecord<NumberPlateStatusBean>(data, false, &err);
        // Data that is present but unreadable is thrown to the handler below, so it is reported
        // like a failed request and the earlier status stays.
        if (!status)
            throw std::runtime_error("bad number plate status at " + err.key + ": " + err.reason);
        // The status is stored before the signal, so a view that redraws on it reads the new
        // value. The version rises even if the setting is unchanged: 0 becomes 1 on the first
        // load, 2 on the second.
        numberPlateStatus = status;
        ++_statusVersion;
        emit statusVersionChanged(_statusVersion);
        co_return status;
    } catch (...) {
        servicefeedback::report(kNumberPlateServicePlace, QStringLiteral("queryConfiguration"),
                                std::current_exception(), servicefeedback::ToastOther::Silent);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> NumberPlateService::autoGenerateNumberPlate()
{
    try {
        const Json data = co_await HttpManager::instance().putAsync(
            requestparams::shop(), QStringLiteral("EsShopSettings/generateShopNumberPlate"));
        MLog::d(kNumberPlateServicePlace, QStringLiteral("autoGenerateNumberPlate"),
                QString::fromStdString(data.dump()));
        // The plate may come as text or as a whole number: "A12" is passed on as it is and 17
        // becomes "17". Any other answer, null included, gives no plate.
        if (data.is_string())
            co_return QString::fromStdString(data.get<std::string>());
        if (data.is_number_integer())
            co_return QString::number(data.get<qint64>());
        co_return std::nullopt;
    } catch (...) {
        servicefeedback::report(kNumberPlateServicePlace, QStringLiteral("autoGenerateNumberPlate"),
                                std::current_exception(), servicefeedback::ToastOther::Silent);
    }
    co_return std::nullopt;
}

#include "moc_NumberPlateService.cpp"
