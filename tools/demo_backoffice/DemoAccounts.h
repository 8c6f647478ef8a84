#pragma once
// The demo's accounts beside the merchant's own: accounts registered at the till, SMS codes
// (printed to the demo's output, never sent anywhere), password resets and phone changes.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

class DemoAccounts {
public:
    using Query = QMultiHash<QString, QString>;
    static constexpr qint64 kCodeLifetimeMs = 5 * 60 * 1000;

    // data: the demo's data, whose "account" is the merchant's own account.
    explicit DemoAccounts(Json* data);

    // Where the codes are written; the demo's standard output by default.
    void setPrinter(std::function<void(const QString&)> printer) { _print = std::move(printer); }

    // Codes, registration and password reset: asked by nobody logged in. None: not one of these.
    std::optional<DemoReply> answerOpen(const QByteArray& method, const QString& path, const Query& query,
                                        const Json& body);
    // A registered account's login: the token, or none when phone and password are no such account.
    std::optional<Json> login(const std::string& phone, const std::string& password, const QString& token);
    // The code check and phone change of the account logged in with token.
    std::optional<DemoReply> answerSigned(const QByteArray& method, const QString& path, const Query& query,
                                          const QString& token);
    // The registered account logged in with token; none for the merchant's account.
    const Json* registeredOf(const QString& token) const;
    void forget(const QString& token) { _tokenPhones.remove(token); }

    // The terms of service page of the maker's web site.
    static QByteArray termsHtml();
    // The picture the terms page shows (a PNG), and where the page names it.
    static QByteArray termsPicture();
    static constexpr const char* kTermsPicturePath = "/static/clause-seal.png";

private:
    bool isAccount(const std::string& phone) const;
    DemoReply issueCode(const std::string& phone);
    // True once for a code issued to phone within its lifetime.
    bool useCode(const std::string& phone, const std::string& code);
    DemoReply registerAccount(const Json& body);
    DemoReply resetPassword(const Json& body);
    DemoReply changePhone(const std::string& newPhone, const std::string& code, const QString& token);

    struct Code {
        std::string code;
        qint64 expiresMs = 0;
    };
    Json* _data;
    // phone -> {"password", "user"}
    QHash<QString, Json> _registered;
    QHash<QString, Code> _codes;
    QHash<QString, QString> _tokenPhones;
    qint64 _nextUserId = 20001;
    std::function<void(const QString&)> _print;
};
