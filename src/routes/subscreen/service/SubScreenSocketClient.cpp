/*
 * One line-based socket carries calls in both directions. An outgoing call queues its answer
 * callback and sends its line; an incoming line with a result or error goes to the front of that
 * queue, and other lines with a method are run as the host's calls. One timer watches first the
 * connection and then the oldest waiting call. A lost connection and a timeout both end in gone(),
 * which acts only once.
 */
#include "routes/subscreen/service/SubScreenSocketClient.h"

#include "common/JsonLineChannel.h"
#include "utils/MLog.h"

#include <QLocalSocket>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {
const QString kSubScreenSocketClientPlace = QStringLiteral("SubScreenSocketClient");
} // namespace

QString SubScreenSocketClient::serverPath()
{
    // For user id 1000 and a runtime folder /run/user/1000 the path is
    // /run/user/1000/korvane-1000/korvane-customer-display.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // A folder of the program's own, one per user: the shared base itself is never touched.
    return base + QStringLiteral("/korvane-%1/korvane-customer-display").arg(::getuid());
}

SubScreenSocketClient::SubScreenSocketClient(QObject* parent)
    : QObject(parent)
    , _socket(new QLocalSocket(this))
    , _lines(std::make_unique<JsonLineChannel>(_socket))
{
    _lines->setOnObject([this](Json line) { received(std::move(line)); });
    _lines->setOnRefused([](const QString& why) { MLog::d(kSubScreenSocketClientPlace, QStringLiteral("line"), why); });
    _watchdog.setInterval(kWatchTickMs);
    connect(&_watchdog, &QTimer::timeout, this, &SubScreenSocketClient::watchTick);
    connect(_socket, &QLocalSocket::connected, this, [this] {
        // The outbox is emptied as it is read, and its lines go out in the order they were made,
        // which the matching of answers relies on.
        for (const QByteArray& line : std::exchange(_outbox, {}))
            _socket->write(line);
        // From here the wait is for answers: the oldest waiting call has 5 s.
        _watchdog.stop();
        // The stop before this matters: armWatchdog leaves a running timer alone, so the time
        // spent connecting would otherwise count against the first answer.
        armWatchdog();
    });
    connect(_socket, &QLocalSocket::disconnected, this, [this] { gone(kHostClosed); });
    // No cashier on the socket (none listening, or it refused): nothing to show for.
    connect(_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        // An error on a connection that is still up does not end the display; if the connection
        // then closes, the disconnected handler does.
        if (_socket->state() != QLocalSocket::ConnectedState)
            gone(kHostClosed);
    });
}

SubScreenSocketClient::~SubScreenSocketClient()
{
    // From here no signal of the socket reaches a handler that would use members about to be
    // destroyed.
    _socket->disconnect(this);
}

void SubScreenSocketClient::connectToHost(const QString& path)
{
    // Waiting for the connection counts as waiting for an answer.
    startWatch();
    // A failure can be reported before this call returns, so hostGone needs its listeners
    // connected beforehand.
    _socket->connectToServer(path);
}

bool SubScreenSocketClient::isConnected() const
{
    return _socket->state() == QLocalSocket::ConnectedState;
}

NativeMethodChannelFroSubScreen::Transport SubScreenSocketClient::transport()
{
    return [this](const QString& method, const Json& argument, NativeMethodChannelFroSubScreen::Answer answer) {
        call(method, argument, std::move(answer));
    };
}

void SubScreenSocketClient::call(const QString& method, const Json& argument,
                                 NativeMethodChannelFroSubScreen::Answer answer)
{
    if (_gone) {
        answer(std::nullopt);
        return;
    }
    // Answers carry no call number, so the queue must keep the same order as the lines: one entry
    // for each line sent as a call.
    _waiting.push_back(std::move(answer));
    sendLine(Json{{"method", method.toStdString()}, {"argument", argument}});
    armWatchdog();
}

void SubScreenSocketClient::sendLine(const Json& line)
{
    if (isConnected())
        _socket->write(JsonLineChannel::encodeLine(line));
    else
        _outbox << JsonLineChannel::encodeLine(line);
}

void SubScreenSocketClient::armWatchdog()
{
    if (!isConnected())
        return; // the connect wait runs on
    // A timer already running is not restarted, so a newer call cannot lengthen the wait of the
    // oldest one.
    if (_waiting.empty())
        _watchdog.stop();
    else if (!_watchdog.isActive())
        startWatch();
}

void SubScreenSocketClient::startWatch()
{
    _silentMs = 0;
    _sinceTick.start();
    _watchdog.start();
}

void SubScreenSocketClient::watchTick()
{
    // A tick that comes 3000 ms after the last adds only 1000. Regular ticks of 250 ms reach the
    // limit of 5000 after 20 ticks; a stalled loop still needs at least 5.
    _silentMs += std::min(_sinceTick.restart(), kMaxTickCountMs);
    if (_silentMs >= kAnswerTimeoutMs)
        gone(kHostSilent);
}

void SubScreenSocketClient::received(Json line)
{
    const Json method = line.value("method", Json());
    if (!method.is_string()) {
        MLog::d(kSubScreenSocketClientPlace, QStringLiteral("line"), QStringLiteral("no method"));
        return;
    }
    const QString name = QString::fromStdString(method.get<std::string>());
    if (line.contains("result") || line.contains("error")) {
        // An answer to the oldest call still waiting.
        if (_waiting.empty())
            return;
        NativeMethodChannelFroSubScreen::Answer answer = std::move(_waiting.front());
        // Removed before the callback runs, so a call made inside it joins a queue that is already
        // in order.
        _waiting.pop_front();
        _watchdog.stop();
        // The next waiting call gets a full 5 s counted from this answer.
        armWatchdog();
        const Json result = line.value("result", Json());
        // An error line has no result, so the caller gets the same empty answer as for a null
        // result.
        answer(result.is_null() ? std::nullopt : std::optional<Json>(result));
        return;
    }
    const NativeMethodChannelFroSubScreen::CallResult outcome
        = NativeMethodChannelFroSubScreen::getInstance().handleHostCall(name, line.value("argument", Json()));
    Json reply{{"method", name.toStdString()}};
    // Success is a null result: the key has to be there, as its presence marks the line as an
    // answer.
    if (outcome.ok)
        reply["result"] = nullptr;
    else
        reply["error"] = outcome.error.toStdString();
    sendLine(reply);
    if (!outcome.ok)
        NativeMethodChannelFroSubScreen::getInstance().printLoggerMessage(outcome.error);
}

void SubScreenSocketClient::gone(int exitCode)
{
    if (_gone)
        return;
    // Set before the callbacks run: a call made from one of them is then answered empty at once
    // instead of waiting in a queue nobody serves.
    _gone = true;
    _watchdog.stop();
    // Calls still waiting get no answer.
    auto waiting = std::exchange(_waiting, {});
    for (auto& answer : waiting)
        answer(std::nullopt);
    emit hostGone(exitCode);
}

#include "moc_SubScreenSocketClient.cpp"
