// Demo price-computing scales for trying the scale uploads without a scale:
//   demo_scale [--dahua-port 4001] [--dingjian-goods-port 6275] [--dingjian-label-port 5002] [--log FILE]
// A DaHua scale on TCP and a DingJian scale on UDP, both on 127.0.0.1. Each goods record
// (brand, PLU as sent, price, name), hot-key line, label line set and label the till sends is
// written as one line to the log (appended) or to standard output, flushed at once; anything
// malformed is logged as hex.
#include "support/FakeScale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

class DemoScaleLog {
public:
    explicit DemoScaleLog(const QString& path)
    {
        if (!path.isEmpty()) {
            _file = std::make_unique<QFile>(path);
            if (!_file->open(QIODevice::Append | QIODevice::Text))
                _file.reset();
        }
    }
    bool isOpen(const QString& path) const { return path.isEmpty() || _file; }

    void write(const QString& text)
    {
        const QByteArray line
            = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + text + '\n').toUtf8();
        if (_file) {
            _file->write(line);
            _file->flush();
        } else {
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
            std::fflush(stdout);
        }
    }

private:
    std::unique_ptr<QFile> _file;
};

quint16 portOption(const QCommandLineParser& parser, const QString& name)
{
    bool ok = false;
    const uint port = parser.value(name).toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? quint16(port) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("dahua-port"), QStringLiteral("DaHua scale TCP port."), QStringLiteral("port"),
                      QStringLiteral("4001")});
    parser.addOption({QStringLiteral("dingjian-goods-port"), QStringLiteral("DingJian scale UDP goods port."),
                      QStringLiteral("port"), QStringLiteral("6275")});
    parser.addOption({QStringLiteral("dingjian-label-port"), QStringLiteral("DingJian scale UDP label port."),
                      QStringLiteral("port"), QStringLiteral("5002")});
    parser.addOption(
        {QStringLiteral("log"), QStringLiteral("Append one line per record to this file."), QStringLiteral("file")});
    parser.process(app);

    const quint16 daHuaPort = portOption(parser, QStringLiteral("dahua-port"));
    const quint16 goodsPort = portOption(parser, QStringLiteral("dingjian-goods-port"));
    const quint16 labelPort = portOption(parser, QStringLiteral("dingjian-label-port"));
    if (daHuaPort == 0 || goodsPort == 0 || labelPort == 0) {
        std::fprintf(stderr, "demo_scale: bad port\n");
        return 1;
    }
    const QString logPath = parser.value(QStringLiteral("log"));
    DemoScaleLog log(logPath);
    if (!log.isOpen(logPath)) {
        std::fprintf(stderr, "demo_scale: cannot write %s\n", qPrintable(logPath));
        return 1;
    }

    // A demo device: it never listens beyond this machine.
    FakeScale scale;
    if (!scale.listen(QHostAddress::LocalHost, daHuaPort, goodsPort, labelPort)) {
        std::fprintf(stderr, "demo_scale: cannot listen: %s\n", qPrintable(scale.lastError()));
        return 1;
    }
    QObject::connect(&scale, &FakeScale::logLine, &app, [&log](const QString& line) { log.write(line); });
    QObject::connect(&scale, &FakeScale::malformedReceived, &app, [&log](const QByteArray& bytes) {
        log.write(QStringLiteral("malformed %1").arg(QString::fromLatin1(bytes.toHex())));
    });
    std::printf("demo_scale: DaHua on 127.0.0.1:%u (TCP), DingJian goods and labels on 127.0.0.1:%u and %u (UDP)\n",
                daHuaPort, goodsPort, labelPort);
    std::fflush(stdout);
    return app.exec();
}
