// Entry point: the route names the interface this process runs.
//   "/"            the cashier window (default)
//   "adScreenApp"  the customer display
//   anything else  nothing is started
// --screenshot FILE saves a PNG of the window once it is shown, then quits (with --tab NAME,
// once it has logged in and opened that tab); --customer-display starts the customer display
// with one screen too; --help lists the options.
#include "app/CashierWindow.h"
#include "common/MemoryReuse.h"
#include "routes/common/NativeHostLink.h"
#include "app/ProgramHooks.h"
#include "app/ScreenshotTour.h"
#include "app/SubScreenHost.h"
#include "http/HttpManager.h"
#include "languagepack/LanguageManager.h"
#include "languagepack/Messages.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/page/AdScreenApp.h"
#include "routes/subscreen/service/SubScreenSocketClient.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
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

// The customer display's process: its own log switch, preferences, HTTP client, bus and
// texts in the till's language, fed by the cashier over the local socket.
QWidget* startCustomerDisplay(const QStringList& arguments)
{
    MLog::init();
    SpUtil::init();
    // The till's stored language from the first frame; the till sends its own as it connects.
    const QLocale device = QLocale::system();
    Messages::setLocale(LanguageManager::getLocale().value_or(device.language() == QLocale::Chinese
                                                                  ? QLocale(QLocale::Chinese, QLocale::China)
                                                                  : QLocale(QLocale::English, QLocale::UnitedStates)));
    HttpManager::instance().init(HttpManager::resolveBaseUrl(arguments).url);
    // The way to the cashier comes first: the home page asks for the token as it starts.
    auto* client = new SubScreenSocketClient(qApp);
    NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
    channel.setTransport(client->transport());
    auto* display = new AdScreenApp;
    channel.init();
    // Queued: with no cashier listening the client gives up at once, before the event loop
    // runs, and an exit asked then would be forgotten.
    QObject::connect(
        client, &SubScreenSocketClient::hostGone, qApp, [](int code) { QCoreApplication::exit(code); },
        Qt::QueuedConnection);
    client->connectToHost();
    QObject::connect(display, &AdScreenApp::screenLost, qApp, [] { QCoreApplication::exit(0); });
    QTimer::singleShot(0, display, [display] { display->showOnScreen(); });
    return display;
}

SubScreenHost::Options displayOptions(const QStringList& arguments, bool forced)
{
    SubScreenHost::Options options;
    options.program = QCoreApplication::applicationFilePath();
    options.forced = forced;
    options.arguments = QStringList{QStringLiteral("--route"), QStringLiteral("adScreenApp")};
    const QString base = HttpManager::resolveBaseUrl(arguments).url;
    if (!base.isEmpty())
        options.arguments << QStringLiteral("--api-base") << base;
    options.arguments << QStringLiteral("-platform") << QGuiApplication::platformName();
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemoryForReuse();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("route"), QStringLiteral("Interface to run."), QStringLiteral("name"), QStringLiteral("/")});
    parser.addOption(
        {QStringLiteral("screenshot"), QStringLiteral("Save a PNG of the window and quit."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("tab"),
                      QStringLiteral("With --screenshot: log in (KORVANE_LOGIN_PHONE, KORVANE_LOGIN_PASSWORD), open "
                                     "this tab, then save the picture: ")
                          + ScreenshotTour::tabNames().join(QStringLiteral(", ")),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("api-base"), QStringLiteral("Back-office base address."), QStringLiteral("url")});
    parser.addOption({QStringLiteral("customer-display"),
                      QStringLiteral("Start the customer display with one screen too, as a plain window.")});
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
    const int tab
        = parser.isSet(QStringLiteral("tab")) ? ScreenshotTour::tabIndex(parser.value(QStringLiteral("tab"))) : -1;
    if (parser.isSet(QStringLiteral("tab")) && (tab < 0 || screenshot.isEmpty())) {
        std::fprintf(stderr, "--tab goes with --screenshot and is one of: %s\n",
                     qPrintable(ScreenshotTour::tabNames().join(QStringLiteral(", "))));
        return 2;
    }

    std::printf("main 》》》 defaultRouteName = %s\n", qPrintable(route));
    std::fflush(stdout);

    if (route != QLatin1String("/") && route != QLatin1String("adScreenApp"))
        return 0; // no interface for this route

    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("korvane_pos"));
    QApplication app(argc, argv);

    std::unique_ptr<QWidget> window;
    std::unique_ptr<SubScreenHost> display;
    if (route == QLatin1String("/")) {
        installProgramHooks();
        auto* cashier = new CashierWindow;
        window.reset(cashier);
        // The native host (recognition, built-in scale), when one runs beside the program.
        (new NativeHostLink(cashier))->start();
        // Shown once the event loop runs, then focused.
        QTimer::singleShot(0, cashier, [cashier] { cashier->showCentred(); });
        display = std::make_unique<SubScreenHost>(
            displayOptions(arguments, parser.isSet(QStringLiteral("customer-display"))));
        display->installOnChannel();
        display->start();
        if (tab >= 0) {
            auto* tour = new ScreenshotTour(cashier, screenshot, tab);
            QObject::connect(tour, &ScreenshotTour::done, qApp,
                             [](bool reached, bool saved) { QCoreApplication::exit(reached && saved ? 0 : 1); });
        }
    } else {
        window.reset(startCustomerDisplay(arguments));
    }
    if (tab < 0)
        saveScreenshotLater(window.get(), screenshot);
    const int code = app.exec();
    if (display)
        display->stop();
    return code;
}
