// Demo label printer for trying the price tag printer without one:
//   demo_label_printer [--out FILE]
// Listens on the owner-only local socket "korvane-demo-label-printer" in the user's runtime
// folder. While it runs, the till's USB device lists show "Demo label printer"; what the till
// prints to it is appended byte for byte to FILE, and each label job is told on standard
// output in one line (size, copies, texts and barcodes).
#include "DemoLabelPrinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Append what the till prints to this file."), QStringLiteral("file")});
    parser.process(app);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "demo_label_printer: no runtime folder\n");
        return 1;
    }
    const QString socketPath = QDir(folder).filePath(QStringLiteral("korvane-demo-label-printer"));
    auto report = [](const QString& line) {
        const QString text = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")) + line + '\n';
        std::fputs(("demo_label_printer: " + text).toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    DemoLabelPrinter printer(parser.value(QStringLiteral("out")), report);
    QString error;
    if (!printer.listen(socketPath, &error)) {
        std::fprintf(stderr, "demo_label_printer: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("demo_label_printer: listening on %s\n", qPrintable(socketPath));
    std::fflush(stdout);
    // Stopped by a signal, it leaves its socket file: nothing answers there, so the till lists
    // no demo device, and the next start takes the file's place.
    return app.exec();
}
