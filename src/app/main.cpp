// Entry point: the route names the interface this process runs.
//   "/"            the cashier window (default)
//   "adScreenApp"  the customer display
//   anything else  nothing is started
// --screenshot FILE saves a PNG of the window once it is shown, then quits; --help lists
// the options.
#include "app/AdScreenWindow.h"
#include "app/CashierWindow.h"
#include "routes/common/NativeHostLink.h"
#include "app/ProgramHooks.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void saveScreenshotLater(QWidget* window, const QString& file)
{
    if (file.isEmpty())
        return;
    QPointer<QWidget> target(window);
    // Long enough for the first frame and the pages' first-frame work.
    QTimer::singleShot(800, qApp, [target, file] {
        const bool saved = target && target->grab().save(file, "PNG");
        if (!saved)
            std::fprintf(stderr, "could not save the screenshot to %s\n", qPrintable(file));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("route"), QStringLiteral("Interface to run."), QStringLiteral("name"), QStringLiteral("/")});
    parser.addOption(
        {QStringLiteral("screenshot"), QStringLiteral("Save a PNG of the window and quit."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("api-base"), QStringLiteral("Back-office base address."), QStringLiteral("url")});
    const QCommandLineOption help = parser.addHelpOption();
    parser.setApplicationDescription(QStringLiteral("Korvane POS cashier."));
    // Options of Qt itself (-platform, -style ...) pass through to the application.
    parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        const QCoreApplication named(argc, argv); // the usage line names the program
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    const QString route = parser.value(QStringLiteral("route"));
    const QString screenshot = parser.value(QStringLiteral("screenshot"));

    std::printf("main 》》》 defaultRouteName = %s\n", qPrintable(route));
    std::fflush(stdout);

    if (route != QLatin1String("/") && route != QLatin1String("adScreenApp"))
        return 0; // no interface for this route

    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("korvane_pos"));
    QApplication app(argc, argv);

    std::unique_ptr<QWidget> window;
    if (route == QLatin1String("/")) {
        installProgramHooks();
        auto* cashier = new CashierWindow;
        window.reset(cashier);
        // The native host (recognition, built-in scale), when one runs beside the program.
        (new NativeHostLink(cashier))->start();
        // Shown once the event loop runs, then focused.
        QTimer::singleShot(0, cashier, [cashier] { cashier->showCentred(); });
    } else {
        MLog::init();
        SpUtil::init();
        auto* display = new AdScreenWindow;
        window.reset(display);
        QTimer::singleShot(0, display, [display] { display->showCentred(); });
    }
    saveScreenshotLater(window.get(), screenshot);
    return app.exec();
}
