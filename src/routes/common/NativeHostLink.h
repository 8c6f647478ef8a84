#pragma once
// The native host on Linux: a separate process (camera recognition, built-in scale) that
// answers on the owner-only local socket "korvane-native-host" in the user's runtime folder.
// The cashier connects to it as a client, never listens. A host found there is installed on
// the main-window channel; one that goes away is removed as a host whose plug-in is missing.
// One JSON object per line: a call {"method", "argument"} is answered by {"method", "result"}
// (logged: no caller uses the answers), a push {"method", "argument"} is handled as the
// host's call.
#include "utils/Json.h"

#include <QObject>
#include <QString>
#include <QVariant>

class JsonLineChannel;
class QLocalSocket;

class NativeHostLink : public QObject {
    Q_OBJECT
public:
    explicit NativeHostLink(QObject* parent = nullptr);
    ~NativeHostLink() override;

    // Where the host answers; empty when the user has no runtime folder.
    static QString socketPath();
    // Connects to the host at path when one answers there; without one nothing changes.
    void start(const QString& path = socketPath());
    bool installed() const { return _installed; }

    // The argument of a call as it goes on the wire, and a pushed argument as the channel
    // takes it (texts stay texts).
    static Json toJson(const QVariant& value);
    static QVariant toVariant(const Json& value);

signals:
    void hostInstalled();
    void hostRemoved();

private:
    void install();
    void remove();
    void take(const Json& object);

    QLocalSocket* _socket = nullptr;
    JsonLineChannel* _lines = nullptr;
    bool _installed = false;
};
