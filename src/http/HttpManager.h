#pragma once
// The one HTTP client of an interface instance: base address, fixed headers, response
// envelope rules and the mapping of every failure to an HttpError.
//
// Every request is awaited and ends exactly once: with the answer's data, or by throwing
// HttpError (refusal, transport failure, cancel). Two envelope readings:
// request(HttpCall): "data" for code 0, 200 or none (the whole envelope when "data" is null),
// the failure's text in "msg"; code -1 and 401 fail and post UnauthorizedEvent; a failure
// takes down the loading overlay. A JSON body may go with it.
// getAsync/postAsync/putAsync: "data" for code 0 only, the failure's text in "message"; the
// parameters go in the query, never in a body.
// Every style decodes the envelope through HttpEnvelope; an answer longer than 64 MB or
// nested deeper than 64 levels counts as unreadable.
#include "eventbus/EventManager.h"
#include "http/BriskLogInterceptor.h"
#include "http/HttpError.h"
#include "utils/Json.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

class QNetworkAccessManager;
class QNetworkReply;
class QHttpMultiPart;

namespace HttpEnvelope {
struct Rules;
struct Decoded;
} // namespace HttpEnvelope

// The body of a request(HttpCall): a JSON value sent as JSON, or a text that is
// already JSON (for example an array) sent unchanged.
class HttpData {
public:
    HttpData() = default;
    HttpData(const Json& json); // NOLINT: implicit on purpose
    HttpData(const QString& jsonText); // NOLINT
    HttpData(const char* jsonText); // NOLINT

    bool isEmpty() const { return !_present; }
    QByteArray bytes() const { return _bytes; }

private:
    bool _present = false;
    QByteArray _bytes;
};

// A multipart form for uploads.
struct HttpFormData {
    struct Field {
        QString name;
        QByteArray value;
    };
    struct File {
        QString name; // form field name
        QString path; // file on disk
        QString fileName; // name sent
        QByteArray contentType;
    };
    QList<Field> fields;
    QList<File> files;

    void addField(const QString& name, const QByteArray& value) { fields << Field{name, value}; }
    void addFile(const QString& name, const QString& path, const QString& fileName, const QByteArray& contentType)
    {
        files << File{name, path, fileName, contentType};
    }
};

// A lenient answer's data, and whether the envelope carried none (then data is the envelope).
struct HttpAnswer {
    Json data;
    bool noData = false;
};

// One request read by the lenient envelope (see above).
struct HttpCall {
    QByteArray method = "GET";
    QString path;
    Json params = nullptr; // the query; ":key" in the path takes its value
    HttpData data; // the JSON body, none when empty
    std::optional<int> timeOutMs;
    // Values typed by the user that the log must not show wherever they land (path, query or
    // body), beside the values of the keys MLog always hides.
    QStringList hidden;

    static HttpCall get(QString path, Json params = nullptr);
    static HttpCall post(QString path, HttpData data = {}, Json params = nullptr);
    static HttpCall put(QString path, HttpData data = {}, Json params = nullptr);
    static HttpCall patch(QString path, HttpData data = {}, Json params = nullptr);
};

class HttpManager : public QObject {
    Q_OBJECT
public:
    using ErrorCallback = std::function<void(const HttpError&)>;
    using ProgressCallback = std::function<void(qint64 received, qint64 total)>;

    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8848/prod-api/";
    static constexpr const char* kCommonTag = "common";

    explicit HttpManager(QObject* parent = nullptr);
    ~HttpManager() override;

    // The client of the cashier window.
    static HttpManager& instance();

    // --- base address ------------------------------------------------------------
    struct BaseUrlChoice {
        QString url; // normalised (ends with "/"); empty when refused
        QString error; // why it was refused
    };
    // "--api-base URL" (or "--api-base=URL"), else KORVANE_API_BASE, else the local demo
    // back office; then checked by checkBaseUrl().
    static BaseUrlChoice resolveBaseUrl(const QStringList& arguments);
    // Plain http only for loopback hosts; anything else must be https.
    static BaseUrlChoice checkBaseUrl(const QString& url);

    // Sets up the client. A refused address leaves it uninitialised (every request then
    // fails as "UNKNOWN" and nothing is sent); initError() says why.
    bool init(const QString& baseUrl);
    bool isInitialized() const { return _initialized; }
    QString initError() const { return _initError; }
    QUrl baseUrl() const { return _baseUrl; }

    // --- headers ------------------------------------------------------------------
    // "Authorization" from the stored access token.
    void setCookies();
    static QString getCookies();
    // "Authorization" from a token held in memory (the customer display never stores one).
    void setAuthorization(const QString& token);
    // setCookies(), then "shop-id" from the stored shop id.
    void onRefreshCookies();
    // Drops the access token from the headers (logout).
    void clearAuthorization();
    QMap<QByteArray, QByteArray> headers() const { return _headers; }

    // --- requests (throw HttpError) -------------------------------------------------
    QCoro::Task<Json> request(HttpCall call);
    // As request, telling an answer without data apart from one with data.
    QCoro::Task<HttpAnswer> answer(HttpCall call);
    // answer in two steps, for a caller that reads the answer's bytes itself: the body (throws
    // a failed transfer's HttpError), then ending the request on its decoded lenient envelope
    // (logs its code; the answer, or throws the refusal as answer does).
    QCoro::Task<QByteArray> answerBody(HttpCall call);
    HttpAnswer settleAnswer(HttpEnvelope::Decoded decoded);
    QCoro::Task<Json> getAsync(QString path, Json params = nullptr, std::optional<QString> tag = std::nullopt);
    QCoro::Task<Json> postAsync(Json params, QString path);
    QCoro::Task<Json> putAsync(Json params, QString path, std::optional<QString> tag = std::nullopt);
    // POST of a multipart form; reads only "code"; the result is "data", else "url".
    QCoro::Task<Json> uploadAsync(HttpFormData form, QString path);

    // Downloads an absolute address to savePath (written whole or not at all).
    void download(ErrorCallback onError, ProgressCallback onProgress, const QString& savePath,
                  std::function<void(const QString& savePath)> onSuccess, const QString& url);

    // The service-terms page as text ("" for a 2xx other than 200). Throws HttpError.
    QCoro::Task<QString> getRawData();
    // The body of a GET to an absolute address held to checkBaseUrl's rules, refused (as
    // HttpError) beyond maxBytes; redirects stay on its origin; no envelope is read and no
    // sign-out follows a 401.
    QCoro::Task<QByteArray> getBytes(QUrl url, qint64 maxBytes);
    // Defaults to the base address's origin + "/static/clause.html".
    void setTermsUrl(const QString& url) { _termsUrl = url; }
    QString termsUrl() const;

    // Drops parameters that are null or empty text (in place), then replaces ":key" in
    // the path by the value, encoded as one path segment. The entries stay in params.
    static QString _restfulUrl(const QString& path, Json& params);

    // Aborts the requests currently running under a tag.
    void cancel(const QString& tag);

    // --- wiring ---------------------------------------------------------------------
    // The bus that gets UnauthorizedEvent (the application bus by default).
    void setEventBus(EventManager* bus) { _bus = bus; }
    EventManager* eventBus() const { return _bus; }
    // Set by the user-interface layer: take down the blocking loading overlay after an
    // error callback; show a short message (used by the image upload handler).
    static void setLoadingDismisser(std::function<void()> dismiss);
    static void setToastPresenter(std::function<void(const QString&)> show);
    static void showToast(const QString& text);
    // How long a request may go without progress when its call names no limit
    // (kDefaultTimeoutMs); tests of unanswered requests shorten it.
    void setDefaultTimeoutMs(int ms) { _defaultTimeoutMs = ms; }
    // Forces the connectivity state (tests); none follows the system.
    void setConnectivityOverride(std::optional<bool> online) { _onlineOverride = online; }
    // Unknown counts as connected; loopback targets never need the network.
    bool isConnected(const QUrl& target) const;

private:
    struct Pending;
    // What the transport made of an answer.
    struct Outcome {
        enum Kind { Body, Failed, Cancelled } kind = Body;
        HttpError error;
        QByteArray body;
        int status = 0;
    };

    QNetworkReply* send(const QByteArray& method, const QString& path, const Json& params, const QByteArray& body,
                        const QByteArray& contentType, std::optional<QString> tag, std::optional<int> timeoutMs,
                        const QStringList& secrets, QHttpMultiPart* multiPart = nullptr);
    QNetworkReply* sendTo(const QByteArray& method, const QUrl& url, const QByteArray& body,
                          const QByteArray& contentType, std::optional<QString> tag, std::optional<int> timeoutMs,
                          const QStringList& secrets, QHttpMultiPart* multiPart = nullptr,
                          bool sameOriginRedirects = false);
    // Time-outs and the size cap of a reply that has just been sent.
    static void watch(QNetworkReply* reply, const std::shared_ptr<Pending>& state, int timeoutMs);
    Outcome finish(QNetworkReply* reply);
    // A GET read as bytes, no envelope: the answer of a 2xx, else throws.
    QCoro::Task<Outcome> plainGet(QUrl url, qint64 maxBytes, bool sameOriginRedirects);
    QCoro::Task<Json> awaitedRequest(QByteArray method, QString path, Json params, std::optional<QString> tag);
    // Logs a failure of request() and throws it; the loading overlay comes down and the
    // sign-out (when asked) is posted after the caller has taken it.
    [[noreturn]] void failRequest(const HttpError& error, bool signOut = false);
    void postUnauthorized();
    // Throws a failure of the awaited styles; a 401 status posts the sign-out first.
    [[noreturn]] void throwFailure(const Outcome& out);
    // The answer's "data" by the style's rules; throws its HttpError otherwise.
    Json decodeOrThrow(const QByteArray& body, const HttpEnvelope::Rules& rules);
    QUrl urlFor(const QString& path, const Json& params) const;

    QNetworkAccessManager* _nam = nullptr;
    BriskLogInterceptor _log;
    bool _initialized = false;
    QString _initError;
    QUrl _baseUrl;
    QString _termsUrl;
    QMap<QByteArray, QByteArray> _headers;
    QHash<QString, QList<QPointer<QNetworkReply>>> _tags;
    QPointer<EventManager> _bus;
    std::optional<bool> _onlineOverride;
    int _defaultTimeoutMs = kDefaultTimeoutMs;
};
