#pragma once
// The check for a newer release, the update dialog it opens and the installer's download.
// Each calling place owns one: the splash (the only one that may force an update), the
// settings page's silent check and the system update page.
//
// Download progress as the dialog reads it: 0 not downloaded (a tap downloads), strictly
// between 0 and 1 downloading, 1 downloaded. A tap sets a small value at once so a second tap
// starts nothing; reports count only with a known total and stay below 1; a failure goes back
// to 0 so the button tries again.
#include "models/setting/AppVersionInfo.h"
#include "routes/base/CommonLoadingProxy.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppUpgradeHandler : public QObject {
    Q_OBJECT
public:
    static constexpr double kDownloadStartedProgress = 0.001;
    static constexpr double kLastReportedProgress = 0.99999;
    static constexpr const char* kInstallerFileName = "korvane_pos.exe";

    // resultCallback: true when a newer release exists, false when there is none or the
    // check failed.
    AppUpgradeHandler(bool isForceUpdate, std::function<void(bool)> resultCallback,
                      std::optional<CommonLoadingProxy> loadingProxy = std::nullopt, QObject* parent = nullptr);

    // Asks the server; the update dialog opens over context when showUpdateDialog is true.
    void checkAppNewVersion(QWidget* context, bool showUpdateDialog = true);
    // Called when the update dialog is closed.
    void setDialogClosedCallback(std::function<void()> callback) { _dialogClosed = std::move(callback); }
    void dialogClosed();

    const std::optional<AppVersionInfo>& appVersionInfo() const { return _appVersionInfo; }
    void setAppVersionInfo(std::optional<AppVersionInfo> info) { _appVersionInfo = std::move(info); }
    bool checkNewVersion() const;
    bool checkForceUpdate() const;
    void showUpgradeDialog(QWidget* context);
    // Downloads the release's file to installerPath(); toasts go to context.
    void downloadExeForWindows(QWidget* context);
    void installWindows(QWidget* context);

    // The download's progress while the update dialog is open.
    std::function<void(double)> progressCallback;

    // The running version and build number, as set in the build.
    static QString appVersion();
    static QString buildNumberText();
    // A build number text as a number: 0 when empty or not a whole number.
    static qint64 parseBuildNumber(const QString& text);
    static qint64 buildNumber() { return parseBuildNumber(buildNumberText()); }
    // "v1.0.0+1_production".
    static QString versionText();
    // The download folder the host reports, joined with the installer's file name.
    static QString installerPath();
    // Whether a release's file may be fetched: https, or http on this computer.
    static bool isDownloadAddress(const QString& file);

private:
    void reportProgress(double progress) const;

    bool _isForceUpdate;
    std::function<void(bool)> _resultCallback;
    std::optional<CommonLoadingProxy> _loadingProxy;
    std::function<void()> _dialogClosed;
    std::optional<AppVersionInfo> _appVersionInfo;
    bool _downloading = false;
};
