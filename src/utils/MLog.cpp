#include "utils/MLog.h"

#include "utils/JsonText.h"

#include <QStringList>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::atomic<bool> g_enabled{false};

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

MLog::Sink& sinkSlot()
{
    static MLog::Sink sink;
    return sink;
}

const QString kSep = QStringLiteral(" 》》》");

} // namespace

void MLog::init()
{
    g_enabled = false;
}

void MLog::setEnabled(bool on)
{
    g_enabled = on;
}

bool MLog::isEnabled()
{
    return g_enabled;
}

void MLog::setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void MLog::d(const QString& place, const QString& step, const QString& value)
{
    if (!g_enabled)
        return;
    line(place + kSep + step + kSep + value);
}

void MLog::line(const QString& text)
{
    if (!g_enabled)
        return;
    std::lock_guard lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
}

QString MLog::mask(const QString& secret)
{
    return secret.isEmpty() ? QString() : QStringLiteral("***");
}

bool MLog::isSensitiveKey(QStringView key)
{
    // Matched as parts of the lower-cased name, so "newPassword", "accessToken",
    // "memberPhone", "payCode", "nfcCardNo" and "newUserName" are all caught ("username" is
    // the login phone number).
    static const char* const parts[] = {
        "password",   "passwd",  "pwd",     "token",    "authorization", "cookie",   "secret",  "phone",
        "mobile",     "tel",     "paycode", "authcode", "auth_code",     "pay_code", "smscode", "sms_code",
        "verifycode", "captcha", "sign",    "cardno",   "idcard",        "username",
    };
    const QString lower = key.toString().toLower();
    if (lower.isEmpty())
        return false;
    for (const char* p : parts) {
        if (lower.contains(QLatin1String(p))) {
            // "tel" alone is short: accept it as a whole word or a suffix only.
            if (qstrcmp(p, "tel") == 0 && !(lower == QLatin1String("tel") || lower.endsWith(QLatin1String("tel"))))
                continue;
            // "sign" would also hit "design"/"assign": only the exact signature names.
            if (qstrcmp(p, "sign") == 0 && lower != QLatin1String("sign") && lower != QLatin1String("signature"))
                continue;
            return true;
        }
    }
    return false;
}

namespace {

// A secret this short (a code, a flag) is not looked for elsewhere: it would hide ordinary values.
constexpr std::size_t kShortestSecretElsewhere = 4;

bool isSecretValue(const std::string& key, const Json& value)
{
    return MLog::isSensitiveKey(QString::fromStdString(key)) && !value.is_null() && !value.is_structured();
}

// The texts of every sensitive key, at any depth.
void collectSecrets(const Json& value, int depth, std::set<std::string>& secrets)
{
    if (depth >= rk::kMaxJsonDepth)
        return;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (isSecretValue(it.key(), it.value())) {
                if (it.value().is_string()
                    && it.value().get_ref<const std::string&>().size() >= kShortestSecretElsewhere)
                    secrets.insert(it.value().get<std::string>());
            } else if (it.value().is_structured()) {
                collectSecrets(it.value(), depth + 1, secrets);
            }
        }
    } else if (value.is_array()) {
        for (const auto& v : value)
            collectSecrets(v, depth + 1, secrets);
    }
}

Json maskedCopy(const Json& value, int depth, const std::set<std::string>& secrets)
{
    if (value.is_string() && secrets.count(value.get_ref<const std::string&>()) > 0)
        return "***";
    if (!value.is_object() && !value.is_array())
        return value;
    if (depth >= rk::kMaxJsonDepth)
        return "<too deep>";
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (isSecretValue(it.key(), it.value()))
                out[it.key()] = "***";
            else
                out[it.key()] = maskedCopy(it.value(), depth + 1, secrets);
        }
        return out;
    }
    Json out = Json::array();
    for (const auto& v : value)
        out.push_back(maskedCopy(v, depth + 1, secrets));
    return out;
}

} // namespace

Json MLog::maskJson(const Json& value)
{
    // A secret's text is hidden wherever else it stands too (a recharge's line is named after
    // the member's phone).
    std::set<std::string> secrets;
    collectSecrets(value, 0, secrets);
    return maskedCopy(value, 0, secrets);
}

QString MLog::maskQuery(const QString& query)
{
    if (query.isEmpty())
        return query;
    QStringList parts = query.split(QLatin1Char('&'));
    for (QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString rawKey = eq < 0 ? part : part.left(eq);
        const QString key = QUrl::fromPercentEncoding(rawKey.toUtf8());
        if (eq >= 0 && isSensitiveKey(key) && eq + 1 < part.size())
            part = rawKey + QStringLiteral("=***");
    }
    return parts.join(QLatin1Char('&'));
}
