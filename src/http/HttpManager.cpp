#include "http/HttpManager.h"

#include "eventbus/EventManager.h"
#include "http/HttpUrl.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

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

void dismissLoading()
{
    if (loadingDismisser())
        loadingDismisser()();
}

// The envelope's code: "code", else "status". Null counts as absent.
struct Code {
    enum Kind { Absent, Value, Invalid } kind = Absent;
    qint64 value = 0;
};

Code readCode(const Json& env, bool statusToo)
{
    auto read = [](const Json& v) {
        Code c;
        if (v.is_number_integer()) {
            c.kind = Code::Value;
            c.value = v.get<qint64>();
        } else {
            c.kind = Code::Invalid;
        }
        return c;
    };
    if (env.contains("code") && !env["code"].is_null())
        return read(env["code"]);
    if (statusToo && env.contains("status") && !env["status"].is_null())
        return read(env["status"]);
    return {};
}

Json field(const Json& env, const char* key)
{
    auto it = env.find(key);
    return it == env.end() ? Json() : *it;
}

// The error text: the named key when it is text, else "data" when that is text.
// A named key holding anything else than text or null is a fault.
std::optional<std::optional<QString>> messageOf(const Json& env, const char* key)
{
    const Json m = field(env, key);
    if (m.is_string())
        return std::optional<QString>(QString::fromStdString(m.get<std::string>()));
    if (!m.is_null())
        return std::nullopt;
    const Json d = field(env, "data");
    if (d.is_string())
        return std::optional<QString>(QString::fromStdString(d.get<std::string>()));
    return std::optional<QString>();
}

HttpError::Failure failureOf(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::SslHandshakeFailedError: return HttpError::Failure::BadCertificate;
    case QNetworkReply::OperationCanceledError: return HttpError::Failure::Cancel;
    case QNetworkReply::TimeoutError: return HttpError::Failure::ConnectTimeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError: return HttpError::Failure::ConnectionError;
    default: return HttpError::Failure::Other;
    }
}

} // namespace

// Book-keeping of one running request.
struct HttpManager::Pending {
    BriskLogInterceptor::RequestInfo info;
    std::optional<QString> tag;
    bool requestSent = false;
    qint64 bytesSent = 0;
    bool cancelled = false;
    std::optional<HttpError::Failure> timedOut;
};

struct HttpManager::Outcome {
    enum Kind { Body, Failed, Cancelled } kind = Body;
    HttpError error;
    QByteArray body;
    int status = 0;
};

namespace {
// Replies in flight and their book-keeping; one table for every client instance.
QHash<QNetworkReply*, std::shared_ptr<void>>& pendingTable()
{
    static QHash<QNetworkReply*, std::shared_ptr<void>> table;
    return table;
}
} // namespace

HttpData::HttpData(const nlohmann::ordered_json& json)
{
    if (json.is_null())
        return;
    _present = true;
    _bytes = QByteArray::fromStdString(json.dump());
}

HttpData::HttpData(const QString& jsonText) : _present(true), _bytes(jsonText.toUtf8()) { }

HttpData::HttpData(const char* jsonText) : HttpData(QString::fromUtf8(jsonText)) { }

HttpManager::HttpManager(QObject* parent) : QObject(parent), _nam(new QNetworkAccessManager(this))
{
    _bus = &EventManager::instance();
}

HttpManager::~HttpManager() = default;

HttpManager& HttpManager::instance()
{
    static HttpManager* manager = new HttpManager(QCoreApplication::instance());
    return *manager;
}

HttpManager::BaseUrlChoice HttpManager::checkBaseUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {{}, QStringLiteral("The back-office address is not a valid http(s) address: %1").arg(text)};
    if (scheme == QLatin1String("http") && !HttpUrl::isLoopbackHost(url.host()))
        return {{},
                QStringLiteral("The back-office address must use https (plain http is allowed only on this "
                               "computer): %1")
                    .arg(text)};
    if (!url.userInfo().isEmpty())
        return {{}, QStringLiteral("The back-office address must not carry a user name or password.")};
    QString normalised = url.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!normalised.endsWith(QLatin1Char('/')))
        normalised += QLatin1Char('/');
    return {normalised, {}};
}

HttpManager::BaseUrlChoice HttpManager::resolveBaseUrl(const QStringList& arguments)
{
    const QString flag = QStringLiteral("--api-base");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == flag) {
            if (i + 1 >= arguments.size())
                return {{}, QStringLiteral("--api-base needs an address")};
            return checkBaseUrl(arguments[i + 1]);
        }
        if (a.startsWith(flag + QLatin1Char('=')))
            return checkBaseUrl(a.mid(flag.size() + 1));
    }
    const QString env = qEnvironmentVariable("KORVANE_API_BASE");
    if (!env.isEmpty())
        return checkBaseUrl(env);
    return checkBaseUrl(QString::fromLatin1(kDefaultBaseUrl));
}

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

void HttpManager::setCookies()
{
    _headers.insert("Authorization", getCookies().toUtf8());
}

void HttpManager::onRefreshCookies()
{
    setCookies();
    if (auto shopId = SpUtil::getInt(PrefKeys::shopId))
        _headers.insert("shop-id", QByteArray::number(*shopId));
    else
        _headers.remove("shop-id");
}

void HttpManager::clearAuthorization()
{
    _headers.insert("Authorization", QByteArray(""));
}

QString HttpManager::termsUrl() const
{
    if (!_termsUrl.isEmpty())
        return _termsUrl;
    QUrl u = _baseUrl;
    u.setPath(QStringLiteral("/static/clause.html"));
    return u.toString(QUrl::FullyEncoded);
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

bool HttpManager::isConnected(const QUrl& target) const
{
    if (_onlineOverride)
        return *_onlineOverride;
    if (HttpUrl::isLoopbackHost(target.host()))
        return true;
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded || !QNetworkInformation::instance())
        return true;
    // Unknown is common on Linux; only a definite "disconnected" stops a request.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QString HttpManager::_restfulUrl(const QString& path, Json& params)
{
    if (!params.is_object())
        return path;
    for (auto it = params.begin(); it != params.end();) {
        const auto text = HttpUrl::textOf(it.value());
        if (!text || text->isEmpty())
            it = params.erase(it);
        else
            ++it;
    }
    QString out = path;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (out.contains(key))
            out.replace(QLatin1Char(':') + key, HttpUrl::segment(*HttpUrl::textOf(it.value())));
    }
    return out;
}

QUrl HttpManager::urlFor(const QString& path, const Json& params) const
{
    QUrl url;
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) {
        url = QUrl(path, QUrl::TolerantMode);
    } else {
        QString rel = path;
        while (rel.startsWith(QLatin1Char('/')))
            rel.remove(0, 1);
        url = QUrl(_baseUrl.toString(QUrl::FullyEncoded) + rel, QUrl::TolerantMode);
    }
    const QByteArray query = HttpUrl::query(params);
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QNetworkReply* HttpManager::send(const QByteArray& method, const QString& path, const Json& params,
                                 const QByteArray& body, const QByteArray& contentType, std::optional<QString> tag,
                                 std::optional<int> timeoutMs, const QStringList& secrets, QHttpMultiPart* multiPart)
{
    return sendTo(method, urlFor(path, params), body, contentType, std::move(tag), timeoutMs, secrets, multiPart);
}

QNetworkReply* HttpManager::sendTo(const QByteArray& method, const QUrl& url, const QByteArray& body,
                                   const QByteArray& contentType, std::optional<QString> tag,
                                   std::optional<int> timeoutMs, const QStringList& secrets, QHttpMultiPart* multiPart)
{
    QNetworkRequest req(url);
    auto state = std::make_shared<Pending>();
    // The token and shop id go to the back office only, never to another host.
    const bool own = HttpUrl::sameOrigin(url, _baseUrl);
    for (auto it = _headers.begin(); it != _headers.end(); ++it) {
        if (!own && (it.key() == "Authorization" || it.key() == "shop-id"))
            continue;
        req.setRawHeader(it.key(), it.value());
        state->info.headers << qMakePair(it.key(), it.value());
    }
    if (!contentType.isEmpty() && !multiPart) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        state->info.headers << qMakePair(QByteArray("content-type"), contentType);
    }
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     own ? QNetworkRequest::SameOriginRedirectPolicy : QNetworkRequest::NoLessSafeRedirectPolicy);

    const int timeout = timeoutMs.value_or(kDefaultTimeoutMs);
    state->info.url = url;
    state->info.method = method;
    state->info.body = multiPart ? QByteArray("<multipart form>") : body;
    state->info.contentType = contentType;
    state->info.connectTimeoutMs = timeout;
    state->info.receiveTimeoutMs = timeout;
    state->info.secretValues = secrets;
    state->tag = tag;

    _log.onRequest(state->info);

    // The standard verbs go through their own calls: only those report requestSent(),
    // which tells a connect time-out from a receive time-out.
    QNetworkReply* reply = nullptr;
    if (multiPart) {
        reply = method == "POST" ? _nam->post(req, multiPart) : _nam->sendCustomRequest(req, method, multiPart);
        multiPart->setParent(reply);
    } else if (method == "GET" && body.isEmpty()) {
        reply = _nam->get(req);
    } else if (method == "POST") {
        reply = _nam->post(req, body);
    } else if (method == "PUT") {
        reply = _nam->put(req, body);
    } else {
        reply = _nam->sendCustomRequest(req, method, body);
    }
    pendingTable().insert(reply, state);
    if (tag)
        _tags[*tag] << QPointer<QNetworkReply>(reply);

    // Inactivity limit: restarted by every sign of progress.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(timeout);
    QPointer<QNetworkReply> guard(reply);
    connect(timer, &QTimer::timeout, reply, [state, guard] {
        if (!guard)
            return;
        if (!state->requestSent)
            state->timedOut
                = state->bytesSent > 0 ? HttpError::Failure::SendTimeout : HttpError::Failure::ConnectTimeout;
        else
            state->timedOut = HttpError::Failure::ReceiveTimeout;
        guard->abort();
    });
    auto restart = [timer] { timer->start(); };
    connect(reply, &QNetworkReply::requestSent, reply, [state, restart] {
        state->requestSent = true;
        restart();
    });
    connect(reply, &QNetworkReply::uploadProgress, reply, [state, restart](qint64 sent, qint64) {
        state->bytesSent = sent;
        restart();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, restart);
    connect(reply, &QNetworkReply::metaDataChanged, reply, restart);
    connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    timer->start();
    return reply;
}

void HttpManager::cancel(const QString& tag)
{
    const auto replies = _tags.take(tag);
    for (const auto& r : replies) {
        if (!r || r->isFinished())
            continue;
        if (auto s = std::static_pointer_cast<Pending>(pendingTable().value(r.data())))
            s->cancelled = true;
        r->abort();
    }
}

HttpManager::Outcome HttpManager::finish(QNetworkReply* reply)
{
    auto state = std::static_pointer_cast<Pending>(pendingTable().take(reply));
    if (!state)
        state = std::make_shared<Pending>();
    if (state->tag) {
        auto& list = _tags[*state->tag];
        list.removeIf([reply](const QPointer<QNetworkReply>& p) { return !p || p.data() == reply; });
        if (list.isEmpty())
            _tags.remove(*state->tag);
    }

    Outcome out;
    out.body = reply->isOpen() ? reply->readAll() : QByteArray();
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.status = statusAttr.toInt();

    if (state->timedOut) {
        out.kind = Outcome::Failed;
        out.error = HttpError::fromTransportFailure(*state->timedOut);
        _log.onError(state->info, reply, out.error.toString(), out.body);
        return out;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError && state->cancelled) {
        out.kind = Outcome::Cancelled;
        out.error = HttpError::fromTransportFailure(HttpError::Failure::Cancel);
        _log.onError(state->info, reply, out.error.toString(), out.body);
        return out;
    }
    if (statusAttr.isValid()) {
        if (out.status == 401) {
            out.kind = Outcome::Failed;
            const Json body = Json::parse(out.body.toStdString(), nullptr, false);
            if (!body.is_discarded() && body.is_object()) {
                const Json code = field(body, "code");
                const Json message = field(body, "message");
                out.error = HttpError(code.is_null() ? std::nullopt : HttpUrl::textOf(code),
                                      message.is_string()
                                          ? std::optional<QString>(QString::fromStdString(message.get<std::string>()))
                                          : std::nullopt);
            } else {
                out.error = HttpError::unauthorized();
            }
            _log.onError(state->info, reply, out.error.toString(), out.body);
            return out;
        }
        if (out.status < 200 || out.status > 299) {
            out.kind = Outcome::Failed;
            out.error = HttpError::fromTransportFailure(HttpError::Failure::BadResponse);
            _log.onError(state->info, reply, out.error.toString(), out.body);
            return out;
        }
    }
    if (reply->error() != QNetworkReply::NoError || !statusAttr.isValid()) {
        out.kind = Outcome::Failed;
        const auto failure
            = reply->error() == QNetworkReply::NoError ? HttpError::Failure::Other : failureOf(reply->error());
        out.error = HttpError::fromTransportFailure(failure);
        _log.onError(state->info, reply, reply->errorString(), out.body);
        return out;
    }
    _log.onResponse(state->info, reply, out.body);
    return out;
}

void HttpManager::postUnauthorized()
{
    (_bus ? *_bus : EventManager::instance()).post(UnauthorizedEvent{});
}

namespace {
// Values of sensitive parameters, so the log can hide them where they land in the path.
QStringList secretValuesOf(const Json& params)
{
    QStringList out;
    if (!params.is_object())
        return out;
    for (auto it = params.begin(); it != params.end(); ++it)
        if (MLog::isSensitiveKey(QString::fromStdString(it.key())))
            if (auto t = HttpUrl::textOf(it.value()))
                out << *t;
    return out;
}
} // namespace

void HttpManager::get(ErrorCallback onError, SuccessCallback onSuccess, const QString& path, Json params,
                      std::optional<int> timeOutMs)
{
    callbackRequest("GET", std::move(onError), std::move(onSuccess), path, std::move(params), {}, timeOutMs);
}

void HttpManager::post(ErrorCallback onError, SuccessCallback onSuccess, const QString& path, HttpData data,
                       Json params)
{
    callbackRequest("POST", std::move(onError), std::move(onSuccess), path, std::move(params), std::move(data), {});
}

void HttpManager::put(ErrorCallback onError, SuccessCallback onSuccess, const QString& path, HttpData data, Json params)
{
    callbackRequest("PUT", std::move(onError), std::move(onSuccess), path, std::move(params), std::move(data), {});
}

void HttpManager::patch(ErrorCallback onError, SuccessCallback onSuccess, const QString& path, HttpData data,
                        Json params)
{
    callbackRequest("PATCH", std::move(onError), std::move(onSuccess), path, std::move(params), std::move(data), {});
}

void HttpManager::callbackRequest(const QByteArray& method, ErrorCallback onError, SuccessCallback onSuccess,
                                  const QString& path, Json params, HttpData data, std::optional<int> timeOutMs)
{
    // The error action: the caller's callback, then the loading overlay comes down.
    auto errorAction = [onError](const HttpError& e) {
        MLog::d("HttpManager", "onError", HttpError(e.code(), e.message(), MLog::maskJson(e.data())).toString());
        if (onError)
            onError(e);
        dismissLoading();
    };
    auto later
        = [this, errorAction](HttpError e) { QTimer::singleShot(0, this, [errorAction, e] { errorAction(e); }); };

    if (!_initialized) {
        later(HttpError::unknown());
        return;
    }
    if (!isConnected(_baseUrl)) {
        later(HttpError::networkError());
        return;
    }
    if (!params.is_object())
        params = Json::object();
    const QString resolved = _restfulUrl(path, params);
    QNetworkReply* reply
        = send(method, resolved, params, data.bytes(), data.isEmpty() ? QByteArray() : "application/json",
               QString::fromLatin1(kCommonTag), timeOutMs, secretValuesOf(params));

    connect(reply, &QNetworkReply::finished, this, [this, reply, errorAction, onSuccess] {
        reply->deleteLater();
        const Outcome out = finish(reply);
        if (out.kind == Outcome::Cancelled)
            return;
        if (out.kind == Outcome::Failed) {
            errorAction(out.error);
            return;
        }
        const Json env = Json::parse(out.body.toStdString(), nullptr, false);
        if (env.is_discarded() || !env.is_object()) {
            errorAction(HttpError::unknown());
            return;
        }
        const Code code = readCode(env, true);
        if (code.kind == Code::Invalid) {
            errorAction(HttpError::unknown());
            return;
        }
        MLog::d("HttpManager", "code",
                code.kind == Code::Absent ? QStringLiteral("null") : QString::number(code.value));
        if (code.kind == Code::Absent || code.value == 0 || code.value == 200) {
            const Json data = field(env, "data");
            try {
                if (onSuccess)
                    onSuccess(data.is_null() ? env : data);
            } catch (...) {
                errorAction(HttpError::unknown());
            }
            return;
        }
        if (code.value == -1) {
            postUnauthorized();
            return;
        }
        const auto message = messageOf(env, "msg");
        if (!message) {
            errorAction(HttpError::unknown());
            return;
        }
        errorAction(HttpError(QString::number(code.value), *message, field(env, "data")));
        if (code.value == 401)
            postUnauthorized();
    });
}

QCoro::Task<HttpManager::Json> HttpManager::awaitedRequest(QByteArray method, QString path, Json params,
                                                           std::optional<QString> tag)
{
    if (!_initialized)
        throw HttpError::unknown();
    if (!isConnected(_baseUrl))
        throw HttpError::networkError();
    if (!params.is_object())
        params = Json::object();
    const QString resolved = _restfulUrl(path, params);
    QNetworkReply* reply
        = send(method, resolved, params, {}, method == "GET" ? QByteArray() : QByteArray("application/json"), tag,
               std::nullopt, secretValuesOf(params));
    co_await reply;
    reply->deleteLater();
    const Outcome out = finish(reply);
    if (out.kind != Outcome::Body)
        throw out.error;
    const Json env = Json::parse(out.body.toStdString(), nullptr, false);
    if (env.is_discarded() || !env.is_object())
        throw HttpError::unknown();
    const Code code = readCode(env, true);
    if (code.kind == Code::Invalid)
        throw HttpError::unknown();
    if (code.kind == Code::Value && code.value == 0)
        co_return field(env, "data");
    const auto message = messageOf(env, "message");
    if (!message)
        throw HttpError::unknown();
    if (code.kind == Code::Value && code.value == -1)
        postUnauthorized();
    throw HttpError(code.kind == Code::Absent ? QStringLiteral("null") : QString::number(code.value), *message,
                    field(env, "data"));
}

QCoro::Task<HttpManager::Json> HttpManager::getAsync(QString path, Json params, std::optional<QString> tag)
{
    co_return co_await awaitedRequest("GET", std::move(path), std::move(params), std::move(tag));
}

QCoro::Task<HttpManager::Json> HttpManager::postAsync(Json params, QString path)
{
    co_return co_await awaitedRequest("POST", std::move(path), std::move(params), QString());
}

QCoro::Task<HttpManager::Json> HttpManager::putAsync(Json params, QString path, std::optional<QString> tag)
{
    co_return co_await awaitedRequest("PUT", std::move(path), std::move(params), std::move(tag));
}

QCoro::Task<HttpManager::Json> HttpManager::uploadAsync(HttpFormData form, QString path)
{
    if (!_initialized)
        throw HttpError::unknown();
    if (!isConnected(_baseUrl))
        throw HttpError::networkError();
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& f : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(f.name));
        part.setBody(f.value);
        multiPart->append(part);
    }
    for (const auto& f : form.files) {
        auto* file = new QFile(f.path, multiPart);
        if (!file->open(QIODevice::ReadOnly)) {
            delete multiPart;
            throw HttpError::unknown();
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, f.contentType);
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(f.name, QString(f.fileName).replace('"', '_')));
        part.setBodyDevice(file);
        multiPart->append(part);
    }
    QNetworkReply* reply
        = send("POST", path, Json::object(), {}, "multipart/form-data", QString(), std::nullopt, {}, multiPart);
    co_await reply;
    reply->deleteLater();
    const Outcome out = finish(reply);
    if (out.kind != Outcome::Body)
        throw out.error;
    const Json env = Json::parse(out.body.toStdString(), nullptr, false);
    if (env.is_discarded() || !env.is_object())
        throw HttpError::unknown();
    const Code code = readCode(env, false);
    if (code.kind == Code::Invalid)
        throw HttpError::unknown();
    if (code.kind == Code::Value && code.value == 0) {
        const Json data = field(env, "data");
        co_return data.is_null() ? field(env, "url") : data;
    }
    const auto message = messageOf(env, "message");
    if (!message)
        throw HttpError::unknown();
    if (code.kind == Code::Value && code.value == -1)
        postUnauthorized();
    throw HttpError(code.kind == Code::Absent ? QStringLiteral("null") : QString::number(code.value), *message);
}

void HttpManager::download(ErrorCallback onError, ProgressCallback onProgress, const QString& savePath,
                           std::function<void(const QString&)> onSuccess, const QString& url)
{
    auto fail = [this, onError](HttpError e) {
        QTimer::singleShot(0, this, [onError, e] {
            if (onError)
                onError(e);
        });
    };
    const QUrl target(url, QUrl::TolerantMode);
    if (!target.isValid() || target.isRelative()) {
        fail(HttpError::unknown());
        return;
    }
    if (!isConnected(target)) {
        fail(HttpError::networkError());
        return;
    }
    QFileInfo info(savePath);
    QDir().mkpath(info.absolutePath());
    // Written to a temporary file and moved into place only when complete.
    auto file = std::make_shared<QSaveFile>(savePath);
    if (!file->open(QIODevice::WriteOnly)) {
        fail(HttpError::unknown());
        return;
    }
    QNetworkReply* reply = sendTo("GET", target, {}, {}, QString(), std::nullopt, {});
    connect(reply, &QNetworkReply::readyRead, reply, [reply, file] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status <= 299)
            file->write(reply->readAll());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [onProgress](qint64 received, qint64 total) {
        if (onProgress)
            onProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, file, onError, onSuccess, savePath] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray rest;
        if (status >= 200 && status <= 299 && reply->error() == QNetworkReply::NoError)
            rest = reply->readAll();
        Outcome out = finish(reply);
        // A download reports any status outside 2xx alike, 401 included.
        if (out.kind == Outcome::Failed && status == 401)
            out.error = HttpError::fromTransportFailure(HttpError::Failure::BadResponse);
        if (out.kind == Outcome::Cancelled) {
            file->cancelWriting();
            return;
        }
        if (out.kind == Outcome::Failed) {
            file->cancelWriting();
            if (onError)
                onError(out.error);
            return;
        }
        file->write(rest);
        if (!file->commit()) {
            if (onError)
                onError(HttpError::unknown());
            return;
        }
        if (onSuccess)
            onSuccess(savePath);
    });
}

QCoro::Task<QString> HttpManager::getRawData()
{
    const QUrl url(termsUrl(), QUrl::TolerantMode);
    if (!isConnected(url))
        throw HttpError::networkError();
    QNetworkReply* reply = sendTo("GET", url, {}, {}, std::nullopt, std::nullopt, {});
    co_await reply;
    reply->deleteLater();
    Outcome out = finish(reply);
    if (out.kind != Outcome::Body) {
        if (out.status == 401)
            out.error = HttpError::fromTransportFailure(HttpError::Failure::BadResponse);
        throw out.error;
    }
    co_return out.status == 200 ? QString::fromUtf8(out.body) : QString();
}
