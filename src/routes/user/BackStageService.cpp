/*
 * Picks the back-office address, reduces it to one a browser can open and passes it to the system;
 * an address that fails the checks is logged and nothing opens.
 */
#include "routes/user/BackStageService.h"

#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QDesktopServices>

QString BackStageService::getBackStageUrl()
{
    // An unset or blank preference falls back to the default.
    const QString stored = SpUtil::getString(PrefKeys::backStageUrl).value_or(QString()).trimmed();
    return stored.isEmpty() ? QString::fromLatin1(kDefaultUrl) : stored;
}

QUrl BackStageService::browserUrl(const QString& address)
{
    QString text = address;
    const QString route = QString::fromLatin1(kInAppLoginRoute);
    // Only an exact ending is cut: "/shop/#/login?from=client" becomes "/shop".
    if (text.endsWith(route))
        text.chop(route.size());
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host check also rejects text such as "https:" that has a scheme but names no server.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url;
}

void BackStageService::openBackStage()
{
    const QUrl url = browserUrl(getBackStageUrl());
    if (url.isEmpty()) {
        MLog::d(QStringLiteral("BackStageService"), QStringLiteral("openBackStage"),
                QStringLiteral("no usable address"));
        return;
    }
    QDesktopServices::openUrl(url);
}
