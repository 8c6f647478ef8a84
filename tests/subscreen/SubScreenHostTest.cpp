// The cashier's end of the customer display, with the built program as the display: the
// socket, the calls, the forwarded messages, and the display's restarts and end.
#include "app/SubScreenHost.h"
#include "common/JsonLineChannel.h"
#include "languagepack/Messages.h"
#include "routes/subscreen/service/SubScreenSocketClient.h"
#include "support/LoggedInFixture.h"
#include "utils/MLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

// A display made by hand: a client on the host's socket reading its lines.
struct FakeDisplay {
    // Declared before `lines`, so it is destroyed after the channel that holds a pointer to it.
    QLocalSocket socket;
    std::unique_ptr<JsonLineChannel> lines;
    std::vector<Json> received;

    explicit FakeDisplay(const QString& path)
    {
        lines = std::make_unique<JsonLineChannel>(&socket);
        lines->setOnObject([this](Json o) { received.push_back(std::move(o)); });
        // Connecting comes last, because the host sends the language unasked as soon as a display
        // connects, and the callback must be there to take it.
        socket.connectToServer(path);
    }
    // Only sends. The reply lands in `received` once the event loop has run.
    void call(const char* method, const Json& argument = nullptr)
    {
        lines->send(Json{{"method", method}, {"argument", argument}});
    }
};

// Keeps a log of this process in `logLines`. Lines of a real display process get there too, since
// it sends them to the host as "printLoggerMessage", and that is how the tests see what the other
// process did.
class SubScreenHostTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A display started by the host inherits this variable, so both processes arrive at the
        // same socket path, away from any real one on the machine.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        // The display process reads the preferences where the program keeps them.
        const QString prefs
            = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Korvane/korvane_pos/preferences.ini");
        // The old file goes first and the loaded values are reset, so that nothing stored by an
        // earlier test is read by init().
        QFile::remove(prefs);
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(prefs);
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putInt("shopId", 101);
        SpUtil::putString("accessToken", QStringLiteral("tok"));
        ok("GET", "EsAdvert/list", Json{{"content", Json::array()}});
        MLog::setEnabled(true);
        MLog::setSink([this](const QString& line) { logLines << line; });
    }
    void TearDown() override
    {
        // The host goes before the sink is removed, since it may still log while it shuts down and
        // the sink writes into this fixture.
        host.reset();
        MLog::setSink({});
        MLog::init();
        LoggedInTest::TearDown();
    }

    SubScreenHost::Options options(bool forced)
    {
        SubScreenHost::Options o;
        o.program = QStringLiteral(KORVANE_PROGRAM);
        // The child gets the stub's address, so its requests can be counted here, and the
        // offscreen platform lets it run without a screen.
        o.arguments = QStringList{"--route", "adScreenApp", "--api-base", stub.baseUrl(), "-platform", "offscreen"};
        // Starts a display even when the machine has one screen only.
        o.forced = forced;
        o.serverPath = SubScreenSocketClient::serverPath(); // where the display looks, in `runtime`
        // The stored shop id is polled; a short interval makes a change show up quickly in the
        // tests.
        o.shopPollMs = 50;
        return o;
    }
    // Searches all lines since the start of the test, and nothing clears them. A wait for a text
    // that was logged earlier ends at once, so a test must look for one that is new.
    bool logged(const QString& part) const
    {
        return std::any_of(logLines.begin(), logLines.end(), [&](const QString& l) { return l.contains(part); });
    }

    QTemporaryDir runtime;
    std::unique_ptr<SubScreenHost> host;
    QStringList logLines;
};

// Uses a hand-made client in place of the display program, so that each line on the socket can be
// checked with its exact content and position.
TEST_F(SubScreenHostTest, OwnerOnlySocketAnswersInOrderAndForwardsMessages)
{
    host = std::make_unique<SubScreenHost>(options(false));
    ASSERT_TRUE(host->start());
    // One screen and no option: no display is started.
    EXPECT_FALSE(host->isDisplayRunning());
    const QFileInfo socketFile(host->serverPath());
    ASSERT_TRUE(socketFile.exists());
    // Only the group's and the others' bits are tested; the owner's own are left open.
    EXPECT_FALSE(
        socketFile.permissions()
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    EXPECT_FALSE(host->status(QStringLiteral("isSubScreenConnected")));

    FakeDisplay display(host->serverPath());
    ASSERT_TRUE(testutil::waitUntil([&] { return host->isConnected(); }));
    // No process was started here, so "showing" is answered from the connection alone.
    EXPECT_TRUE(host->status(QStringLiteral("isSubScreenShowing")));
    // The till's language comes first, and again on every change.
    ASSERT_TRUE(testutil::waitUntil([&] { return !display.received.empty(); }));
    EXPECT_EQ(display.received[0], (Json{{"method", "setLanguage"}, {"argument", "en_US"}}));
    Messages::setLocale(QLocale(QLocale::Malay, QLocale::Malaysia));
    ASSERT_TRUE(testutil::waitUntil([&] { return display.received.size() == 2; }));
    EXPECT_EQ(display.received[1], (Json{{"method", "setLanguage"}, {"argument", "ms_MY"}}));
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The third language line is waited for before the list is cleared; arriving later, it would
    // shift the positions checked below.
    ASSERT_TRUE(testutil::waitUntil([&] { return display.received.size() == 3; }));
    display.received.clear();
    SpUtil::putInt(PrefKeys::subScreenUiDirection, 1);
    // Five calls go out without waiting in between. A reply carries the method's name but no
    // number, so its place in the list is part of what is checked.
    display.call("getAccessToken");
    display.call("getCurrentShopId");
    display.call("subScreenUiDirection");
    display.call("getVideoProxyUrl", Json{{"url", "http://127.0.0.1/v.mp4"}});
    display.call("printLoggerMessage", Json("hello from the display"));
    ASSERT_TRUE(testutil::waitUntil([&] { return display.received.size() == 5; }));
    EXPECT_EQ(display.received[0], (Json{{"method", "getAccessToken"}, {"result", "tok"}}));
    // The shop id is stored as the number 101 and answered as text, while the direction in the
    // next check stays a number.
    EXPECT_EQ(display.received[1], (Json{{"method", "getCurrentShopId"}, {"result", "101"}}));
    EXPECT_EQ(display.received[2], (Json{{"method", "subScreenUiDirection"}, {"result", 1}}));
    EXPECT_EQ(display.received[3], (Json{{"method", "getVideoProxyUrl"}, {"result", "http://127.0.0.1/v.mp4"}}));
    // A call without a value is still answered, with an explicit null.
    EXPECT_EQ(display.received[4], (Json{{"method", "printLoggerMessage"}, {"result", nullptr}}));
    EXPECT_TRUE(logged(QStringLiteral("hello from the display")));

    // A second display is closed at once.
    FakeDisplay second(host->serverPath());
    ASSERT_TRUE(testutil::waitUntil([&] { return second.socket.state() == QLocalSocket::UnconnectedState; }));

    // Hand-overs go out in order as "dispatchMessage" with the envelope's text.
    display.received.clear();
    host->handOver(QStringLiteral("sendMessage"), Json{{"code", 901}, {"message", Json{{"totalAmount", 1}}}});
    host->handOver(QStringLiteral("sendMessage"), Json{{"code", 902}, {"message", Json::object()}});
    // A shop change, the first after a login too, sends 903.
    SpUtil::putInt("shopId", 102);
    // The two hand-overs are sent before the event loop runs again, so the 903 found by the poll
    // comes third.
    ASSERT_TRUE(testutil::waitUntil([&] { return display.received.size() == 3; }));
    // The argument is compared as exact text, so the order of the keys and the absence of spaces
    // count as well.
    EXPECT_EQ(display.received[0]["argument"], R"({"code":901,"message":{"totalAmount":1}})");
    EXPECT_EQ(display.received[1]["argument"], R"({"code":902,"message":{}})");
    EXPECT_EQ(display.received[2], (Json{{"method", "dispatchMessage"}, {"argument", R"({"code":903})"}}));

    // A display's error reply is logged.
    display.lines->send(Json{{"method", "dispatchMessage"}, {"error", "dispatchMessage: wrong kind at code"}});
    ASSERT_TRUE(testutil::waitUntil([&] { return logged(QStringLiteral("wrong kind at code")); }));

    // A stale socket file does not stop the next cashier; a live one does.
    SubScreenHost other(options(false));
    EXPECT_FALSE(other.start());
}

// Runs the real program as the display and follows its language through the lines it logs.
TEST_F(SubScreenHostTest, TheDisplayProcessSpeaksTheTillsLanguageFromTheStartAndFollowsIt)
{
    // A till in Malay: the display process starts in it and follows the till's changes.
    SpUtil::putString(PrefKeys::appSettingLanguage, QStringLiteral("ms"));
    // Both the stored setting and the running locale are Malay: the child reads the first from the
    // preference file, and the host sends the second over the socket.
    Messages::setLocale(QLocale(QLocale::Malay, QLocale::Malaysia));
    host = std::make_unique<SubScreenHost>(options(true));
    ASSERT_TRUE(host->start());
    // A whole program has to start before it can connect, hence the long limit; the wait ends as
    // soon as the connection is there.
    ASSERT_TRUE(testutil::waitUntil([&] { return host->isConnected(); }, 20000));
    ASSERT_TRUE(testutil::waitUntil([&] { return logged(QStringLiteral("客显屏语言 ::: ms_MY")); }, 10000));
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_TRUE(testutil::waitUntil([&] { return logged(QStringLiteral("客显屏语言 ::: zh_CN")); }, 10000));
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(testutil::waitUntil([&] { return logged(QStringLiteral("客显屏语言 ::: en_US")); }, 10000));
}

// Takes one real display through its life: start, messages, a kill with restart, an ordered close,
// and the re-create of the settings page. Later steps rely on the counts and log lines of earlier
// ones.
TEST_F(SubScreenHostTest, TheDisplayProcessTalksBackAndRestartsAfterADeath)
{
    SpUtil::putInt(PrefKeys::subScreenUiDirection, 1);
    host = std::make_unique<SubScreenHost>(options(true));
    // Set up before start(), so the first launch is counted too and a size of 2 means exactly one
    // restart.
    QSignalSpy started(host.get(), &SubScreenHost::displayStarted);
    ASSERT_TRUE(host->start());
    ASSERT_TRUE(testutil::waitUntil([&] { return host->isConnected(); }, 20000));
    ASSERT_TRUE(testutil::waitUntil([&] { return logged(QStringLiteral("uiDirection = 1")); }, 10000));
    // A request at the stub shows that the child has built its advertisement page, not only
    // connected.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsAdvert/list") >= 1; }, 10000));

    // In portrait a handed-over cart comes back as the display's log line, without the phone.
    host->handOver(QStringLiteral("sendMessage"),
                   Json{{"code", 901}, {"message", Json{{"memberPhone", "13900139000"}, {"totalAmount", 9.5}}}});
    ASSERT_TRUE(testutil::waitUntil([&] { return logged(QStringLiteral("接收到购物车订单消息")); }, 10000));
    // Checked after the cart's own log line has arrived; before that, the absence of the phone
    // would prove nothing.
    EXPECT_FALSE(logged(QStringLiteral("13900139000")));

    // 903: the display fetches its advertisements again.
    const int before = count("EsAdvert/list");
    SpUtil::putInt("shopId", 102);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsAdvert/list") > before; }, 10000));
    // The new shop in the query shows that the display asked for the id again and did not go on
    // with 101.
    EXPECT_EQ(stub.requests("EsAdvert/list").last().query.queryItemValue("shopId"), "102");

    // Killed: back after about a second.
    const qint64 pid = host->displayPid();
    // kill() treats 0 and negative numbers as process groups, so a missing pid must end the test
    // here.
    ASSERT_GT(pid, 0);
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(testutil::waitUntil([&] { return started.size() == 2; }, 5000));
    // The lower bound shows that the restart was delayed; 900 ms leaves a little room below the
    // full second.
    EXPECT_GE(clock.elapsed(), 900);
    ASSERT_TRUE(testutil::waitUntil([&] { return host->isConnected(); }, 20000));

    // Its connection closed: the display ends by itself, normally (no death: nothing killed
    // it, however long a loaded machine takes), and is not restarted.
    QSignalSpy ended(host.get(), &SubScreenHost::displayEnded);
    host->handOver(QStringLiteral("closeSubScreen"), nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return ended.size() == 1; }, 5000));
    // The signal's argument tells a death (true) from a normal end (false), and only a death leads
    // to a restart.
    EXPECT_FALSE(ended.first().first().toBool());
    // Longer than a restart would take.
    EXPECT_TRUE(testutil::holdsFor([&] { return !host->isDisplayRunning(); }, 1500));
    // A re-create request starts it again.
    host->handOver(QStringLiteral("openSubScreen"), nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return host->isConnected(); }, 20000));

    // The settings page's re-create, as it sends it: close, open, then open or refresh. The
    // display comes back once, in the orientation stored meanwhile.
    SpUtil::putInt(PrefKeys::subScreenUiDirection, 0);
    // The kill and the re-create above have already added starts, so the check below counts from
    // here.
    const qsizetype startsBefore = started.size();
    host->handOver(QStringLiteral("closeSubScreen"), nullptr);
    // Arrives while the old process is still going down. It must neither get lost nor start a
    // second display beside the first.
    host->handOver(QStringLiteral("openSubScreen"), nullptr);
    testutil::spin(300);
    // After 300 ms the display may or may not be connected again, so either request can go out;
    // neither may cause another start.
    host->handOver(host->status(QStringLiteral("isSubScreenShowing")) ? QStringLiteral("refreshSubScreen")
                                                                      : QStringLiteral("openSubScreen"),
                   nullptr);
    // Earlier in this test only "uiDirection = 1" was expected, so this line comes from the new
    // process and the new setting.
    ASSERT_TRUE(testutil::waitUntil([&] { return logged(QStringLiteral("uiDirection = 0")); }, 20000));
    EXPECT_TRUE(testutil::holdsFor([&] { return started.size() == startsBefore + 1; }, 500)) << started.size();
    EXPECT_TRUE(testutil::waitUntil([&] { return host->isConnected(); }, 20000));
}

TEST_F(SubScreenHostTest, ADisplayThatStopsReadingIsClosed)
{
    SubScreenHost::Options o = options(false);
    // Two messages of 32 KiB are enough to fill this queue once the kernel takes no more.
    o.maxQueuedBytes = 64 * 1024;
    host = std::make_unique<SubScreenHost>(o);
    ASSERT_TRUE(host->start());
    // A client that never reads: the kernel's buffer fills, then the host's queue.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A plain descriptor is needed, because a QLocalSocket would read into its own buffer whenever
    // the event loop runs, and the host would never be held up.
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = host->serverPath().toLocal8Bit();
    // The structure was zeroed, which also terminates the copied path. The path has to be shorter
    // than sun_path.
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_TRUE(testutil::waitUntil([&] { return host->isConnected(); }));
    const Json big{{"code", 902}, {"message", Json{{"wtPayCodeImageUrl", std::string(32 * 1024, 'x')}}}};
    // At most 200 x 32 KiB = 6.25 MiB go out, far more than the queue limit; the loop ends as soon
    // as the host drops the client.
    for (int i = 0; i < 200 && host->isConnected(); ++i) {
        host->handOver(QStringLiteral("sendMessage"), big);
        // Gives the host its turn to write and to notice how much is left waiting.
        testutil::spin();
    }
    EXPECT_FALSE(host->isConnected());
    EXPECT_TRUE(logged(QStringLiteral("the display stopped reading")));
    ::close(fd);
}

// Starts and deaths alternate: deaths 1, 2 and 3 are followed by starts 2, 3 and 4, and death 4 by
// none.
TEST_F(SubScreenHostTest, AFourthDeathWithinTenMinutesLeavesItOff)
{
    SubScreenHost::Options o = options(true);
    // Shortens the usual delay of about a second, so that three restarts take little time.
    o.restartBaseMs = 20;
    host = std::make_unique<SubScreenHost>(o);
    QSignalSpy started(host.get(), &SubScreenHost::displayStarted);
    ASSERT_TRUE(host->start());
    for (int death = 1; death <= 4; ++death) {
        ASSERT_TRUE(testutil::waitUntil([&] { return host->displayPid() > 0; }, 10000)) << death;
        ::kill(pid_t(host->displayPid()), SIGKILL);
        // The host has to notice the death before the next round. Otherwise the old pid could be
        // signalled twice for a single death.
        ASSERT_TRUE(testutil::waitUntil([&] { return !host->isDisplayRunning(); }, 5000));
        if (death < 4) {
            ASSERT_TRUE(testutil::waitUntil([&] { return started.size() == death + 1; }, 5000)) << death;
        }
    }
    // Watches for half a second, far longer than the shortened delay, so that a fifth start would
    // be seen.
    EXPECT_TRUE(testutil::holdsFor([&] { return started.size() == 4 && !host->isDisplayRunning(); }, 500))
        << started.size();
    EXPECT_TRUE(logged(QStringLiteral("it stays off")));
}

} // namespace

// Covers the folder that holds the socket: one that start() has to create, one that others may
// read, and one that others may write to. An existing folder keeps its permissions whether it is
// accepted or refused.
TEST_F(SubScreenHostTest, OnlyAFolderItMakesIsMadePrivateAndAnOpenOneIsRefused)
{
    using P = QFileDevice;
    const QFile::Permissions ownerOnly = P::ReadOwner | P::WriteOwner | P::ExeOwner;
    const QFile::Permissions shared = ownerOnly | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    struct Case {
        const char* what;
        std::optional<QFile::Permissions> before; // none: the folder does not exist
        bool starts;
        QFile::Permissions after;
    };
    const Case cases[] = {
        {"made here", std::nullopt, true, ownerOnly},
        {"the user's own, readable by others", shared, true, shared},
        {"writable by others", shared | P::WriteOther, false, shared | P::WriteOther},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new folder for each case, f1 to f3, so that no case sees what the one before it left.
        const QString folder = runtime.filePath(QStringLiteral("f%1").arg(++n));
        if (c.before) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // Set explicitly, because the permissions that mkpath() gives depend on the process's
            // umask.
            ASSERT_TRUE(QFile::setPermissions(folder, *c.before));
        }
        SubScreenHost::Options o = options(false);
        o.serverPath = folder + QStringLiteral("/display");
        host = std::make_unique<SubScreenHost>(o);
        EXPECT_EQ(host->start(), c.starts) << c.what;
        // Qt also reports bits for the current user, which the mask removes. It keeps the write
        // bits of group and others, so a folder opened further than expected would fail.
        EXPECT_EQ(QFileInfo(folder).permissions() & (ownerOnly | shared | P::WriteGroup | P::WriteOther), c.after)
            << c.what;
        host.reset();
    }
    // The default path is a folder of the program's own, not the shared folder itself.
    EXPECT_EQ(QFileInfo(SubScreenSocketClient::serverPath()).dir().dirName(),
              QStringLiteral("korvane-%1").arg(::getuid()));
}

// Starts the program directly, without a host, to show that a display doesn't stay behind when
// there is nothing to connect to.
TEST_F(SubScreenHostTest, ADisplayStartedWithNoCashierListeningEndsByItself)
{
    QProcess display;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()); // nobody listens there
    // A separate folder for settings keeps the child away from the preference file prepared in
    // SetUp.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.filePath(QStringLiteral("config")));
    display.setProcessEnvironment(env);
    display.start(QStringLiteral(KORVANE_PROGRAM),
                  {"--route", "adScreenApp", "--api-base", stub.baseUrl(), "-platform", "offscreen"});
    ASSERT_TRUE(display.waitForStarted());
    EXPECT_TRUE(testutil::waitUntil([&] { return display.state() == QProcess::NotRunning; }, 20000));
    // The check before this is an EXPECT, so a child that is still running gets killed and
    // collected here and doesn't outlive the test.
    if (display.state() != QProcess::NotRunning) {
        display.kill();
        display.waitForFinished();
    }
}
