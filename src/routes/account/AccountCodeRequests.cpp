#include "routes/account/AccountCodeRequests.h"

#include "common/Global.h"
#include "http/HttpUrl.h"
#include "utils/MLog.h"

namespace accountcode {

namespace {

// The model the back office records for codes asked by this cashier program.
constexpr const char* kCodeDeviceModel = "KESTRO";

// The non-empty values among those typed, for the log to hide.
QStringList typedValues(std::initializer_list<QString> values)
{
    QStringList out;
    for (const QString& v : values)
        if (!v.isEmpty())
            out << v;
    return out;
}

QCoro::Task<RequestOutcome> postTyped(QString path, Json body, Json params, QStringList hidden)
{
    return awaitRequest([path, body, params, hidden](auto onError, auto onSuccess) {
        HttpManager::instance().post(onError, onSuccess, path, body.is_null() ? HttpData() : HttpData(body), params,
                                     hidden);
    });
}

} // namespace

QCoro::Task<RequestOutcome> requestCode(QString phone, CodeType type)
{
    const Json params{{"mobile", phone.toStdString()}, {"type", int(type)}, {"deviceModel", kCodeDeviceModel}};
    return postTyped(QStringLiteral("EsMember/mscode"), nullptr, params, typedValues({phone}));
}

QCoro::Task<RequestOutcome> requestRecoveryCode(QString phone)
{
    const std::optional<qint64> shopId = Global::getShopId();
    const QString path
        = HttpUrl::path({QStringLiteral("EsMember/mscode"), shopId ? HttpUrl::segment(*shopId) : QStringLiteral("null"),
                         HttpUrl::segment(phone)});
    const QStringList hidden = typedValues({phone});
    return awaitRequest([path, hidden](auto onError, auto onSuccess) {
        HttpManager::instance().get(onError, onSuccess, path, nullptr, std::nullopt, hidden);
    });
}

QCoro::Task<RequestOutcome> registerAccount(QString phone, QString password, QString code, QString name)
{
    const Json body{{"username", phone.toStdString()},
                    {"password", password.toStdString()},
                    {"code", code.toStdString()},
                    {"name", name.toStdString()}};
    return postTyped(QStringLiteral("system/user/add"), body, nullptr, typedValues({phone, password, code, name}));
}

QCoro::Task<RequestOutcome> resetPassword(QString phone, QString password, QString captcha)
{
    const Json body{
        {"username", phone.toStdString()}, {"password", password.toStdString()}, {"captcha", captcha.toStdString()}};
    return postTyped(QStringLiteral("system/user/resetPwd"), body, nullptr, typedValues({phone, password, captcha}));
}

QCoro::Task<RequestOutcome> checkCaptcha(QString phone, QString captcha)
{
    const Json params{{"phone", phone.toStdString()}, {"captcha", captcha.toStdString()}};
    return postTyped(QStringLiteral("mina/checkCaptcha"), nullptr, params, typedValues({phone, captcha}));
}

QCoro::Task<RequestOutcome> updatePhone(QString newPhone, QString code)
{
    const Json params{{"newUserName", newPhone.toStdString()}, {"code", code.toStdString()}};
    return postTyped(QStringLiteral("system/user/updatePhone"), nullptr, params, typedValues({newPhone, code}));
}

QCoro::Task<QString> fetchTerms()
{
    try {
        co_return co_await HttpManager::instance().getRawData();
    } catch (const HttpError& e) {
        MLog::d(QStringLiteral("AccountCodeRequests"), QStringLiteral("fetchTerms"), e.toString());
    }
    co_return QString();
}

} // namespace accountcode
