// The upgrade check, the update dialog and the installer's download against the stub back
// office; the installer host is a fake that records what it was asked.
#include "cashier/CashierFixture.h"

#include "routes/account/AppUpdateDialog.h"
#include "routes/account/AppUpgradeHandler.h"
#include "routes/account/WindowsUpdate.h"
#include "routes/setting/SystemUpgradePage.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Replaces the two ways in which an update reaches the system, the installer host and the
// program's exit, by fakes that record the calls. The release offer and the file come from the
// stub, and downloads land in a temporary folder.
class AppUpgradeTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        // Fixes the language, so that texts do not depend on the machine that runs the tests.
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(folder.isValid());
        // The download folder is the one question answered separately. Any other method counts as
        // a request to start the installer: its file path is recorded and hostAnswer is returned.
        WindowsUpdate::setHost([this](const QString& method, const QVariantMap& arguments) -> QVariant {
            if (method == QLatin1String("getDownloadFolder"))
                return folder.path();
            started << arguments.value(QStringLiteral("filePath")).toString();
            return hostAnswer;
        });
        // Records the code in place of ending the process, so a test can go on after the program
        // would have quit.
        WindowsUpdate::setExitHook([this](int code) { exitCodes << code; });
    }
    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture and are set on the class, not on an object, so
        // they must be cleared before the fixture goes away.
        WindowsUpdate::setHost({});
        WindowsUpdate::setExitHook({});
        CashierTest::TearDown();
    }

    // The release the stub offers; file is an address on the stub unless absolute.
    void offer(const QString& versionNo, bool force, const QString& file = QStringLiteral("/files/korvane_pos.exe"))
    {
        // A path that begins with a slash is placed on the stub's own address. Other texts, the
        // empty one included, are offered unchanged, which the test of bad addresses relies on.
        const QString address = file.startsWith('/') ? stub.url(file) : file;
        ok("GET", "platform/app/release/getLastAppRelease",
           Json{{"versionNo", versionNo.toStdString()},
                {"versionName", "V2.0.1"},
                {"isForce", force},
                {"file", address.toStdString()},
                {"content", "Fixes<br>New\r\nreport"}});
    }

    // Asks for the latest release on behalf of the current page and waits for the dialog. Useful
    // only when a newer release is offered; callers assert that the pointer is not null.
    AppUpdateDialog* check(AppUpgradeHandler* handler)
    {
        handler->checkAppNewVersion(nav.currentPage());
        return waitForDialog<AppUpdateDialog>();
    }

    QPushButton* button(AppUpdateDialog* dialog) { return dialog->findChild<QPushButton*>("upgradeButton"); }

    QTemporaryDir folder;
    // What the fake host answers to a start request. The download test shows the border: 32 counts
    // as refused, 33 as started.
    int hostAnswer = 0;
    QStringList started;
    QList<int> exitCodes;
};

} // namespace

TEST_F(AppUpgradeTest, VersionsNotesAndButtonTexts)
{
    AppVersionInfo release;
    // Compared with build 45: "46" is newer and the equal "45" is not. "4.6" and the empty text
    // are no whole numbers and never count as newer.
    for (const auto& [versionNo, newer] :
         std::vector<std::pair<QString, bool>>{{"46", true}, {"45", false}, {"4.6", false}, {"", false}}) {
        release.versionNo = versionNo;
        EXPECT_EQ(release.isNewerThan(45), newer) << versionNo.toStdString();
    }
    // Text that cannot be read as a number gives 0 instead of an error.
    EXPECT_EQ(AppUpgradeHandler::parseBuildNumber(QString()), 0);
    EXPECT_EQ(AppUpgradeHandler::parseBuildNumber(QStringLiteral("x1")), 0);
    EXPECT_EQ(AppUpgradeHandler::parseBuildNumber(QStringLiteral("45")), 45);
    EXPECT_EQ(AppUpgradeHandler::versionText(), QStringLiteral("v1.0.0+1_production"));

    release.versionName = QStringLiteral("V2.0.1");
    release.content = QStringLiteral("Fixes<br>New\r\nreport");
    // The version comes first, with its "V" in lower case. Only the <br> splits lines; the line
    // break inside "New\r\nreport" is dropped, which joins the words to "Newreport".
    EXPECT_EQ(AppUpdateDialog::noteLines(release), QStringList({"v2.0.1", "Fixes", "Newreport"}));
    release.versionName = QStringLiteral("2.0.1");
    // A version name without the letter gets a "v", so both spellings look the same.
    EXPECT_EQ(AppUpdateDialog::noteLines(release).value(0), QStringLiteral("v2.0.1"));
    release.content = QString();
    // Without release notes there are no lines at all, not even the version.
    EXPECT_TRUE(AppUpdateDialog::noteLines(release).isEmpty());

    // The text follows the progress: 0 offers the upgrade, 1 the installation, and a value between
    // them shows the percentage, so 0.4237 gives 42.
    EXPECT_EQ(AppUpdateDialog::buttonText(0), text("str_lijishengji"));
    EXPECT_EQ(AppUpdateDialog::buttonText(1), text("str_dianjianzhuang"));
    EXPECT_EQ(AppUpdateDialog::buttonText(0.4237), Messages::text("str_zhenzaixiazai", {"42"}));
}

TEST_F(AppUpgradeTest, ForcedOnlyAtTheSplash)
{
    offer("99", true);
    int results = 0;
    // The release is marked as forced for both handlers in this test; they differ in the first
    // argument, true here and false below. The callback counts the answers that report a newer
    // version.
    AppUpgradeHandler splash(true, [&](bool newer) { results += newer; });
    AppUpdateDialog* forced = check(&splash);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(forced->findChild<QWidget*>("upgradeClose")->isVisible());
    QTest::keyClick(&nav, Qt::Key_Escape);
    // The dialog must still be there after a while, because closing could take effect later than
    // the key press.
    EXPECT_TRUE(testutil::holdsFor([&] { return nav.findChild<AppUpdateDialog*>() != nullptr; }, 50))
        << "Esc is ignored";
    nav.maybePop();
    EXPECT_NE(nav.findChild<AppUpdateDialog*>(), nullptr) << "the back action is refused";
    // The refusal covers the user's ways out; the program itself can still close a forced dialog.
    forced->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<AppUpdateDialog*>() == nullptr; }));

    // No callback is given here, and the check must work without one.
    AppUpgradeHandler page(false, {});
    AppUpdateDialog* open = check(&page);
    ASSERT_NE(open, nullptr);
    QWidget* close = open->findChild<QWidget*>("upgradeClose");
    EXPECT_TRUE(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<AppUpdateDialog*>() == nullptr; }));
}

TEST_F(AppUpgradeTest, DownloadSavesTheFileAndNeverRunsIt)
{
    const QByteArray installer(300 * 1024, 'k');
    stub.on("GET", "/files/korvane_pos.exe",
            [&](const BackOfficeStub::Request&) { return Reply::raw(installer, 200, "application/octet-stream"); });
    offer("99", false);
    AppUpgradeHandler handler(false, {});
    AppUpdateDialog* dialog = check(&handler);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(button(dialog)->text(), text("str_lijishengji"));
    QTest::mouseClick(button(dialog), Qt::LeftButton);
    // Read right after the click, before the event loop is waited on: the progress leaves 0 with
    // the tap, not with the first data.
    EXPECT_GT(dialog->downloadProgress(), 0.0) << "a tap starts at once";
    // Exactly 1.0 marks the finished download, and from then on the same button starts the
    // installer.
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->downloadProgress() == 1.0; }))
        << toasts.join('|').toStdString();
    const QString path = folder.filePath(QStringLiteral("korvane_pos.exe"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), installer);
    // The saved file must not carry any execute permission.
    EXPECT_FALSE(saved.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_EQ(button(dialog)->text(), text("str_dianjianzhuang"));
    EXPECT_TRUE(dialog->findChild<QLabel*>("upgradeSavedPath")->text().contains(QDir::toNativeSeparators(path)));
    // The host refuses (32): the dialog stays. It starts (33): the program ends with 0.
    hostAnswer = 32;
    QTest::mouseClick(button(dialog), Qt::LeftButton);
    // One entry shows two things: the download did not start the installer by itself, and this tap
    // passed the absolute path once.
    EXPECT_EQ(started, QStringList{QFileInfo(path).absoluteFilePath()});
    EXPECT_TRUE(exitCodes.isEmpty());
    EXPECT_NE(nav.findChild<AppUpdateDialog*>(), nullptr);
    hostAnswer = 33;
    QTest::mouseClick(button(dialog), Qt::LeftButton);
    // The exit code is only recorded, so the dialog is still there for the failed download below.
    EXPECT_EQ(exitCodes, QList<int>{0});

    // A cut answer leaves no file, and the button tries again.
    QFile::remove(path);
    stub.on("GET", "/files/korvane_pos.exe", [](const BackOfficeStub::Request&) {
        Reply reply;
        reply.dropConnection = true;
        return reply;
    });
    // Puts the dialog back to its state before a download, so the next tap downloads again instead
    // of installing.
    dialog->setDownloadProgress(0.0);
    // The first download is already in this count, so the new request is recognised by a rise
    // above it.
    const int asked = count("/files/korvane_pos.exe");
    QTest::mouseClick(button(dialog), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] {
        // Progress 0 alone would prove nothing, since it was just set by hand. The higher count
        // shows that the file was asked for, and no pending request shows that the attempt is
        // over.
        return count("/files/korvane_pos.exe") > asked && stub.pending() == 0 && dialog->downloadProgress() == 0.0
            && button(dialog)->text() == text("str_lijishengji");
    })) << button(dialog)->text().toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AppUpgradeTest, BadAddressesAreNeverAsked)
{
    // An empty address, a host other than the stub's and a scheme other than HTTP: each must be
    // refused before a request is made.
    for (const QString& file : {QString(), QStringLiteral("http://example.com/korvane_pos.exe"),
                                QStringLiteral("ftp://127.0.0.1/korvane_pos.exe")}) {
        offer("99", false, file);
        AppUpgradeHandler handler(false, {});
        AppUpdateDialog* dialog = check(&handler);
        ASSERT_NE(dialog, nullptr);
        // Done after the check, whose own release query would otherwise be among the recorded
        // requests. What is found below then comes from the tap.
        stub.clear();
        // Toasts add up over the rounds, so a new one is recognised by the longer list.
        const qsizetype told = toasts.size();
        QTest::mouseClick(button(dialog), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([&] { return toasts.size() > told; })) << file.toStdString();
        EXPECT_EQ(toasts.last(), text("str_wjxzdzyc")) << file.toStdString();
        EXPECT_EQ(dialog->downloadProgress(), 0.0);
        EXPECT_TRUE(stub.requests().isEmpty());
        // Closed before the next round, which looks its dialog up by type and must not find this
        // one.
        dialog->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<AppUpdateDialog*>() == nullptr; }));
    }
}

TEST_F(AppUpgradeTest, SystemUpdatePageShowsTheVersionAndChecks)
{
    // The version text below shows the running build as +1, so release "1" is equal, not newer,
    // and the page reports that it is up to date.
    offer("1", false);
    auto* page = new SystemUpgradePage;
    nav.push(page);
    // The check starts when the page is shown, without a click, and the toast marks its end. The
    // checks below can then be made without waiting.
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_dqyszxbb")); }));
    EXPECT_EQ(page->findChild<QLabel*>("upgradeVersion")->text(), QStringLiteral("v1.0.0+1_production"));
    EXPECT_EQ(page->findChild<QLabel*>("upgradeLatest")->text(), text("str_dqyszxbb"));
    // Opening the page asks once, not again for each label it fills.
    EXPECT_EQ(count("platform/app/release/getLastAppRelease"), 1);
    EXPECT_EQ(nav.findChild<AppUpdateDialog*>(), nullptr);
}
