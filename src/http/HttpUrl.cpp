/*
 * Turns typed values into pieces of a request address and compares addresses. segment() encodes
 * one value, path() joins parts that are already encoded, and query() passes each parameter
 * through textOf() before encoding it. The last two functions judge hosts and origins. Nothing
 * here keeps state.
 */
#include "http/HttpUrl.h"

#include <QHostAddress>

#include <nlohmann/json.hpp>

namespace HttpUrl {

QString segment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString segment(qint64 value)
{
    return QString::number(value);
}

QString path(std::initializer_list<QString> parts)
{
    // Parts are joined as given, so a raw value holding "/" would add a segment; such values go
    // through segment() first.
    QStringList list;
    for (const QString& p : parts)
        list << p;
    return list.join(QLatin1Char('/'));
}

std::optional<QString> textOf(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Numbers (integers in decimal, reals shortest), booleans and nested values as JSON.
    return QString::fromStdString(value.dump());
}

QByteArray query(const Json& params)
{
    QByteArrayList pairs;
    if (!params.is_object())
        return {};
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QByteArray key = QUrl::toPercentEncoding(QString::fromStdString(it.key()));
        // An empty list adds no pair, while empty text still gives "k=". A list inside a list is
        // sent as one JSON text.
        auto add = [&](const Json& v) {
            if (auto text = textOf(v))
                pairs << key + '=' + QUrl::toPercentEncoding(*text);
        };
        if (it.value().is_array()) {
            for (const auto& v : it.value())
                add(v);
        } else {
            add(it.value());
        }
    }
    return pairs.join('&');
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    return address.isLoopback();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace HttpUrl
