// Base-address policy of the HTTP client: which back office it talks to, and how a request
// path and its parameters become an address.
#include "http/HttpManager.h"

#include "http/HttpUrl.h"

#include <QNetworkInformation>

#include <nlohmann/json.hpp>

// Exactly one half of the returned pair is filled: the normalised address or the error text. The
// checks run from the form of the address to its scheme and then its credentials, and the first
// failure is the one reported.
HttpManager::BaseUrlChoice HttpManager::checkBaseUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {{}, QStringLiteral("The back-office address is not a valid http(s) address: %1").arg(text)};
    if (scheme == QLatin1String("http") && !HttpUrl::isLoopbackHost(url.host()))
        return {{},
                QStringLiteral("The back-office address must use https (plain http is allowed only on this "
                               "computer): %1")
                    .arg(text)};
    if (!url.userInfo().isEmpty())
        return {{}, QStringLiteral("The back-office address must not carry a user name or password.")};
    // The query and fragment are dropped and a closing slash is ensured, so a path of "/api?x=1"
    // becomes "/api/". urlFor appends relative paths by plain joining and depends on that slash.
    QString normalised = url.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!normalised.endsWith(QLatin1Char('/')))
        normalised += QLatin1Char('/');
    return {normalised, {}};
}

// The first --api-base argument wins over the environment variable, which wins over the built-in
// default. A bad address returns its error at once instead of falling through to the next source.
// An empty variable counts as unset.
HttpManager::BaseUrlChoice HttpManager::resolveBaseUrl(const QStringList& arguments)
{
    const QString flag = QStringLiteral("--api-base");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == flag) {
            if (i + 1 >= arguments.size())
                return {{}, QStringLiteral("--api-base needs an address")};
            return checkBaseUrl(arguments[i + 1]);
        }
        if (a.startsWith(flag + QLatin1Char('=')))
            return checkBaseUrl(a.mid(flag.size() + 1));
    }
    const QString env = qEnvironmentVariable("KORVANE_API_BASE");
    if (!env.isEmpty())
        return checkBaseUrl(env);
    return checkBaseUrl(QString::fromLatin1(kDefaultBaseUrl));
}

QString HttpManager::termsUrl() const
{
    if (!_termsUrl.isEmpty())
        return _termsUrl;
    QUrl u = _baseUrl;
    // Replaces the whole path, so a base path such as "/api/" does not appear in the result.
    u.setPath(QStringLiteral("/static/clause.html"));
    return u.toString(QUrl::FullyEncoded);
}

bool HttpManager::isConnected(const QUrl& target) const
{
    // The override comes first and decides even for loopback hosts, which otherwise count as
    // reachable without any network.
    if (_onlineOverride)
        return *_onlineOverride;
    if (HttpUrl::isLoopbackHost(target.host()))
        return true;
    // The backend is loaded once per process. If that fails, the client counts as connected, so
    // requests are still tried.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded || !QNetworkInformation::instance())
        return true;
    // Unknown is common on Linux; only a definite "disconnected" stops a request.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QString HttpManager::_restfulUrl(const QString& path, Json& params)
{
    if (!params.is_object())
        return path;
    // Removes every parameter without text from the caller's own object. The loop below
    // dereferences textOf and relies on this pass having run. erase returns the next position, so
    // the iterator advances only when an entry is kept.
    for (auto it = params.begin(); it != params.end();) {
        const auto text = HttpUrl::textOf(it.value());
        if (!text || text->isEmpty())
            it = params.erase(it);
        else
            ++it;
    }
    QString out = path;
    // With path "order/:id" and id "A7" the result is "order/A7". The parameter stays in params
    // after it is used.
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (out.contains(key))
            out.replace(QLatin1Char(':') + key, HttpUrl::segment(*HttpUrl::textOf(it.value())));
    }
    return out;
}

QUrl HttpManager::urlFor(const QString& path, const Json& params) const
{
    QUrl url;
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) {
        url = QUrl(path, QUrl::TolerantMode);
    } else {
        QString rel = path;
        // Leading slashes go because the base already ends with one: "/api/" and "/order/list"
        // join as "/api/order/list".
        while (rel.startsWith(QLatin1Char('/')))
            rel.remove(0, 1);
        url = QUrl(_baseUrl.toString(QUrl::FullyEncoded) + rel, QUrl::TolerantMode);
    }
    const QByteArray query = HttpUrl::query(params);
    // Without parameters, a query already written in the path is left as it is.
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}
