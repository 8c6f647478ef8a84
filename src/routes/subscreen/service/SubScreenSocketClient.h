#pragma once
// The customer display's end of the local socket to the cashier: it connects as a client,
// sends the display's calls as lines {"method", "argument"} and takes the answers
// {"method", "result"} in the order the calls were made; the cashier's own calls
// ({"method", "argument"}) go to the channel and are answered at once. The display must never
// outlive the cashier: a closed connection, or no connection or answer within 5 s, ends it
// through hostGone. Those 5 s count only while the display's own event loop runs: a display
// that stalls (its media backend loading, a slow disk) has not heard the cashier meanwhile,
// so its stall is never taken for the cashier's silence.
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

class JsonLineChannel;
class QLocalSocket;

class SubScreenSocketClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerTimeoutMs = 5000;
    // The silence is counted in ticks; a tick that comes later than kMaxTickCountMs (the loop
    // was held up) counts as that much.
    static constexpr int kWatchTickMs = 250;
    static constexpr qint64 kMaxTickCountMs = 1000;
    // Exit codes for hostGone: the cashier closed the connection, or never answered.
    static constexpr int kHostClosed = 0;
    static constexpr int kHostSilent = 2;

    // "korvane-customer-display" in a folder "korvane-<user id>" of the user's runtime folder
    // (the temporary folder without one).
    static QString serverPath();

    explicit SubScreenSocketClient(QObject* parent = nullptr);
    ~SubScreenSocketClient() override;

    void connectToHost(const QString& path = serverPath());
    bool isConnected() const;

    // The channel's transport: one call out, answered once, in order.
    void call(const QString& method, const Json& argument, NativeMethodChannelFroSubScreen::Answer answer);
    // The channel's transport as a value.
    NativeMethodChannelFroSubScreen::Transport transport();

signals:
    void hostGone(int exitCode);

private:
    void received(Json line);
    void sendLine(const Json& line);
    void armWatchdog();
    void startWatch();
    void watchTick();
    void gone(int exitCode);

    QLocalSocket* _socket;
    std::unique_ptr<JsonLineChannel> _lines;
    QList<QByteArray> _outbox; // lines made before the connection was up
    std::deque<NativeMethodChannelFroSubScreen::Answer> _waiting;
    QTimer _watchdog;
    QElapsedTimer _sinceTick;
    qint64 _silentMs = 0; // of the oldest waiting call (or of the connection wait)
    bool _gone = false;
};
