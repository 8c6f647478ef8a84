// Shared main of every test executable: offscreen Qt, test-mode standard paths and a
// fresh temporary home, so preferences and data files never leak between runs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home(QDir::tempPath() + "/korvane-test-XXXXXX");
    if (!home.isValid()) {
        fprintf(stderr, "cannot create a temporary home\n");
        return 2;
    }
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("KORVANE_TEST_HOME", root);
    // A runtime folder of its own: a demo label printer the developer runs is not listed.
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");

    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName("Korvane");
    QApplication::setApplicationName("korvane_pos");
    QApplication app(argc, argv);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
