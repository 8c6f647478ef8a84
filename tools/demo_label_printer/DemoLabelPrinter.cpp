/*
 * Each accepted socket gets its own TsplJobReader, so half-read lines of connections that overlap
 * cannot mix. A chunk goes first to the output file and then to the reader, and the lines the
 * reader returns go to the report callback. When a socket closes, it is drained and its reader
 * finished before both are dropped.
 */
#include "DemoLabelPrinter.h"

#include "OwnerOnlyListen.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

DemoLabelPrinter::DemoLabelPrinter(QString outPath, std::function<void(const QString&)> report, QObject* parent)
    : QObject(parent)
    , _outPath(std::move(outPath))
    , _report(std::move(report))
{
}

DemoLabelPrinter::~DemoLabelPrinter()
{
    if (_server)
        _server->close(); // removes the socket file
}

bool DemoLabelPrinter::listen(const QString& socketPath, QString* error)
{
    _server = new QLocalServer(this);
    if (!listenOwnerOnly(_server, socketPath, QStringLiteral("demo label printer"), error))
        return false;
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server->nextPendingConnection())
            accept(socket);
    });
    return true;
}

void DemoLabelPrinter::accept(QLocalSocket* socket)
{
    _readers.insert(socket, TsplJobReader());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { take(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        // Bytes may still be unread when the socket closes, and they must reach the reader before
        // finish() handles the last unended line.
        take(socket);
        for (const QString& line : _readers[socket].finish())
            _report(line);
        _readers.remove(socket);
        socket->deleteLater();
    });
}

void DemoLabelPrinter::take(QLocalSocket* socket)
{
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    keep(bytes);
    for (const QString& line : _readers[socket].feed(bytes))
        _report(line);
}

void DemoLabelPrinter::keep(const QByteArray& bytes)
{
    if (_outPath.isEmpty())
        return;
    QFile file(_outPath);
    // The file is opened anew for each chunk. A failure is only reported: take still feeds the
    // chunk to the reader.
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size())
        _report(QStringLiteral("cannot write %1").arg(_outPath));
}
