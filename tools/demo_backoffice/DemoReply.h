#pragma once
// What a part of the demo back office answers, and the envelope helpers every part uses.
#include "utils/DateFormatUtil.h"
#include "utils/Json.h"

#include <QDateTime>
#include <QMultiHash>
#include <QString>

#include <cmath>

#include <nlohmann/json.hpp>

struct DemoReply {
    int status = 200;
    Json body;
};

namespace demo {

// The back office's success envelope around `data`.
inline Json ok(const Json& data = nullptr)
{
    return Json{{"code", 0}, {"msg", "success"}, {"data", data}};
}

// A refusal as the back office sends it: HTTP 200 with code 500 and the message.
inline DemoReply fail(const QString& message)
{
    return {200,
            Json{{"code", 500}, {"msg", message.toStdString()}, {"message", message.toStdString()}, {"data", nullptr}}};
}

// A record id sent as a number or as text; 0 when it is neither.
inline qint64 idOf(const Json& v)
{
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number())
        return qint64(v.get<double>());
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>()).toLongLong();
    return 0;
}

// A number field of a record; 0 when the record is not an object or the field is no number.
inline double numberOf(const Json& record, const char* key)
{
    const Json v = record.is_object() ? record.value(key, Json()) : Json();
    return v.is_number() ? v.get<double>() : 0.0;
}

// An amount in whole cents, for comparing money without float error.
inline qint64 toCents(double amount)
{
    return std::llround(amount * 100.0);
}

// An amount rounded to the cent, as the back office stores it.
inline double roundCents(double amount)
{
    return double(toCents(amount)) / 100.0;
}

// A numeric query parameter; 0 when absent or not a number.
inline qint64 queryId(const QMultiHash<QString, QString>& query, const char* key)
{
    return query.value(QString::fromLatin1(key)).toLongLong();
}

// The second a record's or a query's time names, read as a time whichever way it is written
// ("2031-03-01 11:00:00", "...T11:00:00", "...11:00:00.0"); none when it does not read.
inline std::optional<QDateTime> secondOf(const Json& time)
{
    return time.is_string() ? DateFormatUtil::parseSecond(QString::fromStdString(time.get<std::string>()))
                            : std::nullopt;
}

// Whether a record's time is the second a query asks for; a time that does not read is not.
inline bool atSecond(const Json& time, const QString& asked)
{
    const std::optional<QDateTime> second = secondOf(time);
    return second && second == DateFormatUtil::parseSecond(asked);
}

// The key of a post as sent: a retried post, the same body again, has the same key whatever
// the order of its fields; any other body, even with the same "macNo" and "createTime" (the
// till names an attempt to the second), has another.
inline QString sentBodyKey(const Json& body)
{
    return QString::fromStdString(nlohmann::json(body).dump());
}

} // namespace demo
