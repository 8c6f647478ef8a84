#pragma once
// The cashier's side of the customer display. It listens on the owner-only local socket
// "korvane-customer-display" in the user's runtime folder, starts the display as a second
// process of this program when a screen besides the primary one exists (or when asked to
// with one screen), forwards every cart and settlement message handed to the native channel
// (a cart's changes as they come, the whole cart when the display connects or asks for it with
// "resyncCart"), tells the display when the stored shop changes and which language the till
// speaks ("setLanguage", on connecting and on every change), and answers its calls.
//
// The till never waits on the display: writes are queued, never awaited. A display that dies
// starts again after 1, 2, then 4 s; a fourth death within 10 minutes leaves it off until a
// re-create request or the next start. A normal end is not restarted. At the cashier's end
// the server closes, the display gets 2 s to end, then it is killed.
#include "utils/Json.h"

#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class JsonLineChannel;
class QLocalServer;

class SubScreenHost : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString program; // the display's program: this one
        QStringList arguments; // --route adScreenApp --api-base ...
        bool forced = false; // --customer-display: a display with one screen too
        QString serverPath; // empty: the runtime folder's
        int shopPollMs = 1000;
        int restartBaseMs = 1000; // 1, 2, then 4 times this
        qint64 maxQueuedBytes = qint64(16) * 1024 * 1024; // a display that leaves more unread is closed
    };

    explicit SubScreenHost(Options options, QObject* parent = nullptr);
    ~SubScreenHost() override;

    // Listens and starts the display when it is wanted. False when another cashier holds the
    // socket or it cannot listen: then there is no display here.
    bool start();
    // The cashier's end: closes the server, gives the display 2 s, then kills it.
    void stop();

    // What the native channel hands over: "sendMessage" with an envelope, or the settings
    // page's "closeSubScreen", "openSubScreen" and "refreshSubScreen".
    void handOver(const QString& method, const Json& message);
    // Every status question: true while a display is connected.
    bool status(const QString& method) const;

    bool isListening() const;
    bool isConnected() const { return _connection != nullptr; }
    QString serverPath() const { return _serverPath; }
    qint64 displayPid() const;
    bool isDisplayRunning() const;

    // Installs this host behind NativeMethodChannel's customer-display calls.
    void installOnChannel();

signals:
    void displayConnected();
    void displayDisconnected();
    void displayStarted();
    void displayEnded(bool death);

private:
    void startDisplay();
    void onNewConnection();
    void onLine(Json line);
    void answer(const QString& method, const Json& argument);
    void send(const Json& line);
    void dropConnection();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void checkShop();
    void sendLanguage();
    bool wanted() const;
    void screensChanged();

    Options _options;
    QString _serverPath;
    QLocalServer* _server;
    QPointer<QLocalSocket> _connection;
    std::unique_ptr<JsonLineChannel> _lines;
    QProcess* _process = nullptr;
    QTimer _restartTimer;
    QTimer _shopTimer;
    QList<qint64> _deaths; // epoch milliseconds of recent deaths
    bool _stopping = false;
    bool _deathPending = false; // the connection was closed for not reading
    bool _closing = false; // closed on request, not yet ended
    bool _startAfterEnd = false;
    std::optional<qint64> _shownShop;
};
