#pragma once
// The start-up check for a newer release. A newer release shows the release notes; the
// installer comes with the settings pages, so closing the notes always lets the start go on.
#include "models/setting/AppVersionInfo.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class SplashUpgradeCheck : public QObject {
    Q_OBJECT
public:
    // resultCallback: true when a newer release exists (its notes are then on screen),
    // false when there is none or the check failed.
    SplashUpgradeCheck(bool isForceUpdate, std::function<void(bool)> resultCallback, QObject* parent = nullptr);

    // Asks the server; the notes open over context when showUpdateDialog is true.
    void checkAppNewVersion(QWidget* context, bool showUpdateDialog = true);
    // Called when the notes are closed.
    void setDialogClosedCallback(std::function<void()> callback) { _dialogClosed = std::move(callback); }

    const std::optional<AppVersionInfo>& appVersionInfo() const { return _appVersionInfo; }
    bool checkNewVersion() const;
    bool checkForceUpdate() const;
    // The notes as the update dialog words them.
    QString dialogText() const;

    static qint64 buildNumber();

private:
    void showUpgradeDialog(QWidget* context);

    bool _isForceUpdate;
    std::function<void(bool)> _resultCallback;
    std::function<void()> _dialogClosed;
    std::optional<AppVersionInfo> _appVersionInfo;
};
