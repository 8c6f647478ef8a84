/*
 * Builds the SMS code and account requests and fetches the terms document with its pictures. The
 * account requests go through sendTyped, which attaches the typed values to the call as texts to
 * hide and hands it to requestOutcome. The terms functions talk to HttpManager directly and turn
 * an HttpError into an empty result.
 */
#include "routes/account/AccountCodeRequests.h"

#include "common/Global.h"
#include "http/HttpUrl.h"
#include "utils/MLog.h"

#include <QBuffer>
#include <QImageReader>

namespace accountcode {

namespace {

// The model the back office records for codes asked by this cashier program.
constexpr const char* kCodeDeviceModel = "KESTRO";

// The non-empty values among those typed, for the log to hide.
QStringList typedValues(std::initializer_list<QString> values)
{
    // Empty values are left out, since an empty text has nothing to hide and would match anywhere
    // in a log line.
    QStringList out;
    for (const QString& v : values)
        if (!v.isEmpty())
            out << v;
    return out;
}

QCoro::Task<RequestOutcome> sendTyped(HttpCall call, QStringList hidden)
{
    // The hidden texts must be on the call before it is moved into requestOutcome, which takes it
    // from there.
    call.hidden = std::move(hidden);
    return requestOutcome(std::move(call));
}

} // namespace

QCoro::Task<RequestOutcome> requestCode(QString phone, CodeType type)
{
    // The type goes out as the enum's number, so a phone change sends -1. The empty second
    // argument of post is the body; the values travel in the query as the third.
    const Json params{{"mobile", phone.toStdString()}, {"type", int(type)}, {"deviceModel", kCodeDeviceModel}};
    return sendTyped(HttpCall::post(QStringLiteral("EsMember/mscode"), {}, params), typedValues({phone}));
}

QCoro::Task<RequestOutcome> requestRecoveryCode(QString phone)
{
    // Without a stored shop the path still needs its segment, so the word "null" fills it; with
    // shop 12 the path is "EsMember/mscode/12/" and then the phone.
    const std::optional<qint64> shopId = Global::getShopId();
    const QString path
        = HttpUrl::path({QStringLiteral("EsMember/mscode"), shopId ? HttpUrl::segment(*shopId) : QStringLiteral("null"),
                         HttpUrl::segment(phone)});
    return sendTyped(HttpCall::get(path), typedValues({phone}));
}

QCoro::Task<RequestOutcome> registerAccount(QString phone, QString password, QString code, QString name)
{
    const Json body{{"username", phone.toStdString()},
                    {"password", password.toStdString()},
                    {"code", code.toStdString()},
                    {"name", name.toStdString()}};
    return sendTyped(HttpCall::post(QStringLiteral("system/user/add"), body),
                     typedValues({phone, password, code, name}));
}

QCoro::Task<RequestOutcome> resetPassword(QString phone, QString password, QString captcha)
{
    const Json body{
        {"username", phone.toStdString()}, {"password", password.toStdString()}, {"captcha", captcha.toStdString()}};
    return sendTyped(HttpCall::post(QStringLiteral("system/user/resetPwd"), body),
                     typedValues({phone, password, captcha}));
}

QCoro::Task<RequestOutcome> checkCaptcha(QString phone, QString captcha)
{
    const Json params{{"phone", phone.toStdString()}, {"captcha", captcha.toStdString()}};
    return sendTyped(HttpCall::post(QStringLiteral("mina/checkCaptcha"), {}, params), typedValues({phone, captcha}));
}

QCoro::Task<RequestOutcome> updatePhone(QString newPhone, QString code)
{
    const Json params{{"newUserName", newPhone.toStdString()}, {"code", code.toStdString()}};
    return sendTyped(HttpCall::post(QStringLiteral("system/user/updatePhone"), {}, params),
                     typedValues({newPhone, code}));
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

std::optional<QUrl> termsPictureUrl(const QString& name)
{
    const QUrl document(HttpManager::instance().termsUrl(), QUrl::TolerantMode);
    // An absolute name replaces the document's address when resolved, so the origin has to be
    // checked on the result and not on the name. A relative "a.png" beside "/docs/terms.html"
    // becomes "/docs/a.png" and passes.
    const QUrl url = document.resolved(QUrl(name.trimmed(), QUrl::TolerantMode));
    if (!url.isValid() || !HttpUrl::sameOrigin(url, document))
        return std::nullopt;
    return url;
}

QCoro::Task<QImage> fetchTermsPicture(QUrl url)
{
    QByteArray bytes;
    try {
        bytes = co_await HttpManager::instance().getBytes(url, kTermsPictureBytes);
    } catch (const HttpError& e) {
        MLog::d(QStringLiteral("AccountCodeRequests"), QStringLiteral("fetchTermsPicture"), e.toString());
        co_return QImage();
    }
    // The buffer only points at bytes, which must stay alive and unchanged until the reader is
    // done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The allocation limit below counts megabytes of decoded picture: 4000 x 4000 at 4 bytes a
    // pixel is about 61 and passes, 5000 x 5000 is about 95 and gives a null image. It is a static
    // setting in Qt, so other image readers in the program get it as well.
    QImageReader reader(&buffer);
    // A small file can still claim a huge picture; such a picture is not decoded.
    reader.setAllocationLimit(64);
    co_return reader.read();
}

} // namespace accountcode
