/*
 * Serves canned HTTP replies to tests over loopback sockets, all driven by Qt signals. Received
 * bytes collect per connection in a buffer; processBuffer cuts one complete request from it and
 * records it, answer picks the handler, and write sends the reply and goes back to processBuffer
 * for what is left. A reply may go at once, after a timer, or when release names its gate, and
 * until then its connection takes no further request. Routes should be registered before the
 * request arrives, since a request without a match gets a 404.
 */
#include "support/BackOfficeStub.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

// Owned by the shared_ptr in _connections, while the socket handlers and waiting replies hold only
// raw pointers. Leaving that list frees it, so delayed code has to look it up there before use.
struct BackOfficeStub::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool busy = false; // a reply is pending; later requests wait (HTTP/1.1 order)
};

namespace {

const QByteArray kBase = "/prod-api/";

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool matches(const QString& pattern, const QString& path)
{
    if (pattern.endsWith(QLatin1Char('*')))
        return path.startsWith(pattern.chopped(1));
    return pattern == path;
}

// Parses a chunked body; returns false while it is incomplete.
bool dechunk(const QByteArray& data, qsizetype from, QByteArray& body, qsizetype& end)
{
    // Worked through with from = 0 and "4\r\nabcd\r\n0\r\n\r\n": the size line moves pos to 3,
    // nine bytes are needed for the data and its line break, and pos becomes 9. The zero chunk
    // moves it to 12, and the closing empty line gives end = 14.
    qsizetype pos = from;
    body.clear();
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qsizetype size = data.mid(pos, lineEnd - pos).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return false;
        pos = lineEnd + 2;
        if (size == 0) {
            const qsizetype trailerEnd = data.indexOf("\r\n", pos);
            if (trailerEnd < 0)
                return false;
            end = trailerEnd + 2;
            return true;
        }
        if (data.size() < pos + size + 2)
            return false;
        body += data.mid(pos, size);
        pos += size + 2;
    }
}

} // namespace

nlohmann::ordered_json BackOfficeStub::Request::json() const
{
    // Parsing runs with exceptions off, so a bad body yields a discarded value, which is turned
    // into null here.
    auto j = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    return j.is_discarded() ? nlohmann::ordered_json() : j;
}

BackOfficeStub::Reply BackOfficeStub::Reply::json(const nlohmann::ordered_json& body, int status)
{
    Reply r;
    r.status = status;
    r.body = QByteArray::fromStdString(body.dump());
    return r;
}

BackOfficeStub::Reply BackOfficeStub::Reply::envelope(const nlohmann::ordered_json& data, int code, const QString& msg)
{
    // The code goes into the body only; the HTTP status stays 200 even for an envelope with code
    // 401.
    nlohmann::ordered_json env;
    env["code"] = code;
    env["msg"] = msg.toStdString();
    env["data"] = data;
    return json(env);
}

BackOfficeStub::Reply BackOfficeStub::Reply::raw(const QByteArray& body, int status, const QByteArray& contentType)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

BackOfficeStub::Reply BackOfficeStub::Reply::png(const QColor& colour, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return raw(bytes, 200, "image/png");
}

BackOfficeStub::BackOfficeStub(QObject* parent) : QObject(parent), _server(new QTcpServer(this))
{
    connect(_server, &QTcpServer::newConnection, this, &BackOfficeStub::onNewConnection);
}

BackOfficeStub::~BackOfficeStub()
{
    stop();
}

bool BackOfficeStub::start()
{
    if (_server->isListening())
        return true;
    // Port 0 lets the system pick a free port, so port() and the URLs are meaningful only once
    // this has succeeded.
    return _server->listen(QHostAddress::LocalHost, 0);
}

void BackOfficeStub::stop()
{
    // Replies still held or timed are not cancelled here. When they come due they find their
    // connection gone and only lower the pending count.
    _server->close();
    const auto connections = _connections; // abort() re-enters the disconnected handler
    for (const auto& c : connections)
        if (c->socket)
            c->socket->abort();
    _connections.clear();
}

quint16 BackOfficeStub::port() const
{
    return _server->serverPort();
}

QString BackOfficeStub::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port());
}

QString BackOfficeStub::url(const QString& absolutePath) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(absolutePath);
}

void BackOfficeStub::on(const QByteArray& method, const QString& path, Handler handler)
{
    // Prepending makes the newest route win, because answer stops at the first match.
    _routes.prepend(Route{method.toUpper(), path, std::move(handler)});
}

void BackOfficeStub::onSequence(const QByteArray& method, const QString& path, QList<Reply> replies)
{
    // The position is shared so that copies of the handler advance together. With two replies,
    // calls use index 0, then 1, then min(2, 1) = 1 from there on.
    auto next = std::make_shared<qsizetype>(0);
    on(method, path, [replies = std::move(replies), next](const Request&) {
        if (replies.isEmpty())
            return Reply::raw({}, 404);
        const qsizetype at = std::min(*next, replies.size() - 1);
        ++*next;
        return replies.at(at);
    });
}

void BackOfficeStub::onJson(const QByteArray& method, const QString& path, const nlohmann::ordered_json& body,
                            int status)
{
    on(method, path, [body, status](const Request&) { return Reply::json(body, status); });
}

QList<BackOfficeStub::Request> BackOfficeStub::requests() const
{
    return _requests;
}

QList<BackOfficeStub::Request> BackOfficeStub::requests(const QString& path) const
{
    QList<Request> out;
    for (const auto& r : _requests)
        if (r.path == path)
            out << r;
    return out;
}

void BackOfficeStub::clear()
{
    // The reply and pending counters and any held replies are left as they are.
    _requests.clear();
}

void BackOfficeStub::onNewConnection()
{
    while (QTcpSocket* s = _server->nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        c->socket = s;
        _connections << c;
        Connection* raw = c.get();
        connect(s, &QTcpSocket::readyRead, this, [this, raw] {
            raw->buffer += raw->socket->readAll();
            processBuffer(raw);
        });
        connect(s, &QTcpSocket::disconnected, this, [this, raw] {
            // Deletion is deferred because the socket is still emitting the signal that led here.
            if (raw->socket)
                raw->socket->deleteLater();
            _connections.removeIf([raw](const std::shared_ptr<Connection>& x) { return x.get() == raw; });
        });
    }
}

void BackOfficeStub::processBuffer(Connection* c)
{
    if (c->busy)
        return;
    // TCP may deliver a request in pieces. Nothing leaves the buffer until head and body are
    // complete, so each early return simply retries when more data arrives.
    const qsizetype headEnd = c->buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = c->buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() < 3) {
        c->socket->abort();
        return;
    }
    Request req;
    req.method = first[0];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Repeated headers are joined into one value, so "a" and then "b" read as "a, b".
        if (req.headers.contains(name))
            req.headers[name] += ", " + value;
        else
            req.headers.insert(name, value);
    }
    const qsizetype bodyStart = headEnd + 4;
    qsizetype end = bodyStart;
    if (req.headers.value("transfer-encoding").toLower().contains("chunked")) {
        if (!dechunk(c->buffer, bodyStart, req.body, end))
            return;
    } else {
        const qsizetype length = req.headers.value("content-length", "0").toLongLong();
        // With the head ending at 40 and a length of 5, the body starts at 44 and 49 bytes must be
        // present.
        if (c->buffer.size() < bodyStart + length)
            return;
        req.body = c->buffer.mid(bodyStart, length);
        end = bodyStart + length;
    }
    // Bytes past the end belong to the next request and stay buffered.
    c->buffer.remove(0, end);

    QByteArray target = first[1];
    if (target.startsWith("http://")) // absolute form
        target = QUrl::fromEncoded(target).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    // The query is split off before decoding, so an encoded "%3F" stays part of the path.
    // "/prod-api/login?x=1" gives path "login" and raw query "x=1".
    const qsizetype q = target.indexOf('?');
    QByteArray path = q < 0 ? target : target.left(q);
    req.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
    req.query.setQuery(QString::fromLatin1(req.rawQuery));
    if (path.startsWith(kBase))
        path = path.mid(kBase.size());
    req.rawPath = path;
    req.path = QUrl::fromPercentEncoding(path);

    _requests << req;
    ++_pending;
    // Must be set before answer, which may write at once and clear it again; set afterwards, it
    // would block the connection for good.
    c->busy = true;
    answer(c, req);
    // Comes after answer, so an immediate reply has already been written. If that reply let a
    // buffered request through, the later request's signal is emitted first.
    emit requestReceived();
}

void BackOfficeStub::answer(Connection* c, const Request& req)
{
    Reply reply;
    bool found = false;
    for (const auto& r : _routes) {
        if ((r.method == "*" || r.method == req.method) && matches(r.path, req.path)) {
            reply = r.handler(req);
            found = true;
            break;
        }
    }
    if (!found) {
        reply = Reply::json({{"code", 404}, {"msg", "no handler"}, {"path", req.path.toStdString()}}, 404);
    }
    const bool keepAlive = req.headers.value("connection").toLower() != "close";
    QPointer<QTcpSocket> socket = c->socket;
    auto send = [this, c, socket, reply, keepAlive] {
        --_pending;
        if (!socket)
            return;
        // The connection may have gone while we waited.
        bool alive = false;
        // The socket check alone is not enough: after a disconnect the socket lives on until its
        // deferred deletion, while the connection has already been freed.
        for (const auto& x : _connections)
            alive = alive || x.get() == c;
        if (!alive)
            return;
        write(c, reply, keepAlive);
    };
    // A gate takes precedence over a delay.
    if (!reply.gate.isEmpty())
        _held.append({reply.gate, send});
    else if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}

int BackOfficeStub::release(const QString& gate)
{
    // Due replies leave _held before any is sent, because sending may process the connection's
    // next request and hold a new reply. One held at the same gate waits for the next release and
    // is not counted.
    QList<std::function<void()>> due;
    for (auto it = _held.begin(); it != _held.end();) {
        if (it->first == gate) {
            due.append(it->second);
            it = _held.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& send : due)
        send();
    return int(due.size());
}

int BackOfficeStub::heldAt(const QString& gate) const
{
    return int(std::count_if(_held.begin(), _held.end(), [&](const auto& h) { return h.first == gate; }));
}

void BackOfficeStub::write(Connection* c, const Reply& reply, bool keepAlive)
{
    ++_replies;
    if (reply.dropConnection) {
        // Aborting runs the disconnected handler, which frees c, so c must not be touched
        // afterwards.
        c->socket->abort();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n" + reply.body;
    c->socket->write(out);
    // Closing waits until the written bytes are out. The connection stays busy, so requests left
    // in its buffer are not answered.
    if (!keepAlive) {
        c->socket->disconnectFromHost();
        return;
    }
    c->busy = false;
    processBuffer(c); // a request may already be waiting
}

#include "moc_BackOfficeStub.cpp"
