#pragma once
// The demo label printer's end of the till's demo USB device: an owner-only local socket in
// the user's runtime folder. Every byte the till writes is appended to a file; each label job
// is told in one line.
#include "TsplJobReader.h"

#include <QHash>
#include <QObject>

#include <functional>

class QLocalServer;
class QLocalSocket;

class DemoLabelPrinter : public QObject {
public:
    // outPath empty: the bytes are not kept. Each job line goes to report.
    DemoLabelPrinter(QString outPath, std::function<void(const QString&)> report, QObject* parent = nullptr);
    ~DemoLabelPrinter() override;

    // Listens on socketPath; refuses when another printer answers there already, and takes
    // the place of a socket file left by one that ended without removing it.
    bool listen(const QString& socketPath, QString* error);

private:
    void accept(QLocalSocket* socket);
    void take(QLocalSocket* socket);
    void keep(const QByteArray& bytes);

    QString _outPath;
    std::function<void(const QString&)> _report;
    QLocalServer* _server = nullptr;
    QHash<QLocalSocket*, TsplJobReader> _readers;
};
