// Demo back office for trying the cashier program without a real server:
//   demo_backoffice [--port 8848] [--data FILE] [--phone PHONE] [--password PASSWORD]
//                   [--takeout-receipt 0|1] [--takeout-every SECONDS]
//                   [--release-version N [--force-release]]
// The account's phone and password come from the data file unless given here.
#include "DemoBackOffice.h"
#include "utils/JsonText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>

#include <cstdio>

// Starts a demo server on the loopback address from a merchant data file, with command-line
// options laid over it. The file is read into one JSON value, the account, release and
// calling-type overrides are written into that value, and the server is then built from it. Each
// check that fails prints one line to stderr and returns 1 before the event loop starts. On
// success the exit code is that of the event loop, during which the server lives on this stack
// frame.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"), QStringLiteral("8848")});
    // The default path is a string literal fixed at build time, so the program runs without
    // --data.
    parser.addOption({QStringLiteral("data"), QStringLiteral("Merchant data file (JSON)."), QStringLiteral("file"),
                      QStringLiteral(KORVANE_DEMO_DATA)});
    parser.addOption({QStringLiteral("phone"), QStringLiteral("Account phone number."), QStringLiteral("phone")});
    parser.addOption({QStringLiteral("password"), QStringLiteral("Account password."), QStringLiteral("password")});
    parser.addOption({QStringLiteral("takeout-receipt"),
                      QStringLiteral("Online mall orders: 0 accepted by the cashier, 1 by the server."),
                      QStringLiteral("receipt"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("takeout-every"),
                      QStringLiteral("Seconds between new online orders while a till polls (0: none)."),
                      QStringLiteral("seconds"), QString::number(DemoTakeOutOrders::kDefaultEverySeconds)});
    parser.addOption({QStringLiteral("release-version"),
                      QStringLiteral("Offer a release with this build number and a stand-in installer."),
                      QStringLiteral("build")});
    parser.addOption({QStringLiteral("force-release"), QStringLiteral("The offered release must be installed.")});
    // Qt ends the process here itself for --help or an unknown option, so the code below sees only
    // options declared above.
    parser.process(app);

    QFile file(parser.value(QStringLiteral("data")));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "demo_backoffice: cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    // Text that does not parse becomes a null value, which fails the object test, so broken JSON
    // and JSON without an account give the same message.
    auto data = rk::parse(file.readAll()).value_or(Json());
    if (!data.is_object() || !data.contains("account")) {
        std::fprintf(stderr, "demo_backoffice: %s is not a merchant data file\n", qPrintable(file.fileName()));
        return 1;
    }
    if (parser.isSet(QStringLiteral("phone")))
        data["account"]["phone"] = parser.value(QStringLiteral("phone")).toStdString();
    if (parser.isSet(QStringLiteral("password")))
        data["account"]["password"] = parser.value(QStringLiteral("password")).toStdString();
    // Read after the override, so --password can supply what the file lacks. A missing key yields
    // null here, which is refused like an empty string.
    const auto& password = data["account"]["password"];
    if (!password.is_string() || password.get<std::string>().empty()) {
        std::fprintf(stderr, "demo_backoffice: no account password (data file or --password)\n");
        return 1;
    }

    // Fields the file already has under "release" stay unless set here. With --release-version 120
    // the number is "120" and the name "v1.0.120"; --force-release is read only inside this block
    // and does nothing alone.
    if (parser.isSet(QStringLiteral("release-version"))) {
        const QString build = parser.value(QStringLiteral("release-version"));
        Json& release = data["release"];
        release["versionNo"] = build.toStdString();
        release["versionName"] = "v1.0." + build.toStdString();
        release["isForce"] = parser.isSet(QStringLiteral("force-release"));
        release["demoInstaller"] = true;
        release["content"] = "Faster stock-in<br>Member goods storage<br>Fixes";
    }

    // KORVANE_DEMO_CALLING_TYPE=2: the shop calls and hands over orders without kitchen counts.
    if (qEnvironmentVariable("KORVANE_DEMO_CALLING_TYPE") == QLatin1String("2"))
        data["answers"]["CommConfigManage/getConfigManage"]["callingType"] = 2;

    // The upper bound keeps the later cast to quint16 exact: 70000 would otherwise wrap to 4464.
    bool okPort = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&okPort);
    if (!okPort || port == 0 || port > 65535) {
        std::fprintf(stderr, "demo_backoffice: bad port\n");
        return 1;
    }
    // toInt gives 0 for text such as "abc", which is also a valid value for both options, so only
    // these flags tell the two apart.
    bool okReceipt = false;
    bool okEvery = false;
    const int receipt = parser.value(QStringLiteral("takeout-receipt")).toInt(&okReceipt);
    const int every = parser.value(QStringLiteral("takeout-every")).toInt(&okEvery);
    if (!okReceipt || (receipt != 0 && receipt != 1) || !okEvery || every < 0) {
        std::fprintf(stderr, "demo_backoffice: bad --takeout-receipt or --takeout-every\n");
        return 1;
    }
    DemoBackOffice server(data);
    server.takeOut().setReceipt(receipt);
    server.takeOut().setEverySeconds(every);
    // A result of 0 counts as failure to listen.
    if (server.listen(QHostAddress::LocalHost, quint16(port)) == 0) {
        std::fprintf(stderr, "demo_backoffice: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("demo_backoffice: http://127.0.0.1:%u/prod-api/ (account %s)\n", port,
                data["account"].value("phone", std::string()).c_str());
    // Stdout is usually buffered when piped or redirected, so without the flush a launching script
    // could wait for the address line while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
