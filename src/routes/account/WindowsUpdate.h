#pragma once
// The native host's "auto_update" channel: where the installer is downloaded, and starting it.
// This platform has no installer to start, and a release carries no checksum or signature, so
// the built-in host never opens, runs or marks a downloaded file executable: it answers
// "runFileWindows" with 0 ("not started") and the file is installed by hand. Tests install a
// host of their own and an exit hook.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class WindowsUpdate {
public:
    using Host = std::function<QVariant(const QString& method, const QVariantMap& arguments)>;
    using ExitHook = std::function<void(int code)>;

    // The host answering the channel's calls; none restores the built-in one.
    static void setHost(Host host);
    // What ends the program once the installer has started; none restores QCoreApplication::exit.
    static void setExitHook(ExitHook hook);
    // The built-in host: the user's download folder (else the application's data folder), and 0
    // for every start.
    static QVariant builtInHost(const QString& method, const QVariantMap& arguments);

    static QString getDownloadFolder();
    // Asks the host to start the installer; an answer above 32 means it started, and the
    // program then ends with code 0. Returns the host's answer.
    static int install(const QString& absolutePath);
};
