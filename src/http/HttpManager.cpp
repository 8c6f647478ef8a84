// The HTTP client's request styles: callback, awaited and upload, over one transport and
// one envelope decoder. Transport is in HttpTransport.cpp, the base address in HttpBaseUrl.cpp.
#include "http/HttpManager.h"

#include "eventbus/EventManager.h"
#include "http/HttpEnvelope.h"
#include "http/HttpUrl.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"
#include "utils/TeardownDelete.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace {

std::function<void()>& loadingDismisser()
{
    static std::function<void()> f;
    return f;
}

std::function<void(const QString&)>& toastPresenter()
{
    static std::function<void(const QString&)> f;
    return f;
}

// Without this check an unset dismisser would throw std::bad_function_call, so a program that
// never sets one still works.
void dismissLoading()
{
    if (loadingDismisser())
        loadingDismisser()();
}

} // namespace

HttpData::HttpData(const Json& json)
{
    // JSON null leaves _present false, so answer() sends neither a body nor a content type. An
    // empty object is a real body: {} is sent as the two bytes "{}".
    if (json.is_null())
        return;
    _present = true;
    _bytes = QByteArray::fromStdString(json.dump());
}

// Even an empty text counts as present: isEmpty() is then false, and answer() names the JSON
// content type although there are no bytes to send.
HttpData::HttpData(const QString& jsonText) : _present(true), _bytes(jsonText.toUtf8()) { }

// A string literal could otherwise convert to Json as well as to QString. Going through QString
// keeps it as JSON text, where Json would make it one quoted string.
HttpData::HttpData(const char* jsonText) : HttpData(QString::fromUtf8(jsonText)) { }

namespace {

HttpCall callOf(QByteArray method, QString path, HttpData data, Json params)
{
    HttpCall call;
    call.method = std::move(method);
    call.path = std::move(path);
    call.params = std::move(params);
    call.data = std::move(data);
    return call;
}

} // namespace

HttpCall HttpCall::get(QString path, Json params)
{
    return callOf("GET", std::move(path), {}, std::move(params));
}

HttpCall HttpCall::post(QString path, HttpData data, Json params)
{
    return callOf("POST", std::move(path), std::move(data), std::move(params));
}

HttpCall HttpCall::put(QString path, HttpData data, Json params)
{
    return callOf("PUT", std::move(path), std::move(data), std::move(params));
}

HttpCall HttpCall::patch(QString path, HttpData data, Json params)
{
    return callOf("PATCH", std::move(path), std::move(data), std::move(params));
}

HttpManager::HttpManager(QObject* parent) : QObject(parent), _nam(new QNetworkAccessManager(this))
{
    // _bus is a QPointer, so it turns null by itself if the bus is destroyed, and
    // postUnauthorized() then falls back to the application bus.
    _bus = &EventManager::instance();
}

HttpManager::~HttpManager() = default;

HttpManager& HttpManager::instance()
{
    // Owned by the application, but it goes when the application's teardown starts: left to
    // the application's children it would go after the event dispatcher, which its transfer
    // thread still wakes with every answer it hands over.
    static HttpManager* manager = [] {
        auto* client = new HttpManager(QCoreApplication::instance());
        deleteAtTeardown(client);
        return client;
    }();
    return *manager;
}
// Can be called again: a good address rebuilds the headers from stored values, while a refused one
// keeps the earlier address and headers but blocks requests through _initialized.
bool HttpManager::init(const QString& baseUrl)
{
    const BaseUrlChoice choice = checkBaseUrl(baseUrl);
    if (!choice.error.isEmpty()) {
        _initialized = false;
        _initError = choice.error;
        MLog::d("HttpManager", "init", choice.error);
        return false;
    }
    _baseUrl = QUrl(choice.url);
    _initError.clear();
    // Emptied before the stored values are read, so a header set earlier, such as a shop id no
    // longer stored, cannot survive a new init().
    _headers.clear();
    setCookies();
    _headers.insert("deviceplatform", "android");
    _headers.insert("Accept-Language", "zh_CN");
    if (auto shopId = SpUtil::getInt(PrefKeys::shopId))
        _headers.insert("shop-id", QByteArray::number(*shopId));
    _initialized = true;
    return true;
}

QString HttpManager::getCookies()
{
    return SpUtil::getString(PrefKeys::accessToken).value_or(QString());
}

// Without a stored token the header is still set, with an empty value. sendTo() compares the exact
// spelling of this key to hold it back from other hosts, so both places must change together.
void HttpManager::setCookies()
{
    _headers.insert("Authorization", getCookies().toUtf8());
}

void HttpManager::setAuthorization(const QString& token)
{
    _headers.insert("Authorization", token.toUtf8());
}

void HttpManager::onRefreshCookies()
{
    setCookies();
    // The headers are not emptied here as in init(), so the old shop id has to be removed
    // explicitly when none is stored.
    if (auto shopId = SpUtil::getInt(PrefKeys::shopId))
        _headers.insert("shop-id", QByteArray::number(*shopId));
    else
        _headers.remove("shop-id");
}

void HttpManager::clearAuthorization()
{
    _headers.insert("Authorization", QByteArray(""));
}

void HttpManager::setLoadingDismisser(std::function<void()> dismiss)
{
    loadingDismisser() = std::move(dismiss);
}

void HttpManager::setToastPresenter(std::function<void(const QString&)> show)
{
    toastPresenter() = std::move(show);
}

void HttpManager::showToast(const QString& text)
{
    if (toastPresenter())
        toastPresenter()(text);
}

void HttpManager::postUnauthorized()
{
    (_bus ? *_bus : EventManager::instance()).post(UnauthorizedEvent{});
}

// Cancelled outcomes come through here too, so a caller of the awaited styles sees a cancel as a
// thrown HttpError.
void HttpManager::throwFailure(const Outcome& out)
{
    // The server no longer knows this login: the sign-out road starts once the caller took it.
    if (out.status == 401)
        postUnauthorized();
    throw out.error;
}

// Data wins over the other fields of the decoded answer. Without data, the sign-out is posted
// before the throw, which ends the method, and a refusal that names no error becomes the unknown
// one.
Json HttpManager::decodeOrThrow(const QByteArray& body, const HttpEnvelope::Rules& rules)
{
    HttpEnvelope::Decoded answer = HttpEnvelope::decode(body, rules);
    if (answer.data)
        return std::move(*answer.data);
    if (answer.signOut)
        postUnauthorized();
    throw answer.error.value_or(HttpError::unknown());
}

namespace {
// Values of sensitive parameters, so the log can hide them where they land in the path.
QStringList secretValuesOf(const Json& params)
{
    QStringList out;
    if (!params.is_object())
        return out;
    // The key decides and the value is collected: when MLog counts "k" as sensitive, {"k": "abc"}
    // adds "abc". Values that textOf() gives no text for are left out.
    for (auto it = params.begin(); it != params.end(); ++it)
        if (MLog::isSensitiveKey(QString::fromStdString(it.key())))
            if (auto t = HttpUrl::textOf(it.value()))
                out << *t;
    return out;
}
} // namespace

QCoro::Task<Json> HttpManager::request(HttpCall call)
{
    HttpAnswer read = co_await answer(std::move(call));
    co_return std::move(read.data);
}

// The call is taken by value because the coroutine goes on after its caller has returned; a
// reference to a temporary would dangle at the first co_await. The client itself must outlive the
// wait.
QCoro::Task<HttpAnswer> HttpManager::answer(HttpCall call)
{
    if (!_initialized || !isConnected(_baseUrl)) {
        // Nothing is sent; the failure still comes from the event loop, never inside the call.
        const HttpError refusal = _initialized ? HttpError::networkError() : HttpError::unknown();
        // A QCoro task starts running inside the call, so this zero wait is what hands the caller
        // its task before the refusal is raised.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        failRequest(refusal);
    }
    // The default params are null, and _restfulUrl() edits its argument in place, so it needs an
    // object to work on.
    Json params = call.params.is_object() ? std::move(call.params) : Json::object();
    // Must come before send() and secretValuesOf(), so that the query and the hidden values are
    // both taken from the params as this call leaves them.
    const QString resolved = _restfulUrl(call.path, params);
    QNetworkReply* reply = send(call.method, resolved, params, call.data.bytes(),
                                call.data.isEmpty() ? QByteArray() : QByteArray("application/json"),
                                QString::fromLatin1(kCommonTag), call.timeOutMs, secretValuesOf(params) + call.hidden);
    co_await reply;
    // Deletion waits for the event loop, so finish() can still read the reply on the next line.
    // finish() must run once for a reply, since it also removes the reply from the pending table
    // and the tags.
    reply->deleteLater();
    const Outcome out = finish(reply);
    if (out.kind != Outcome::Body)
        failRequest(out.error, out.status == 401);
    HttpEnvelope::Decoded decoded = HttpEnvelope::decode(out.body, HttpEnvelope::lenientRules());
    if (decoded.read)
        MLog::d("HttpManager", "code", decoded.code ? QString::number(*decoded.code) : QStringLiteral("null"));
    // noData tells answer()'s caller that data holds the whole envelope; request() drops that
    // flag.
    if (decoded.data)
        co_return HttpAnswer{std::move(*decoded.data), decoded.noData};
    failRequest(decoded.error.value_or(HttpError::unknown()), decoded.signOut);
}

// Ends a failed answer() in a fixed order: log, schedule the overlay's removal, queue the
// sign-out, throw. Only the logged copy has its JSON data masked; the caller gets the error
// unchanged.
void HttpManager::failRequest(const HttpError& error, bool signOut)
{
    MLog::d("HttpManager", "onError",
            HttpError(error.code(), error.message(), MLog::maskJson(error.data())).toString());
    // The overlay comes down once the caller has taken the failure.
    QTimer::singleShot(0, this, [] { dismissLoading(); });
    // The bus queues the event: it reaches its listeners after the caller has taken the failure.
    if (signOut)
        postUnauthorized();
    throw error;
}

// Shared by getAsync, postAsync and putAsync. Its failures bypass failRequest(), so the loading
// overlay stays up and the caller has to deal with it. Being a coroutine, it delivers even the
// early refusals when the task is awaited.
QCoro::Task<Json> HttpManager::awaitedRequest(QByteArray method, QString path, Json params, std::optional<QString> tag)
{
    if (!_initialized)
        throw HttpError::unknown();
    if (!isConnected(_baseUrl))
        throw HttpError::networkError();
    if (!params.is_object())
        params = Json::object();
    const QString resolved = _restfulUrl(path, params);
    // The params travel in the query and the body stays empty, yet methods other than GET still
    // name the JSON content type.
    QNetworkReply* reply
        = send(method, resolved, params, {}, method == "GET" ? QByteArray() : QByteArray("application/json"), tag,
               std::nullopt, secretValuesOf(params));
    co_await reply;
    reply->deleteLater();
    const Outcome out = finish(reply);
    if (out.kind != Outcome::Body)
        throwFailure(out);
    co_return decodeOrThrow(out.body, HttpEnvelope::awaitedRules());
}

QCoro::Task<Json> HttpManager::getAsync(QString path, Json params, std::optional<QString> tag)
{
    co_return co_await awaitedRequest("GET", std::move(path), std::move(params), std::move(tag));
}

QCoro::Task<Json> HttpManager::postAsync(Json params, QString path)
{
    // Passes a tag rather than none, so sendTo() lists the request in _tags. A getAsync() without
    // a tag is not listed, and cancel() cannot reach it.
    co_return co_await awaitedRequest("POST", std::move(path), std::move(params), QString());
}

QCoro::Task<Json> HttpManager::putAsync(Json params, QString path, std::optional<QString> tag)
{
    co_return co_await awaitedRequest("PUT", std::move(path), std::move(params), std::move(tag));
}

QCoro::Task<Json> HttpManager::uploadAsync(HttpFormData form, QString path)
{
    if (!_initialized)
        throw HttpError::unknown();
    if (!isConnected(_baseUrl))
        throw HttpError::networkError();
    // Owned by this function until send() hands it to the reply, so an exit before that has to
    // delete it.
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& f : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(f.name));
        part.setBody(f.value);
        multiPart->append(part);
    }
    for (const auto& f : form.files) {
        // Parented to the form because setBodyDevice() takes no ownership and the file is read
        // while the upload runs; it must live as long as the form.
        auto* file = new QFile(f.path, multiPart);
        if (!file->open(QIODevice::ReadOnly)) {
            // Also closes and frees the files opened in earlier rounds, as they are its children.
            // Nothing has been sent yet.
            delete multiPart;
            throw HttpError::unknown();
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, f.contentType);
        // A quote would end the quoted file name early, so a"b.png is sent as a_b.png.
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(f.name, QString(f.fileName).replace('"', '_')));
        part.setBodyDevice(file);
        multiPart->append(part);
    }
    // The content type given here only reaches the log: sendTo() sets no such header for a form,
    // because Qt writes it with the boundary. The path skips _restfulUrl(), so a ":key" in it is
    // not replaced.
    QNetworkReply* reply
        = send("POST", path, Json::object(), {}, "multipart/form-data", QString(), std::nullopt, {}, multiPart);
    co_await reply;
    reply->deleteLater();
    const Outcome out = finish(reply);
    if (out.kind != Outcome::Body)
        throwFailure(out);
    co_return decodeOrThrow(out.body, HttpEnvelope::uploadRules());
}

#include "moc_HttpManager.cpp"
