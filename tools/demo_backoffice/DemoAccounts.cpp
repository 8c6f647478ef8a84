#include "DemoAccounts.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cstdio>

namespace {

std::string textIn(const Json& body, const char* key)
{
    const Json v = body.is_object() ? body.value(key, Json()) : Json();
    return v.is_string() ? v.get<std::string>() : std::string();
}

// "13800138000" -> "138****8000", as the demo prints a phone.
QString demoMaskedPhone(const std::string& phone)
{
    const QString p = QString::fromStdString(phone);
    return p.size() == 11 ? p.left(3) + QStringLiteral("****") + p.right(4) : QStringLiteral("***");
}

} // namespace

DemoAccounts::DemoAccounts(Json* data)
    : _data(data)
    , _print([](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    })
{
}

bool DemoAccounts::isAccount(const std::string& phone) const
{
    return phone == (*_data)["account"].value("phone", std::string())
        || _registered.contains(QString::fromStdString(phone));
}

DemoReply DemoAccounts::issueCode(const std::string& phone)
{
    const QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    _codes.insert(QString::fromStdString(phone),
                  Code{code.toStdString(), QDateTime::currentMSecsSinceEpoch() + kCodeLifetimeMs});
    _print(QStringLiteral("demo SMS code %1 for %2").arg(code, demoMaskedPhone(phone)));
    return {200, demo::ok()};
}

bool DemoAccounts::useCode(const std::string& phone, const std::string& code)
{
    const QString key = QString::fromStdString(phone);
    const auto it = _codes.constFind(key);
    if (it == _codes.constEnd() || code.empty() || it->code != code
        || it->expiresMs < QDateTime::currentMSecsSinceEpoch())
        return false;
    _codes.remove(key);
    return true;
}

std::optional<DemoReply> DemoAccounts::answerOpen(const QByteArray& method, const QString& path, const Query& query,
                                                  const Json& body)
{
    if (path == QLatin1String("EsMember/mscode") && method == "POST") {
        const std::string phone = query.value(QStringLiteral("mobile")).toStdString();
        const QString type = query.value(QStringLiteral("type"));
        if (phone.empty())
            return demo::fail(QStringLiteral("Mobile phone number cannot be empty"));
        if (type == QLatin1String("0") && isAccount(phone))
            return demo::fail(QStringLiteral("This phone number is already registered"));
        if (type == QLatin1String("1") && !isAccount(phone))
            return demo::fail(QStringLiteral("No account with this phone number"));
        return issueCode(phone);
    }
    if (path.startsWith(QLatin1String("EsMember/mscode/")) && method == "GET") {
        // "EsMember/mscode/<shop id or null>/<phone>": the password recovery code.
        const QStringList parts = path.split(QLatin1Char('/'));
        const std::string phone = parts.size() == 4 ? parts[3].toStdString() : std::string();
        if (!isAccount(phone))
            return demo::fail(QStringLiteral("No account with this phone number"));
        return issueCode(phone);
    }
    if (path == QLatin1String("system/user/add") && method == "POST")
        return registerAccount(body);
    if (path == QLatin1String("system/user/resetPwd") && method == "POST")
        return resetPassword(body);
    return std::nullopt;
}

DemoReply DemoAccounts::registerAccount(const Json& body)
{
    const std::string phone = textIn(body, "username");
    const std::string password = textIn(body, "password");
    const std::string name = textIn(body, "name");
    if (phone.empty() || password.empty() || name.empty())
        return demo::fail(QStringLiteral("Phone number, password and name are required"));
    if (isAccount(phone))
        return demo::fail(QStringLiteral("This phone number is already registered"));
    if (!useCode(phone, textIn(body, "code")))
        return demo::fail(QStringLiteral("Wrong or expired verification code"));
    const Json user{{"userId", _nextUserId++}, {"name", name}, {"headImageUrl", ""}, {"roleName", ""}, {"serverId", 1}};
    _registered.insert(QString::fromStdString(phone), Json{{"phone", phone}, {"password", password}, {"user", user}});
    return {200, demo::ok()};
}

DemoReply DemoAccounts::resetPassword(const Json& body)
{
    const std::string phone = textIn(body, "username");
    const std::string password = textIn(body, "password");
    if (!isAccount(phone))
        return demo::fail(QStringLiteral("No account with this phone number"));
    if (password.empty())
        return demo::fail(QStringLiteral("The new password cannot be empty"));
    if (!useCode(phone, textIn(body, "captcha")))
        return demo::fail(QStringLiteral("Wrong or expired verification code"));
    Json& account = (*_data)["account"];
    if (phone == account.value("phone", std::string()))
        account["password"] = password;
    else
        _registered[QString::fromStdString(phone)]["password"] = password;
    return {200, demo::ok()};
}

std::optional<Json> DemoAccounts::login(const std::string& phone, const std::string& password, const QString& token)
{
    const QString key = QString::fromStdString(phone);
    const auto it = _registered.constFind(key);
    if (it == _registered.constEnd() || password.empty() || it->value("password", std::string()) != password)
        return std::nullopt;
    _tokenPhones.insert(token, key);
    Json user = it->value("user", Json::object());
    user["phonenumber"] = phone;
    user["userName"] = phone;
    return user;
}

const Json* DemoAccounts::registeredOf(const QString& token) const
{
    const auto phone = _tokenPhones.constFind(token);
    if (phone == _tokenPhones.constEnd())
        return nullptr;
    const auto it = _registered.constFind(*phone);
    return it == _registered.constEnd() ? nullptr : &*it;
}

std::optional<DemoReply> DemoAccounts::answerSigned(const QByteArray& method, const QString& path, const Query& query,
                                                    const QString& token)
{
    if (method != "POST")
        return std::nullopt;
    if (path == QLatin1String("mina/checkCaptcha")) {
        if (!useCode(query.value(QStringLiteral("phone")).toStdString(),
                     query.value(QStringLiteral("captcha")).toStdString()))
            return demo::fail(QStringLiteral("Wrong or expired verification code"));
        return DemoReply{200, demo::ok()};
    }
    if (path == QLatin1String("system/user/updatePhone"))
        return changePhone(query.value(QStringLiteral("newUserName")).toStdString(),
                           query.value(QStringLiteral("code")).toStdString(), token);
    return std::nullopt;
}

DemoReply DemoAccounts::changePhone(const std::string& newPhone, const std::string& code, const QString& token)
{
    if (newPhone.empty())
        return demo::fail(QStringLiteral("Phone number cannot be empty"));
    if (isAccount(newPhone))
        return demo::fail(QStringLiteral("This phone number is already registered"));
    if (!useCode(newPhone, code))
        return demo::fail(QStringLiteral("Wrong or expired verification code"));
    const QString next = QString::fromStdString(newPhone);
    const auto phone = _tokenPhones.constFind(token);
    if (phone == _tokenPhones.constEnd()) {
        (*_data)["account"]["phone"] = newPhone;
        return {200, demo::ok()};
    }
    const QString old = *phone;
    Json moved = _registered.take(old);
    moved["phone"] = newPhone;
    _registered.insert(next, moved);
    for (auto it = _tokenPhones.begin(); it != _tokenPhones.end(); ++it)
        if (*it == old)
            *it = next;
    return {200, demo::ok()};
}

QByteArray DemoAccounts::termsHtml()
{
    return QByteArrayLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Korvane User Agreement</title></head>
<body>
<h2>Korvane信息服务条款及隐私政策</h2>
<h2>Korvane Information Service Terms and Privacy Policy</h2>
<p>These terms govern your use of the Korvane cashier program and the merchant back office.
By registering an account you agree to them.</p>
<p style="background:#f5f5f5;color:#c00">Keep your password and the SMS codes we send you to yourself:
Korvane staff will never ask for them.</p>
<h3>1. Your account</h3>
<p>Your mobile phone number is your login name. You are responsible for what is done with your account.</p>
<h3>2. Your data</h3>
<p style="color:#c00;background:#f5f5f5">We store your shops' goods, orders and members only to run the service
for you, and we never sell them.</p>
<p>You can change your password and phone number in the user centre at any time.</p>
</body></html>
)");
}
