/*
 * Loads the shop's payment settings and the logged-in employee into members, and looks up another
 * employee by user name and password for a single answer. The two loading queries swallow their
 * failures after reporting them, so their awaiter cannot tell success from failure except by the
 * members. canUseMobilePay and checkPersonalMobilePayOk then answer from the loaded settings
 * without a request, and say no until these are in.
 */
#include "routes/common/MobilePayConfigurationService.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "http/HttpManager.h"
#include "routes/base/ToastMan.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/ServiceFeedback.h"
#include "utils/MLog.h"

#include <QPointer>

#include <stdexcept>

namespace {
const QString kMobilePayConfigurationServicePlace = QStringLiteral("MobilePayConfigurationService");

// Turns missing data and unreadable records into exceptions, so that the callers' catch blocks
// handle them together with request errors. what names the record in the message.
template <class T>
T readRecord(const Json& data, const char* what)
{
    if (data.is_null())
        throw std::runtime_error(std::string(what) + ": no data");
    ReadError err;
    auto record = fromJson<T>(data, &err);
    if (!record)
        throw std::runtime_error(std::string(what) + ": bad record at " + err.key + ": " + err.reason);
    return *record;
}
} // namespace

MobilePayConfigurationService::MobilePayConfigurationService(QObject* parent) : QObject(parent) { }

QCoro::Task<> MobilePayConfigurationService::queryConfiguration()
{
    // The service may be destroyed while the request is out. The QPointer turns null then, and the
    // check after co_await keeps the rest from writing to members that no longer exist.
    QPointer<MobilePayConfigurationService> self(this);
    try {
        const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("EsShopSettings/getByShopId"),
                                                                    requestparams::shop());
        if (!self)
            co_return;
        // A null answer is no error here: the settings loaded before stay. An unreadable record
        // throws before the assignment, so it leaves them as well.
        if (!data.is_null())
            mobilePayConfiguration = readRecord<MobilePayConfigurationBean>(data, "mobile pay configuration");
        MLog::d(kMobilePayConfigurationServicePlace, QStringLiteral("queryConfiguration"),
                QString::fromStdString(MLog::maskJson(data).dump()));
    } catch (...) {
        servicefeedback::report(kMobilePayConfigurationServicePlace, QStringLiteral("queryConfiguration"),
                                std::current_exception(), servicefeedback::ToastOther::Silent);
    }
}

QCoro::Task<> MobilePayConfigurationService::queryUserMaxDiscount()
{
    QPointer<MobilePayConfigurationService> self(this);
    try {
        Json params = requestparams::shop();
        // Without a logged-in user the request carries the shop parameters only.
        if (const auto userId = Global::getUserId())
            params["userId"] = *userId;
        const Json data
            = co_await HttpManager::instance().getAsync(QStringLiteral("EsShopEmployee/getEmployeeInfo"), params);
        if (!self)
            co_return;
        // Unlike the settings above, a null answer throws here and is reported; the employee
        // loaded earlier remains.
        userEmployeeInfo = readRecord<EmployeeInfoModel>(data, "employee");
        MLog::d(kMobilePayConfigurationServicePlace, QStringLiteral("queryUserMaxDiscount"),
                userEmployeeInfo->toString());
    } catch (...) {
        servicefeedback::report(kMobilePayConfigurationServicePlace, QStringLiteral("queryUserMaxDiscount"),
                                std::current_exception(), servicefeedback::ToastOther::Silent);
    }
}

// Touches no member, so it needs no check that the service is still alive, and the employee found
// does not replace userEmployeeInfo. None comes back for a failed request, an answer without an
// employee id and an unreadable record alike.
QCoro::Task<std::optional<EmployeeInfoModel>> MobilePayConfigurationService::queryMaxDiscount(QString userName,
                                                                                              QString password)
{
    // The password travels in the body only: a query string ends up in server and proxy logs.
    HttpCall call;
    call.method = "POST";
    call.path = QStringLiteral("EsShopEmployee/getEmployeeInfoByUserName");
    call.data = Json{{"userName", userName.toStdString()}, {"password", password.toStdString()}};
    QCoro::Task<RequestOutcome> request = requestOutcome(std::move(call));
    const RequestOutcome outcome = co_await std::move(request);
    if (!outcome.ok) {
        // A silent outcome shows no message but still reaches the log and returns none.
        if (!outcome.silent)
            ToastMan::showErrorMessage(outcome.error);
        MLog::d(kMobilePayConfigurationServicePlace, QStringLiteral("queryMaxDiscount"), outcome.error.toString());
        co_return std::nullopt;
    }
    // No employee in the answer authorises nobody.
    if (!answerRecordJson(outcome.data, outcome.noData) || !outcome.data.contains("id")
        || outcome.data["id"].is_null()) {
        MLog::d(kMobilePayConfigurationServicePlace, QStringLiteral("queryMaxDiscount"),
                QStringLiteral("no employee in the answer"));
        co_return std::nullopt;
    }
    try {
        EmployeeInfoModel employee = readRecord<EmployeeInfoModel>(outcome.data, "employee");
        MLog::d(kMobilePayConfigurationServicePlace, QStringLiteral("queryMaxDiscount"), employee.toString());
        co_return employee;
    } catch (...) {
        servicefeedback::report(kMobilePayConfigurationServicePlace, QStringLiteral("queryMaxDiscount"),
                                std::current_exception(), servicefeedback::ToastOther::Silent);
    }
    co_return std::nullopt;
}

bool MobilePayConfigurationService::canUseMobilePay() const
{
    // The shop's own flag is enough by itself; otherwise the personal payment codes decide.
    if (mobilePayConfiguration && mobilePayConfiguration->mobilePaymentFlag == true)
        return true;
    return checkPersonalMobilePayOk();
}

bool MobilePayConfigurationService::checkPersonalMobilePayOk() const
{
    if (!mobilePayConfiguration)
        return false;
    // An empty address counts as no code, the same as a missing one.
    const auto filled = [](const std::optional<QString>& text) { return text && !text->isEmpty(); };
    const bool hasCode
        = filled(mobilePayConfiguration->wechatQRCodeUrl) || filled(mobilePayConfiguration->alipayQRCodeUrl);
    // One code of either kind is enough, but the flag must be 1 as well: only an Alipay code with
    // flag 1 gives true, both codes with flag 0 give false.
    return hasCode && mobilePayConfiguration->shopCodeFlag == 1;
}

#include "moc_MobilePayConfigurationService.cpp"
