// Transport of the HTTP client: sending, time-outs, cancelling, the answer's status and
// size, downloads. What the answer's body means is the envelope's business.
#include "http/HttpManager.h"

#include "http/HttpEnvelope.h"
#include "http/HttpUrl.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A post's body that reads once only. Qt sends a request again by itself when the connection
// drops before its answer; a post may have been booked by then, so it must not go twice
// unasked. A body that cannot be read again turns that resend into an error, which the caller
// sorts as an answer lost (and looks the post up).
class OneShotBody : public QIODevice {
public:
    // Opened at once, since Qt can only read an upload from an open device.
    explicit OneShotBody(QByteArray body) : _body(std::move(body)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Refusing to rewind is what stops a second sending. Qt reports it as ContentReSendError,
    // which failureOf() turns into a ConnectionError.
    bool reset() override { return false; }
    // QIODevice may read ahead into its own buffer, so _read can run in front of what was handed
    // out. With 10 bytes all read ahead and 4 taken, this gives 0 + 6 = 6.
    qint64 bytesAvailable() const override { return _body.size() - _read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A 5-byte body read with maxSize 4 gives 4, then 1, then -1 for the end. A read of zero
        // bytes while some remain gives 0, which must not look like the end.
        const qint64 n = std::min(maxSize, qint64(_body.size()) - _read);
        if (n <= 0)
            return _read >= _body.size() ? -1 : 0;
        std::memcpy(data, _body.constData() + _read, size_t(n));
        _read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _body;
    qint64 _read = 0;
};

// Sorts what Qt itself reported. finish() asks only after its own flags for time-out, size and
// cancel, because those aborts all show up as OperationCanceledError and would read as Cancel
// here.
HttpError::Failure failureOf(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::SslHandshakeFailedError: return HttpError::Failure::BadCertificate;
    case QNetworkReply::OperationCanceledError: return HttpError::Failure::Cancel;
    case QNetworkReply::TimeoutError: return HttpError::Failure::ConnectTimeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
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
    // Together with bytesSent this decides which kind of time-out watch() records.
    bool requestSent = false;
    qint64 bytesSent = 0;
    // Set by cancel() before it aborts, so finish() can tell a wanted cancel from an abort with
    // another cause.
    bool cancelled = false;
    std::optional<HttpError::Failure> timedOut;
    // Answers are read whole into memory, so their size is capped; a download streams to
    // its file instead (0: no cap).
    qint64 maxBytes = rk::kMaxJsonTextBytes;
    bool tooLarge = false;
    qint64 received = 0;
};

namespace {
// Replies in flight and their book-keeping; one table for every client instance.
QHash<QNetworkReply*, std::shared_ptr<void>>& pendingTable()
{
    // Values are held as void because Pending is private to HttpManager and cannot be named here.
    // The casts back are valid only while nothing but a Pending is inserted. Keys are plain
    // addresses that a later reply may reuse, so finish() has to take each entry out.
    static QHash<QNetworkReply*, std::shared_ptr<void>> table;
    return table;
}
} // namespace

// For paths under the base address: urlFor() joins path and params. Downloads and plain GETs have
// a full address and call sendTo() directly.
QNetworkReply* HttpManager::send(const QByteArray& method, const QString& path, const Json& params,
                                 const QByteArray& body, const QByteArray& contentType, std::optional<QString> tag,
                                 std::optional<int> timeoutMs, const QStringList& secrets, QHttpMultiPart* multiPart)
{
    return sendTo(method, urlFor(path, params), body, contentType, std::move(tag), timeoutMs, secrets, multiPart);
}

// Builds the request, logs it, hands it to Qt, then registers the reply and starts its timer. The
// caller must pass the reply to finish() once it has ended. Changes to its Pending, such as
// another size cap, belong right after this call, before the event loop can deliver progress.
QNetworkReply* HttpManager::sendTo(const QByteArray& method, const QUrl& url, const QByteArray& body,
                                   const QByteArray& contentType, std::optional<QString> tag,
                                   std::optional<int> timeoutMs, const QStringList& secrets, QHttpMultiPart* multiPart,
                                   bool sameOriginRedirects)
{
    QNetworkRequest req(url);
    auto state = std::make_shared<Pending>();
    // The token and shop id go to the back office only, never to another host.
    const bool own = HttpUrl::sameOrigin(url, _baseUrl);
    for (auto it = _headers.begin(); it != _headers.end(); ++it) {
        // Matches the exact spelling used by the header setters in HttpManager. The other fixed
        // headers, such as Accept-Language, go to foreign hosts as well.
        if (!own && (it.key() == "Authorization" || it.key() == "shop-id"))
            continue;
        req.setRawHeader(it.key(), it.value());
        state->info.headers << qMakePair(it.key(), it.value());
    }
    // A form is left out because Qt adds its content type with the boundary, without which the
    // server could not split the parts.
    if (!contentType.isEmpty() && !multiPart) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        state->info.headers << qMakePair(QByteArray("content-type"), contentType);
    }
    // Qt repeats the raw headers when it follows a redirect, so a request carrying the token may
    // not leave its origin. Other requests may change host, but not go from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     own || sameOriginRedirects ? QNetworkRequest::SameOriginRedirectPolicy
                                                : QNetworkRequest::NoLessSafeRedirectPolicy);

    const int timeout = timeoutMs.value_or(_defaultTimeoutMs);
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
        // From here the form, and the files parented to it, are freed with the reply.
        multiPart->setParent(reply);
    } else if (method == "GET" && body.isEmpty()) {
        reply = _nam->get(req);
    } else if (method == "POST") {
        // Not buffered by Qt: it could then send it again on its own (see OneShotBody).
        auto* once = new OneShotBody(body);
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        // Qt needs the length in advance for an unbuffered sequential body. It is 0 for
        // postAsync(), which sends its params in the query.
        req.setHeader(QNetworkRequest::ContentLengthHeader, qint64(body.size()));
        reply = _nam->post(req, once);
        // Qt reads the body while sending but does not own it, so it has to live as long as the
        // reply.
        once->setParent(reply);
    } else if (method == "PUT") {
        reply = _nam->put(req, body);
    } else {
        // PATCH lands here, and so does a GET with a body, which the plain get() call could not
        // carry.
        reply = _nam->sendCustomRequest(req, method, body);
    }
    pendingTable().insert(reply, state);
    // QPointer entries turn null when a reply is deleted, which cancel() and finish() both allow
    // for. A request without a tag is out of cancel()'s reach.
    if (tag)
        _tags[*tag] << QPointer<QNetworkReply>(reply);

    watch(reply, state, timeout);
    return reply;
}

void HttpManager::watch(QNetworkReply* reply, const std::shared_ptr<Pending>& state, int timeoutMs)
{
    // Inactivity limit: restarted by every sign of progress.
    auto* timer = new QTimer(reply);
    // Each start() sets the full interval again. With 30000 ms, progress at 20 s moves the limit
    // to 50 s, so a long transfer may run on as long as no gap reaches 30 s.
    timer->setSingleShot(true);
    timer->setInterval(timeoutMs);
    QPointer<QNetworkReply> guard(reply);
    connect(timer, &QTimer::timeout, reply, [state, guard] {
        if (!guard)
            return;
        // Nothing sent counts as a connect time-out, some bytes sent but the request unfinished as
        // a send time-out, and a finished request as a receive time-out. The flag is set before
        // abort(), because finish() reads it once the reply ends.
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
    connect(reply, &QNetworkReply::downloadProgress, reply, [state, guard, restart](qint64 received, qint64) {
        state->received = received;
        // A body of exactly maxBytes passes; one byte more aborts. tooLarge keeps later progress
        // from aborting again, and the return leaves the timer alone.
        if (state->maxBytes > 0 && received > state->maxBytes && guard && !state->tooLarge) {
            state->tooLarge = true;
            guard->abort();
            return;
        }
        restart();
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, restart);
    // Without this the timer could fire on a reply that has ended but is not yet deleted, and mark
    // it as timed out.
    connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    // Started at once so that connecting is covered too, when no signal has come yet to start it.
    timer->start();
}

void HttpManager::cancel(const QString& tag)
{
    // Taken out of the table first, because abort() can end a reply at once and lead into
    // finish(), which edits _tags while this loop runs. A request started under the same tag
    // meanwhile gets a new list and is not aborted.
    const auto replies = _tags.take(tag);
    for (const auto& r : replies) {
        if (!r || r->isFinished())
            continue;
        if (auto s = std::static_pointer_cast<Pending>(pendingTable().value(r.data())))
            s->cancelled = true;
        r->abort();
    }
}

// Turns an ended reply into one Outcome, and the order of the checks decides which. The client's
// own reasons come first, then the HTTP status, then Qt's error. A reply that stalls after its
// headers has a status of 200, yet it must count as timed out.
HttpManager::Outcome HttpManager::finish(QNetworkReply* reply)
{
    // Taking the entry out means a second call would find no flags and judge the reply by its
    // status and error alone.
    auto state = std::static_pointer_cast<Pending>(pendingTable().take(reply));
    if (!state)
        state = std::make_shared<Pending>();
    if (state->tag) {
        // After cancel() the tag is gone and this makes an empty list again; the removal below
        // clears it, so finished tags do not pile up.
        auto& list = _tags[*state->tag];
        list.removeIf([reply](const QPointer<QNetworkReply>& p) { return !p || p.data() == reply; });
        if (list.isEmpty())
            _tags.remove(*state->tag);
    }

    Outcome out;
    // An aborted reply may already be closed, and reading a closed device only produces a warning.
    out.body = reply->isOpen() ? reply->readAll() : QByteArray();
    // Invalid when no HTTP answer came at all, for example on a refused connection; status is then
    // 0.
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.status = statusAttr.toInt();

    if (state->timedOut) {
        out.kind = Outcome::Failed;
        out.error = HttpError::fromTransportFailure(*state->timedOut);
        _log.onError(state->info, reply, out.error.toString(), out.body);
        return out;
    }
    if (state->tooLarge) {
        out.kind = Outcome::Failed;
        out.error = HttpError::unknown();
        out.body.clear();
        MLog::d("HttpManager", "answer refused",
                QStringLiteral("%1 bytes, %2").arg(state->received).arg(rk::failureText(rk::ParseFailure::TooLarge)));
        _log.onError(state->info, reply, out.error.toString(), {});
        return out;
    }
    // Both conditions are needed: a reply that ended by itself just before the cancel keeps its
    // real result.
    if (reply->error() == QNetworkReply::OperationCanceledError && state->cancelled) {
        out.kind = Outcome::Cancelled;
        out.error = HttpError::fromTransportFailure(HttpError::Failure::Cancel);
        _log.onError(state->info, reply, out.error.toString(), out.body);
        return out;
    }
    // Judged before reply->error(), because Qt also reports an error for 4xx and 5xx answers. A
    // 404 would otherwise lose its status and body and end as a plain transport failure.
    if (statusAttr.isValid()) {
        if (out.status == 401) {
            out.kind = Outcome::Failed;
            // Its body may name another code; the status still says the login is gone.
            out.error = HttpEnvelope::unauthorizedError(out.body).withStatus(401);
            _log.onError(state->info, reply, out.error.toString(), out.body);
            return out;
        }
        if (out.status < 200 || out.status > 299) {
            out.kind = Outcome::Failed;
            out.error = HttpEnvelope::badStatusError(out.status, out.body);
            _log.onError(state->info, reply, out.error.toString(), out.body);
            return out;
        }
    }
    // Catches a 2xx answer that broke off: status 200 with RemoteHostClosedError becomes a
    // ConnectionError, not a short body. An answer without an HTTP status fails too, even if Qt
    // names no error.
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

void HttpManager::download(ErrorCallback onError, ProgressCallback onProgress, const QString& savePath,
                           std::function<void(const QString&)> onSuccess, const QString& url)
{
    // Early refusals also arrive from the event loop, so onError does not run inside download().
    // The client is the timer's context, so a refusal still waiting is dropped if the client is
    // destroyed.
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
    // Lifts the size cap before any progress can arrive; the inactivity limit from watch() still
    // applies. The file is held by the reply's connections, so it stays open while the transfer
    // runs.
    if (auto state = std::static_pointer_cast<Pending>(pendingTable().value(reply)))
        state->maxBytes = 0;
    // Chunks go to the file as they come, so a large download does not gather in memory. The body
    // of another status stays in the reply, where finish() reads it for the error and the log.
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
        // Read before finish(), which would otherwise take these last bytes into out.body and
        // leave the file short.
        if (status >= 200 && status <= 299 && reply->error() == QNetworkReply::NoError)
            rest = reply->readAll();
        Outcome out = finish(reply);
        // A download reports any status outside 2xx alike, 401 included.
        if (out.kind == Outcome::Failed && status == 401)
            out.error = HttpError::fromTransportFailure(HttpError::Failure::BadResponse);
        // A cancelled download ends silently: neither onError nor onSuccess is called, and the
        // file at savePath stays as it was.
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
        // QSaveFile remembers a failed write, so commit() also reports errors of the unchecked
        // write() calls above. Only its success puts the file at savePath, hence onSuccess after
        // it.
        if (!file->commit()) {
            if (onError)
                onError(HttpError::unknown());
            return;
        }
        if (onSuccess)
            onSuccess(savePath);
    });
}

// Shared by getRawData() and getBytes(). It does not look at _initialized, and it sends without a
// tag, so cancel() cannot stop it.
QCoro::Task<HttpManager::Outcome> HttpManager::plainGet(QUrl url, qint64 maxBytes, bool sameOriginRedirects)
{
    if (!isConnected(url))
        throw HttpError::networkError();
    QNetworkReply* reply = sendTo("GET", url, {}, {}, std::nullopt, std::nullopt, {}, nullptr, sameOriginRedirects);
    if (auto state = std::static_pointer_cast<Pending>(pendingTable().value(reply)))
        state->maxBytes = maxBytes;
    co_await reply;
    reply->deleteLater();
    Outcome out = finish(reply);
    if (out.kind != Outcome::Body) {
        // Not the back office's envelope: a 401 here signs nobody out.
        if (out.status == 401)
            out.error = HttpError::fromTransportFailure(HttpError::Failure::BadResponse);
        throw out.error;
    }
    // Measures the body actually read, besides the check on progress. It matters for maxBytes 0,
    // which switches off the check in watch(): here 0 lets only an empty body through.
    if (out.body.size() > maxBytes)
        throw HttpError::unknown();
    co_return out;
}

QCoro::Task<QString> HttpManager::getRawData()
{
    const Outcome out = co_await plainGet(QUrl(termsUrl(), QUrl::TolerantMode), rk::kMaxJsonTextBytes, false);
    co_return out.status == 200 ? QString::fromUtf8(out.body) : QString();
}

QCoro::Task<QByteArray> HttpManager::getBytes(QUrl url, qint64 maxBytes)
{
    // The same address rules as the back office's own: https, or plain http on this computer.
    if (!url.isValid() || !checkBaseUrl(url.toString(QUrl::FullyEncoded)).error.isEmpty())
        throw HttpError::unknown();
    // The caller's own address is requested; checkBaseUrl() only judged it, and its normalised
    // form is not used. Redirects are held to the origin because only this first address was
    // checked.
    const Outcome out = co_await plainGet(url, maxBytes, true);
    co_return out.body;
}
