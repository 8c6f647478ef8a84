/*
 * Keeps the accounts registered during a demo run, the SMS codes waiting to be used and the login
 * tokens of those accounts in memory, while the merchant's own account stays in the shared JSON
 * data. A code is issued for a phone, printed, and later used up by a registration, a password
 * reset, a code check or a phone change. One entry point answers requests made before login, the
 * other those of a logged-in token; both return an empty optional for a request they do not
 * handle, so the caller can try elsewhere. A token leads to a phone, and the phone to the
 * registered account.
 */
#include "DemoAccounts.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// A missing field, a field that is not text and a body that is no object all give an empty string,
// so callers need a single emptiness test. A "username" sent as a number therefore counts as
// missing instead of making the JSON library throw.
std::string textIn(const Json& body, const char* key)
{
    const Json v = body.is_object() ? body.value(key, Json()) : Json();
    return v.is_string() ? v.get<std::string>() : std::string();
}

// "13800138000" -> "138****8000", as the demo prints a phone.
QString demoMaskedPhone(const std::string& phone)
{
    const QString p = QString::fromStdString(phone);
    // A phone of any other length is hidden whole, because showing seven characters of a short
    // number could give nearly all of it away.
    return p.size() == 11 ? p.left(3) + QStringLiteral("****") + p.right(4) : QStringLiteral("***");
}

} // namespace

// The data is neither copied nor owned, so it must outlive this object. The default printer
// flushes after each line so that a code shows at once, even when the output goes to a pipe or a
// file.
DemoAccounts::DemoAccounts(Json* data)
    : _data(data)
    , _print([](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    })
{
}

// The merchant's phone is read from the data on each call, so a changed number counts immediately.
// "account" has to be a JSON object, since value() throws on anything else.
bool DemoAccounts::isAccount(const std::string& phone) const
{
    return phone == (*_data)["account"].value("phone", std::string())
        || _registered.contains(QString::fromStdString(phone));
}

DemoReply DemoAccounts::issueCode(const std::string& phone)
{
    // The upper bound is exclusive, so the code lies between 100000 and 999999 and has six digits
    // with no leading zero.
    const QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    // Inserting replaces the phone's earlier entry, so a second request makes the first code
    // useless. The expiry is 300000 ms, five minutes, from now.
    _codes.insert(QString::fromStdString(phone),
                  Code{code.toStdString(), QDateTime::currentMSecsSinceEpoch() + kCodeLifetimeMs});
    _print(QStringLiteral("demo SMS code %1 for %2").arg(code, demoMaskedPhone(phone)));
    return {200, demo::ok()};
}

// A wrong or late code leaves the entry in place, and a match removes it. Callers run this after
// their other checks, so a request refused for another reason does not cost the user the code.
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
        // Type "0" wants a phone that has no account yet and type "1" one that has; any other type
        // passes both tests.
        if (type == QLatin1String("0") && isAccount(phone))
            return demo::fail(QStringLiteral("This phone number is already registered"));
        if (type == QLatin1String("1") && !isAccount(phone))
            return demo::fail(QStringLiteral("No account with this phone number"));
        return issueCode(phone);
    }
    if (path.startsWith(QLatin1String("EsMember/mscode/")) && method == "GET") {
        // "EsMember/mscode/<shop id or null>/<phone>": the password recovery code.
        const QStringList parts = path.split(QLatin1Char('/'));
        // "EsMember/mscode/null/13800138000" splits into four parts, the last being the phone. Any
        // other number of parts leaves the phone empty.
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
    // The code is tested last because the test uses it up.
    if (!useCode(phone, textIn(body, "code")))
        return demo::fail(QStringLiteral("Wrong or expired verification code"));
    // The number is taken after the checks, so a refused registration leaves no gap: the first
    // account gets 20001, the second 20002.
    const Json user{{"userId", _nextUserId++}, {"name", name}, {"headImageUrl", ""}, {"roleName", ""}, {"serverId", 1}};
    // The password sits beside "user", not inside it, which lets login hand out "user" without it.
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
    // This is a reference into the shared data, so the merchant's next login compares with the new
    // password. In the other branch the key is sure to exist, because isAccount has accepted a
    // phone that is not the merchant's.
    Json& account = (*_data)["account"];
    if (phone == account.value("phone", std::string()))
        account["password"] = password;
    else
        _registered[QString::fromStdString(phone)]["password"] = password;
    return {200, demo::ok()};
}

// The caller makes the token, and it is tied to the phone only once the password matches. The two
// phone fields go into the returned copy, so a later phone change has no stale number to correct
// inside the stored user.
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

// The pointer leads into the hash, so it must not be kept across a registration or phone change.
// Null means that the token belongs to no registered account.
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
        // This check uses the code up as well, so a following step that asks for a code needs a
        // newly issued one.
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
    // The code must have been issued to the new number, which shows that the user can read
    // messages there.
    if (!useCode(newPhone, code))
        return demo::fail(QStringLiteral("Wrong or expired verification code"));
    const QString next = QString::fromStdString(newPhone);
    const auto phone = _tokenPhones.constFind(token);
    // A token without an entry here is the merchant's, whose phone lives in the shared data.
    if (phone == _tokenPhones.constEnd()) {
        (*_data)["account"]["phone"] = newPhone;
        return {200, demo::ok()};
    }
    // A copy is needed: the loop below overwrites the very hash value that the iterator points at.
    const QString old = *phone;
    // The phone is the key, so the account has to be taken out and stored again under the new
    // number.
    Json moved = _registered.take(old);
    moved["phone"] = newPhone;
    _registered.insert(next, moved);
    // The account may be logged in on several terminals; each of its tokens must follow the move,
    // or registeredOf would find nothing for it.
    for (auto it = _tokenPhones.begin(); it != _tokenPhones.end(); ++it)
        if (*it == old)
            *it = next;
    return {200, demo::ok()};
}

// The picture is named relative to the page, so the page has to be served from the same folder as
// kTermsPicturePath.
QByteArray DemoAccounts::termsHtml()
{
    return QByteArrayLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Korvane User Agreement</title></head>
<body>
<p align="center"><img src="clause-seal.png" alt="Korvane" width="96" height="96"></p>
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

// The text is decoded on the first call; later calls return the same bytes.
QByteArray DemoAccounts::termsPicture()
{
    // A round seal with a tick in the program's primary colour, 96 x 96.
    static const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAGAAAABgCAYAAADimHc4AAAEqElEQVR42u1dv4tTQRC+fyhN/oD8I6muSSUIV0gQDovIQdTqsNEr"
        "xMKgIAgKRxq9IlxxKBZqIQbkLATBFJrGV2V8g/vgDPnxdmdndrJvFj5OL5dc7vvydme+Nzu7d+0Q9gzpYCSYACaAwQRYi1aJbolB"
        "iVGJSYlpiVmJosTCoXDfm7qfGbnndN1rmAA10S7RLzEuMS8BkTB3r9l3v8MEWCJ96D69IISp+53tJguw76YLSIyJey+NEeCgxKUC"
        "4pdx6d5btgL0lBK/SoheTgJ0lEw1IVNTZ9cFGO4g8csY7qIAGF1cZEB+hQuuiIkrullkRH6FBUe0FJv8QYbEL2OgVYCTBpBf4USb"
        "AKMGkV9hpEWAJpIfTQSbdhJPR7bgJl6YKaGmEf8/9qUEaGca58fIE9oSAlwY2RszZlYBhkZyXO/I19U0guuhwyHAxIj1srKjCtAz"
        "Ur3RiynApREadGctigAHTSLu6D7As1cAp2/+fcX/E17vIIYAjfj037wD8P4TrBz4fXyc4yqwjLfE4T2AHz9h48DHA0XYpwiQfeRz"
        "4wjg23eoNfBKiB0RbbMcsib/+i2AL1/BawSuCe0QAbLPej9+Bu+BC3PM7HiTANOcyX/3AYIGRkeBtaheAmQ9/Zy/heAReAWsnYbW"
        "CdDPlfzX50AahLyg7yPAOEfyT89o5AdGQRXGPgLMcyP/xZhGPiEPuLpJpJYArdzIf/qSRv6v3wC3j6O8l1YdAbo5kf/4OY38PwXA"
        "3QfR3k+3jgDZVDs8fEIjf7EAOH7EWz2RbaEVEocEUgYKyF3IlaX/g1MGTh2UgVOXxJ0ykQw4sse+EbhY4qJJGbhoM+7O3CrATLnH"
        "TrKVtw0MVxmvzlkdAYpY5Nfx2COFd1628lqf54x9eizqCBCl6m3dJ39VjE0N80Js5eWBFoVQ9Ry/ADjH+8balHAvxFa+OtCcEyxf"
        "5J+CcKENiblDwr5QW7ka+HzBCK0QWYQx2pEI/yi2Mg68coRD5JlIGBpyBfiGgVRbGdcMXDuEBZiKJGK+a4BvOEi1lTFawqhJQ8ki"
        "mxVRNwryDQtj2MqYL2jZU8ZmxtXJA3zDQ0W2MqsZ142ZmVKToypMVGYrs9rRUW/I4FxLTZKog8FWZr0hE/2WJEYb1GRJma3MekuS"
        "7aY8NWlSZCuz35RnK0uhJk9KbGX2shTWwixqEqXAVmYvzGIvTaQmU4ltZfbSRJHiXGpSldBWFinOFakPpSZXiWxlkfJ0sRv01CQr"
        "ga0sskFDdIsSxuqhZSQJbGWxLUqim/QwW/UtJ0lkK4tt0hPfpop+Td2ykoS2sug2VfGtquhY1qmoSGgri27UTtKqQLqmSHurgmQl"
        "i5JVdZqbdVi7GgXtaqxhU+KGTdayTEHLMmvap6Bpn7WtTNy20hq3Kmjcaq2LFbQutubdCpp3W/t6O8Bh96YdLgHsCBM7xIc9zld/"
        "iI8dY2UHuaX1drQJYEcZ2mGeQXeysjrM046ztQOdt041jTrQ2Y40VybAshh9V0sfc5PI3L1mXwPpmgVYtV2q67LPkZsupm7Dc+GS"
        "o4X798w9NnE/O3DPbWn+G7ULkD2MBBPABDAkxF/imN/lk3tnGAAAAABJRU5ErkJggg==");
    return png;
}
