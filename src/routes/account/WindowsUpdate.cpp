/*
 * Finds the folder for a downloaded installer and asks a replaceable host to start it. Both
 * requests pass through one dispatcher, which uses the host set by setHost or falls back to the
 * built-in one. An answer above 32 to a start request ends the program, through the exit hook if
 * one is set.
 */
#include "routes/account/WindowsUpdate.h"

#include "utils/MLog.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

WindowsUpdate::Host& updateHost()
{
    static WindowsUpdate::Host host;
    return host;
}

WindowsUpdate::ExitHook& updateExitHook()
{
    static WindowsUpdate::ExitHook hook;
    return hook;
}

QVariant callUpdateHost(const QString& method, const QVariantMap& arguments)
{
    if (updateHost())
        return updateHost()(method, arguments);
    return WindowsUpdate::builtInHost(method, arguments);
}

} // namespace

void WindowsUpdate::setHost(Host host)
{
    updateHost() = std::move(host);
}

void WindowsUpdate::setExitHook(ExitHook hook)
{
    updateExitHook() = std::move(hook);
}

QVariant WindowsUpdate::builtInHost(const QString& method, const QVariantMap&)
{
    if (method == QLatin1String("getDownloadFolder")) {
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Qt returns an empty string when it cannot determine the location, so the data folder
        // takes its place.
        if (!downloads.isEmpty())
            return downloads;
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // Never started: the downloaded file is unchecked code.
    return 0;
}

QString WindowsUpdate::getDownloadFolder()
{
    return callUpdateHost(QStringLiteral("getDownloadFolder"), {}).toString();
}

int WindowsUpdate::install(const QString& absolutePath)
{
    const int answer
        = callUpdateHost(QStringLiteral("runFileWindows"), {{QStringLiteral("filePath"), absolutePath}}).toInt();
    MLog::d(QStringLiteral("WindowsUpdate"), QStringLiteral("runFileWindows"), QString::number(answer));
    // The built-in host's 0 leaves the program running; 32 would too, while 33 ends it.
    if (answer > 32) {
        if (updateExitHook())
            updateExitHook()(0);
        else
            QCoreApplication::exit(0);
    }
    return answer;
}
