#pragma once
// Building request addresses safely: every value put into a path is encoded as exactly
// one segment, every query value fully, so no value can change the address's shape.
#include "utils/Json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <initializer_list>
#include <optional>

namespace HttpUrl {

// One path segment: "a/b?c" -> "a%2Fb%3Fc".
QString segment(const QString& value);
QString segment(qint64 value);
// Joins literal path parts (kept as written) and encodes nothing; use with segment():
// path({"EsMember/findByPhone", segment(shopId), segment(code)}).
QString path(std::initializer_list<QString> parts);

// The text form of a parameter value: text as is, integers in decimal, reals at their
// shortest round-trip text, booleans as true/false; none for null.
std::optional<QString> textOf(const Json& value);

// "k=v&k2=v2": keys and values fully percent-encoded, list values repeat their key.
// Null values are skipped.
QByteArray query(const Json& params);

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const QString& host);

// Same scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);

} // namespace HttpUrl
