#pragma once
// Stand-in for the merchant back office in tests: a small HTTP/1.1 server on 127.0.0.1
// (free port) that answers per method and path and records every request in order.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QColor>
#include <QUrlQuery>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

class QTcpServer;
class QTcpSocket;

class BackOfficeStub : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        // Relative to the base and percent-decoded ("login", "EsMember/findByPhone/1/a b");
        // a path outside the base keeps its leading slash ("/static/clause.html").
        QString path;
        // The same, exactly as sent (still percent-encoded).
        QByteArray rawPath;
        QUrlQuery query;
        QByteArray rawQuery;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        // The body as JSON; null when it is not JSON.
        nlohmann::ordered_json json() const;
        bool hasHeader(const QByteArray& lowerName) const { return headers.contains(lowerName); }
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;
        QList<QPair<QByteArray, QByteArray>> headers; // extra response headers
        bool dropConnection = false; // close the socket without answering
        // Not sent until release(gate): an answer as slow as the test wants, with no clock.
        QString gate;

        static Reply json(const nlohmann::ordered_json& body, int status = 200);
        // {"code": code, "msg": msg, "data": data}
        static Reply envelope(const nlohmann::ordered_json& data, int code = 200, const QString& msg = "success");
        static Reply raw(const QByteArray& body, int status = 200, const QByteArray& contentType = "text/plain");
        // A square PNG picture of one colour.
        static Reply png(const QColor& colour, int side = 8);
    };

    using Handler = std::function<Reply(const Request&)>;

    explicit BackOfficeStub(QObject* parent = nullptr);
    ~BackOfficeStub() override;

    bool start();
    void stop();
    quint16 port() const;
    // "http://127.0.0.1:PORT/prod-api/"
    QString baseUrl() const;
    // "http://127.0.0.1:PORT" + absolutePath
    QString url(const QString& absolutePath) const;

    // Path is relative to the base (or absolute with a leading slash); a trailing "*"
    // matches any rest, and method "*" any method. The latest registration wins.
    void on(const QByteArray& method, const QString& path, Handler handler);
    void onJson(const QByteArray& method, const QString& path, const nlohmann::ordered_json& body, int status = 200);
    // Answers with the replies in turn; the last one repeats.
    void onSequence(const QByteArray& method, const QString& path, QList<Reply> replies);

    QList<Request> requests() const;
    QList<Request> requests(const QString& path) const;
    // Forgets the recorded requests (handlers stay).
    void clear();
    // How many replies were written (a late one counts when it goes, a dropped connection too).
    int replies() const { return _replies; }
    // Requests not answered yet (a late reply still waiting); one whose connection went is done.
    int pending() const { return _pending; }
    // Sends the replies held at gate, in the order they were asked; how many were held.
    int release(const QString& gate);
    // How many replies wait at gate.
    int heldAt(const QString& gate) const;

signals:
    void requestReceived();

private:
    struct Connection;
    void onNewConnection();
    void processBuffer(Connection* c);
    void answer(Connection* c, const Request& req);
    void write(Connection* c, const Reply& reply, bool keepAlive);

    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
    };

    QTcpServer* _server = nullptr;
    QList<Route> _routes;
    QList<QPair<QString, std::function<void()>>> _held;
    QList<Request> _requests;
    QList<std::shared_ptr<Connection>> _connections;
    int _replies = 0;
    int _pending = 0;
};
