/*
 * Asks the server for the latest release, compares it with the running build and, when wanted,
 * opens the update dialog, then downloads and starts the installer. The release info kept from the
 * check feeds the later steps: the version test, the dialog and the download address. Progress
 * reaches the dialog only through progressCallback, while the download belongs to the handler and
 * goes on when the dialog closes. Answers arrive asynchronously, so each callback checks that the
 * handler still exists before using it.
 */
#include "routes/account/AppUpgradeHandler.h"

#include "common/DetachedTask.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/account/AppUpdateDialog.h"
#include "routes/account/WindowsUpdate.h"
#include "routes/base/ToastMan.h"
#include "routes/common/RequestOutcome.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kUpgradePlace = QStringLiteral("AppUpgradeHandler");

} // namespace

AppUpgradeHandler::AppUpgradeHandler(bool isForceUpdate, std::function<void(bool)> resultCallback,
                                     std::optional<CommonLoadingProxy> loadingProxy, QObject* parent)
    : QObject(parent)
    , _isForceUpdate(isForceUpdate)
    , _resultCallback(std::move(resultCallback))
    , _loadingProxy(std::move(loadingProxy))
{
}

QString AppUpgradeHandler::appVersion()
{
    return QStringLiteral(KORVANE_APP_VERSION);
}

QString AppUpgradeHandler::buildNumberText()
{
    return QStringLiteral(KORVANE_BUILD_NUMBER_TEXT);
}

qint64 AppUpgradeHandler::parseBuildNumber(const QString& text)
{
    bool ok = false;
    // Surrounding white space is accepted, so " 42 " gives 42; "1.2" and a number too large for 64
    // bits give 0.
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

QString AppUpgradeHandler::versionText()
{
    return QStringLiteral("v%1+%2_production").arg(appVersion(), buildNumberText());
}

QString AppUpgradeHandler::installerPath()
{
    // Download, install and the dialog's path label all use this function, so they agree on the
    // file.
    return QDir(WindowsUpdate::getDownloadFolder()).filePath(QString::fromLatin1(kInstallerFileName));
}

bool AppUpgradeHandler::isDownloadAddress(const QString& file)
{
    return !file.trimmed().isEmpty() && HttpManager::checkBaseUrl(file).error.isEmpty();
}

void AppUpgradeHandler::checkAppNewVersion(QWidget* context, bool showUpdateDialog)
{
    // The lambda captures nothing and takes parameters instead: they are copied into the
    // coroutine's frame, whereas captures would die with the local check object when this function
    // returns.
    auto check = [](QPointer<AppUpgradeHandler> self, QPointer<QWidget> where, bool showDialog) -> QCoro::Task<> {
        // self needs no test yet, because the task runs at once up to its first suspension, still
        // inside the call that passed this.
        if (self->_loadingProxy)
            self->_loadingProxy->showLoading();
        HttpCall call;
        call.path = QStringLiteral("platform/app/release/getLastAppRelease");
        call.params = Json{{"appType", 1}, {"systemType", 7}};
        std::optional<HttpAnswer> data;
        try {
            data = co_await HttpManager::instance().answer(std::move(call));
        } catch (const HttpError& error) {
            MLog::d(kUpgradePlace, QStringLiteral("check failed"), error.toString());
        }
        // The handler may have been destroyed during the await; even the result callback is then
        // skipped.
        if (!self)
            co_return;
        if (self->_loadingProxy)
            self->_loadingProxy->hideLoading();
        bool found = false;
        // An answer without a record leaves the earlier release info as it was and counts as no
        // newer release, just like a failed request.
        if (data && answerRecordJson(data->data, data->noData)) {
            self->_appVersionInfo = answerRecord<AppVersionInfo>(data->data, data->noData);
            found = self->checkNewVersion();
            if (found && showDialog && where)
                self->showUpgradeDialog(where);
        }
        // Tested again because opening the dialog ran other code in between. The callback also
        // runs after a failure, with false.
        if (self && self->_resultCallback)
            self->_resultCallback(found);
    };
    startDetached(check(this, context, showUpdateDialog), this, QStringLiteral("checkAppNewVersion"));
}

bool AppUpgradeHandler::checkNewVersion() const
{
    // If the running build number cannot be parsed it counts as 0, and the release is compared
    // with that.
    return _appVersionInfo && _appVersionInfo->isNewerThan(buildNumber());
}

bool AppUpgradeHandler::checkForceUpdate() const
{
    // Both sides must agree: the place that made this handler allows forcing, and the release asks
    // for it. A release without isForce is not forced.
    return _isForceUpdate && _appVersionInfo && _appVersionInfo->isForce.value_or(false);
}

void AppUpgradeHandler::showUpgradeDialog(QWidget* context)
{
    if (!_appVersionInfo)
        return;
    AppUpdateDialog::show(context, this, *_appVersionInfo);
}

void AppUpgradeHandler::dialogClosed()
{
    // The closed dialog must get no more reports; a download still running goes on without them.
    progressCallback = {};
    if (_dialogClosed)
        _dialogClosed();
}

void AppUpgradeHandler::reportProgress(double progress) const
{
    if (progressCallback)
        progressCallback(progress);
}

void AppUpgradeHandler::downloadExeForWindows(QWidget* context)
{
    const QString file = _appVersionInfo ? _appVersionInfo->file.value_or(QString()) : QString();
    if (!isDownloadAddress(file)) {
        ToastMan::show(Messages::text(QStringLiteral("str_wjxzdzyc")), context);
        return;
    }
    // The flag lives in the handler because a reopened dialog starts at progress 0 again, and a
    // tap there must not start a second download to the same path.
    if (_downloading)
        return;
    _downloading = true;
    const QString path = installerPath();
    // The old installer goes first, so that installWindows cannot find an earlier release's file
    // after a failed download.
    QFile::remove(path);
    reportProgress(kDownloadStartedProgress);
    MLog::d(kUpgradePlace, QStringLiteral("download"), file);
    QPointer<AppUpgradeHandler> self(this);
    QPointer<QWidget> where(context);
    auto onProgress = [self](qint64 received, qint64 total) {
        // Without a known total there is no fraction to show.
        if (!self || total <= 0)
            return;
        const double fraction = ArithmeticComputor::divideDecimal(double(received), double(total), 5);
        // Kept off both ends, since 0 and 1 have meanings of their own: a fraction of 0 becomes
        // 0.001 and a full 1 becomes 0.99999. Only onSuccess may report 1.0 and so offer the
        // install.
        self->reportProgress(std::clamp(fraction, kDownloadStartedProgress, kLastReportedProgress));
    };
    auto onSuccess = [self](const QString& savedPath) {
        MLog::d(kUpgradePlace, QStringLiteral("downloaded"), savedPath);
        if (!self)
            return;
        self->_downloading = false;
        if (self->_loadingProxy)
            self->_loadingProxy->hideLoading();
        self->reportProgress(1.0);
    };
    auto onError = [self, where](const HttpError& error) {
        if (!self)
            return;
        // Clearing the flag and reporting 0.0 belong together: the progress makes the button
        // download again, and the flag lets that call through.
        self->_downloading = false;
        if (self->_loadingProxy)
            self->_loadingProxy->hideLoading();
        self->reportProgress(0.0);
        ToastMan::showErrorMessage(error, where);
    };
    HttpManager::instance().download(onError, onProgress, path, onSuccess, file);
}

void AppUpgradeHandler::installWindows(QWidget* context)
{
    const QString path = installerPath();
    // Checked at the tap, because the file can disappear between download and install.
    if (!QFileInfo::exists(path)) {
        ToastMan::show(Messages::text(QStringLiteral("str_azwjbcz")), context);
        return;
    }
    WindowsUpdate::install(QFileInfo(path).absoluteFilePath());
}

#include "moc_AppUpgradeHandler.cpp"
