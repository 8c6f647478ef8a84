#include "routes/account/SplashUpgradeCheck.h"

#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "utils/MLog.h"

#include <QRegularExpression>

SplashUpgradeCheck::SplashUpgradeCheck(bool isForceUpdate, std::function<void(bool)> resultCallback, QObject* parent)
    : QObject(parent)
    , _isForceUpdate(isForceUpdate)
    , _resultCallback(std::move(resultCallback))
{
}

qint64 SplashUpgradeCheck::buildNumber()
{
    return KORVANE_BUILD_NUMBER;
}

void SplashUpgradeCheck::checkAppNewVersion(QWidget* context, bool showUpdateDialog)
{
    QPointer<SplashUpgradeCheck> self(this);
    QPointer<QWidget> where(context);
    auto report = [self](bool value) {
        if (self && self->_resultCallback)
            self->_resultCallback(value);
    };
    HttpManager::instance().get(
        [report](const HttpError& error) {
            MLog::d(QStringLiteral("SplashUpgradeCheck"), QStringLiteral("check failed"), error.toString());
            report(false);
        },
        [self, where, report, showUpdateDialog](const Json& data) {
            if (!self)
                return;
            if (data.is_null()) {
                report(false);
                return;
            }
            self->_appVersionInfo = fromJson<AppVersionInfo>(data);
            if (!self->checkNewVersion()) {
                report(false);
                return;
            }
            if (showUpdateDialog && where)
                self->showUpgradeDialog(where);
            report(true);
        },
        QStringLiteral("platform/app/release/getLastAppRelease"), Json{{"appType", 1}, {"systemType", 7}});
}

bool SplashUpgradeCheck::checkNewVersion() const
{
    return _appVersionInfo && _appVersionInfo->isNewerThan(buildNumber());
}

bool SplashUpgradeCheck::checkForceUpdate() const
{
    return _isForceUpdate && _appVersionInfo && _appVersionInfo->isForce.value_or(false);
}

QString SplashUpgradeCheck::dialogText() const
{
    QStringList lines{Messages::text(QStringLiteral("str_bbsjtz"))};
    if (_appVersionInfo && !_appVersionInfo->content.value_or(QString()).isEmpty()) {
        QString version = _appVersionInfo->versionName.value_or(QString()).toLower();
        if (!version.isEmpty() && !version.startsWith(QLatin1Char('v')))
            version.prepend(QLatin1Char('v'));
        lines << version;
        QString content = *_appVersionInfo->content;
        content.remove(QRegularExpression(QStringLiteral("[\r\n]")));
        lines << content.split(QStringLiteral("<br>"));
    }
    return lines.join(QLatin1Char('\n'));
}

void SplashUpgradeCheck::showUpgradeDialog(QWidget* context)
{
    QPointer<SplashUpgradeCheck> self(this);
    auto* dialog = new ShowAlertDialog(
        dialogText(),
        [self](int) {
            if (self && self->_dialogClosed)
                self->_dialogClosed();
        },
        {Messages::text(QStringLiteral("str_queren"))}, false);
    CommonDialogHandler::showCommonConfirmDialog(context, dialog);
}

#include "moc_SplashUpgradeCheck.cpp"
