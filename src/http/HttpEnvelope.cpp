#include "http/HttpEnvelope.h"

#include "http/HttpUrl.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace HttpEnvelope {

namespace {

// The envelope's code: "code", else "status". Null counts as absent.
struct Code {
    enum Kind { Absent, Value, Invalid } kind = Absent;
    qint64 value = 0;
};

Code readCode(const Json& env, bool statusToo)
{
    auto read = [](const Json& v) {
        Code c;
        if (v.is_number_integer()) {
            c.kind = Code::Value;
            c.value = v.get<qint64>();
        } else {
            c.kind = Code::Invalid;
        }
        return c;
    };
    if (env.contains("code") && !env["code"].is_null())
        return read(env["code"]);
    if (statusToo && env.contains("status") && !env["status"].is_null())
        return read(env["status"]);
    return {};
}

Json field(const Json& env, const char* key)
{
    auto it = env.find(key);
    return it == env.end() ? Json() : *it;
}

// The value of key moved out of the envelope (a whole order's lines are not copied); a null
// stays null in its place.
Json takeField(Json& env, const char* key)
{
    auto it = env.find(key);
    return it == env.end() ? Json() : std::move(*it);
}

// The error text: the named key when it is text, else "data" when that is text.
// A named key holding anything else than text or null is a fault.
std::optional<std::optional<QString>> messageOf(const Json& env, const char* key)
{
    const Json m = field(env, key);
    if (m.is_string())
        return std::optional<QString>(QString::fromStdString(m.get<std::string>()));
    if (!m.is_null())
        return std::nullopt;
    const Json d = field(env, "data");
    if (d.is_string())
        return std::optional<QString>(QString::fromStdString(d.get<std::string>()));
    return std::optional<QString>();
}

// The envelope as an object, or none; a refused text is logged by size and reason only.
std::optional<Json> envelopeOf(const QByteArray& body)
{
    rk::ParseFailure why = rk::ParseFailure::None;
    auto env = rk::parse(body, &why);
    if (why == rk::ParseFailure::TooDeep || why == rk::ParseFailure::TooLarge)
        MLog::d("HttpManager", "answer refused",
                QStringLiteral("%1 bytes, %2").arg(body.size()).arg(rk::failureText(why)));
    if (!env || !env->is_object())
        return std::nullopt;
    return env;
}

} // namespace

Rules lenientRules()
{
    Rules r;
    r.messageKey = "msg";
    r.successOn200 = true;
    r.nullData = Rules::NullData::Envelope;
    // Code -1 signs out and still ends the request with its error: a caller always hears back.
    r.signOutOnly = false;
    r.signOutOn401 = true;
    return r;
}

Rules awaitedRules()
{
    Rules r;
    // An expired login takes the same road whichever style met it.
    r.signOutOn401 = true;
    return r;
}

Rules uploadRules()
{
    Rules r;
    r.statusToo = false;
    r.nullData = Rules::NullData::Key;
    r.nullDataKey = "url";
    r.errorCarriesData = false;
    r.signOutOn401 = true;
    return r;
}

Decoded decode(const QByteArray& body, const Rules& rules)
{
    std::optional<Json> env = envelopeOf(body);
    if (!env) {
        Decoded out;
        out.error = HttpError::unknown();
        return out;
    }
    return decodeObject(std::move(*env), rules);
}

Decoded decodeObject(Json env, const Rules& rules)
{
    Decoded out;
    const Code code = readCode(env, rules.statusToo);
    if (code.kind == Code::Invalid) {
        out.error = HttpError::unknown();
        return out;
    }
    out.read = true;
    if (code.kind == Code::Value)
        out.code = code.value;
    const bool success
        = code.kind == Code::Value ? code.value == 0 || (rules.successOn200 && code.value == 200) : rules.successOn200;
    if (success) {
        Json data = takeField(env, "data");
        out.noData = data.is_null();
        if (data.is_null() && rules.nullData == Rules::NullData::Envelope)
            data = std::move(env);
        else if (data.is_null() && rules.nullData == Rules::NullData::Key)
            data = field(env, rules.nullDataKey);
        out.data = std::move(data);
        return out;
    }
    const bool signOutCode = code.kind == Code::Value && code.value == -1;
    out.signOut = signOutCode || (rules.signOutOn401 && code.kind == Code::Value && code.value == 401);
    if (signOutCode && rules.signOutOnly)
        return out;
    const auto message = messageOf(env, rules.messageKey);
    if (!message) {
        out.error = HttpError::unknown();
        return out;
    }
    const QString codeText = code.kind == Code::Absent ? QStringLiteral("null") : QString::number(code.value);
    out.error
        = rules.errorCarriesData ? HttpError(codeText, *message, field(env, "data")) : HttpError(codeText, *message);
    return out;
}

HttpError unauthorizedError(const QByteArray& body)
{
    const auto env = envelopeOf(body);
    if (!env)
        return HttpError::unauthorized();
    const Json code = field(*env, "code");
    const Json message = field(*env, "message");
    return HttpError(code.is_null() ? std::nullopt : HttpUrl::textOf(code),
                     message.is_string() ? std::optional<QString>(QString::fromStdString(message.get<std::string>()))
                                         : std::nullopt);
}

HttpError badStatusError(int status, const QByteArray& body)
{
    const HttpError generic = HttpError::badStatus(status);
    if (status < 400 || status > 499)
        return generic;
    const auto env = envelopeOf(body);
    if (!env)
        return generic;
    for (const char* key : {"msg", "message"}) {
        const Json reason = field(*env, key);
        if (reason.is_string() && !QString::fromStdString(reason.get<std::string>()).trimmed().isEmpty())
            return HttpError(generic.code(), QString::fromStdString(reason.get<std::string>())).withStatus(status);
    }
    return generic;
}

} // namespace HttpEnvelope
