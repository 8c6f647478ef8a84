#pragma once
// The update dialog: the release's version and notes, and one button that follows the
// download: "upgrade now", the percentage while downloading, "Click to install" with the
// saved file's path once downloaded. A forced release hides the close icon and ignores the
// back key, so the dialog stays until the file is installed.
#include "models/setting/AppVersionInfo.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QPointer>

class AppUpgradeHandler;
class QLabel;
class QPushButton;

class AppUpdateDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    AppUpdateDialog(AppUpgradeHandler* handler, AppVersionInfo info, QWidget* parent = nullptr);

    // Opens the dialog over context's root navigator; the handler hears when it closes.
    static void show(QWidget* context, AppUpgradeHandler* handler, AppVersionInfo info);

    // The version line and the notes' pieces, as the dialog lists them (none without notes).
    static QStringList noteLines(const AppVersionInfo& info);
    // The button's text at a progress.
    static QString buttonText(double progress);

    double downloadProgress() const { return _downloadProgress; }
    void setDownloadProgress(double progress);
    // The button's action.
    void updateApp();

    bool onWillPop() override;

protected:
    void initState() override;
    QWidget* buildChildWidget() override;

private:
    void refreshButton();

    QPointer<AppUpgradeHandler> _handler;
    AppVersionInfo _appVersionInfo;
    bool _forced = false;
    double _downloadProgress = 0.0;
    QPushButton* _button = nullptr;
    QLabel* _savedPath = nullptr;
};
