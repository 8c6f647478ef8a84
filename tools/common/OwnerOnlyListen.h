#pragma once
// How the demo devices take their local socket in the user's runtime folder: refused while
// another one answers there, a socket file left by one that ended is taken over, and only
// this user's programs may connect.
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>

inline bool listenOwnerOnly(QLocalServer* server, const QString& path, const QString& what, QString* error)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        *error = QStringLiteral("another %1 answers on %2").arg(what, path);
        return false;
    }
    QLocalServer::removeServer(path);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        *error = server->errorString();
        return false;
    }
    return true;
}
