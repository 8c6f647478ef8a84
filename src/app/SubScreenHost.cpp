/*
 * Runs the customer display as a child process and talks to it over a local socket, one JSON
 * object per line. Process and connection have separate lives: startDisplay() and onFinished()
 * handle the first, onNewConnection() and dropConnection() the second, and a display is asked to
 * end by dropping its connection. Messages from the till enter through handOver(), calls from the
 * display through onLine() and answer(), and both leave through send(). The flags _stopping,
 * _closing, _startAfterEnd and _deathPending tell onFinished() what an ending process means, so
 * they must be set before the process ends.
 */
#include "app/SubScreenHost.h"

#include "common/Global.h"
#include "common/JsonLineChannel.h"
#include "languagepack/Messages.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/subscreen/common/SubScreenPlacement.h"
#include "routes/subscreen/service/SubScreenSocketClient.h"
#include "utils/Clock.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>

#include <algorithm>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

const QString kSubScreenHostPlace = QStringLiteral("SubScreenHost");
// Deaths older than this are forgotten; the number below is how many deaths within it still lead
// to a restart.
constexpr qint64 kDeathWindowMs = qint64(10) * 60 * 1000;
constexpr int kRestartsAllowed = 3;
constexpr int kDisplayEndGraceMs = 2000;

// True when a live cashier already answers on the path.
bool heldByLiveCashier(const QString& path)
{
    // The file's existence proves nothing, as a crashed program leaves it behind. Only a
    // connection accepted within 500 ms shows that someone is listening.
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool live = probe.waitForConnected(500);
    probe.abort();
    return live;
}

// The socket's folder: made owner-only when this program makes it; one that exists already
// keeps its mode and must be the user's own, writable by nobody else.
bool socketFolderReady(const QString& folder)
{
    if (!QFileInfo(folder).exists()) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Read afresh after a possible mkpath(), so a new folder passes the same test as an old one. A
    // symbolic link is refused even if it points to a folder of the user's own.
    const QFileInfo info(folder);
    const bool own = info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid()
        && !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
    if (!own)
        MLog::d(kSubScreenHostPlace, QStringLiteral("start"), QStringLiteral("the socket folder is not private"));
    return own;
}

} // namespace

// The path is taken from _options, not from the parameter, which has already been moved from;
// _options must therefore stay declared before _serverPath.
SubScreenHost::SubScreenHost(Options options, QObject* parent)
    : QObject(parent)
    , _options(std::move(options))
    , _serverPath(_options.serverPath.isEmpty() ? SubScreenSocketClient::serverPath() : _options.serverPath)
    , _server(new QLocalServer(this))
{
    // Socket options take effect in listen(), so they are set here, ahead of start().
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(_server, &QLocalServer::newConnection, this, &SubScreenHost::onNewConnection);
    _restartTimer.setSingleShot(true);
    _restartTimer.setTimerType(Qt::PreciseTimer);
    connect(&_restartTimer, &QTimer::timeout, this, &SubScreenHost::startDisplay);
    _shopTimer.setInterval(_options.shopPollMs);
    connect(&_shopTimer, &QTimer::timeout, this, &SubScreenHost::checkShop);
    connect(&Messages::instance(), &Messages::localeChanged, this, &SubScreenHost::sendLanguage);
}

SubScreenHost::~SubScreenHost()
{
    // May block while the display is given time to end, since stop() waits for the process.
    stop();
}

bool SubScreenHost::start()
{
    // A second call while listening changes nothing and reports success.
    if (_server->isListening())
        return true;
    if (!socketFolderReady(QFileInfo(_serverPath).absolutePath()))
        return false;
    // listen() fails on a path that exists, so a leftover file has to go. The probe comes first
    // because removing the file of a live cashier would cut it off from new connections.
    if (QFileInfo::exists(_serverPath)) {
        if (heldByLiveCashier(_serverPath)) {
            MLog::d(kSubScreenHostPlace, QStringLiteral("start"), QStringLiteral("another cashier holds the display"));
            return false;
        }
        QLocalServer::removeServer(_serverPath); // a stale socket file
    }
    if (!_server->listen(_serverPath)) {
        MLog::d(kSubScreenHostPlace, QStringLiteral("start"), _server->errorString());
        return false;
    }
    // Cleared before startDisplay(), which does nothing while it is set; this also lets the host
    // start again after a stop().
    _stopping = false;
    // UniqueConnection keeps a start after a stop from connecting the slot twice.
    connect(qApp, &QGuiApplication::screenAdded, this, &SubScreenHost::screensChanged, Qt::UniqueConnection);
    _shopTimer.start();
    if (wanted())
        startDisplay();
    return true;
}

void SubScreenHost::stop()
{
    if (_stopping)
        return;
    // Set before the process is waited for: onFinished() can run inside that wait and must not
    // restart the display.
    _stopping = true;
    _restartTimer.stop();
    _shopTimer.stop();
    _server->close();
    // Losing the connection is the display's signal to end, so it comes before the wait. The wait
    // is up to 2 s, then as long again after a kill.
    dropConnection();
    if (_process && _process->state() != QProcess::NotRunning) {
        if (!_process->waitForFinished(kDisplayEndGraceMs)) {
            _process->kill();
            _process->waitForFinished(kDisplayEndGraceMs);
        }
    }
}

bool SubScreenHost::isListening() const
{
    return _server->isListening();
}

bool SubScreenHost::wanted() const
{
    return SubScreenPlacement::wanted(int(QGuiApplication::screens().size()), _options.forced);
}

void SubScreenHost::screensChanged()
{
    // A restart already waiting on its timer keeps its delay; a new screen does not cut it short.
    if (!_stopping && wanted() && !isDisplayRunning() && !_restartTimer.isActive())
        startDisplay();
}

bool SubScreenHost::isDisplayRunning() const
{
    return _process && _process->state() != QProcess::NotRunning;
}

qint64 SubScreenHost::displayPid() const
{
    return isDisplayRunning() ? _process->processId() : 0;
}

void SubScreenHost::startDisplay()
{
    // Safe to call from several places: the timer, a new screen and a request can all arrive while
    // a display is running.
    if (_stopping || isDisplayRunning())
        return;
    // This can be called from the old process's own finished signal, so the object is deleted
    // later, not here.
    if (_process)
        _process->deleteLater();
    _process = new QProcess(this);
    _process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Connected before start(), so that even a display that ends at once is heard.
    connect(_process, &QProcess::finished, this, &SubScreenHost::onFinished);
    _process->start(_options.program, _options.arguments);
    MLog::d(kSubScreenHostPlace, QStringLiteral("startDisplay"), _options.program);
    emit displayStarted();
}

void SubScreenHost::onFinished(int exitCode, QProcess::ExitStatus status)
{
    // A display dropped for not reading may still exit with code 0; _deathPending makes that end
    // count as a death too.
    const bool death = status == QProcess::CrashExit || exitCode != 0 || std::exchange(_deathPending, false);
    _closing = false;
    emit displayEnded(death);
    if (_stopping)
        return;
    // An open request came while the closed display was still ending: it starts now, without delay
    // and with no deaths held against it.
    if (std::exchange(_startAfterEnd, false)) {
        _deaths.clear();
        startDisplay();
        return;
    }
    if (!death)
        return; // a normal end is not restarted
    const qint64 now = Clock::nowMs();
    // Only deaths within the window count. With deaths at minutes 0, 5 and 11, the first is
    // dropped at the third, which leaves two.
    _deaths.erase(std::remove_if(_deaths.begin(), _deaths.end(), [now](qint64 t) { return now - t > kDeathWindowMs; }),
                  _deaths.end());
    _deaths << now;
    if (_deaths.size() > kRestartsAllowed) {
        MLog::d(kSubScreenHostPlace, QStringLiteral("display"),
                QStringLiteral("ended %1 times within 10 minutes; it stays off").arg(_deaths.size()));
        return;
    }
    // The shift doubles the wait with each death: with a base of 1000 ms, one death gives 1000,
    // two 2000 and three 4000. The check above keeps the shift at 2 or less.
    _restartTimer.start(_options.restartBaseMs << (_deaths.size() - 1));
}

void SubScreenHost::onNewConnection()
{
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        if (_connection) {
            // One display at a time.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        _connection = socket;
        _lines = std::make_unique<JsonLineChannel>(socket);
        _lines->setMaxQueuedBytes(_options.maxQueuedBytes);
        _lines->setOnObject([this](Json line) { onLine(std::move(line)); });
        _lines->setOnRefused(
            [](const QString& why) { MLog::d(kSubScreenHostPlace, QStringLiteral("display line"), why); });
        // The socket is captured and compared so that a late signal from an earlier connection
        // cannot drop its successor.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (socket == _connection)
                dropConnection();
        });
        // Remembered as the starting point, so checkShop() reports only changes made after the
        // display connected.
        _shownShop = Global::getShopId();
        emit displayConnected();
        // The customer reads the till's language, not the display machine's.
        sendLanguage();
        // The display starts from the whole cart; after this it is sent the changes.
        NativeMethodChannel::getInstance().resyncSubScreen();
    }
}

void SubScreenHost::dropConnection()
{
    if (!_connection)
        return;
    QLocalSocket* socket = _connection;
    // Cleared and disconnected before abort(), whose disconnected signal would otherwise lead back
    // in here. The socket is deleted later because this may run from one of its own signals.
    _connection = nullptr;
    _lines.reset();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit displayDisconnected();
}

void SubScreenHost::send(const Json& line)
{
    // Without a connection the line is dropped, not kept for the next display.
    if (!_lines)
        return;
    if (!_lines->send(line)) {
        // A display that stops reading would hold the till's memory: it is closed and counts
        // as a death.
        MLog::d(kSubScreenHostPlace, QStringLiteral("send"), QStringLiteral("the display stopped reading"));
        _deathPending = true;
        dropConnection();
    }
}

void SubScreenHost::onLine(Json line)
{
    // A line with no text under "method" is ignored. The others are a failed reply, a good reply
    // or a call, told apart by their "error" and "result" keys.
    const Json method = line.value("method", Json());
    if (!method.is_string())
        return;
    const QString name = QString::fromStdString(method.get<std::string>());
    // Both kinds of reply must be sorted out before answer(), or the till would answer a reply as
    // if it were a call.
    if (line.contains("error")) {
        const Json error = line["error"];
        MLog::d(kSubScreenHostPlace, name, error.is_string() ? QString::fromStdString(error.get<std::string>()) : "");
        return;
    }
    if (line.contains("result"))
        return; // the display took a message
    answer(name, line.value("argument", Json()));
}

void SubScreenHost::answer(const QString& method, const Json& argument)
{
    // Stays null for a method that has no value to return and for an unknown name, so each call
    // that gets here is still replied to.
    Json result = nullptr;
    if (method == QLatin1String("getAccessToken")) {
        result = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toStdString();
    } else if (method == QLatin1String("getCurrentShopId")) {
        // The id goes as text: shop 12 is sent as "12", and no shop as an empty string.
        const std::optional<qint64> shop = Global::getShopId();
        result = shop ? QString::number(*shop).toStdString() : std::string();
    } else if (method == QLatin1String("subScreenUiDirection")) {
        result = SpUtil::getInt(PrefKeys::subScreenUiDirection).value_or(0);
    } else if (method == QLatin1String("getVideoProxyUrl")) {
        // No local video proxy here: the address is served as it is.
        result = argument.is_object() ? argument.value("url", Json()) : Json();
    } else if (method == QLatin1String("resyncCart")) {
        NativeMethodChannel::getInstance().resyncSubScreen();
    } else if (method == QLatin1String("printLoggerMessage")) {
        if (argument.is_string())
            MLog::d(QStringLiteral("CustomerDisplay"), QStringLiteral("printLoggerMessage"),
                    QString::fromStdString(argument.get<std::string>()));
    }
    send(Json{{"method", method.toStdString()}, {"result", result}});
}

void SubScreenHost::handOver(const QString& method, const Json& message)
{
    // The envelope is dumped to text and sent as a string, so the display has to parse it a second
    // time.
    if (method == QLatin1String("sendMessage")) {
        // Nothing is kept for a display that is not connected yet.
        if (_connection)
            send(Json{{"method", "dispatchMessage"}, {"argument", rk::dump(message)}});
        return;
    }
    if (method == QLatin1String("sendCartChange")) {
        // A cart's change (or the whole cart) goes as an object: no text inside the line.
        if (_connection)
            send(Json{{"method", "dispatchCartChange"}, {"argument", message}});
        return;
    }
    if (method == QLatin1String("closeSubScreen")) {
        // A restart still waiting would bring the display back after it was closed.
        _restartTimer.stop();
        // True only if there is a process whose end must be awaited; an open request then waits
        // for onFinished() instead of starting a second one.
        _closing = isDisplayRunning();
        dropConnection(); // the display ends by itself when its connection closes
        return;
    }
    if (method == QLatin1String("openSubScreen") || method == QLatin1String("refreshSubScreen")) {
        if (!wanted() || _connection)
            return;
        // A request gives the display its full number of restarts again. One that is running but
        // not yet connected is left alone, and a restart timer that fires later finds the display
        // running and does nothing.
        _deaths.clear();
        if (_closing)
            _startAfterEnd = true; // the closed one is still ending
        else if (!isDisplayRunning())
            startDisplay();
    }
}

bool SubScreenHost::status(const QString&) const
{
    // The question's name plays no part in the answer.
    return isConnected();
}

void SubScreenHost::sendLanguage()
{
    if (_connection)
        send(Json{{"method", "setLanguage"}, {"argument", Messages::locale().name().toStdString()}});
}

void SubScreenHost::checkShop()
{
    if (!_connection)
        return;
    const std::optional<qint64> shop = Global::getShopId();
    // Two empty values are equal, but going from a shop to none, or back, counts as a change.
    if (shop == _shownShop)
        return;
    // Stored before sending, so one change is told once. The argument is JSON held in a string,
    // the same form sendMessage uses.
    _shownShop = shop;
    send(Json{{"method", "dispatchMessage"}, {"argument", std::string(R"({"code":903})")}});
}

void SubScreenHost::installOnChannel()
{
    // The channel is a singleton that keeps these handlers, so they hold a guarded pointer: once
    // the host is gone, messages are ignored and the status is false.
    QPointer<SubScreenHost> self(this);
    NativeMethodChannel::SubScreenHandler handler;
    handler.handOver = [self](const QString& method, const Json& message) {
        if (self)
            self->handOver(method, message);
    };
    handler.status = [self](const QString& method) { return self && self->status(method); };
    NativeMethodChannel::getInstance().setSubScreenHandler(std::move(handler));
}

#include "moc_SubScreenHost.cpp"
