/*
 * Asks the server for the last release, compares it with the build number compiled in and reports
 * the outcome through the result callback. The answer is stored first; checkNewVersion,
 * checkForceUpdate and dialogText read that stored record and cope with its absence. An HttpError
 * or a null answer is reported as false, so the caller still hears that the check is over.
 */
#include "routes/account/SplashUpgradeCheck.h"

#include "common/DetachedTask.h"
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
    auto check = [](QPointer<SplashUpgradeCheck> self, QPointer<QWidget> where, bool showDialog) -> QCoro::Task<> {
        HttpCall call;
        call.path = QStringLiteral("platform/app/release/getLastAppRelease");
        call.params = Json{{"appType", 1}, {"systemType", 7}};
        std::optional<Json> data;
        try {
            data = co_await HttpManager::instance().request(std::move(call));
        } catch (const HttpError& error) {
            MLog::d(QStringLiteral("SplashUpgradeCheck"), QStringLiteral("check failed"), error.toString());
        }
        if (!self)
            co_return;
        bool found = false;
        if (data && !data->is_null()) {
            self->_appVersionInfo = fromJson<AppVersionInfo>(*data);
            found = self->checkNewVersion();
            if (found && showDialog && where)
                self->showUpgradeDialog(where);
        }
        // Checked again because opening the dialog may have run other code since the first check.
        if (self && self->_resultCallback)
            self->_resultCallback(found);
    };
    startDetached(check(this, context, showUpdateDialog), this, QStringLiteral("checkAppNewVersion"));
}

bool SplashUpgradeCheck::checkNewVersion() const
{
    return _appVersionInfo && _appVersionInfo->isNewerThan(buildNumber());
}

bool SplashUpgradeCheck::checkForceUpdate() const
{
    // The caller's flag and the server's must both be set; a release that leaves isForce out
    // counts as optional.
    return _isForceUpdate && _appVersionInfo && _appVersionInfo->isForce.value_or(false);
}

QString SplashUpgradeCheck::dialogText() const
{
    QStringList lines{Messages::text(QStringLiteral("str_bbsjtz"))};
    if (_appVersionInfo && !_appVersionInfo->content.value_or(QString()).isEmpty()) {
        QString version = _appVersionInfo->versionName.value_or(QString()).toLower();
        // "2.1" becomes "v2.1", and "V2.1" was already lowered to "v2.1" and gets no second
        // prefix. An empty name stays empty and adds a blank line.
        if (!version.isEmpty() && !version.startsWith(QLatin1Char('v')))
            version.prepend(QLatin1Char('v'));
        lines << version;
        QString content = *_appVersionInfo->content;
        // Raw line ends go first so that only break tags split the text: "A", a break tag, a
        // newline and "B" give the two lines "A" and "B".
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
            // The callback is looked up when the dialog closes, so one set after it opened still
            // runs. The button index is ignored.
            if (self && self->_dialogClosed)
                self->_dialogClosed();
        },
        {Messages::text(QStringLiteral("str_queren"))}, false);
    CommonDialogHandler::showCommonConfirmDialog(context, dialog);
}

#include "moc_SplashUpgradeCheck.cpp"
