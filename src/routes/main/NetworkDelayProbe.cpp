/*
 * Times one GET from just before it is sent until its reply has finished, and gives a value only
 * for a 2xx answer without a network error. The network client is created once and serves every
 * measurement.
 */
#include "routes/main/NetworkDelayProbe.h"

#include "http/HttpManager.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

NetworkDelayProbe::NetworkDelayProbe(int timeoutMs, QObject* parent)
    : QObject(parent)
    , _client(new QNetworkAccessManager(this))
    , _timeoutMs(timeoutMs)
{
}

QCoro::Task<std::optional<qint64>> NetworkDelayProbe::measure()
{
    QUrl url
        = HttpManager::instance().baseUrl().resolved(QUrl(QStringLiteral("platform/app/release/getLastAppRelease")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("appType"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("systemType"), QStringLiteral("4"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(_timeoutMs);
    QElapsedTimer started;
    started.start();
    // The reply is a child of the client, so it can be destroyed while the coroutine is suspended;
    // the QPointer turns null then.
    QPointer<QNetworkReply> reply = _client->get(request);
    co_await reply.get();
    if (!reply)
        co_return std::nullopt;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299)
        co_return started.nsecsElapsed() / 1000;
    co_return std::nullopt;
}

#include "moc_NetworkDelayProbe.cpp"
