/*
 * Turns each request, answer and failure into log lines, with secrets masked before anything is
 * written. The three public handlers, onRequest, onResponse and onError, stop early when MLog is
 * off, and onError also shares printResponse with onResponse. Text passes through one of the
 * masked... functions first and then reaches MLog by way of printKV or printAll. The object holds
 * nothing but its switches, so calls do not depend on each other or on their order.
 */
#include "http/BriskLogInterceptor.h"

#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

BriskLogInterceptor::BriskLogInterceptor() = default;

BriskLogInterceptor::BriskLogInterceptor(Switches switches) : _switches(switches) { }

QString BriskLogInterceptor::durationText(int ms)
{
    // Widened to 64 bits before multiplying, since an int would overflow above 2147483 ms, about
    // 35 minutes. For 90500 ms the parts are h 0, m 1, s 30 and frac 500000, giving
    // "0:01:30.500000". Hours are not wrapped or padded.
    const qint64 us = qint64(ms) * 1000;
    const qint64 h = us / 3600000000LL;
    const qint64 m = (us / 60000000LL) % 60;
    const qint64 s = (us / 1000000LL) % 60;
    const qint64 frac = us % 1000000LL;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(h)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(frac, 6, 10, QLatin1Char('0'));
}

namespace {

// Hides every text value of the document that is one of the secret values.
void hideSecretValues(Json& value, const QStringList& secretValues, int depth)
{
    if (depth > 64)
        return;
    if (value.is_string()) {
        // The whole string must equal a secret value; a text that merely contains one is kept.
        // Object keys are not compared.
        if (secretValues.contains(QString::fromStdString(value.get<std::string>())))
            value = "***";
        return;
    }
    // Items are taken by reference, so the replacement happens inside the caller's document.
    if (value.is_object() || value.is_array())
        for (auto& item : value)
            hideSecretValues(item, secretValues, depth + 1);
}

// A query with every value that is one of the secret values hidden.
QString hideSecretQueryValues(const QString& query, const QStringList& secretValues)
{
    if (query.isEmpty() || secretValues.isEmpty())
        return query;
    QStringList parts = query.split(QLatin1Char('&'));
    for (QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // The plus signs become spaces before percent decoding, so an encoded plus survives:
        // "a%2Bb+c" is compared as "a+b c". This works on a copy, so a part that does not match
        // keeps its original encoding.
        const QString value
            = QUrl::fromPercentEncoding(part.mid(eq + 1).replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
        if (secretValues.contains(value))
            part = part.left(eq) + QStringLiteral("=***");
    }
    return parts.join(QLatin1Char('&'));
}

} // namespace

QString BriskLogInterceptor::maskedUrl(const QUrl& url, const QStringList& secretValues)
{
    QUrl copy = url;
    // Path: a value templated from a secret parameter, and every segment after one
    // that names a secret ("findByPhone/1/13800000000"), is hidden.
    const QString rawPath = url.path(QUrl::FullyEncoded);
    // The path is split while still encoded, so a "%2F" inside a value does not start a new
    // segment. Each segment is decoded only for the comparisons.
    QStringList segments = rawPath.split(QLatin1Char('/'));
    bool afterSecret = false;
    for (QString& seg : segments) {
        const QString decoded = QUrl::fromPercentEncoding(seg.toUtf8());
        // Empty segments stay in the list, so the leading slash and any doubled slash come back
        // when the segments are joined.
        if (seg.isEmpty())
            continue;
        if (afterSecret || secretValues.contains(decoded)) {
            seg = QStringLiteral("***");
            continue;
        }
        // The naming segment itself stays readable; hiding starts with the next one and lasts to
        // the end of the path.
        if (MLog::isSensitiveKey(decoded))
            afterSecret = true;
    }
    // The segments are still percent-encoded, so the path is set in a mode that accepts encoded
    // text; decoded mode would encode each "%" again.
    copy.setPath(segments.join(QLatin1Char('/')), QUrl::TolerantMode);
    // Two passes: MLog::maskQuery first, then a comparison of each remaining value with the secret
    // values of this request.
    copy.setQuery(hideSecretQueryValues(MLog::maskQuery(url.query(QUrl::FullyEncoded)), secretValues),
                  QUrl::TolerantMode);
    // Drops a user name and password written into the address, so they do not appear in the line.
    copy.setUserInfo(QString());
    return copy.toString(QUrl::FullyEncoded);
}

QString BriskLogInterceptor::maskedBody(const QByteArray& body, const QByteArray& contentType,
                                        const QStringList& secretValues)
{
    if (body.isEmpty())
        return {};
    // The text is tried as JSON whatever its content type says. The reason matters only when
    // parsing fails, because it decides whether the form branch below may still be tried.
    rk::ParseFailure why = rk::ParseFailure::None;
    const auto json = rk::parse(body, &why);
    if (json) {
        // Masking works on a parsed copy that is written out again, so the logged spacing can
        // differ from the bytes that were sent or received.
        Json masked = MLog::maskJson(*json);
        if (!secretValues.isEmpty())
            hideSecretValues(masked, secretValues, 0);
        return QString::fromStdString(rk::dump(masked));
    }
    // A refused text is not written out; the request reports it once by size and reason.
    if (why == rk::ParseFailure::TooDeep || why == rk::ParseFailure::TooLarge)
        return QStringLiteral("<%1 bytes>").arg(body.size());
    if (contentType.contains("x-www-form-urlencoded"))
        return hideSecretQueryValues(MLog::maskQuery(QString::fromUtf8(body)), secretValues);
    // Anything else (forms with files, binary) is not written out.
    return QStringLiteral("<%1 bytes>").arg(body.size());
}

QString BriskLogInterceptor::maskedHeaderValue(const QByteArray& name, const QByteArray& value)
{
    // The header's name alone decides whether its value is masked.
    if (MLog::isSensitiveKey(QString::fromLatin1(name)))
        return MLog::mask(QString::fromUtf8(value));
    return QString::fromUtf8(value);
}

void BriskLogInterceptor::printKV(const QString& key, const QString& value) const
{
    MLog::line(key + QStringLiteral(": ") + value);
}

void BriskLogInterceptor::printAll(const QString& text) const
{
    // Each line of a multi-line text becomes its own log line. An empty text still gives one empty
    // line.
    for (const QString& l : text.split(QLatin1Char('\n')))
        MLog::line(l);
}

void BriskLogInterceptor::onRequest(const RequestInfo& request) const
{
    if (!MLog::isEnabled())
        return;
    MLog::line(QStringLiteral("*** Request ***"));
    // The address is written even when every switch is off; the switches choose only what follows
    // it.
    printKV(QStringLiteral("uri"), maskedUrl(request.url, request.secretValues));
    if (_switches.request) {
        printKV(QStringLiteral("method"), QString::fromLatin1(request.method));
        // responseType, followRedirects and extra are fixed texts, not read from the request.
        // Changing how requests are sent does not change these lines.
        printKV(QStringLiteral("responseType"), QStringLiteral("json"));
        printKV(QStringLiteral("followRedirects"), QStringLiteral("true"));
        printKV(QStringLiteral("connectTimeout"), durationText(request.connectTimeoutMs));
        printKV(QStringLiteral("receiveTimeout"), durationText(request.receiveTimeoutMs));
        printKV(QStringLiteral("extra"), QStringLiteral("{}"));
    }
    if (_switches.requestHeader) {
        MLog::line(QStringLiteral("headers:"));
        for (const auto& [name, value] : request.headers)
            printKV(QStringLiteral(" ") + QString::fromLatin1(name), maskedHeaderValue(name, value));
    }
    if (_switches.requestBody && !request.body.isEmpty()) {
        MLog::line(QStringLiteral("data:"));
        printAll(maskedBody(request.body, request.contentType, request.secretValues));
    }
    MLog::line(QString());
}

void BriskLogInterceptor::printResponse(const RequestInfo& request, QNetworkReply* reply, const QByteArray& body) const
{
    printKV(QStringLiteral("uri"), maskedUrl(request.url, request.secretValues));
    // The reply may be null. Its status and headers are then left out, and the body below is
    // masked with an empty content type, so a body that is not JSON shows only its size.
    if (_switches.responseHeader && reply) {
        printKV(QStringLiteral("statusCode"),
                QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        // The reply's address differs from the requested one after a followed redirect, so the
        // line appears only when there is something new to show.
        if (reply->url() != request.url)
            printKV(QStringLiteral("redirect"), maskedUrl(reply->url()));
        MLog::line(QStringLiteral("headers:"));
        for (const auto& [name, value] : reply->rawHeaderPairs())
            printKV(QStringLiteral(" ") + QString::fromLatin1(name), maskedHeaderValue(name, value));
    }
    if (_switches.responseBody) {
        MLog::line(QStringLiteral("Response Text:"));
        printAll(maskedBody(body,
                            reply ? reply->header(QNetworkRequest::ContentTypeHeader).toByteArray() : QByteArray(),
                            request.secretValues));
    }
    MLog::line(QString());
}

void BriskLogInterceptor::onResponse(const RequestInfo& request, QNetworkReply* reply, const QByteArray& body) const
{
    if (!MLog::isEnabled())
        return;
    MLog::line(QStringLiteral("*** Response ***"));
    printResponse(request, reply, body);
}

void BriskLogInterceptor::onError(const RequestInfo& request, QNetworkReply* reply, const QString& failure,
                                  const QByteArray& body) const
{
    // The error switch silences the whole block, including the answer that printResponse would
    // add.
    if (!MLog::isEnabled() || !_switches.error)
        return;
    MLog::line(QStringLiteral("*** Error ***"));
    MLog::line(QStringLiteral("uri: ") + maskedUrl(request.url, request.secretValues));
    MLog::line(failure);
    // A valid status attribute means that an HTTP answer arrived, so its details are worth
    // printing. A failure without one, such as a refused connection, ends with the failure text.
    // When the answer is printed, the address appears a second time.
    if (reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        printResponse(request, reply, body);
    MLog::line(QString());
}
